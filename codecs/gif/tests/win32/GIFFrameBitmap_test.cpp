// GIF frames rendered into toolkit bitmaps with monochrome masks, checked against the pixels ImageMagick
// reports for its own fixtures, and drawn through their masks onto canvases.
#include "codecs/gif/win32/GIFFrameBitmap.h"

#include <gtest/gtest.h>

#include "codecs/gif/tests/GIFTestSupport.h"
#include "codecs/gif/win32/GIFImage.h"
#include "codecs/gif/win32/GIFPalettes.h"
#include "toolkit/graphics/Palette.h"

using namespace tk;
using namespace gif_test;

namespace {

constexpr TColor kBackdrop = 0xFF0000;  // blue: the canvas before a frame is drawn on it

TOwned<TGIFImage> LoadFixture(const std::string& name, Word drawOptions) {
  auto gif = Own(Create<TGIFImage>());
  gif->SetDrawOptions(drawOptions);
  TMemoryStream s;
  s.LoadFromFile(FixturePath(name));
  gif->LoadFromStream(&s);
  return gif;
}

// ImageMagick's RGBA pixel (x, y) of a w-wide fixture as a toolkit colour, and whether it is opaque.
struct TReference {
  Bytes rgba;
  int width;
  TColor Color(int x, int y) const {
    const unsigned char* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return static_cast<TColor>(p[0] | p[1] << 8 | p[2] << 16);
  }
  bool Opaque(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0; }
};

bool MaskBit(HBITMAP mask, int x, int y) {
  TMemoryDC dc;
  TSelectGuard select(dc.Get(), mask);
  return GetPixel(dc.Get(), x, y) != 0;
}

TOwned<TBitmap> Canvas24(int w, int h, TColor fill) {
  auto target = Own(Create<TBitmap>());
  target->SetPixelFormat(pf24bit);
  target->SetSize(w, h);
  target->Canvas()->Brush()->SetColor(fill);
  target->Canvas()->FillRect({0, 0, w, h});
  return target;
}

constexpr Word kPlain = poTransparent;
constexpr Word kDithered = poTransparent | poDither;

}  // namespace

TEST(GIFFrameBitmap, RenderedBitmapAndMaskShowWhatImageMagickReports) {
  auto gif = LoadFixture("transparent.gif", kPlain);
  const TReference ref{ReadFile(FixturePath("transparent.rgba")), 30};
  TGIFSubImage* frame = gif->Frames->Frame(0);
  EXPECT_FALSE(HasRenderedBitmap(frame));
  ASSERT_TRUE(EnsureMask(frame));
  TBitmap* bitmap = FrameBitmap(frame);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(HasRenderedBitmap(frame));
  ASSERT_EQ(bitmap->Width(), 30);
  ASSERT_EQ(bitmap->Height(), 20);
  const Byte key = frame->GraphicControlExtension->TransparentIndex();
  const TGIFColor keyColor = frame->EffectiveColorTable()->Entry(key);
  int transparent = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(MaskBit(FrameMask(frame), x, y), !ref.Opaque(x, y));
      // Opaque pixels show their colour; under transparent ones the bitmap holds the key entry's colour.
      EXPECT_EQ(bitmap->Canvas()->Pixel(x, y),
                ref.Opaque(x, y) ? ref.Color(x, y) : static_cast<TColor>(GIFColorValue(keyColor)));
      transparent += !ref.Opaque(x, y);
    }
  EXPECT_EQ(transparent, 80);
  // The mask made on its own is the same one.
  TBitmapHandle made = MaskBitmap(frame);
  ASSERT_TRUE(made);
  EXPECT_TRUE(MaskBit(made.Get(), 9, 7));
  EXPECT_FALSE(MaskBit(made.Get(), 10, 7));

  // A dropped mask comes back with the next rendering; a new rendered bitmap starts empty.
  DropMask(frame);
  EXPECT_EQ(FrameMask(frame), nullptr);
  EXPECT_TRUE(frame->MaskPending);
  EXPECT_TRUE(EnsureMask(frame));
  EXPECT_TRUE(MaskBit(FrameMask(frame), 0, 0));
  EXPECT_TRUE(NewRenderedBitmap(frame)->Empty());
  EXPECT_NE(FrameMask(frame), nullptr);
}

