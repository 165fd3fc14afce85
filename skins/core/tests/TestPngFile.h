// PNG files written by the skin tests: 8-bit RGBA pictures of any pixels.
#pragma once

#include <zlib.h>

#include <functional>
#include <vector>

#include "toolkit/base/Endian.h"
#include "toolkit/base/Types.h"

namespace tk::skintests {

using PixelAt = std::function<Cardinal(int x, int y)>;  // 0xAARRGGBB

// An 8-bit RGBA PNG file of the pixels.
inline std::vector<Byte> PngFile(int w, int h, const PixelAt& pixel) {
  std::vector<Byte> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Writes one chunk: length, type, body and checksum. The length counts the body alone, but the
  // checksum covers the type as well, so start is taken after the length is written.
  auto chunk = [&](const char* type, const std::vector<Byte>& body) {
    Byte length[4];
    StoreU32BE(length, Cardinal(body.size()));
    out.insert(out.end(), length, length + 4);
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Byte crc[4];
    StoreU32BE(crc, Cardinal(crc32(0, out.data() + start, uInt(out.size() - start))));
    out.insert(out.end(), crc, crc + 4);
  };
  std::vector<Byte> header(13);
  StoreU32BE(header.data(), Cardinal(w));
  StoreU32BE(header.data() + 4, Cardinal(h));
  // 8 bits a channel and colour type 6, which is RGBA. The three bytes left at zero mean the
  // standard compression and filtering and no interlacing.
  header[8] = 8, header[9] = 6;
  chunk("IHDR", header);
  std::vector<Byte> raw;
  for (int y = 0; y < h; ++y) {
    // Each row starts with its filter type, and 0 leaves the bytes unfiltered.
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      const Cardinal p = pixel(x, y);
      // Alpha is the top byte of the pixel but comes last in the file.
      raw.insert(raw.end(), {Byte(p >> 16), Byte(p >> 8), Byte(p), Byte(p >> 24)});
    }
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<Byte> packed(size);
  compress(packed.data(), &size, raw.data(), uLong(raw.size()));
  // compress has set size to the bytes really used, and the rest of the worst-case buffer must not
  // enter the chunk.
  packed.resize(size);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return out;
}

}  // namespace tk::skintests
