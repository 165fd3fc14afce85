// TPngImageBuffer: the decoded image the header chunk holds, the toolkit's image buffer in the layout of a
// bottom-up device-independent bitmap (so Windows draws it without conversion) with a colour table and a
// top-down alpha plane; portable, so that the host build checks pixels through it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/imaging/ImageBuffer.h"

namespace tk {

// Sample `i` of a row of packed `depth`-bit samples (1, 2 or 4 bits), most significant bits first.
inline Byte ReadPackedSample(const Byte* row, std::size_t i, int depth) {
  const std::size_t bit = i * std::size_t(depth);
  return Byte((row[bit >> 3] >> (8 - depth - int(bit & 7))) & ((1 << depth) - 1));
}
// Stores sample `i`, leaving the other samples of its byte as they are.
inline void WritePackedSample(Byte* row, std::size_t i, int depth, Byte v) {
  const std::size_t bit = i * std::size_t(depth);
  const int shift = 8 - depth - int(bit & 7);
  const Byte mask = Byte(((1 << depth) - 1) << shift);
  row[bit >> 3] = Byte((row[bit >> 3] & ~mask) | ((v << shift) & mask));
}

// Four 2-bit samples (one byte) as four 4-bit ones (two bytes, first in the low byte), each sample v
// becoming v x `factor` (5 repeats the two bits, 1 keeps an index).
inline Word Spread2To4(Byte packed, int factor) {
  const int v0 = packed >> 6, v1 = (packed >> 4) & 3, v2 = (packed >> 2) & 3, v3 = packed & 3;
  return Word(((v0 * factor) << 4 | v1 * factor) | ((v2 * factor) << 4 | v3 * factor) << 8);
}
// Spreads a row of `count` 2-bit samples to 4 bits a byte at a time; the last byte written may reach past
// the samples into the row's padding, which rows padded to 32 bits always have.
void SpreadRow2To4(const Byte* source, Byte* target, std::size_t count, int factor);

// A colour-table entry as a bitmap holds it.
struct TPngQuad {
  Byte Blue = 0;
  Byte Green = 0;
  Byte Red = 0;
  Byte Reserved = 0;
};

// The largest image a header may describe in pixels: 64 Mi pixels (a 65535-pixel side is allowed only
// with a short other side). Larger images raise EPNGOutMemory before anything is allocated.
constexpr Int64 PngMaxPixels = Int64{64} * 1024 * 1024;

// Rows padded to 4 bytes, bottom row first (TImageBuffer::Allocate with TRowOrder::BottomUp).
struct TPngImageBuffer : TImageBuffer {
  bool HasColorTable = false;
  std::vector<Byte> AlphaPlane;  // Width x Height, top row first; colour types 4 and 6 only
  std::array<TPngQuad, 256> ColorTable{};

  // The index or grey sample at (x, y) of an indexed buffer (1, 4 or 8 bits per pixel).
  Byte IndexAt(int x, int y) const;
  void SetIndexAt(int x, int y, Byte index);
  // The displayed colour at (x, y) as 0x00BBGGRR: the colour-table entry of indexed buffers, the pixel
  // of 24-bit ones. No range check.
  Cardinal ColorAt(int x, int y) const;
  // 255 where there is no alpha plane.
  Byte AlphaAt(int x, int y) const {
    return AlphaPlane.empty() ? 255 : AlphaPlane[std::size_t(y) * std::size_t(Width) + std::size_t(x)];
  }
};

}  // namespace tk
