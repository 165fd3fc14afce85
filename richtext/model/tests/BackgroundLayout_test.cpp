// Where a document background puts the copies of its picture for one repaint, and its reduced item styles.
#include "richtext/model/BackgroundLayout.h"

#include <gtest/gtest.h>

namespace tk {

// GoogleTest finds a PrintTo overload through the namespace of its argument, so this one stays in
// tk and outside the unnamed namespace; a failed comparison of rectangles then prints their edges
// instead of raw bytes.
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// One row of the table. A row that expects no copies has columns 0, and its first rectangle is
// then not compared, so it can stay empty.
struct CopiesCase {
  const char* name;
  TRPBackgroundRepaint repaint;
  TRect first;
  int columns;
  int rows;
};

// The part is given in the coordinates of the whole area, 400 by 300 and unscrolled unless a case
// says otherwise. The braces fill the structure by position, so their order has to match
// TRPBackgroundRepaint.
TRPBackgroundRepaint Repaint(TBackgroundStyle style, TRect part, int w, int h, int fullW = 400,
                             int fullH = 300, int hScroll = 0, int vScroll = 0) {
  return {style, part, w, h, fullW, fullH, hScroll, vScroll};
}

TEST(BackgroundLayout, CopiesPerStyle) {
  // Expected rectangles are relative to the part's corner: tile column 1, row 1 lies at (64, 32)
  // in the area, hence at (-36, -8) in a part starting at (100, 40). Column numbers round down,
  // not towards zero: a part starting at -10 begins with column -1, at -32 + 10 = -22.
  const CopiesCase cases[] = {
      // Columns 100 div 64 = 1 .. 300 div 64 = 4, rows 40 div 32 = 1 .. 90 div 32 = 2.
      {"tiled: only the tiles meeting the part",
       Repaint(bsTiled, {100, 40, 300, 90}, 64, 32),
       {-36, -8, 28, 24},
       4,
       2},
      {"tiled ignores the scroll position",
       Repaint(bsTiled, {100, 40, 300, 90}, 64, 32, 400, 300, 5, 10),
       {-36, -8, 28, 24},
       4,
       2},
      // The first row sits 10 pixels higher than unscrolled tiles (-8 - 10), and one more row shows.
      {"tiled and scrolled moves with the document",
       Repaint(bsTiledAndScrolled, {100, 40, 300, 90}, 64, 32, 400, 300, 0, 10),
       {-36, -18, 28, 14},
       4,
       3},
      {"tiled and scrolled horizontally",
       Repaint(bsTiledAndScrolled, {0, 0, 64, 32}, 64, 32, 400, 300, 70, 0),
       {-6, 0, 58, 32},
       2,
       2},
      {"a part left of the origin still gets its first tile",
       Repaint(bsTiled, {-10, 0, 50, 10}, 32, 32),
       {-22, 0, 10, 32},
       3,
       1},
      {"stretched over the whole area",
       Repaint(bsStretched, {10, 20, 50, 60}, 16, 16),
       {-10, -20, 390, 280},
       1,
       1},
      {"centered", Repaint(bsCentered, {0, 0, 400, 300}, 100, 50), {150, 125, 250, 175}, 1, 1},
      // (200 - 301) div 2 truncates to -50: the picture is cut on both sides.
      {"centered, wider than the area",
       Repaint(bsCentered, {0, 0, 200, 100}, 301, 50, 200, 100),
       {-50, 25, 251, 75},
       1,
       1},
      {"top left", Repaint(bsTopLeft, {5, 5, 100, 100}, 30, 20), {-5, -5, 25, 15}, 1, 1},
      {"top right", Repaint(bsTopRight, {0, 0, 400, 300}, 30, 20), {370, 0, 400, 20}, 1, 1},
      {"bottom left", Repaint(bsBottomLeft, {0, 0, 400, 300}, 30, 20), {0, 280, 30, 300}, 1, 1},
      {"bottom right, part inside",
       Repaint(bsBottomRight, {300, 200, 400, 300}, 30, 20),
       {70, 80, 100, 100},
       1,
       1},
      {"no bitmap style", Repaint(bsNoBitmap, {0, 0, 400, 300}, 30, 20), {}, 0, 0},
      {"empty picture", Repaint(bsTiled, {0, 0, 400, 300}, 0, 20), {}, 0, 0},
  };
  for (const auto& c : cases) {
    const TRPBackgroundCopies copies = BackgroundCopies(c.repaint);
    EXPECT_EQ(copies.Columns, c.columns) << c.name;
    EXPECT_EQ(copies.Rows, c.rows) << c.name;
    if (c.columns > 0) {
      EXPECT_EQ(copies.First, c.first) << c.name;
    }
    // Empty() has to agree with the counts, both for a style without a bitmap and for a picture of
    // zero width, which must not end in a division by zero.
    EXPECT_EQ(copies.Empty(), c.columns == 0) << c.name;
  }
}

// At() offsets First by whole picture sizes: column 3 gives -36 + 3 * 64 = 156 and row 1 gives -8
// + 32 = 24.
TEST(BackgroundLayout, GridStepsByThePictureSize) {
  const TRPBackgroundCopies copies = BackgroundCopies(Repaint(bsTiled, {100, 40, 300, 90}, 64, 32));
  EXPECT_EQ(copies.At(0, 0), copies.First);
  // Column 4, row 2 of the picture grid: (256, 64) in the area, (156, 24) in the part.
  EXPECT_EQ(copies.At(3, 1), (TRect{156, 24, 220, 56}));
}

// The tile touching the far edge is counted too, so 0 div 1 to 100000 div 1 makes 100001 each way.
// Listing them would take about ten thousand million rectangles.
TEST(BackgroundLayout, OnePixelTilesOverAHugePartAreCountedNotListed) {
  const TRPBackgroundCopies copies = BackgroundCopies(Repaint(bsTiled, {0, 0, 100000, 100000}, 1, 1));
  EXPECT_EQ(copies.Columns, 100001);
  EXPECT_EQ(copies.Rows, 100001);
}

// Items know fewer styles than documents: scrolled tiles become plain tiles and the four corners
// become centered. Only the way from item to document and back is therefore lossless, and only
// that round trip is checked.
TEST(BackgroundLayout, ItemStyles) {
  const struct {
    TBackgroundStyle style;
    TRPItemBackgroundStyle item;
  } toItem[] = {{bsNoBitmap, rpbsColor},         {bsStretched, rpbsStretched}, {bsTiled, rpbsTiled},
                {bsTiledAndScrolled, rpbsTiled}, {bsCentered, rpbsCentered},   {bsTopLeft, rpbsCentered},
                {bsTopRight, rpbsCentered},      {bsBottomLeft, rpbsCentered}, {bsBottomRight, rpbsCentered}};
  for (const auto& c : toItem) EXPECT_EQ(ItemBackStyleOf(c.style), c.item) << int(c.style);
  const struct {
    TRPItemBackgroundStyle item;
    TBackgroundStyle style;
  } fromItem[] = {{rpbsColor, bsNoBitmap},
                  {rpbsStretched, bsStretched},
                  {rpbsTiled, bsTiled},
                  {rpbsCentered, bsCentered}};
  for (const auto& c : fromItem) {
    EXPECT_EQ(BackgroundStyleOf(c.item), c.style) << int(c.item);
    EXPECT_EQ(ItemBackStyleOf(BackgroundStyleOf(c.item)), c.item) << "round trip " << int(c.item);
  }
}

}  // namespace
}  // namespace tk
