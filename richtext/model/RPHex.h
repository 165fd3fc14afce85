// Hexadecimal forms of bytes and UTF-16 text that the component's text formats and INI storage use: two
// upper-case digits per byte, four per UTF-16 code unit (most significant first); decoding takes either case.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TStream;
class TMemoryStream;

// The bytes of the whole stream (from its beginning), two digits each; the position is left at the end.
AnsiString MemoryStreamToHex(TMemoryStream* stream);
AnsiString StringToHex(std::string_view bytes);
// The stream is sized to half the text's length and filled. False for an odd length (the stream is left
// empty) or at the first pair that is not hexadecimal (the bytes before it are kept); True for an empty text.
bool HexToMemoryStream(std::string_view hex, TMemoryStream* stream);
// Stops at the first pair that is not hexadecimal; empty for an odd length.
AnsiString HexToString(std::string_view hex);
AnsiString WideStringToHex(std::u16string_view text);
// Empty unless the length is a multiple of 4; stops at the first group that is not hexadecimal.
WideString HexToWideString(std::string_view hex);

}  // namespace tk
