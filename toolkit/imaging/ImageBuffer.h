// TImageBuffer: a picture in memory as rows of pixels, the one buffer the codecs decode into where no
// window toolkit bitmap exists, and what tests compare pixel by pixel.
#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

// Where row 0, the top row of the picture, lies in memory.
enum class TRowOrder : Byte {
  TopDown,   // first
  BottomUp,  // last, as a device-independent bitmap keeps its rows
};

// GIF frames are composed in the RGBA form SetSize makes; PNG images keep the layout of a bottom-up
// device-independent bitmap (Allocate), so that Windows draws them without conversion.
struct TImageBuffer {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 0;
  int RowStride = 0;  // bytes per row, padding included
  TRowOrder RowOrder = TRowOrder::TopDown;
  std::vector<Byte> Pixels;  // RowStride x Height bytes

  // RGBA: 4 bytes a pixel (red, green, blue, alpha, 0 being transparent), rows from the top without
  // padding, every pixel transparent black. The caller checks the size against its own limits first.
  void SetSize(int width, int height) { Allocate(width, height, 32, 1, TRowOrder::TopDown); }
  // Zeroed rows of `bitsPerPixel` bits a pixel, each padded to a multiple of `rowAlignment` bytes.
  void Allocate(int width, int height, int bitsPerPixel, int rowAlignment, TRowOrder order) {
    Width = width;
    Height = height;
    BitsPerPixel = bitsPerPixel;
    RowOrder = order;
    const Int64 alignBits = Int64{8} * rowAlignment;
    RowStride = static_cast<int>((Int64{bitsPerPixel} * width + alignBits - 1) / alignBits * rowAlignment);
    Pixels.assign(static_cast<std::size_t>(RowStride) * static_cast<std::size_t>(height), 0);
  }

  // Image row `row`, 0 at the top.
  Byte* RowAddress(int row) { return Pixels.data() + RowOffset(row); }
  const Byte* RowAddress(int row) const { return Pixels.data() + RowOffset(row); }
  // The pixel at (x, y) of a buffer whose pixels are whole bytes (8 bits a pixel or more).
  Byte* Pixel(int x, int y) { return RowAddress(y) + static_cast<std::size_t>(x) * (BitsPerPixel / 8); }
  const Byte* Pixel(int x, int y) const {
    return RowAddress(y) + static_cast<std::size_t>(x) * (BitsPerPixel / 8);
  }

 private:
  std::size_t RowOffset(int row) const {
    const int stored = RowOrder == TRowOrder::TopDown ? row : Height - 1 - row;
    return static_cast<std::size_t>(RowStride) * static_cast<std::size_t>(stored);
  }
};

}  // namespace tk
