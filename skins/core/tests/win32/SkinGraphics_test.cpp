// The skin core's 32-bit bitmap routines against the blend formula, and the icon and pixel routines of the
// PNG reader that the skin engine uses.
#include "skins/core/win32/SkinGraphics.h"

#include <gtest/gtest.h>

#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"

namespace tk {
namespace {

// Unlike WritePixel32 this does no clipping: the bitmap must be 32-bit and (x, y) inside it. Rows
// count from the top.
void SetPixel32(TBitmap* bmp, int x, int y, Cardinal v) { static_cast<Cardinal*>(bmp->ScanLine(y))[x] = v; }

TEST(SkinGraphics, BitmapsAreMadeThirtyTwoBitOrLikeAnother) {
  auto bmp = CreateBmp32(5, 3);
  EXPECT_EQ(bmp->PixelFormat(), pf32bit);
  EXPECT_EQ(bmp->HandleType(), bmDIB);
  EXPECT_EQ(bmp->Width(), 5);
  // The format is changed first, so that the copy shows it follows the model and not the 32-bit
  // default.
  bmp->SetPixelFormat(pf8bit);
  auto like = CreateBmpLike(bmp.get());
  EXPECT_EQ(like->PixelFormat(), pf8bit);
  EXPECT_EQ(like->Height(), 3);
}

TEST(SkinGraphics, PixelsAndChannelsCopyBetweenBitmaps) {
  auto wide = CreateBmp32(3, 2);
  SetPixel32(wide.get(), 2, 1, 0x80112233u);
  EXPECT_EQ(ReadPixel32(wide.get(), 2, 1), 0x80112233u);
  auto narrow = Own(Create<TBitmap>());
  narrow->SetPixelFormat(pf8bit);
  narrow->SetSize(3, 2);
  // Channels are numbered by byte within the pixel: 0 is blue, 3 is alpha. The last argument gives
  // the direction, true for 32-bit to 8-bit and false for back.
  CopyBitmapChannel(wide.get(), narrow.get(), 3, true);
  EXPECT_EQ(static_cast<Byte*>(narrow->ScanLine(1))[2], 0x80);
  static_cast<Byte*>(narrow->ScanLine(0))[1] = 0x44;
  // The whole plane is copied back, so besides the 0x44 set by hand, the alpha 0x80 saved earlier
  // replaces blue 0x33 at (2, 1).
  CopyBitmapChannel(wide.get(), narrow.get(), 0, false);
  EXPECT_EQ(ReadPixel32(wide.get(), 1, 0) & 0xFF, 0x44u);
  EXPECT_EQ(ReadPixel32(wide.get(), 2, 1), 0x80112280u);  // the alpha went to blue and back
}

TEST(SkinGraphics, FillRectSolidLeavesTheContextAsItWas) {
  auto bmp = CreateBmp32(4, 4);
  HDC dc = bmp->Canvas()->Handle();
  // A brush left selected could not be deleted properly and would leak into later drawing, so the
  // context must get its old one back.
  HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
  FillRectSolid(dc, TRect{1, 1, 3, 3}, clRed);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  // clRed is 0x0000FF as a TColor, with red in the low byte, but 0xFF0000 as a pixel. Alpha is
  // masked out of the check.
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(ReadPixel32(bmp.get(), 0, 0) & 0xFFFFFF, 0xFFFFFFu);  // a new bitmap is white
}

TEST(SkinGraphics, AlphaCompositeFollowsTheBlendFormulaWithTransparencyAndClipping) {
  auto src = CreateBmp32(4, 4);
  auto dst = CreateBmp32(6, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) SetPixel32(dst.get(), x, y, 0xFF204060u);
  // Source alpha grows by column: 0, 80, 160, 240.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixel32(src.get(), x, y, Cardinal(x * 80) << 24 | 0xC08040u);
  AlphaCompositeRectEx(TRect{4, 0, 8, 4}, TRect{0, 0, 4, 4}, dst.get(), src.get(), TsBackgroundCache(), false,
                       clNone, 0, false);
  // For column 1 (weight 80), blue is ((64 - 96) * 80 + 96 * 256) >> 8 = 86; green gives 84 and
  // red 82. Column 0 has weight 0 and leaves the destination as it was.
  auto blend = [](int s, int d, int w) { return ((s - d) * w + d * 256) >> 8; };
  for (int x = 0; x < 2; ++x) {  // only two columns fit
    const Cardinal p = ReadPixel32(dst.get(), 4 + x, 1);
    const int a = x * 80;
    EXPECT_EQ(int(p & 0xFF), blend(0x40, 0x60, a)) << x;
    EXPECT_EQ(int(p >> 8 & 0xFF), blend(0x80, 0x40, a)) << x;
    EXPECT_EQ(int(p >> 16 & 0xFF), blend(0xC0, 0x20, a)) << x;
    EXPECT_EQ(p >> 24, 0xFFu);  // the destination's alpha stays
  }
  EXPECT_EQ(ReadPixel32(dst.get(), 3, 1), 0xFF204060u);
  auto half = CreateBmp32(1, 1);
  SetPixel32(half.get(), 0, 0, 0xFF204060u);
  AlphaCompositeRectEx(TRect{0, 0, 1, 1}, TRect{3, 0, 4, 1}, half.get(), src.get(), TsBackgroundCache(),
                       false, clNone, 50, false);
  // Transparency is a percentage that scales the pixel's own alpha. Column 3 has alpha 240, so the
  // weight is 120 and blue becomes 81.
  const int w = 50 * 240 / 100;
  EXPECT_EQ(int(ReadPixel32(half.get(), 0, 0) & 0xFF), blend(0x40, 0x60, w));
}

TEST(SkinGraphics, ReflectionFadesBelowTheImage) {
  auto src = CreateBmp32(2, 4);
  auto dst = CreateBmp32(2, 8);
  // A new bitmap is white, which would hide a white reflection, so the destination is cleared
  // first.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 2; ++x) SetPixel32(dst.get(), x, y, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) SetPixel32(src.get(), x, y, 0xFFFFFFFFu);
  AlphaCompositeRectEx(TRect{0, 0, 2, 4}, TRect{0, 0, 2, 4}, dst.get(), src.get(), TsBackgroundCache(), false,
                       clNone, 0, true);
  // The image fills rows 0 to 3 and its reflection lies below. Only the order of brightness is
  // checked, down to nothing on row 7, so the exact fade may change.
  const int first = int(ReadPixel32(dst.get(), 0, 5) & 0xFF),
            second = int(ReadPixel32(dst.get(), 0, 6) & 0xFF);
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 255);
  EXPECT_LT(second, first);
  EXPECT_EQ(ReadPixel32(dst.get(), 0, 7) & 0xFF, 0u);
}

// A picture without alpha becomes opaque but for its bottom-left colour; one with any alpha is left alone.
TEST(SkinGraphics, AddOpaqueAlphaKeysOnTheBottomLeftPixelOfPicturesWithoutAlpha) {
  struct Case {
    const char* Name;
    Cardinal Corner, Other, Marked;  // bottom-left, the rest, pixel (1, 0)
    Cardinal CornerAfter, OtherAfter, MarkedAfter;
  };
  // In the first case pixel (1, 0) shares the corner's colour, so it stays transparent too. In the
  // second, an alpha of just 1 in one pixel is enough to leave the whole picture unchanged.
  const Case cases[] = {
      {"no alpha", 0x00FF00FFu, 0x00123456u, 0x00FF00FFu, 0x00FF00FFu, 0xFF123456u, 0x00FF00FFu},
      {"alpha somewhere", 0x00FF00FFu, 0x00123456u, 0x01000000u, 0x00FF00FFu, 0x00123456u, 0x01000000u},
  };
  for (const Case& c : cases) {
    auto bmp = CreateBmp32(3, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) SetPixel32(bmp.get(), x, y, c.Other);
    SetPixel32(bmp.get(), 0, 1, c.Corner);
    SetPixel32(bmp.get(), 1, 0, c.Marked);
    // Only Marked ever carries alpha in this table, so it alone decides the answer. The question
    // must come before AddOpaqueAlpha, which adds alpha itself.
    EXPECT_EQ(HasAnyAlpha(bmp.get()), c.Marked > 0xFFFFFFu) << c.Name;
    AddOpaqueAlpha(bmp.get());
    EXPECT_EQ(ReadPixel32(bmp.get(), 0, 1), c.CornerAfter) << c.Name;
    EXPECT_EQ(ReadPixel32(bmp.get(), 2, 0), c.OtherAfter) << c.Name;
    EXPECT_EQ(ReadPixel32(bmp.get(), 1, 0), c.MarkedAfter) << c.Name;
  }
}

}  // namespace
}  // namespace tk
