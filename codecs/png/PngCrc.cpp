// The CRC-32 of PNG chunks, zlib's: the same polynomial, register and inversion.
#include "codecs/png/PngCrc.h"

#include <zlib.h>

#include <algorithm>

namespace tk {

void BuildPngCrcTable() { get_crc_table(); }

// zlib inverts on the way in and out; the chunk readers keep the register uninverted between calls.
Cardinal PngCrcUpdate(Cardinal crc, const void* data, std::size_t size) {
  auto p = static_cast<const Byte*>(data);
  crc = ~crc;
  while (size > 0) {
    const uInt n = uInt(std::min<std::size_t>(size, 1u << 30));
    crc = Cardinal(crc32(crc, p, n));
    p += n, size -= n;
  }
  return ~crc;
}

Cardinal PngChunkCrc(const Byte* type, const void* payload, std::size_t size) {
  return ~PngCrcUpdate(PngCrcUpdate(0xFFFFFFFFu, type, 4), payload, size);
}

}  // namespace tk
