// The skin painters' blends, colour effects and pixel routines on 4 x 4 fixtures with hand-worked values,
// their clipping to the bitmap, text cut to a width, and where buttons put their glyphs and captions.
#include <gtest/gtest.h>

#include "skins/core/win32/ButtonLayout.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SystemSettings.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {
namespace {

// A 4 x 4 bitmap of one pixel value.
TOwned<TBitmap> Filled(Cardinal pixel) {
  // Source fixtures often carry a zero alpha byte, so a test can tell whether a routine takes
  // alpha from the source, keeps the destination's or sets its own.
  auto bmp = CreateBmp32(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) WritePixel32(bmp.get(), x, y, pixel);
  return bmp;
}

// Every pixel: `inside` within `r`, `outside` elsewhere.
void ExpectPixels(TBitmap* bmp, const TRect& r, Cardinal inside, Cardinal outside,
                  Cardinal mask = 0xFFFFFFFF) {
  // `r` is half open like a Windows rectangle, so {1, 0, 2, 1} is the single pixel (1, 0). `mask`
  // drops bits from both sides of the comparison, for routines whose alpha is not under test.
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x) {
      const bool in = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
      EXPECT_EQ(ReadPixel32(bmp, x, y) & mask, (in ? inside : outside) & mask) << x << "," << y;
    }
}

TEST(SkinGraphicsEffects, BlendBitmapRectSkipsTheKey) {
  auto dst = Filled(0xFF204060), src = Filled(0x00604020);
  WritePixel32(src.get(), 1, 1, 0x00FF00FF);
  // At 0.5 each channel is the mean of both pixels: 0x20 with 0x60 gives 0x40, and green 0x40
  // stays. The destination's alpha 0xFF survives the source's 0.
  BlendBitmapRect(dst.get(), 0, 0, src.get(), TRect{0, 0, 3, 3}, 0.5, clFuchsia);
  EXPECT_EQ(ReadPixel32(dst.get(), 1, 1), 0xFF204060u);  // under the key
  EXPECT_EQ(ReadPixel32(dst.get(), 0, 0), 0xFF404040u);
  EXPECT_EQ(ReadPixel32(dst.get(), 3, 3), 0xFF404040u);  // Right and Bottom are the last pixels

  auto shifted = Filled(0xFF204060);
  // The fraction is the destination's weight, so 0 copies the source outright. Source column -1
  // does not exist and leaves destination column 0 alone; source column 0 lands on column 1.
  BlendBitmapRect(shifted.get(), 0, 0, src.get(), TRect{-1, 0, 0, 0}, 0, clNone);
  ExpectPixels(shifted.get(), TRect{1, 0, 2, 1}, 0xFF604020, 0xFF204060);
  auto clipped = Filled(0xFF204060);
  // Placed at (2, 3), only the first two pixels of source row 0 fit. The fuchsia at (1, 1) would
  // land on row 4, below the bitmap.
  BlendBitmapRect(clipped.get(), 2, 3, src.get(), TRect{0, 0, 3, 3}, 0, clNone);
  ExpectPixels(clipped.get(), TRect{2, 3, 4, 4}, 0xFF604020, 0xFF204060);
}

TEST(SkinGraphicsEffects, BlendRectConstAlphaWeighsTheDestination) {
  auto dst = Filled(0xFF204060), src = Filled(0x00604020);
  // (64 * (d - s) + 256 * s) >> 8: blue 0x60 over 0x20 is 0x30, red 0x20 over 0x60 is 0x50.
  BlendRectConstAlpha(dst.get(), src.get(), 64, TRect{0, 0, 2, 2}, TPoint{1, 1});
  // Unlike in BlendBitmapRect, Right and Bottom are exclusive here: {0, 0, 2, 2} covers 2 x 2
  // pixels, moved to (1, 1).
  ExpectPixels(dst.get(), TRect{1, 1, 3, 3}, 0xFF504030, 0xFF204060);
  auto edge = Filled(0xFF204060);
  // Of the 2 x 2 block at (-1, 3), one pixel falls inside the bitmap, (0, 3).
  BlendRectConstAlpha(edge.get(), src.get(), 64, TRect{0, 0, 2, 2}, TPoint{-1, 3});
  ExpectPixels(edge.get(), TRect{0, 3, 1, 4}, 0xFF504030, 0xFF204060);
}

