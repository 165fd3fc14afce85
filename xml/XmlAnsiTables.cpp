// The ANSI code page as lookup tables for the codec streams.
#include "xml/XmlAnsiTables.h"

#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

TXmlAnsiTables BuildTables() {
  TXmlAnsiTables t;
  t.Lead = LeadBytes();
  t.Byte.assign(0x10000, -1);
  for (int b = 0; b < 256; ++b) {
    if (t.Lead[static_cast<size_t>(b)]) {
      // Alone, a lead byte is a cut-off character.
      t.SingleByte = false;
      t.Wide[static_cast<size_t>(b)] = 0xFFFD;
      t.Utf8[static_cast<size_t>(b)] = "\xEF\xBF\xBD";
      continue;
    }
    const WideString w = AnsiToWide(std::string(1, static_cast<char>(b)));
    const char16_t unit = w.size() == 1 ? w[0] : char16_t{0xFFFD};
    t.Wide[static_cast<size_t>(b)] = unit;
    t.Utf8[static_cast<size_t>(b)] = UTF8Encode(std::u16string_view(&unit, 1));
    if (t.Byte[unit] < 0 && w.size() == 1) t.Byte[unit] = static_cast<short>(b);
  }
  return t;
}

}  // namespace

const TXmlAnsiTables& XmlAnsiTables() {
  static const TXmlAnsiTables tables = BuildTables();
  return tables;
}

AnsiString XmlWideCharToAnsi(std::u16string_view ch, bool& lost) {
  const TXmlAnsiTables& t = XmlAnsiTables();
  if (t.SingleByte) {
    const short b = ch.size() == 1 ? t.Byte[ch[0]] : short{-1};
    lost = b < 0;
    return AnsiString(1, lost ? '?' : static_cast<char>(b));
  }
  const AnsiString a = WideToAnsi(ch, platform::cpAnsi, &lost);
  return lost ? AnsiString("?") : a;  // one "?" for the character, though it is a surrogate pair
}

WideString XmlAnsiCharToWide(std::string_view ch) {
  if (ch.size() == 1) return WideString(1, XmlAnsiTables().Wide[static_cast<Byte>(ch[0])]);
  return AnsiToWide(ch);
}

}  // namespace tk
