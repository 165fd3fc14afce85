// UTF-8 coding of UTF-16 text: one implementation for every build, below the RTL because the host's
// platform code speaks UTF-8 to the system (rtl/WideConvert.h gives it to the rest of the toolkit).
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk::platform {

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Standard UTF-8: a surrogate pair becomes one 4-byte sequence (never two 3-byte ones); a lone
// surrogate becomes U+FFFD, and `lost`, when given, tells whether that happened.
UTF8String UTF8Encode(std::u16string_view s, bool* lost = nullptr);
// The encoder itself, for callers that encode piece by piece into storage of their own: writes the UTF-8
// form of `s` at `out`, which has room for it (at most kUtf8BytesPerUnit bytes per unit) and kUtf8Slack
// bytes more, which it may write over, and returns the end of the form. A lone surrogate becomes U+FFFD,
// or its own 3-byte form when `keep`; `lone`, when given, is set when there was one. A pair cut between
// two pieces is two lone halves.
constexpr size_t kUtf8BytesPerUnit = 3;
constexpr size_t kUtf8Slack = 3;
char* UTF8EncodeInto(std::u16string_view s, char* out, bool keep = false, bool* lone = nullptr);
// The same encoder without the vector unit, as a build for a processor without one has it: in every build,
// so that the tests hold both to the same texts.
char* UTF8EncodeIntoPortable(std::u16string_view s, char* out, bool keep = false, bool* lone = nullptr);
// Decodes UTF-8. Malformed input does not fail: each maximal ill-formed part (a stray continuation
// byte, a sequence cut short, an overlong form, an encoded surrogate, a value above U+10FFFF) becomes one
// U+FFFD, and decoding resumes at the next byte that can start a sequence. A byte order mark is kept.
WideString UTF8Decode(std::string_view s);
// Strict form: false for any malformed input, and `out` is then left empty.
bool TryUTF8Decode(std::string_view s, WideString& out);

// The forms for text that may hold lone surrogates and must come back unchanged (a trimmed text cut
// between the halves of a pair): a lone surrogate is written as its own 3-byte sequence, and the strict
// decoder takes such a sequence back. A pair is still one 4-byte sequence, and the decoder refuses two
// 3-byte halves that would form a pair, so every text has exactly one encoding.
UTF8String UTF8EncodeKeepingSurrogates(std::u16string_view s);
bool TryUTF8DecodeKeepingSurrogates(std::string_view s, WideString& out);

}  // namespace tk::platform
