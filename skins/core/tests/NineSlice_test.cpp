// Nine-slice geometry: margins fitted to small rectangles, the nine parts' places in the destination and
// the source, and the tiles along an edge.
#include "skins/core/NineSlice.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

// An excess over the width or height is halved between the two opposite margins, and the right or
// bottom one takes the odd pixel. 15 + 10 in 20 is 5 too many, so 15 - 2 = 13 and 10 - 3 = 7. In
// the last row the excess is 8: the left margin stays at 0 instead of falling to -4, and the right
// one gives up its own half, 10 - 4 = 6.
TEST(NineSlice, MarginsShrinkToTheRectangle) {
  struct Row {
    const char* name;
    TNineSliceMargins margins;
    int width, height;
    TNineSliceMargins fitted;
  };
  const Row rows[] = {
      {"15 and 10 in 20: each loses 2, the right one 1 more", {15, 1, 10, 1}, 20, 10, {13, 1, 7, 1}},
      {"margins that fit stay", {4, 4, 4, 4}, 8, 8, {4, 4, 4, 4}},
      {"the bottom loses the odd pixel", {1, 3, 1, 4}, 10, 4, {1, 2, 1, 2}},
      {"never below 0", {0, 0, 10, 0}, 2, 2, {0, 0, 6, 0}},
  };
  testsupport::ForEachRow(
      rows, [](const Row& row) { EXPECT_EQ(FitMargins(row.margins, row.width, row.height), row.fitted); });
}

TEST(NineSlice, PartsMapTheStateImageOntoTheRectangle) {
  // A 12 x 9 state image at (100, 7) with margins 3, 2, 4, 5: a centre of 5 x 2.
  const std::vector<TSlice> slices = NineSlices(TRect{10, 20, 60, 35}, {3, 2, 4, 5}, 100, 7, 12, 9);
  // Fatal on purpose: the loop below indexes nine slices and would read past the end of a shorter
  // vector.
  ASSERT_EQ(slices.size(), 9u);
  using P = TNineSlicePart;
  // The comparison goes by index, so the order of the parts is checked as well. The right column
  // starts at 60 - 4 = 56 in the destination and at 100 + 12 - 4 = 108 in the source.
  const TSlice expected[] = {
      {P::TopLeft, {10, 20, 13, 22}, {100, 7, 103, 9}},
      {P::Left, {10, 22, 13, 30}, {100, 9, 103, 11}},
      {P::Top, {13, 20, 56, 22}, {103, 7, 108, 9}},
      {P::BottomLeft, {10, 30, 13, 35}, {100, 11, 103, 16}},
      {P::Bottom, {13, 30, 56, 35}, {103, 11, 108, 16}},
      {P::BottomRight, {56, 30, 60, 35}, {108, 11, 112, 16}},
      {P::TopRight, {56, 20, 60, 22}, {108, 7, 112, 9}},
      {P::Right, {56, 22, 60, 30}, {108, 9, 112, 11}},
      {P::Centre, {13, 22, 56, 30}, {103, 9, 108, 11}},
  };
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(slices[i].Part, expected[i].Part) << i;
    EXPECT_EQ(slices[i].Dst, expected[i].Dst) << i;
    EXPECT_EQ(slices[i].Src, expected[i].Src) << i;
  }
  // The margins fit the 20 pixels of the destination, but 8 + 8 is more than the 12 columns of the
  // state image.
  EXPECT_TRUE(NineSlices(TRect{0, 0, 20, 20}, {8, 0, 8, 0}, 0, 0, 12, 9).empty());  // no centre left
}

// A span is a start and a length, not a start and an end: in 0 to 10 the third tile of 4 starts at
// 8 and keeps 10 - 8 = 2. A size of 0 has to give no tiles, since steps of 0 would never reach the
// end.
TEST(NineSlice, TilesFillAnEdgeAndCutTheLast) {
  struct Row {
    const char* name;
    int start, end, size;
    std::vector<TTileSpan> spans;
  };
  const Row rows[] = {
      {"a cut last tile", 0, 10, 4, {{0, 4}, {4, 4}, {8, 2}}},
      {"an exact fit", 0, 8, 4, {{0, 4}, {4, 4}}},
      {"shorter than one tile", 5, 7, 4, {{5, 2}}},
      {"a tile of no size leaves the edge", 0, 10, 0, {}},
      {"no room", 3, 3, 4, {}},
  };
  testsupport::ForEachRow(
      rows, [](const Row& row) { EXPECT_EQ(TileSpans(row.start, row.end, row.size), row.spans); });
}

}  // namespace
}  // namespace tk
