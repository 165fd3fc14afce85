// TPoint, TRect and TSize: the rectangle routines and their overflow checks.
#include "toolkit/rtl/Rect.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// Treats a rectangle as a half-open box: left and top belong to it, right and bottom do not, so a
// size is a plain difference and may be negative. The point, intersection and union cases run over
// tables whose rows carry inputs and expected results. The last test pushes the same arithmetic
// past 32 bits and expects EIntOverflow instead of a wrapped value.
TEST(Rect, ConstructorsAndSizes) {
  EXPECT_EQ(Rect(1, 2, 3, 4), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(Bounds(10, 20, 30, 40), Rect(10, 20, 40, 60));
  EXPECT_EQ(Point(-1, 2), (TPoint{-1, 2}));
  EXPECT_EQ(Size(3, 4), (TSize{3, 4}));
  EXPECT_EQ(RectWidth(Rect(10, 20, 40, 60)), 30);
  EXPECT_EQ(RectHeight(Rect(10, 20, 40, 60)), 40);
  EXPECT_EQ(RectHeight(Rect(0, 10, 0, 5)), -5);
}

TEST(Rect, PointsInsideIncludeLeftAndTopOnly) {
  struct Row {
    const char* name;
    TPoint p;
    bool inside;
  };
  const Row rows[] = {
      {"top-left corner", {0, 0}, true}, {"inside", {5, 5}, true},     {"right edge", {10, 5}, false},
      {"bottom edge", {5, 10}, false},   {"last pixel", {9, 9}, true}, {"left of it", {-1, 5}, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(PtInRect(Rect(0, 0, 10, 10), r.p), r.inside); });
}

TEST(Rect, IntersectionAndUnion) {
  struct Row {
    const char* name;
    TRect a, b;
    bool overlap;
    TRect intersection, unionRect;
  };
  const Row rows[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {"touching edges do not overlap", {0, 0, 10, 10}, {10, 0, 20, 10}, false, {}, {0, 0, 20, 10}},
      {"apart", {0, 0, 1, 1}, {5, 5, 6, 6}, false, {}, {0, 0, 6, 6}},
      {"one inside the other", {0, 0, 10, 10}, {2, 2, 3, 3}, true, {2, 2, 3, 3}, {0, 0, 10, 10}},
      {"an empty one is ignored by the union", {0, 0, 10, 10}, {50, 50, 50, 60}, false, {}, {0, 0, 10, 10}},
      {"both empty", {3, 3, 3, 3}, {7, 7, 1, 1}, false, {}, {}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // Starts non-zero so that a row expecting {} shows that the routine itself clears dst when
    // nothing overlaps.
    TRect dst{9, 9, 9, 9};
    EXPECT_EQ(IntersectRect(dst, r.a, r.b), r.overlap);
    EXPECT_EQ(dst, r.intersection);
    // False is expected only for an empty union, which among these rows is "both empty".
    EXPECT_EQ(UnionRect(dst, r.a, r.b), !IsRectEmpty(r.unionRect));
    EXPECT_EQ(dst, r.unionRect);
  });
}

TEST(Rect, OffsetInflateAndEmptiness) {
  TRect r = Rect(0, 0, 10, 20);
  OffsetRect(r, 5, -5);
  EXPECT_EQ(r, Rect(5, -5, 15, 15));
  InflateRect(r, 2, 3);
  EXPECT_EQ(r, Rect(3, -8, 17, 18));
  // The edges meet: 3 + 7 = 10 and 17 - 7 = 10, so the width is 0 and the rectangle is empty
  // although it is still 26 high.
  InflateRect(r, -7, 0);
  EXPECT_EQ(r, Rect(10, -8, 10, 18));
  EXPECT_TRUE(IsRectEmpty(r));
  EXPECT_TRUE(IsRectEmpty(Rect(0, 5, 10, 0)));
  EXPECT_FALSE(IsRectEmpty(Rect(0, 0, 1, 1)));
}

TEST(Rect, ResultsBeyond32BitsRaiseIntOverflow) {
  EXPECT_THROW(RectHeight(Rect(0, INT_MIN, 0, INT_MAX)), EIntOverflow);
  EXPECT_THROW(RectHeight(Rect(0, 1, 0, INT_MIN)), EIntOverflow);
  EXPECT_THROW(RectWidth(Rect(INT_MIN, 0, 1, 0)), EIntOverflow);
  // The right edge would be INT_MAX + 1.
  EXPECT_THROW(Bounds(INT_MAX, 0, 1, 1), EIntOverflow);
  TRect r = Rect(0, 0, INT_MAX, 10);
  // Only the right edge overflows; the left one could have moved to 1. The comparison below
  // therefore fails if any edge is stored before the others are checked.
  EXPECT_THROW(OffsetRect(r, 1, 0), EIntOverflow);
  EXPECT_THROW(InflateRect(r, 1, 0), EIntOverflow);
  EXPECT_EQ(r, Rect(0, 0, INT_MAX, 10)) << "a failed step leaves the rectangle as it was";
  try {
    RectHeight(Rect(0, INT_MIN, 0, 0));
    FAIL();
  } catch (const EIntOverflow& e) {
    EXPECT_EQ(e.Message, "Integer overflow");
  }
}

}  // namespace
}  // namespace tk
