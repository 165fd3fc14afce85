// TImageBuffer: a plain RGBA picture in memory, row by row from the top; what the codecs decode into
// where no window toolkit bitmap exists, and what tests compare pixel by pixel.
#pragma once

#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

struct TImageBuffer {
  int Width = 0;
  int Height = 0;
  std::vector<Byte> Pixels;  // 4 bytes a pixel: red, green, blue, alpha (0: transparent)

  // Every pixel transparent black. The caller checks the size against its own limits first.
  void SetSize(int width, int height) {
    Width = width;
    Height = height;
    Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  }
  Byte* Pixel(int x, int y) {
    return Pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4;
  }
  const Byte* Pixel(int x, int y) const {
    return Pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4;
  }
};

}  // namespace tk
