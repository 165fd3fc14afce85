// The plain nine-slice copy on bitmaps: every destination pixel comes from the source pixel the parts'
// geometry maps it to, corners as they are and edges and centre tiled from their first pixel.
#include <gtest/gtest.h>

#include "skins/core/win32/BitmapNineSlice.h"
#include "skins/core/win32/SkinGraphics.h"

namespace tk::bitmapnineslice {
namespace {

constexpr Cardinal SourcePixel(int x, int y) { return 0xFF000000u | Cardinal(x) << 8 | Cardinal(y); }

TEST(BitmapNineSlicePainting, CornersStayEdgesAndCentreRepeat) {
  auto src = CreateBmp32(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) WritePixel32(src.get(), x, y, SourcePixel(x, y));
  auto dst = CreateBmp32(22, 18);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 22; ++x) WritePixel32(dst.get(), x, y, 0xFFABCDEFu);
  // Margins 4 all round on 12 x 12: corners of 4, edges and centre of 4 repeated over 20 x 16 at (1, 1).
  PaintBitmapNineSlice(dst.get(), src.get(), TRect{1, 1, 21, 17}, TRect{0, 0, 12, 12}, TRect{4, 4, 4, 4},
                       TRect{4, 4, 4, 4}, TRect{}, 0, true);
  // Source column and row of a destination offset `d` along a side of `size`: the margins as they are,
  // the middle repeating the source's middle of 4.
  const auto source = [](int d, int size) {
    return d < 4 ? d : d >= size - 4 ? 12 - (size - d) : 4 + (d - 4) % 4;
  };
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 22; ++x) {
      const bool inside = x >= 1 && x < 21 && y >= 1 && y < 17;
      const Cardinal expected = inside ? SourcePixel(source(x - 1, 20), source(y - 1, 16)) : 0xFFABCDEFu;
      ASSERT_EQ(ReadPixel32(dst.get(), x, y), expected) << x << "," << y;
    }
}

}  // namespace
}  // namespace tk::bitmapnineslice
