// Pixel access of the decoded image.
#include "codecs/png/ImageBuffer.h"

#include "toolkit/base/Endian.h"

namespace tk {

// Gives single-pixel access to indexed and 24-bit rows, and widens whole rows of 2-bit samples to
// 4 bits by table lookup. Coordinates are not checked, so callers must keep x and y inside the
// image.
void SpreadRow2To4(const Byte* source, Byte* target, std::size_t count, int factor) {
  struct Tables {
    Word Table[2][256];
    Tables() {
      for (int b = 0; b < 256; ++b)
        Table[0][b] = Spread2To4(Byte(b), 1), Table[1][b] = Spread2To4(Byte(b), 5);
    }
  };
  // Built once, on the first call, and only read afterwards.
  static const Tables tables;
  const Word* table = tables.Table[factor == 5 ? 1 : 0];
  // Works in whole source bytes: 5 samples take 2 bytes and write 4.
  for (std::size_t i = 0; i < (count + 3) / 4; ++i) StoreU16LE(target + 2 * i, table[source[i]]);
}

Byte TPngImageBuffer::IndexAt(int x, int y) const {
  const Byte* row = RowAddress(y);
  switch (BitsPerPixel) {
    case 1:
      // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted by 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    default:
      return row[x];
  }
}

void TPngImageBuffer::SetIndexAt(int x, int y, Byte index) {
  Byte* row = RowAddress(y);
  switch (BitsPerPixel) {
    case 1: {
      const int shift = 7 - (x & 7);
      row[x >> 3] = Byte((row[x >> 3] & ~(1 << shift)) | ((index & 1) << shift));
      break;
    }
    case 4: {
      const int shift = (x & 1) ? 0 : 4;
      row[x >> 1] = Byte((row[x >> 1] & ~(15 << shift)) | ((index & 15) << shift));
      break;
    }
    default:
      row[x] = index;
  }
}

Cardinal TPngImageBuffer::ColorAt(int x, int y) const {
  if (BitsPerPixel == 24) {
    const Byte* p = RowAddress(y) + std::size_t(x) * 3;
    // The bytes lie blue, green, red, so red lands in the low byte.
    return Cardinal(p[2]) | Cardinal(p[1]) << 8 | Cardinal(p[0]) << 16;
  }
  const TPngQuad& q = ColorTable[IndexAt(x, y)];
  return Cardinal(q.Red) | Cardinal(q.Green) << 8 | Cardinal(q.Blue) << 16;
}

}  // namespace tk
