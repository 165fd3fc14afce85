// IP address texts: dotted IPv4 with its shortened and octal/hexadecimal forms, and canonical IPv6 text.
#pragma once

#include <array>
#include <string_view>

#include "net/core/Bytes.h"
#include "toolkit/base/Types.h"

namespace tk {

using TNetIPv6Words = std::array<Word, 8>;

extern const char* const SNetInvalidIPv6Address;  // "%s is not a valid IPv6 address"

// The classic inet_addr rules: "1.2.3" is 1.2.0.3, "1.2" is 1.0.0.2, one number is the whole address;
// "0x" parts are hexadecimal and parts with a leading 0 octal. Host order; `failed` reports bad text.
Cardinal IPv4TextToNumber(std::string_view text, bool& failed);
// The low 8, 16, 24 or 32 bits for a width of 1 to 4 bytes (any other width keeps 8).
Cardinal MaskToByteWidth(int width, std::uint64_t value);
// Eight words as four upper-case hexadecimal digits each, joined by ":".
AnsiString IPv6WordsToText(const TNetIPv6Words& words);
// Eight groups in upper-case hexadecimal without leading zeros, "::" expanded and an IPv4 tail turned
// into two groups; empty for an invalid address.
AnsiString CanonicalIPv6Text(std::string_view text);
void TryIPv6TextToWords(std::string_view text, TNetIPv6Words& words, bool& failed);
// Raises ENetInvalidIPv6Address for an invalid address.
void IPv6TextToWords(std::string_view text, TNetIPv6Words& words);
AnsiString ByteArrayToIPv4Text(const TNetBytes& bytes, int index = 0);
// The 16 bytes at `index`, as they are, into the eight words.
void ReadIPv6At(const TNetBytes& bytes, int index, TNetIPv6Words& words);

}  // namespace tk
