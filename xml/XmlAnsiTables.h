// The ANSI code page as lookup tables for the codec streams, which convert one character at a time.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

// Built once from the toolkit's code-page conversion. In a double-byte code page the lead bytes have no
// entry of their own: their characters take two bytes and go through the conversion routines.
struct TXmlAnsiTables {
  std::array<bool, 256> Lead{};
  std::array<char16_t, 256> Wide{};
  std::array<std::string, 256> Utf8;
  // The byte of each UTF-16 code unit in a single-byte code page, -1 where it has none.
  std::vector<short> Byte;
  bool SingleByte = true;
};
const TXmlAnsiTables& XmlAnsiTables();

// Whether `b` may follow a lead byte as its trail byte. The trail bytes of every double-byte code page lie
// at 0x40 and above, where no markup character is: a lead byte before "<" is a cut-off character of its
// own and leaves the "<" alone.
constexpr bool XmlIsTrailByte(Byte b) { return b >= 0x40; }

// One character (one code unit or a surrogate pair) in the ANSI code page; `lost` is set when the code
// page does not hold it and "?" stands in its place.
AnsiString XmlWideCharToAnsi(std::u16string_view ch, bool& lost);
// One character of the ANSI code page (one byte, or a lead byte and its trail byte) as UTF-16.
WideString XmlAnsiCharToWide(std::string_view ch);

}  // namespace tk
