// DIB headers, DIB section creation and the default 16-colour table.
#include "toolkit/graphics/DibSection.h"

#include <algorithm>

#include "toolkit/graphics/Graphic.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {
const char* const SOutOfResources = "Out of system resources";
}

int BytesPerScanline(int width, int bitCount, int alignBits) {
  CheckImageSize(width, 0);
  const Int64 bits = Int64{width} * bitCount;
  return static_cast<int>((bits + alignBits - 1) / alignBits * (alignBits / 8));
}

TDibInfo::TDibInfo(int width, int height, int bitCount, std::span<const RGBQUAD> colors, bool rgb565)
    : Colors{} {
  Header.biSize = sizeof(BITMAPINFOHEADER);
  Header.biWidth = width;
  Header.biHeight = height;
  Header.biPlanes = 1;
  Header.biBitCount = static_cast<WORD>(bitCount);
  Header.biCompression = BI_RGB;
  if (bitCount <= 8) {
    const size_t n = std::min<size_t>(colors.size(), size_t{1} << bitCount);
    std::copy_n(colors.begin(), n, Colors);
    Header.biClrUsed = static_cast<DWORD>(n);
  } else if (bitCount == 16 && rgb565) {
    Header.biCompression = BI_BITFIELDS;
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
  if (Header.biCompression == BI_BITFIELDS) return 3 * sizeof(DWORD);
  return ColorCount() * static_cast<int>(sizeof(RGBQUAD));
}

std::size_t TDibInfo::ImageSize() const {
  const Int64 height = Header.biHeight < 0 ? -Int64{Header.biHeight} : Int64{Header.biHeight};
  CheckImageSize(Header.biWidth, height);
  return static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height);
}

HBITMAP CreateDibSection(const TDibInfo& info, void** bits) {
  info.ImageSize();  // checks the limits
  *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, bits, nullptr, 0);
  if (!bitmap || !*bits) throw EOutOfResources(SOutOfResources);
  return bitmap;
}

}  // namespace tk
