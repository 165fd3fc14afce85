// The pixels an image file of a skin declares.
#include "skins/core/win32/ImageHeaders.h"

#include <algorithm>

#include "toolkit/base/Endian.h"
#include "toolkit/imaging/BmpFile.h"
#include "toolkit/imaging/JpegFile.h"

namespace tk {

namespace {

constexpr Byte kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kBmpFileHeader = 14;
// The signature, the first chunk's length and type, then IHDR's width and height.
constexpr std::size_t kPngSizeAt = 16, kPngHeaderEnd = 24;
// The bytes of a decoded pixel as the skin keeps it: what a decoder holds beside the image counts as pixels
// of that size.
constexpr Int64 kBytesPerPixel = 4;

}  // namespace

Int64 DeclaredImagePixels(std::span<const Byte> file) {
  if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') {
    const TDibLayout layout = ReadDibLayout(file.subspan(std::min(file.size(), kBmpFileHeader)));
    return Int64{layout.Info.Header.biWidth} * layout.Info.Header.biHeight;
  }
  if (file.size() >= kPngHeaderEnd &&
      std::equal(std::begin(kPngSignature), std::end(kPngSignature), file.data()))
    return Int64{LoadU32BE(file.data() + kPngSizeAt)} * LoadU32BE(file.data() + kPngSizeAt + 4);
  if (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8) {
    TJpegDecoder jpeg(file);
    jpeg.ReadHeader();
    // A progressive picture keeps every coefficient, up to six bytes a pixel, until its last scan.
    return Int64{jpeg.Width()} * jpeg.Height() + (jpeg.BufferBytes() + kBytesPerPixel - 1) / kBytesPerPixel;
  }
  return 0;
}

}  // namespace tk
