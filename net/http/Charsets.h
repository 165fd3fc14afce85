// The charset table (names and aliases with their Windows code pages) and the text encoding for a charset.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TNetTextEncoding;
class TStream;

struct TNetCharsetEntry {
  std::string_view Name;
  Word CodePage;
};

// Entry 0 has an empty name and code page 0; every other entry names a charset or alias.
std::span<const TNetCharsetEntry> CharsetTable();

// The index of the first entry whose name equals `name` (ASCII case folded); 0 when none.
int CharsetIndex(std::string_view name);
Word CharsetCodePage(std::string_view name);

// An application may supply encodings for charsets the table cannot; returning null declines.
using TNetEncodingNeededHook = std::unique_ptr<TNetTextEncoding> (*)(std::string_view charset);
extern TNetEncodingNeededHook EncodingNeededHook;

// A new encoding for the charset; an empty or unknown name, or a code page the system lacks, gives the
// 8-bit encoding so that text always decodes.
std::unique_ptr<TNetTextEncoding> EncodingForCharset(std::string_view name);
// The rest of the stream as text decoded in the charset.
AnsiString ReadTextInCharset(TStream* stream, std::string_view charset);

}  // namespace tk
