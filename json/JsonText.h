// The text forms that the writer and the parser share: numbers as JSON text and back, and the escaping
// of strings and member names.
#pragma once

#include <string_view>

#include "json/JsonObject.h"
#include "json/JsonWriter.h"

namespace tk {

// The characters of a number token.
constexpr bool IsJsonNumberChar(WideChar c) {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'E' || c == u'e';
}

// The value of a hexadecimal digit of an escape, -1 for any other character.
constexpr int JsonHexDigit(WideChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The unit a one-character escape stands for: \b \f \n \r \t their control characters; \" \/ \\ and
// any other character (not u or x, which take digits) stand for themselves.
constexpr WideChar JsonEscapedUnit(WideChar c) {
  switch (c) {
    case u'b':
      return 0x08;
    case u'f':
      return 0x0C;
    case u'n':
      return 0x0A;
    case u'r':
      return 0x0D;
    case u't':
      return 0x09;
    default:
      return c;
  }
}

// A number token read into the kind it becomes.
struct TJsonNumber {
  JsonKind Kind = jkInteger;  // jkInteger, jkCurrency or jkDouble
  Int64 Integer = 0;          // the integer, or the currency times 10000
  double Real = 0;
};

// Reads a number token (the characters + - . 0-9 E e in any order). `floating` tells that the token
// holds ".", "E" or "e". The value comes from the longest prefix that forms a number, read with "."
// whatever the locale:
// - a whole token of sign and digits is an integer; one that does not fit 64 bits is read as a double;
// - a whole token with a point, up to four decimals and no exponent is a currency (a double when it
//   does not fit); with more decimals or an exponent a double;
// - a malformed floating token ("1e", "1.2.3") is the double of its longest valid prefix, 0 when none;
//   a malformed integer token ("1-2") is the integer its sign and leading digits form.
TJsonNumber ReadJsonNumber(std::string_view token, bool floating);

// The plain forms that most numbers take, read straight from the text as ReadJsonNumber would read
// their token: "-?digits" (an integer) and "-?digits.digits" with one to four decimals (a currency), at
// most 18 digits, fitting their kind, and with more decimals or an exponent a double in the range of
// doubles (at most 63 characters). The characters
// taken, `number` set, when `text` starts with one that no further character of a number token follows (the
// text may end after it); else 0.
size_t ReadPlainJsonNumber(std::u16string_view text, TJsonNumber& number);

// "0" for 0; else the digits with up to four decimals, trailing zero decimals dropped, and ".0" when
// none is left, so that the text reads back as a number with a point ("2.0", "1.5", "-0.0005").
size_t CurrencyToChars(Int64 scaled, char* out);  // out: at least 24 chars
// Fifteen significant digits; an integral value gets ".0" ("2.0", "1e+20" stays); NaN and infinities
// give "null", which JSON has in their place.
size_t DoubleToChars(double value, char* out);  // out: at least 32 chars

enum class TJsonEscape : Byte {
  Minimal,   // only the zero unit, the double quote, the slash and the backslash
  SevenBit,  // Minimal, and every unit from 0x80 as \uXXXX: for sinks that keep one byte per unit
  Full,      // every control and non-ASCII unit, with the short forms \b \t \n \f \r
};

// A piece of text to a sink: the result of the write (negative on failure). The string sinks are
// appended to directly (the caller catches a failed allocation); the counter counts.
inline Longint WritePiece(TJsonWriter& writer, std::u16string_view text) { return writer.WriteText(text); }
inline Longint WritePiece(TJsonWriterStringStage& writer, std::u16string_view text) {
  writer.Append(text);
  return static_cast<Longint>(text.size());
}
inline Longint WritePiece(TJsonUtf8WriterStage& writer, std::u16string_view text) {
  writer.Append(text);
  return static_cast<Longint>(text.size());
}

inline Longint WritePiece(TJsonWriterFake& counter, std::u16string_view text) {
  return counter.Add(static_cast<Longint>(text.size()));
}

// Writes `text` escaped; the result of the last write (negative on failure, 0 for the empty text). The
// text is read four units at a time, and what needs no escape is copied as it is read.
template <class Sink>
Longint WriteEscaped(Sink& writer, std::u16string_view text, TJsonEscape mode);
extern template Longint WriteEscaped(TJsonWriter&, std::u16string_view, TJsonEscape);
extern template Longint WriteEscaped(TJsonWriterFake&, std::u16string_view, TJsonEscape);
// `text` escaped between double quotes, straight into the stage's block (encoded as it is escaped for the
// UTF-8 stage, a lone half of a pair as U+FFFD). Raises std::bad_alloc.
Longint WriteQuoted(TJsonWriterStringStage& writer, std::u16string_view text, TJsonEscape mode);
Longint WriteQuoted(TJsonUtf8WriterStage& writer, std::u16string_view text, TJsonEscape mode);

}  // namespace tk
