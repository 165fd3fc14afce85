// Small helpers of the skin engine: byte order and rectangle sizes.
#pragma once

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

}  // namespace tk
