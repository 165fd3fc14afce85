// Conversions between wide text and 8-bit text in a code page, with UTF-7 and UTF-8 handled by codecs of
// their own, and the wide text of resource strings.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/ResourceStrings.h"

namespace tk {

constexpr Cardinal cpThreadAcp = 3;  // CP_THREAD_ACP
constexpr Cardinal cpUtf7 = 65000;
constexpr Cardinal cpUtf8 = 65001;

// The code page of every default 8-bit conversion of the Unicode layer, fixed at start-up: the thread's
// ANSI code page from Windows 2000 on.
extern Cardinal DefaultAnsiCodePage;

// UTF-7 and UTF-8 by the codecs here, other code pages by the system; a failed system conversion gives
// an empty result.
AnsiString WideToCodePage(std::u16string_view s, Cardinal codePage);
WideString CodePageToWide(std::string_view s, Cardinal codePage);
// Between wide text and the default code page's: the 8-bit text the layer's ANSI calls and properties
// take and give.
inline AnsiString Narrow(std::u16string_view s) { return WideToCodePage(s, DefaultAnsiCodePage); }
inline WideString Widen(std::string_view s) { return CodePageToWide(s, DefaultAnsiCodePage); }

// Standard UTF-8 (a surrogate pair is one 4-byte sequence); a lone surrogate is written as its own
// 3-byte form so that text holding one comes back unchanged.
UTF8String Utf8EncodeText(std::u16string_view s);
// The inverse; malformed input (overlong forms, stray or missing continuation bytes, a cut-short end)
// gives the empty text.
WideString Utf8DecodeText(std::string_view s);

// Swaps the two bytes of every character up to the terminating NUL, in place.
void SwapByteOrder(WideChar* text);

// The wide text of a resource string: an entry of its module's string tables (at most 4,096
// characters), or its literal, decoded as UTF-8 when it starts with a UTF-8 byte order mark and else
// converted from the default code page. Empty for nil.
WideString LoadWideResString(const TResStringRec* rec);

}  // namespace tk
