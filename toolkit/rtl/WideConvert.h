// Conversions between ANSI (or another code page's) text, UTF-16 and UTF-8.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/platform/Utf8.h"

namespace tk {

// 8-bit text in `codePage` (the ANSI code page by default) to UTF-16; `glyphChars` asks for precomposed
// characters and glyphs for control characters (MB_PRECOMPOSED | MB_USEGLYPHCHARS). UTF-8 (65001) goes
// through UTF8Decode in every build. An unknown code page gives an empty result.
WideString AnsiToWide(std::string_view s, Cardinal codePage = platform::cpAnsi, bool glyphChars = false);
// UTF-16 to 8-bit text in `codePage`. Characters the code page lacks become "?" (never a look-alike);
// `usedDefault`, when given, tells whether any did. UTF-8 goes through UTF8Encode, where only a lone
// surrogate is lost. `flags`: the platform conversion's caller flags (platform::wcCompositeCheck...).
AnsiString WideToAnsi(std::u16string_view s, Cardinal codePage = platform::cpAnsi,
                      bool* usedDefault = nullptr, Cardinal flags = 0);

// UTF-8 coding is the platform's, which needs it below the RTL.
using platform::kUtf8BytesPerUnit;
using platform::kUtf8Slack;
using platform::TryUTF8Decode;
using platform::TryUTF8DecodeKeepingSurrogates;
using platform::UTF8Decode;
using platform::UTF8Encode;
using platform::UTF8EncodeInto;
using platform::UTF8EncodeKeepingSurrogates;

// ANSI text to UTF-8 and back, through UTF-16.
UTF8String AnsiToUtf8(std::string_view s);
AnsiString Utf8ToAnsi(std::string_view s);

}  // namespace tk
