// The rectangle routines.
#include "toolkit/rtl/Rect.h"

#include <algorithm>

#include "toolkit/rtl/Checked.h"

namespace tk {

// Rectangle arithmetic and set operations on half-open rectangles, where one without area counts
// as empty whatever its coordinates. Bounds(10, 20, 30, 40) gives right 40 and bottom 60.
TRect Bounds(Longint left, Longint top, Longint width, Longint height) {
  return {left, top, CheckedAdd(left, width), CheckedAdd(top, height)};
}

Longint RectWidth(const TRect& r) { return CheckedSub(r.Right, r.Left); }
Longint RectHeight(const TRect& r) { return CheckedSub(r.Bottom, r.Top); }

bool IsRectEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

bool PtInRect(const TRect& r, const TPoint& p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
  // Built apart from dst, which may therefore be a or b. Rectangles that only touch, such as 0..10
  // and 10..20, give left = right = 10, hence no overlap.
  const TRect overlap{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                      std::min(a.Bottom, b.Bottom)};
  dst = IsRectEmpty(overlap) ? TRect{} : overlap;
  return !IsRectEmpty(dst);
}

bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
  if (IsRectEmpty(a)) {
    dst = IsRectEmpty(b) ? TRect{} : b;
  } else if (IsRectEmpty(b)) {
    dst = a;
  } else {
    dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
           std::max(a.Bottom, b.Bottom)};
  }
  return !IsRectEmpty(dst);
}

void OffsetRect(TRect& r, Longint dx, Longint dy) {
  // All four sums are done before r is assigned, so an overflow leaves it unchanged.
  r = {CheckedAdd(r.Left, dx), CheckedAdd(r.Top, dy), CheckedAdd(r.Right, dx), CheckedAdd(r.Bottom, dy)};
}

void InflateRect(TRect& r, Longint dx, Longint dy) {
  // Shrinking 0..10 by dx = -6 gives left 6 and right 4, which counts as empty.
  r = {CheckedSub(r.Left, dx), CheckedSub(r.Top, dy), CheckedAdd(r.Right, dx), CheckedAdd(r.Bottom, dy)};
}

bool EqualRect(const TRect& a, const TRect& b) { return a == b; }

}  // namespace tk
