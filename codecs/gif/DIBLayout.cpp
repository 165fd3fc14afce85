// Row sizes and colour-table entries of device-independent bitmaps.
#include "codecs/gif/DIBLayout.h"

#include <utility>

#include "toolkit/rtl/Checked.h"

namespace tk {

int RowBytes(Int64 width, int bitsPerPixel, int alignment) {
  if (width < 0 || bitsPerPixel <= 0 || alignment < 8 || (alignment & (alignment - 1)) != 0)
    RaiseRangeError();
  const Int64 bits = CheckedAdd(CheckedMul(width, Int64{bitsPerPixel}), Int64{alignment - 1});
  return CheckedCast<int>((bits & ~Int64{alignment - 1}) >> 3);
}

void PaletteToDIBColors(void* entries, std::size_t count) {
  auto* p = static_cast<Byte*>(entries);
  for (std::size_t i = 0; i < count; ++i, p += 4) {
    std::swap(p[0], p[2]);
    p[3] = 0;  // the palette's flags have no place in a colour table
  }
}

}  // namespace tk
