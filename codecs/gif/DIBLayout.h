// Row sizes and colour-table entries of device-independent bitmaps, shared by the codec's bitmap
// readers and writers.
#pragma once

#include <cstddef>

#include "toolkit/base/Types.h"

namespace tk {

// Bytes in a row of `width` pixels of `bitsPerPixel` bits, padded to `alignment` bits (a power of two,
// at least 8). Widths come from files, so the product is checked: a negative width or a row beyond the
// int range raises ERangeError, an overflowing product EIntOverflow.
int RowBytes(Int64 width, int bitsPerPixel, int alignment);

// Turns `count` palette entries (red, green, blue, flags) into colour-table entries (blue, green, red,
// 0) in place; both are four bytes, so one array serves.
void PaletteToDIBColors(void* entries, std::size_t count);

}  // namespace tk