TEST(SkinGraphicsEffects, AlphaCompositeRectWithAndWithoutACache) {
  const TRect all{0, 0, 4, 4};
  auto dst = Filled(0x00204060), src = Filled(0x80A0A0A0);
  WritePixel32(src.get(), 2, 0, 0xFFFF00FF);
  AlphaCompositeRect(all, all, dst.get(), src.get(), TsBackgroundCache(), false);
  // With a = 0x80, red is 32 + (160 - 32) * 128 / 256 = 96, or 0x60; green and blue give 0x70 and
  // 0x80 the same way.
  EXPECT_EQ(ReadPixel32(dst.get(), 0, 0), 0x80607080u);  // d + (s - d) * a >> 8; alpha gains a
  // Without a cache fuchsia composites too: d + (s - d) * 255 >> 8 falls one short of full.
  EXPECT_EQ(ReadPixel32(dst.get(), 2, 0), 0xFFFE00FEu);

  auto behind = Filled(0x00112233);
  // With a ready cache fuchsia becomes a key. The last argument then decides whether such a pixel
  // is left as it was or filled from the cache bitmap and made opaque.
  TsBackgroundCache cache{behind.get(), 1, 1, 0, true};
  auto skipped = Filled(0x00204060);
  AlphaCompositeRect(all, all, skipped.get(), src.get(), cache, false);
  EXPECT_EQ(ReadPixel32(skipped.get(), 2, 0), 0x00204060u);
  auto filled = Filled(0x00204060);
  AlphaCompositeRect(all, all, filled.get(), src.get(), cache, true);
  EXPECT_EQ(ReadPixel32(filled.get(), 2, 0), 0xFF112233u);
  // Pixels of other colours come out the same with a cache as without one.
  EXPECT_EQ(ReadPixel32(filled.get(), 1, 0), 0x80607080u);
}

TEST(SkinGraphicsEffects, TintRectRoundedFadesAtTheEdge) {
  auto bmp = Filled(0xFF646464);
  // Mask: 255 on the outer ring, 127 (50 %) inside; black tint: 100 * 255 >> 8 = 99, 100 * 127 >> 8 = 49.
  TintRectRounded(bmp.get(), TRect{0, 0, 4, 4}, 50, clBlack, 1, 0);
  // The weight is what remains of the old colour, so the outer ring barely changes (0x63) and the
  // inside is halved (0x31). Alpha is masked out of the comparison.
  ExpectPixels(bmp.get(), TRect{1, 1, 3, 3}, 0x313131, 0x636363, 0xFFFFFF);
}

TEST(SkinGraphicsEffects, WholeBitmapEffects) {
  auto bmp = Filled(0x7F0A141E);  // red 10, green 20, blue 30
  WritePixel32(bmp.get(), 0, 0, 0x00FF00FF);
  // Grey is the plain mean, (10 + 20 + 30) / 3 = 20 = 0x14, and alpha 0x7F is kept. Luminance
  // weights would give about 18.
  GrayscaleBitmap(bmp.get());
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 1), 0x7F141414u);
  auto hue = Filled(0xFFFF0000);
  WritePixel32(hue.get(), 0, 0, 0x00FF00FF);
  // A turn of 120 degrees takes pure red to pure green, while the fuchsia pixel stays out of it.
  ChangeBitmapHue(hue.get(), 120);
  EXPECT_EQ(ReadPixel32(hue.get(), 0, 0), 0x00FF00FFu);
  EXPECT_EQ(ReadPixel32(hue.get(), 3, 3), 0xFF00FF00u);
  // This works on the green left by the hue step, so the order matters: full desaturation gives
  // the mean, 255 / 3 = 85 = 0x55.
  ChangeBitmapSaturation(hue.get(), -100);
  EXPECT_EQ(ReadPixel32(hue.get(), 3, 3), 0xFF555555u);
  auto blended = Filled(0xFF804020);
  WritePixel32(blended.get(), 0, 0, 0x00FF00FF);
  // Halfway to black halves each channel, 0x80 to 0x40 for red, and leaves alpha and the fuchsia
  // pixel alone.
  BlendBitmapWithColor(blended.get(), clBlack, 0.5);
  EXPECT_EQ(ReadPixel32(blended.get(), 2, 2), 0xFF402010u);
  EXPECT_EQ(ReadPixel32(blended.get(), 0, 0), 0x00FF00FFu);
}

