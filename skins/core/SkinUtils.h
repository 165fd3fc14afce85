// Small helpers of the skin engine: byte order, rectangle sizes and ranges.
#pragma once

#include <utility>

#include "toolkit/base/Endian.h"
#include "toolkit/base/Types.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// The value with its four bytes reversed (big-endian integers of PNG data).
constexpr Cardinal SwapByteOrder32(Cardinal v) {
  Byte bytes[4] = {};
  StoreU32LE(bytes, v);
  return LoadU32BE(bytes);
}
// Right - Left and Bottom - Top; with `nonNegative` a negative size gives 0. Overflow raises EIntOverflow.
Longint RectWidth(const TRect& r, bool nonNegative);
Longint RectHeight(const TRect& r, bool nonNegative);
// False when `r` is empty or does not overlap `outer`; touching edges do not overlap.
inline bool RectIntersects(const TRect& outer, const TRect& r) {
  return r.Left < r.Right && r.Top < r.Bottom && r.Left < outer.Right && outer.Left < r.Right &&
         r.Top < outer.Bottom && outer.Top < r.Bottom;
}
// `v` lies between the two bounds, inclusive, given in either order.
constexpr bool IsBetween(Longint v, Longint b1, Longint b2) {
  return b1 <= b2 ? b1 <= v && v <= b2 : b2 <= v && v <= b1;
}
// `a` when `flag` is set, else `b`.
inline AnsiString ChooseStr(bool flag, const AnsiString& a, const AnsiString& b) { return flag ? a : b; }
constexpr Longint ChooseInt(bool flag, Longint a, Longint b) { return flag ? a : b; }
constexpr Longint LargerOf(Longint a, Longint b) { return a < b ? b : a; }
constexpr Longint SmallerOf(Longint a, Longint b) { return b < a ? b : a; }
inline void SwapInt(Longint& a, Longint& b) { std::swap(a, b); }
// Moves the start of a copy's source rectangle `s` or of its destination `d` that lies before 0 to 0: what
// one side loses at its left or top the other loses too.
inline void ClipCopyStarts(TPoint& d, TRect& s) {
  for (auto [a, b] : {std::pair{&s.Left, &d.X}, {&s.Top, &d.Y}, {&d.X, &s.Left}, {&d.Y, &s.Top}})
    if (*a < 0) *b -= *a, *a = 0;
}

}  // namespace tk
