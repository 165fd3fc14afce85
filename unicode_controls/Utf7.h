// UTF-7 (the modified Base64 form of 16-bit text), as window definitions of older tools store wide text.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// Encodes with the optional direct characters written as themselves and a run closed with "-" only
// where the next character would otherwise be read as part of it.
AnsiString Utf7Encode(std::u16string_view s);
// Decodes the whole input; malformed input (a byte above 127 outside a run, a run that yields nothing,
// non-zero bits left in a run) raises EUniGeneralError "Invalid UTF7".
WideString Utf7Decode(std::string_view s);

extern const char* const SInvalidUtf7;  // "Invalid UTF7"

}  // namespace tk
