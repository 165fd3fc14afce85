// Small helpers of the skin engine: byte order and rectangle sizes.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// The value with its four bytes reversed (big-endian integers of PNG data).
constexpr Cardinal SwapByteOrder32(Cardinal v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
// Right - Left and Bottom - Top; with `nonNegative` a negative size gives 0. Overflow raises EIntOverflow.
Longint RectWidth(const TRect& r, bool nonNegative);
Longint RectHeight(const TRect& r, bool nonNegative);

}  // namespace tk
