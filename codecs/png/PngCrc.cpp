// The CRC-32 of PNG chunks.
#include "codecs/png/PngCrc.h"

#include <array>

namespace tk {

namespace {

const std::array<Cardinal, 256>& CrcTable() {
  static const std::array<Cardinal, 256> table = [] {
    std::array<Cardinal, 256> t{};
    for (Cardinal n = 0; n < 256; ++n) {
      Cardinal c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

void BuildPngCrcTable() { CrcTable(); }

Cardinal PngCrcUpdate(Cardinal crc, const void* data, std::size_t size) {
  const auto& table = CrcTable();
  auto p = static_cast<const Byte*>(data);
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

Cardinal PngChunkCrc(const Byte* type, const void* payload, std::size_t size) {
  return ~PngCrcUpdate(PngCrcUpdate(0xFFFFFFFFu, type, 4), payload, size);
}

}  // namespace tk
