// Conversions between ANSI (or another code page's) text, UTF-16 and UTF-8.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/platform/TextServices.h"

namespace tk {

// 8-bit text in `codePage` (the ANSI code page by default) to UTF-16; `glyphChars` asks for precomposed
// characters and glyphs for control characters (MB_PRECOMPOSED | MB_USEGLYPHCHARS). UTF-8 (65001) goes
// through UTF8Decode in every build. An unknown code page gives an empty result.
WideString AnsiToWide(std::string_view s, Cardinal codePage = platform::cpAnsi, bool glyphChars = false);
// UTF-16 to 8-bit text in `codePage`. Characters the code page lacks become "?" (never a look-alike);
// `usedDefault`, when given, tells whether any did. UTF-8 goes through UTF8Encode, where only a lone
// surrogate is lost.
AnsiString WideToAnsi(std::u16string_view s, Cardinal codePage = platform::cpAnsi,
                      bool* usedDefault = nullptr);

// Standard UTF-8: a surrogate pair becomes one 4-byte sequence (never two 3-byte ones); a lone
// surrogate becomes U+FFFD.
UTF8String UTF8Encode(std::u16string_view s);
// Decodes UTF-8. Malformed input does not fail: each maximal ill-formed part (a stray continuation
// byte, a sequence cut short, an overlong form, an encoded surrogate, a value above U+10FFFF) becomes one
// U+FFFD, and decoding resumes at the next byte that can start a sequence. A byte order mark is kept.
WideString UTF8Decode(std::string_view s);
// Strict form: false for any malformed input, and `out` is then left empty.
bool TryUTF8Decode(std::string_view s, WideString& out);

// ANSI text to UTF-8 and back, through UTF-16.
UTF8String AnsiToUtf8(std::string_view s);
AnsiString Utf8ToAnsi(std::string_view s);

}  // namespace tk
