// The title bar's pixel routines on real 32-bit DIBs: fills and alpha that clip, the premultiplication of an
// opaque picture that keeps its fuchsia key, keyed copies and the nine-slice that keeps the corners whole.
#include "skins/forms/win32/TitleBarPixels.h"

#include <gtest/gtest.h>

#include "skins/core/win32/SkinGraphics.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

// Red and blue are equal, so the key reads the same in TColor and in pixel order. Its alpha byte
// is 0, and whole 32-bit values are compared with it.
constexpr Cardinal kKey = 0x00FF00FF;

// A w x h 32-bit bitmap whose every pixel is `pixel(x, y)`.
template <class F>
TOwned<TBitmap> Filled(int w, int h, F pixel) {
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WritePixel32(bmp.get(), x, y, pixel(x, y));
  return bmp;
}

TEST(TitleBarPixels, ExchangeRedBlueIsTheSwapOfTheSkins) {
  // TColor holds red in its low byte: red 0x56 and blue 0x12 change places, green 0x34 stays.
  EXPECT_EQ(ExchangeRedBlue(TColor(0x00123456)), TColor(0x00563412));
  EXPECT_EQ(ExchangeRedBlue(ExchangeRedBlue(TColor(0x00ABCDEF))), TColor(0x00ABCDEF));
}

TEST(TitleBarPixels, FillsAndAlphaStayInsideTheBitmap) {
  // `changed` is a pixel the call must reach and `kept` one it must leave alone; in the last row
  // `kept` is the key pixel inside `r` itself.
  struct Row {
    const char* name;
    int height;
    TRect r;
    void (*apply)(TBitmap*, const TRect&);
    TPoint changed, kept;
    Cardinal expected;
  } const rows[] = {
      {"a fill clips and is opaque", 4, TRect{-3, -3, 2, 2},
       [](TBitmap* b, const TRect& r) { FillRect32(b, r, TColor(0x00112233)); }, Point(1, 1), Point(2, 2),
       0xFF332211},
      {"a bitmap one pixel high fills along its width", 1, TRect{1, 5, 3, 9},
       [](TBitmap* b, const TRect& r) { FillRect32(b, r, TColor(0x00112233)); }, Point(2, 0), Point(3, 0),
       0xFF332211},
      {"alpha set where asked", 4, TRect{0, 0, 2, 2},
       [](TBitmap* b, const TRect& r) { SetAlphaInRect(b, r, 0x40, false); }, Point(0, 0), Point(2, 0),
       0x40808080},
      {"alpha skips the key when asked", 4, TRect{0, 0, 4, 4},
       [](TBitmap* b, const TRect& r) { SetAlphaInRect(b, r, 0x40, true); }, Point(0, 0), Point(3, 3),
       0x40808080},
  };
  // The first rectangle clips to columns and rows 0 to 1, so (1, 1) changes and (2, 2) does not.
  // In the bitmap one pixel high, rows 5 to 8 miss row 0, yet columns 1 and 2 are filled.
  ForEachRow(rows, [](const Row& row) {
    auto bmp = Filled(4, row.height, [](int x, int y) { return x == 3 && y == 3 ? kKey : 0x00808080u; });
    row.apply(bmp.get(), row.r);
    EXPECT_EQ(ReadPixel32(bmp.get(), row.changed.X, row.changed.Y), row.expected);
    const Cardinal untouched = row.kept.Y == 3 && row.kept.X == 3 ? kKey : 0x00808080u;
    EXPECT_EQ(ReadPixel32(bmp.get(), row.kept.X, row.kept.Y), untouched);
  });
}

TEST(TitleBarPixels, PremultiplyOpaqueTurnsAlphaAroundAndKeepsTheKey) {
  auto bmp = Filled(3, 1, [](int x, int) {
    const Cardinal pixels[] = {0x00FF8040, 0x80FF8040, kKey};
    return pixels[x];
  });
  PremultiplyOpaque(bmp.get());
  EXPECT_EQ(ReadPixel32(bmp.get(), 0, 0), 0xFFFE7F3Fu) << "alpha 0 becomes 255, colours * 255 >> 8";
  // The new alpha is 255 - 128 = 127, and each colour is scaled by it: 0xFF * 127 >> 8 = 0x7E,
  // 0x80 gives 0x3F, 0x40 gives 0x1F.
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 0), 0x7F7E3F1Fu) << "alpha 128 becomes 127";
  EXPECT_EQ(ReadPixel32(bmp.get(), 2, 0), kKey);
}

TEST(TitleBarPixels, KeyedCopiesAndNineSlicesLeaveKeyedPixelsBehind) {
  // A 9 x 9 source: 3-pixel corners of their own colours, key at the very corners, grey elsewhere.
  auto source = Filled(9, 9, [](int x, int y) -> Cardinal {
    // The key test comes first because (0, 0) and (8, 8) also lie inside the two coloured corners
    // below.
    if ((x == 0 || x == 8) && (y == 0 || y == 8)) return kKey;
    if (x < 3 && y < 3) return 0xFF0000A0;
    if (x > 5 && y > 5) return 0xFF00A000;
    return 0xFF808080;
  });
  auto dst = Filled(20, 12, [](int, int) { return 0xFF102030u; });
  // Source (0, 0) lands on (18, 10) and (1, 1) on (19, 11); the third column and row would fall
  // outside the 20 x 12 bitmap.
  CopyKeyedPixels(dst.get(), source.get(), 18, 10, TRect{0, 0, 3, 3});
  EXPECT_EQ(ReadPixel32(dst.get(), 18, 10), 0xFF102030u) << "the key is left out";
  EXPECT_EQ(ReadPixel32(dst.get(), 19, 11), 0xFF0000A0u) << "clipped at the destination's edge";

  dst = Filled(20, 12, [](int, int) { return 0xFF102030u; });
  // The target is 16 x 10, so the 3 x 3 centre stretches to 10 x 4 between unscaled corners.
  // Target (3, 2) is source (1, 1), and (16, 9), two pixels from the right and bottom ends, is
  // source (7, 7).
  DrawNineSlice(dst.get(), source.get(), TRect{2, 1, 18, 11}, TRect{0, 0, 9, 9}, TRect{3, 3, 3, 3});
  EXPECT_EQ(ReadPixel32(dst.get(), 2, 1), 0xFF102030u) << "keyed corner";
  EXPECT_EQ(ReadPixel32(dst.get(), 3, 2) & 0xFFFFFF, 0x0000A0u) << "top-left corner copied whole";
  EXPECT_EQ(ReadPixel32(dst.get(), 16, 9) & 0xFFFFFF, 0x00A000u) << "bottom-right corner at its place";
  EXPECT_EQ(ReadPixel32(dst.get(), 10, 6) & 0xFFFFFF, 0x808080u) << "the centre stretched";
  EXPECT_EQ(ReadPixel32(dst.get(), 1, 6), 0xFF102030u) << "nothing outside";
}

}  // namespace
}  // namespace tk
