// The XML text rules: escaping, entity decoding, quoting, line breaking and text conversions.
#include "xml/XmlText.h"

#include <algorithm>
#include <iterator>

#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// Converts between plain text and the forms XML markup needs, and between the text encodings in
// use. One entity table serves both directions: escaping looks a character up to get its
// reference, decoding looks the reference up to get its character. Decoding is a single scan with
// the character-appending step passed in as a template argument, which is how the UTF-8 and ANSI
// forms differ. Name checking works on decoded characters, while escaping and blank stripping go
// byte by byte. The functions keep no state between calls.
struct TEntity {
  char Char;
  std::string_view Ref;
};
constexpr TEntity kEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\'', "&apos;"}, {'"', "&quot;"}};

// The value of a numeric reference's text (between "&#" and ";"), or -1 when it is not a number.
long NumericReferenceValue(std::string_view number) {
  // The integer conversion reads "x41" and "X41" as hexadecimal, as it does "$41".
  Int64 value;
  // A failed conversion needs no separate path: -1 goes on to the append functions, where
  // IsScalarValue refuses it.
  if (number.empty() || !TryStrToInt64(number, value) || value < 0) return -1;
  // The limit is tested before the cast because long may have only 32 bits.
  return value > 0x10FFFF ? -1 : static_cast<long>(value);
}

// Zero and the surrogate range D800-DFFF are no characters of their own, so references to them
// stay undecoded.
bool IsScalarValue(long c) { return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

WideString CodePointToWide(long c) {
  if (c < 0x10000) return WideString(1, static_cast<char16_t>(c));
  // Splits a character above U+FFFF into a surrogate pair. For U+1F600, v is 0xF600: the upper ten
  // bits, 0x3D, give D83D and the lower ten, 0x200, give DE00.
  const long v = c - 0x10000;
  return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

// Appends the character of a numeric reference in the internal form; false when it has none.
bool AppendUtf8Char(AnsiString& out, long c) {
  if (!IsScalarValue(c)) return false;
  out += UTF8Encode(CodePointToWide(c));
  return true;
}

bool AppendAnsiChar(AnsiString& out, long c) {
  if (!IsScalarValue(c)) return false;
  if (c < 0x80) {
    out += static_cast<char>(c);
    return true;
  }
  bool lost = false;
  const AnsiString s = WideToAnsi(CodePointToWide(c), platform::cpAnsi, &lost);
  // A character the code page lacks counts as a failure, so its reference stays in the text
  // instead of turning into a substitute.
  if (lost || s.empty()) return false;
  out += s;
  return true;
}

// AppendChar must leave `out` untouched when it returns false, because the reference is then
// appended as written.
template <bool (*AppendChar)(AnsiString&, long)>
AnsiString DecodeEntityRefs(std::string_view text) {
  size_t amp = text.find('&');
  if (amp == std::string_view::npos) return AnsiString(text);
  AnsiString out;
  out.reserve(text.size());
  size_t from = 0;
  while (amp != std::string_view::npos) {
    out.append(text, from, amp - from);
    const size_t semi = text.find(';', amp);
    // With no ";" left, no later "&" can be a reference either; the tail from this "&" on is
    // copied after the loop.
    if (semi == std::string_view::npos) {
      from = amp;
      break;
    }
    const std::string_view ref = text.substr(amp, semi - amp + 1);
    bool decoded = false;
    if (ref.starts_with("&#")) {
      // The length less 3 drops "&#" and ";": "&#65;" leaves "65", and "&#;" leaves an empty
      // number, which is refused.
      decoded = AppendChar(out, NumericReferenceValue(ref.substr(2, ref.size() - 3)));
    } else {
      for (const TEntity& e : kEntities) {
        if (ref == e.Ref) {
          out += e.Char;
          decoded = true;
          break;
        }
      }
    }
    if (!decoded) out.append(ref);
    // The scan goes on behind the ";", so decoded characters are not decoded a second time:
    // "&amp;lt;" becomes "&lt;" and stays so.
    from = semi + 1;
    amp = text.find('&', from);
  }
  out.append(text.substr(std::min(from, text.size())));
  return out;
}

}  // namespace

bool IsXmlNameChar(char32_t c, bool first) {
  if (c < 0x80) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':') return true;
    return !first && ((c >= '0' && c <= '9') || c == '-' || c == '.');
  }
  struct TRange {
    char32_t First, Last;
  };
  static constexpr TRange kStart[] = {{0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},
                                      {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x200C, 0x200D},
                                      {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF},
                                      {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}};
  // These may stand inside a name but not begin one, such as the combining marks from U+0300.
  static constexpr TRange kFollowing[] = {{0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};
  const auto in = [c](const auto& ranges) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](TRange r) { return c >= r.First && c <= r.Last; });
  };
  return in(kStart) || (!first && in(kFollowing));
}

