// Small 32-bit pixel planes for the pixel routines' tests, filled row by row from literals.
#pragma once

#include <initializer_list>
#include <vector>

#include "skins/core/Resampler.h"

namespace tk::testplanes {

struct TTestPlane {
  int Width, Height;
  std::vector<Cardinal> Pixels;

  TTestPlane(int width, int height, Cardinal fill = 0)
      : Width(width), Height(height), Pixels(size_t(width) * height, fill) {}
  // Rows of equal length, top first.
  TTestPlane(std::initializer_list<std::initializer_list<Cardinal>> rows)
      : Width(int(rows.begin()->size())), Height(int(rows.size())) {
    for (const auto& row : rows) Pixels.insert(Pixels.end(), row);
  }
  TPixelPlane Plane() {
    return {reinterpret_cast<Byte*>(Pixels.data()), Width, Height, std::ptrdiff_t(Width) * 4, 4};
  }
  Cardinal At(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
  Cardinal& At(int x, int y) { return Pixels[size_t(y) * Width + x]; }
};

}  // namespace tk::testplanes
