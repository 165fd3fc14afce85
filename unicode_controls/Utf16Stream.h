// Reading the rest of a stream as bytes or as UTF-16 text, and writing UTF-16 little-endian text.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TStream;

// The bytes from the stream's position to its end.
std::string ReadStreamRest(TStream* stream);
// The rest of the stream as UTF-16 text of either byte order; an odd last byte is ignored.
WideString ReadUtf16(TStream* stream, bool bigEndian);
inline WideString ReadUtf16LE(TStream* stream) { return ReadUtf16(stream, false); }
void WriteUtf16LE(TStream* stream, std::u16string_view text);

}  // namespace tk
