// The geometry of one skinned scroll bar, without a window: the thumb's length and place over the range,
// page and position a bar may hold, and the part under a point along and across both orientations.
#include "skins/controls/win32/ScrollBar.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

// The bar rectangles below are also 16 across, so this one number serves as arrow length and as
// thickness.
constexpr int kArrow = 16;

// Fills in the bar by hand and stores pos unchecked, so a row can pass a position beyond the last
// one and leave the limiting to the geometry code.
TskScrollBar MakeBar(int kind, int nMin, int nMax, UINT page, int pos) {
  TskScrollBar bar;
  bar.BarKind = std::uint16_t(kind);
  bar.ButtonLength = kArrow;
  bar.Thickness = kArrow;
  bar.MinThumbSize = DefaultMinThumbSize;
  bar.Info.nMin = nMin;
  // nMax is itself part of the range: 0 to 99 counts as 100 units, which is why a page of 50 fills
  // half the track.
  bar.Info.nMax = nMax;
  bar.Info.nPage = page;
  bar.Info.nPos = pos;
  return bar;
}

// With a page, the thumb is track * page / range, but no shorter than the minimum: 200 * 50 / 100
// = 100. The last position is nMax - page + 1, here 50, and the thumb moves over what it leaves of
// the track. Without a page the thumb is 16 long, so position 50 of 100 lies 184 / 2 = 92 past the
// first arrow.
TEST(ScrollBarGeometry, TheThumbFollowsRangePageAndPosition) {
  // A vertical bar 232 long from y 50: a track of 200 between the arrows, from 66 to 266.
  const TRect barRect{10, 50, 26, 282};
  struct Row {
    const char* name;
    int nMin, nMax;
    // Unsigned, as in SCROLLINFO, while the other values of a row may be negative.
    UINT page;
    int pos;
    // The place is in the coordinates of barRect, not an offset into the bar, so a thumb at the
    // start is at 66.
    int size, at;
  } rows[] = {
      {"without a page the thumb is as long as an arrow", 0, 100, 0, 50, kArrow, 66 + 92},
      {"a range below its minimum has no thumb", 10, 5, 3, 7, 0, 66},
      {"a small page gets the shortest thumb", 0, 999, 1, 0, DefaultMinThumbSize, 66},
      {"half the range in a page: half the track", 0, 99, 50, 0, 100, 66},
      {"the last position ends at the second arrow", 0, 99, 50, 50, 100, 166},
      {"a range from 10 the same", 10, 109, 50, 60, 100, 166},
      {"a position past the last stays at the end", 0, 99, 50, 80, 100, 166},
      {"a page over the whole range stays at the start", 0, 9, 20, 5, 400, 66},
      {"a single position without a page divides by nothing", 0, 0, 0, 0, kArrow, 66},
  };
  ForEachRow(rows, [&](const Row& row) {
    const TskScrollBar bar = MakeBar(SB_VERT, row.nMin, row.nMax, row.page, row.pos);
    const TThumbGeometry thumb = GetThumbGeometry(&bar, barRect);
    EXPECT_EQ(thumb.Size, row.size);
    EXPECT_EQ(thumb.Pos, row.at);
  });
}

