// The stored forms of images inside component definitions: a picture's graphic class name before the
// graphic's own data, and the files that bitmaps and JPEG images store behind their size.
#pragma once

#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

class TStream;

// The class name that starts a picture's stored data; empty when no data is left. Raises EReadError
// when the name is empty or runs past the data.
AnsiString ReadStoredGraphicClassName(TStream* stream);
// Writes the class name as ReadStoredGraphicClassName reads it (at most 255 bytes of it).
void WriteStoredGraphicClassName(TStream* stream, std::string_view name);

// A file stored behind its 32-bit little-endian size, which must lie within the stream; raises
// EInvalidGraphic with `invalidMessage` otherwise. A size of 0 gives no bytes.
std::vector<Byte> ReadSizePrefixedFile(TStream* stream, const char* invalidMessage);
void WriteSizePrefixedFile(TStream* stream, const void* data, std::size_t size);

}  // namespace tk