TEST(SkinGraphicsEffects, PixelRoutinesClipToTheirBitmap) {
  auto bmp = Filled(0x00FFFFFF);
  WritePixel32(bmp.get(), 1, 1, 0x80FF8040);
  WritePixel32(bmp.get(), 2, 2, 0xFFFFFFFF);
  // Writes at x = 4 and x = -1 must be dropped; unchecked they would land outside row 0.
  WritePixel32(bmp.get(), 4, 0, 0x12345678);
  WritePixel32(bmp.get(), -1, 0, 0x12345678);
  PremultiplyAlphaRect(bmp.get(), TRect{-5, -5, 50, 50});
  EXPECT_EQ(ReadPixel32(bmp.get(), 0, 0), 0u);
  // Each channel is scaled by alpha / 256 and rounded down: 0xFF * 0x80 >> 8 = 0x7F. The same
  // formula would turn opaque white into 0xFE, hence the exception for alpha 255 checked next.
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 1), 0x807F4020u);
  EXPECT_EQ(ReadPixel32(bmp.get(), 2, 2), 0xFFFFFFFFu);  // an opaque pixel stays as it is
  WritePixel32(bmp.get(), 2, 2, 0xFFFEFEFE);
  // The rectangle is cut to rows 2 and 3, so (1, 1) keeps its alpha. The key has three equal
  // colour bytes, so the order of red and blue plays no part.
  SetRectAlpha(bmp.get(), TRect{-3, 2, 100, 100}, 0x40, TColor(0xFFFEFEFE));
  EXPECT_EQ(ReadPixel32(bmp.get(), 2, 2), 0xFFFEFEFEu);  // the key is kept
  EXPECT_EQ(ReadPixel32(bmp.get(), 3, 3), 0x40000000u);
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 1), 0x807F4020u);
  // clNone means no key, so the pixel spared above now takes the new alpha too.
  SetRectAlpha(bmp.get(), TRect{0, 0, 4, 4}, 0x11, clNone);
  EXPECT_EQ(ReadPixel32(bmp.get(), 2, 2), 0x11FEFEFEu);
}

TEST(SkinGraphicsEffects, CopyBitmapTransparentLeavesOutTheColour) {
  auto dst = Filled(0x00000000), src = Filled(0x00010203);
  WritePixel32(src.get(), 0, 0, 0x00FF00FF);
  WritePixel32(src.get(), 1, 1, 0x00FF00FF);
  // Source (0, 0) goes to (2, 2). Of the four pixels that fit, the two on the diagonal are
  // fuchsia; the other two arrive with alpha 0xFF although the source has 0.
  CopyBitmapTransparent(dst.get(), src.get(), 2, 2, clFuchsia);
  // Cut to the destination's 2 x 2 corner, and the source's fuchsia pixels left out there.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool copied = (x == 3 && y == 2) || (x == 2 && y == 3);
      EXPECT_EQ(ReadPixel32(dst.get(), x, y), copied ? 0xFF010203u : 0u) << x << "," << y;
    }
}

TEST(SkinGraphicsEffects, CutTextToWidth) {
  auto bmp = CreateBmp32(10, 10);
  TCanvas* canvas = bmp->Canvas();
  // Widths are measured on the canvas instead of written down, so the test holds for whatever font
  // it has.
  const int dots = canvas->TextExtent(WideString(u"...")).cx;
  const WideString text = u"Skinned caption";
  EXPECT_EQ(CutTextToWidth(canvas, text, dots - 1), u"");
  EXPECT_EQ(CutTextToWidth(canvas, text, 0), u"");
  EXPECT_EQ(CutTextToWidth(canvas, text, canvas->TextExtent(text).cx), text);
  const int half = canvas->TextExtent(text).cx / 2;
  const WideString cut = CutTextToWidth(canvas, text, half);
  // More than three characters means some of the text survives before the dots; it also keeps the
  // substr calls below in range.
  ASSERT_GT(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), u"...");
  EXPECT_LE(canvas->TextExtent(cut).cx, half);
  EXPECT_EQ(text.substr(0, cut.size() - 3), cut.substr(0, cut.size() - 3));
}