// Rows sit on both sides of each boundary, because a part ends before its far edge: the thumb
// covers 16 to 115 and 116 is already track. At position 25 of 50 the thumb starts at 16 + 50 =
// 66, so 40 lies before it.
TEST(ScrollBarGeometry, HitCodesAlongAndAcrossBothBars) {
  // Bars 232 long: arrows 16, a 200 track with a 100-long thumb at its start (offset 0) or middle.
  const TRect horz{100, 300, 332, 316};
  const TRect vert{400, 20, 416, 252};
  struct Row {
    const char* name;
    // Both are offsets from the bar's top left corner, so one table serves both orientations; -1
    // and 16 fall just outside the thickness.
    int kind, pos, along, across, part;
  } rows[] = {
      {"first arrow's first pixel", SB_HORZ, 0, 0, 8, sbpLineUp},
      {"first arrow's last pixel", SB_HORZ, 0, 15, 8, sbpLineUp},
      {"thumb's first pixel", SB_HORZ, 0, 16, 8, sbpThumb},
      {"thumb's last pixel", SB_HORZ, 0, 115, 8, sbpThumb},
      {"track after the thumb", SB_HORZ, 0, 116, 8, sbpPageDown},
      {"track before a thumb in the middle", SB_HORZ, 25, 40, 8, sbpPageUp},
      {"second arrow", SB_HORZ, 0, 216, 8, sbpLineDown},
      {"second arrow's last pixel", SB_HORZ, 0, 231, 8, sbpLineDown},
      {"past the end", SB_HORZ, 0, 232, 8, sbpNone},
      {"above the bar", SB_HORZ, 0, 100, -1, sbpNone},
      {"below the bar", SB_HORZ, 0, 100, 16, sbpNone},
      {"vertical first arrow", SB_VERT, 0, 3, 0, sbpLineUp},
      {"vertical thumb", SB_VERT, 0, 60, 15, sbpThumb},
      {"vertical track after", SB_VERT, 0, 150, 7, sbpPageDown},
      {"vertical second arrow", SB_VERT, 0, 220, 7, sbpLineDown},
      {"left of the vertical bar", SB_VERT, 0, 60, -1, sbpNone},
  };
  ForEachRow(rows, [&](const Row& row) {
    const TskScrollBar bar = MakeBar(row.kind, 0, 99, 50, row.pos);
    const TRect& r = row.kind == SB_HORZ ? horz : vert;
    // Along runs with x on a horizontal bar and with y on a vertical one, and across takes the
    // other axis.
    const int x = row.kind == SB_HORZ ? r.Left + row.along : r.Left + row.across;
    const int y = row.kind == SB_HORZ ? r.Top + row.across : r.Top + row.along;
    EXPECT_EQ(HitTestScrollBar(&bar, nullptr, r, x, y), row.part);
  });
}

TEST(ScrollBarGeometry, ABarWithoutRoomSplitsItsLengthBetweenTheArrows) {
  // 20 long: no room for two arrows of 16 and a thumb; each arrow takes half.
  const TRect r{0, 0, 20, 16};
  // The split falls at 20 / 2 = 10, so pixels 9 and 10 are the neighbours on either side of it.
  struct Row {
    const char* name;
    int x, part;
  } rows[] = {{"first half", 9, sbpLineUp}, {"second half", 10, sbpLineDown}};
  const TskScrollBar bar = MakeBar(SB_HORZ, 0, 99, 10, 0);
  ForEachRow(rows,
             [&](const Row& row) { EXPECT_EQ(HitTestScrollBar(&bar, nullptr, r, row.x, 8), row.part); });
}

// A page of 100 over 100 units makes the thumb 200 long, the whole track, leaving nothing to
// scroll. A point there yields no part, while the arrows still answer.
TEST(ScrollBarGeometry, AThumbAsLongAsTheTrackCannotBeHit) {
  const TRect r{0, 0, 232, 16};
  const TskScrollBar bar = MakeBar(SB_HORZ, 0, 99, 100, 0);
  EXPECT_EQ(HitTestScrollBar(&bar, nullptr, r, 100, 8), sbpNone);
  EXPECT_EQ(HitTestScrollBar(&bar, nullptr, r, 5, 8), sbpLineUp);
}

TEST(ScrollBarGeometry, MetricsComeFromTheBarOrInSystemSizes) {
  TskScrollBar bar = MakeBar(SB_VERT, 0, 9, 1, 0);
  EXPECT_EQ(GetScrollBarMetric(&bar, 1, false), kArrow);
  EXPECT_EQ(GetScrollBarMetric(&bar, 0, true), kArrow);
  // A negative size counts in system metrics: -2 means twice the system's vertical scroll bar
  // width, whatever that is on the machine running the test.
  bar.Thickness = -2;
  EXPECT_EQ(GetScrollBarMetric(&bar, 1, false), 2 * GetSystemMetrics(SM_CXVSCROLL));
  // A kind that is neither SB_HORZ nor SB_VERT gives 0 even though Thickness is still set, and so
  // does a null bar.
  bar.BarKind = 7;
  EXPECT_EQ(GetScrollBarMetric(&bar, 1, false), 0);
  EXPECT_EQ(GetScrollBarMetric(nullptr, 0, false), 0);
}

}  // namespace
}  // namespace tk