TEST(GIFFrameBitmap, OpaqueFramesHaveNoMaskAndDitheredOnesShowCubeColours) {
  struct TCase {
    const char* fixture;
    Word options;
    bool masked, cube;
  } cases[] = {
      {"colors16.gif", kPlain, false, false},
      {"colors16.gif", kDithered, false, true},
      {"transparent.gif", kDithered, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fixture << " " << c.options);
    auto gif = LoadFixture(c.fixture, c.options);
    TGIFSubImage* frame = gif->Frames->Frame(0);
    EXPECT_EQ(EnsureMask(frame), c.masked);
    EXPECT_EQ(static_cast<bool>(MaskBitmap(frame)), c.masked);
    TBitmap* bitmap = FrameBitmap(frame);
    ASSERT_NE(bitmap, nullptr);
    bool allCube = true;
    for (int y = 0; y < bitmap->Height(); ++y)
      for (int x = 0; x < bitmap->Width(); ++x) {
        const TColor color = bitmap->Canvas()->Pixel(x, y);
        for (int shift = 0; shift < 24; shift += 8) allCube = allCube && ((color >> shift) & 0xFF) % 51 == 0;
      }
    if (c.cube) {
      EXPECT_TRUE(allCube);
    }
    if (c.masked) {
      EXPECT_TRUE(MaskBit(FrameMask(frame), 0, 0));
    }
    // The frame's palette is the cube's 216 colours when the picture dithers, else its colour table.
    EXPECT_EQ(PaletteColors(GetFramePalette(frame)).size(), c.cube ? 216u : 16u);
  }
}

TEST(GIFFrameBitmap, StretchDrawFrameLeavesTransparentPixelsAsTheCanvasHadThem) {
  struct TCase {
    TRect r;
    bool transparent, tile;
    POINT probeClear, probeOpaque;  // a transparent pixel's place and an opaque one's
  } cases[] = {
      {{0, 0, 30, 20}, true, false, {3, 3}, {20, 15}},    // one MaskBlt
      {{0, 0, 60, 40}, true, false, {15, 12}, {45, 30}},  // stretched
      {{0, 0, 60, 40}, true, true, {33, 23}, {50, 35}},   // tiles of the picture's size
      {{0, 0, 30, 20}, false, false, {-1, -1}, {3, 3}},   // opaque: nothing shows through
  };
  auto gif = LoadFixture("transparent.gif", kPlain);
  const TReference ref{ReadFile(FixturePath("transparent.rgba")), 30};
  TGIFSubImage* frame = gif->Frames->Frame(0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r.Right << "x" << c.r.Bottom << " " << c.transparent << c.tile);
    auto target = Canvas24(60, 40, kBackdrop);
    StretchDrawFrame(frame, target->Canvas(), c.r, c.transparent, c.tile);
    if (c.probeClear.x >= 0) {
      EXPECT_EQ(target->Canvas()->Pixel(c.probeClear.x, c.probeClear.y), kBackdrop);
    }
    const int scaleX = c.tile ? 1 : (c.r.Right - c.r.Left) / 30,
              scaleY = c.tile ? 1 : (c.r.Bottom - c.r.Top) / 20;
    const int sx = (c.probeOpaque.x % (c.tile ? 30 : 60)) / scaleX,
              sy = (c.probeOpaque.y % (c.tile ? 20 : 40)) / scaleY;
    if (c.transparent) {
      ASSERT_TRUE(ref.Opaque(sx, sy));
      EXPECT_EQ(target->Canvas()->Pixel(c.probeOpaque.x, c.probeOpaque.y), ref.Color(sx, sy));
    } else {
      EXPECT_NE(target->Canvas()->Pixel(c.probeOpaque.x, c.probeOpaque.y), kBackdrop);
    }
    // Nothing is drawn beyond the rectangle.
    if (c.r.Right < 60) {
      EXPECT_EQ(target->Canvas()->Pixel(45, 30), kBackdrop);
    }
  }
}

TEST(GIFFrameBitmap, MaskedStretchBltCopiesTheSourceWhereTheMaskIsClear) {
  // A 2 x 2 red source whose top-left pixel is masked out.
  auto source = Canvas24(2, 2, 0x0000FF);
  const Byte rows[4] = {0x80, 0, 0, 0};  // 16-bit rows: bit 7 of the first byte is x = 0
  TBitmapHandle mask(CreateBitmap(2, 2, 1, 1, rows));
  for (int scale : {1, 3}) {
    SCOPED_TRACE(scale);
    auto target = Canvas24(8, 8, kBackdrop);
    TMemoryDC maskDC;
    TSelectGuard select(maskDC.Get(), mask.Get());
    MaskedStretchBlt(target->Canvas()->Handle(), 1, 1, 2 * scale, 2 * scale, source->Canvas()->Handle(), 0, 0,
                     2, 2, maskDC.Get(), 0, 0);
    target->Changed(target.get());
    EXPECT_EQ(target->Canvas()->Pixel(1, 1), kBackdrop);
    EXPECT_EQ(target->Canvas()->Pixel(1 + scale, 1), 0x0000FF);
    EXPECT_EQ(target->Canvas()->Pixel(2 * scale, 2 * scale), 0x0000FF);
    EXPECT_EQ(target->Canvas()->Pixel(1 + 2 * scale, 1), kBackdrop);
    EXPECT_EQ(target->Canvas()->Pixel(0, 0), kBackdrop);
  }
}