bool IsXmlName(std::string_view name, bool utf8) {
  if (name.empty()) return false;
  // The leading ASCII part is judged without decoding, which settles a purely ASCII name at once.
  size_t ascii = 0;
  for (; ascii < name.size() && static_cast<Byte>(name[ascii]) < 0x80; ++ascii)
    if (!IsXmlNameChar(static_cast<Byte>(name[ascii]), ascii == 0)) return false;
  if (ascii == name.size()) return true;
  // A control byte is part of no character in any code page, whatever a decoding makes of it beside a
  // lead byte (a double-byte code page's converter takes it into a replacement character).
  for (const char c : name.substr(ascii))
    if (static_cast<Byte>(c) < 0x20 || c == 0x7F) return false;
  // Beyond ASCII the characters decide, not their bytes: the rest as UTF-16, pairs joined.
  WideString wide;
  if (utf8) {
    if (!TryUTF8Decode(name.substr(ascii), wide)) return false;
  } else {
    wide = AnsiToWide(name.substr(ascii));
  }
  for (size_t i = 0; i < wide.size(); ++i) {
    // Position 0 of the decoded rest starts the name only when no ASCII character came before it.
    const bool first = ascii == 0 && i == 0;
    // A surrogate without its partner keeps its own value, which lies in none of the name ranges,
    // so the name is refused.
    char32_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    if (!IsXmlNameChar(c, first)) return false;
  }
  // Bytes that decode to nothing do not make a name.
  return !wide.empty();
}

// Testing single bytes is sound for UTF-8, where the bytes of a multi-byte character are 0x80 or
// above and match no entity.
AnsiString EscapeXmlText(std::string_view text) {
  AnsiString out;
  out.reserve(text.size());
  for (char c : text) {
    const TEntity* hit = nullptr;
    for (const TEntity& e : kEntities) {
      if (c == e.Char) hit = &e;
    }
    if (hit) {
      out.append(hit->Ref);
    } else {
      out += c;
    }
  }
  return out;
}

AnsiString DecodeEntityRefsUtf8(std::string_view text) { return DecodeEntityRefs<AppendUtf8Char>(text); }
AnsiString DecodeEntityRefsAnsi(std::string_view text) { return DecodeEntityRefs<AppendAnsiChar>(text); }

AnsiString QuoteAttrValue(std::string_view text) {
  // Doubling is needed only when both quote characters occur: a"b'c becomes 'a"b''c'.
  return AnsiQuotedStr(text, text.find('"') == std::string_view::npos ? '"' : '\'');
}

AnsiString UnquoteAttrValue(std::string_view text) {
  if (text.size() < 2 || !IsXmlQuote(text[0])) return AnsiString(text);
  std::string_view rest = text;
  // Whatever stands behind the closing quote is left out of the result.
  return AnsiExtractQuotedStr(rest, text[0]);
}

AnsiString StripBlanks(std::string_view text) {
  AnsiString out;
  out.reserve(text.size());
  for (char c : text) {
    if (!IsXmlBlank(c)) out += c;
  }
  return out;
}

AnsiString InsertLineBreaks(std::string_view text, std::string_view lineBreak, int width) {
  if (lineBreak.empty() || width <= 0) return AnsiString(text);
  const size_t w = static_cast<size_t>(width);
  AnsiString out;
  // Room for a break before each line and one at the end: 10 characters at width 4 make 3 lines
  // and 4 breaks, as 10 / 4 + 2 gives. An empty text still gets the final break.
  out.reserve(text.size() + (text.size() / w + 2) * lineBreak.size());
  for (size_t i = 0; i < text.size(); i += w) {
    out.append(lineBreak);
    out.append(text.substr(i, w));
  }
  out.append(lineBreak);
  return out;
}

UTF8String WideToUtf8Text(std::u16string_view text) { return UTF8Encode(text); }
WideString Utf8ToWideText(std::string_view text) { return UTF8Decode(text); }

int WideToUtf8Buffer(char* dest, int size, const char16_t* source, int count) {
  if (!dest || !source || size < 1) return 0;
  int written = 0;
  for (int i = 0; i < count;) {
    // Both halves of a pair must be encoded in one call; encoded singly, each would be malformed.
    const bool pair = source[i] >= 0xD800 && source[i] <= 0xDBFF && i + 1 < count &&
                      source[i + 1] >= 0xDC00 && source[i + 1] <= 0xDFFF;
    const int units = pair ? 2 : 1;
    const UTF8String bytes = UTF8Encode(std::u16string_view(source + i, static_cast<size_t>(units)));
    // One byte stays reserved for the NUL. With size 4, a 2-byte character followed by a 3-byte
    // one stops after the first, since 2 + 3 > 3; the result is then 3.
    if (written + static_cast<int>(bytes.size()) > size - 1) break;
    std::copy(bytes.begin(), bytes.end(), dest + written);
    written += static_cast<int>(bytes.size());
    i += units;
  }
  dest[written] = '\0';
  return written + 1;
}

int Utf8ToWideBuffer(char16_t* dest, int size, const char* source, int length) {
  if (!dest || !source || size < 1) return 0;
  // A negative length is taken as 0, giving an empty, terminated result.
  const WideString text = UTF8Decode(std::string_view(source, static_cast<size_t>(std::max(length, 0))));
  int written = 0;
  for (size_t i = 0; i < text.size();) {
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size();
    const int units = pair ? 2 : 1;
    // A pair that finds room for just one unit is left out whole, and the copy ends there.
    if (written + units > size - 1) break;
    for (int k = 0; k < units; ++k) dest[written++] = text[i + static_cast<size_t>(k)];
    i += static_cast<size_t>(units);
  }
  dest[written] = u'\0';
  return written + 1;
}

UTF8String AnsiToUtf8Text(std::string_view text) { return AnsiToUtf8(text); }
AnsiString Utf8ToAnsiText(std::string_view text) { return Utf8ToAnsi(text); }

}  // namespace tk
