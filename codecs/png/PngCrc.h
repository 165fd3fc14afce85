// The CRC-32 of PNG chunks: reflected polynomial 0xEDB88320, register preset to all ones, result inverted.
#pragma once

#include <cstddef>

#include "toolkit/base/Types.h"

namespace tk {

// Builds the 256-entry table; the first CRC computation does it, so callers need not.
void BuildPngCrcTable();
// Continues `crc` over `size` bytes without inverting: start with 0xFFFFFFFF and invert at the end.
Cardinal PngCrcUpdate(Cardinal crc, const void* data, std::size_t size);
// The CRC of a chunk: its four type bytes, then its payload.
Cardinal PngChunkCrc(const Byte* type, const void* payload, std::size_t size);

}  // namespace tk