TEST(SkinGraphicsEffects, ButtonLayoutPlacesGlyphAndCaption) {
  // A margin or spacing of -1 asks the layout to share out the free space.
  struct Row {
    const char* name;
    TRect client;
    int captionWidth;
    TButtonLayout layout;
    TAlignment alignment;
    int margin, spacing;
    bool rightToLeft;
    TPoint glyph;
    TRect caption;
  };
  // A 16 x 16 glyph and a caption 10 high in a 100 x 40 client unless said otherwise.
  const TRect c{0, 0, 100, 40};
  // With both shared, 100 - 16 - 30 = 54 splits into three gaps of 18; from top to bottom, 14
  // splits into 5, 4 and 5. An empty caption drops the spacing, so it starts at 4 + 16 = 20, not
  // 26. Right to left swaps the glyph's side but not the alignment, giving the same places as
  // "right, left aligned". In the narrow button the 8 pixels too many spill over both edges, 3
  // left and 5 right.
  const Row rows[] = {
      {"left, left aligned", c, 30, blGlyphLeft, taLeftJustify, 4, 2, false, {4, 12}, {22, 15, 52, 25}},
      {"left, centred, both shared", c, 30, blGlyphLeft, taCenter, -1, -1, false, {18, 12}, {52, 15, 82, 25}},
      {"left, right aligned, spacing shared",
       c,
       30,
       blGlyphLeft,
       taRightJustify,
       5,
       -1,
       false,
       {25, 12},
       {65, 15, 95, 25}},
      {"left, caption cut to the margin",
       c,
       90,
       blGlyphLeft,
       taLeftJustify,
       4,
       2,
       false,
       {4, 12},
       {22, 15, 96, 25}},
      {"right, left aligned", c, 30, blGlyphRight, taLeftJustify, 3, 4, false, {37, 12}, {3, 15, 33, 25}},
      {"right, right aligned", c, 30, blGlyphRight, taRightJustify, 3, 4, false, {81, 12}, {47, 15, 77, 25}},
      {"right, centred", c, 30, blGlyphRight, taCenter, -1, 4, false, {59, 12}, {25, 15, 55, 25}},
      {"right to left turns left into right",
       c,
       30,
       blGlyphLeft,
       taLeftJustify,
       3,
       4,
       true,
       {37, 12},
       {3, 15, 33, 25}},
      {"top, both shared", c, 30, blGlyphTop, taCenter, -1, -1, false, {42, 5}, {35, 25, 65, 35}},
      {"bottom", c, 30, blGlyphBottom, taLeftJustify, 2, 3, false, {42, 19}, {35, 6, 65, 16}},
      {"no caption, no spacing", c, 0, blGlyphLeft, taLeftJustify, 4, 6, false, {4, 12}, {20, 15, 20, 25}},
      {"centred margin of a button too narrow",
       {0, 0, 20, 40},
       10,
       blGlyphLeft,
       taCenter,
       -1,
       2,
       false,
       {-3, 12},
       {15, 15, 25, 25}},
      {"offset by the client's corner",
       {10, 20, 110, 60},
       30,
       blGlyphLeft,
       taLeftJustify,
       4,
       2,
       false,
       {14, 32},
       {32, 35, 62, 45}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const TButtonLayoutPlaces places =
        CalcButtonLayout(r.client, TSize{16, 16}, TSize{r.captionWidth, 10}, r.layout, r.alignment, r.margin,
                         r.spacing, r.rightToLeft);
    EXPECT_EQ(places.GlyphPos, r.glyph);
    EXPECT_EQ(places.CaptionRect, r.caption);
  });
}

TEST(SystemSettings, FileIconsAndTheCaptionFont) {
  EXPECT_EQ(GetFileIcon(u"C:\\no such folder\\no such file.exe", SHGFI_SMALLICON), nullptr);
  EXPECT_NE(GetCaptionFontHeight(), 0);
  // The caller owns the font and must delete it.
  HFONT font = CreateCaptionFont();
  EXPECT_NE(font, nullptr);
  DeleteObject(font);
  const DWORD start = GetTickCount();
  WaitWithMessages(30);
  // The unsigned difference stays right even if the tick count wraps during the wait.
  EXPECT_GE(GetTickCount() - start, 30u);
}

TEST(SkinGraphicsEffects, CheckBoxGlyphSizeIsMeasured) {
  // This call fills the two globals checked below. Their values depend on the system, so only
  // their sign is tested.
  InitCheckBoxGlyphSize();
  EXPECT_GT(CheckBoxGlyphWidth, 0);
  EXPECT_GT(CheckBoxGlyphHeight, 0);
}

}  // namespace
}  // namespace tk
