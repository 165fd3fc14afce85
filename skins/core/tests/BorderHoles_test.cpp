// The holes a border mask cuts into a window's region: fuchsia runs of the corners' top or bottom rows,
// the right corner placed at the window's right.
#include "skins/core/BorderHoles.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// A 2-state item of 8 x 6 state images: '#' opaque, 'F' fuchsia; the second state is all opaque.
const char* const kStateZero[] = {
    "FF####FF", "F######F", "########", "########", "F######F", "FFF###FF",
};

Cardinal ReadPicture(const void*, int x, int y) {
  if (x >= 8) return 0xFF102030u;
  return kStateZero[y][x] == 'F' ? 0xFFFF00FFu : 0xFF102030u;
}

TsMaskData BorderItem() {
  TsMaskData m;
  m.SrcRect = TRect{0, 0, 16, 6};
  m.StateCount = 2;
  m.BorderLeft = 3;
  m.BorderTop = 2;
  m.BorderRight = 2;
  m.BorderBottom = 2;
  return m;
}

TEST(BorderHoles, FuchsiaRunsOfTheCornerRowsBecomeOnePixelHighRectangles) {
  const TsMaskData mask = BorderItem();
  const int dummy = 0;
  TAOR top, bottom;
  AddBorderHoleRects(top, 100, mask, false, 0, &dummy, 16, 6, ReadPicture);
  AddBorderHoleRects(bottom, 100, mask, true, 40, &dummy, 16, 6, ReadPicture);
  // The right corner's columns 6 and 7 lie at 92 + 6 and 92 + 7 of a window 100 wide.
  EXPECT_EQ(top, (TAOR{{0, 0, 2, 1}, {98, 0, 100, 1}, {0, 1, 1, 2}, {99, 1, 100, 2}}));
  EXPECT_EQ(bottom, (TAOR{{0, 40, 1, 41}, {99, 40, 100, 41}, {0, 41, 3, 42}, {98, 41, 100, 42}}));
}

TEST(BorderHoles, AnItemWithoutAStateImageCutsNothing) {
  TsMaskData mask = BorderItem();
  mask.StateCount = 0;
  const int dummy = 0;
  TAOR rects;
  AddBorderHoleRects(rects, 100, mask, false, 0, &dummy, 16, 6, ReadPicture);
  EXPECT_TRUE(rects.empty());
}

}  // namespace
}  // namespace tk
