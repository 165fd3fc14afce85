// The plain nine-slice copy's parts: L-shaped corners, edges as thick as the narrower margin, edge and
// centre modes, and the parts left out.
#include "skins/core/BitmapNineSlice.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(BitmapNineSlice, CornersAreLShapedAndEdgesAsThickAsTheNarrowerMargin) {
  // Margins 4 all round, inner margins 2 on the left and top, 1 on the right and bottom; a 12 x 12 source
  // into 20 x 16.
  const auto parts = BitmapNineSliceParts(TRect{0, 0, 20, 16}, TRect{10, 10, 22, 22}, TRect{4, 4, 4, 4},
                                          TRect{2, 2, 1, 1}, TRect{0, 1, 0, 1}, 0, true);
  const std::vector<TNineSliceCopy> expected = {
      // The centre inside the edges, tiled.
      {{2, 2, 19, 15}, {12, 12, 21, 21}, false},
      // Top (stretched), bottom (stretched), left and right (tiled) edges between the corners' margins.
      {{4, 0, 16, 2}, {14, 10, 18, 12}, true},
      {{4, 15, 16, 16}, {14, 21, 18, 22}, true},
      {{0, 4, 2, 12}, {10, 14, 12, 18}, false},
      {{19, 4, 20, 12}, {21, 14, 22, 18}, false},
      // Top-left: full width for the first 2 rows, then 2 wide down to row 4.
      {{0, 0, 4, 2}, {10, 10, 14, 12}, false},
      {{0, 2, 2, 4}, {10, 12, 12, 14}, false},
      // Top-right: full for 2 rows, then 1 wide.
      {{16, 0, 20, 2}, {18, 10, 22, 12}, false},
      {{19, 2, 20, 4}, {21, 12, 22, 14}, false},
      // Bottom-left: full for the last row, 2 wide above it up to the margin.
      {{0, 15, 4, 16}, {10, 21, 14, 22}, false},
      {{0, 12, 2, 15}, {10, 18, 12, 21}, false},
      // Bottom-right.
      {{16, 15, 20, 16}, {18, 21, 22, 22}, false},
      {{19, 12, 20, 15}, {21, 18, 22, 21}, false},
  };
  EXPECT_EQ(parts, expected);
}

TEST(BitmapNineSlice, PartsWithoutSourceAndTheCentreUnasked) {
  struct Row {
    const char* name;
    TRect src, margins;
    int centreMode;
    bool fillCentre;
    size_t parts;
    bool stretchedCentre;
  };
  const Row rows[] = {
      {"all nine, the centre stretched", {0, 0, 12, 12}, {4, 4, 4, 4}, 1, true, 9, true},
      {"no centre unless asked", {0, 0, 12, 12}, {4, 4, 4, 4}, 1, false, 8, false},
      {"edges of no source length are left out", {0, 0, 8, 8}, {4, 4, 4, 4}, 0, false, 4, false},
      {"a centre of no size is left out", {0, 0, 8, 8}, {4, 4, 4, 4}, 0, true, 4, false},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    const auto parts = BitmapNineSliceParts(TRect{0, 0, 30, 30}, row.src, row.margins, row.margins, TRect{},
                                            row.centreMode, row.fillCentre);
    EXPECT_EQ(parts.size(), row.parts);
    if (row.fillCentre && !parts.empty()) {
      EXPECT_EQ(parts[0].Stretch, row.stretchedCentre);
    }
  });
}

}  // namespace
}  // namespace tk
