// DIB headers: row sizes, colour tables and the image size they describe.
#include "toolkit/imaging/DibFormat.h"

#include <algorithm>

#include "toolkit/imaging/ImageLimits.h"

namespace tk {

// Computes row, colour-table and pixel sizes from a DIB header. Stride pads rows through
// BytesPerScanline, and ImageSize multiplies that by the row count once the limits are checked.
// Rows round up to whole alignment units: 3 pixels of 24 bits are 72 bits, so 12 bytes at 32-bit
// alignment.
int BytesPerScanline(int width, int bitCount, int alignBits) {
  CheckImageSize(width, 0);
  const Int64 bits = Int64{width} * bitCount;
  return static_cast<int>((bits + alignBits - 1) / alignBits * (alignBits / 8));
}

TDibInfo::TDibInfo(int width, int height, int bitCount, std::span<const TDibColor> colors, bool rgb565)
    : Colors{} {
  Header.biSize = sizeof(TDibHeader);
  Header.biWidth = width;
  Header.biHeight = height;
  Header.biPlanes = 1;
  Header.biBitCount = static_cast<Word>(bitCount);
  Header.biCompression = kDibRgb;
  if (bitCount <= 8) {
    // Surplus colours are dropped: 4 bits keep at most 16. With none given biClrUsed is 0, which
    // ColorCount reads as a full table.
    const size_t n = std::min<size_t>(colors.size(), size_t{1} << bitCount);
    std::copy_n(colors.begin(), n, Colors);
    Header.biClrUsed = static_cast<Cardinal>(n);
  } else if (bitCount == 16 && rgb565) {
    Header.biCompression = kDibBitFields;
    Masks[0] = 0xF800;
    Masks[1] = 0x07E0;
    Masks[2] = 0x001F;
  }
}

int TDibInfo::ColorCount() const {
  if (Header.biBitCount > 8) return 0;
  return Header.biClrUsed ? static_cast<int>(Header.biClrUsed) : 1 << Header.biBitCount;
}

int TDibInfo::TableSize() const {
  if (Header.biCompression == kDibBitFields) return 3 * sizeof(Cardinal);
  return ColorCount() * static_cast<int>(sizeof(TDibColor));
}

std::size_t TDibInfo::ImageSize() const {
  // Widened before negating, since the lowest Longint has no positive counterpart.
  const Int64 height = Header.biHeight < 0 ? -Int64{Header.biHeight} : Int64{Header.biHeight};
  CheckImageSize(Header.biWidth, height);
  return static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height);
}

}  // namespace tk
