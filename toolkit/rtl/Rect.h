// TPoint, TRect and TSize with the layouts of Win32's POINT, RECT and SIZE (32-bit fields), and the
// rectangle routines as plain functions. Arithmetic on the fields is checked: a result beyond 32 bits
// raises EIntOverflow instead of wrapping.
#pragma once

#include <type_traits>

#include "toolkit/base/Types.h"

namespace tk {

struct TPoint {
  Longint X = 0;
  Longint Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left and top are inside, right and bottom just outside.
struct TRect {
  Longint Left = 0;
  Longint Top = 0;
  Longint Right = 0;
  Longint Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
  Longint cx = 0;
  Longint cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

static_assert(sizeof(TPoint) == 8 && std::is_standard_layout_v<TPoint>, "POINT layout");
static_assert(sizeof(TRect) == 16 && std::is_standard_layout_v<TRect>, "RECT layout");
static_assert(sizeof(TSize) == 8 && std::is_standard_layout_v<TSize>, "SIZE layout");

constexpr TPoint Point(Longint x, Longint y) { return {x, y}; }
constexpr TSize Size(Longint cx, Longint cy) { return {cx, cy}; }
constexpr TRect Rect(Longint left, Longint top, Longint right, Longint bottom) {
  return {left, top, right, bottom};
}
// The rectangle of the given origin and size; EIntOverflow when the far edge lies beyond 32 bits.
TRect Bounds(Longint left, Longint top, Longint width, Longint height);

// Right - Left and Bottom - Top; EIntOverflow when the difference does not fit 32 bits.
Longint RectWidth(const TRect& r);
Longint RectHeight(const TRect& r);

// True when the rectangle has no area (right <= left or bottom <= top).
bool IsRectEmpty(const TRect& r);
// True when p lies inside r (left and top inclusive, right and bottom exclusive).
bool PtInRect(const TRect& r, const TPoint& p);
// dst = the overlap of a and b; false and an all-zero dst when they do not overlap.
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b);
// dst = the smallest rectangle holding a and b (empty rectangles are ignored); false and an all-zero dst
// when both are empty.
bool UnionRect(TRect& dst, const TRect& a, const TRect& b);
// Moves r by dx, dy.
void OffsetRect(TRect& r, Longint dx, Longint dy);
// Widens r by dx on the left and right and by dy at the top and bottom (negative values shrink it).
void InflateRect(TRect& r, Longint dx, Longint dy);
bool EqualRect(const TRect& a, const TRect& b);

}  // namespace tk
