// Typed values as XML text.
#include "xml/XmlValues.h"

#include <cmath>
#include <cstring>

#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FloatToText.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Writes booleans, numbers, date-times and binary data as XML text, and reads all but the numbers
// back. The conversions are independent of one another and keep no state. They differ in how they
// report bad input: the strict boolean form and the number writer raise Exception, the "Def" forms
// return the caller's default, IsoTextToDateTime returns false, and the binary decoders leave
// zeros or count a bad character as 0.
const char* const SXmlCannotConvertBool = "Cannot convert value to bool";

namespace {

const char* const SDigitsOutOfRange = "Significant digits out of range";
const char* const SNotFinite = "Cannot write an infinite or undefined number as text";

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of a Base64 character; 0 for padding and for characters outside the alphabet.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

// The decimal number in text[first, first + count) (0-based), or -1 when it is not all digits.
int DigitsAt(std::string_view text, size_t first, size_t count) {
  // A field that reaches past the end of the text counts as missing, so callers need no length
  // check of their own.
  if (first + count > text.size()) return -1;
  int value = 0;
  for (size_t i = first; i < first + count; ++i) {
    // Signs and blanks are refused too, so a result of 0 or more means that each character was a
    // digit.
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

AnsiString BoolToXmlText(bool value) { return value ? "True" : "False"; }

bool TextToBoolStrict(std::string_view text) {
  // An empty text is switched on as NUL and so ends in the default branch. Only the first letter
  // counts; "1" and "0" raise.
  switch (text.empty() ? '\0' : text[0]) {
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      return false;
    case 'T':
    case 't':
    case 'Y':
    case 'y':
      return true;
    default:
      throw Exception(SXmlCannotConvertBool);
  }
}

bool TextToBoolDef(std::string_view text, bool def) {
  try {
    return TextToBoolStrict(text);
  } catch (const Exception&) {
    return def;
  }
}

AnsiString FloatToSignificantText(double value, int digits, bool exponentAllowed) {
  if (digits < 1 || digits > 9) throw Exception(SDigitsOutOfRange);
  if (!std::isfinite(value)) throw Exception(SNotFinite);
  // Negative zero also compares equal to 0 and is written without a sign.
  if (value == 0) return "0";
  const TFloatDecimal d = FloatToDecimal(value, digits);
  // n is the digits of the rounded value, e the number of them before the decimal point.
  AnsiString n = d.Digits;
  int e = d.Exponent;
  int count = digits;
  // Brings the digits to the requested count, so that `count` and the length of n agree from here
  // on.
  n.resize(static_cast<size_t>(count), '0');
  // Only zeros behind the point may go. 1.5 at 4 digits is "1500" with e = 1 and shrinks to "15";
  // 1200 at 3 digits is "120" with e = 4 and keeps its zero.
  while (!n.empty() && n.back() == '0' && e < count) {
    n.pop_back();
    --count;
  }
  bool withExponent = false;
  int exponent = 0;
  // 0.005 has e = -2, so it becomes "5" with exponent -3, "5E-3"; 0.05 has e = -1 and stays ".05".
  // Zeros were dropped under the old e, which is why 1E9 at 6 digits keeps them: "1.00000E9".
  if (exponentAllowed && (e < -1 || e > digits + 2)) {
    withExponent = true;
    exponent = e - 1;
    e = 1;
  }
  // Fills up to the point with zeros: "120" with e = 4 becomes "1200".
  for (; count < e; ++count) n += '0';
  // Puts the zeros between the point and the first digit, raising e to 0 so that the point then
  // goes in front.
  for (; e < 0; ++e) n.insert(n.begin(), '0');
  if (e == 0) {
    n.insert(n.begin(), '.');
  } else if (e < count) {
    n.insert(static_cast<size_t>(e), ".");
  }
  if (withExponent) n += "E" + std::to_string(exponent);
  return d.Negative ? "-" + n : n;
}

AnsiString DateTimeToIsoText(TDateTime value) {
  Word y, m, d, h, n, s, ms;
  DecodeDateTime(value, y, m, d, h, n, s, ms);
  // A whole number of days has no time part, so midnight is written as the date alone.
  if (value == std::trunc(value)) return Format("%.4d-%.2d-%.2d", {y, m, d});
  return Format("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", {y, m, d, h, n, s, ms});
}

bool IsoTextToDateTime(std::string_view text, TDateTime& value) {
  const int year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
  if (year < 0 || month < 0 || day < 0) return false;
  int hour = 0, minute = 0, second = 0, msec = 0;
  if (text.size() > 16) {
    hour = DigitsAt(text, 11, 2);
    minute = DigitsAt(text, 14, 2);
    if (hour < 0 || minute < 0) return false;
    // Missing or unreadable seconds count as 0, unlike hours and minutes: "2024-05-06T07:08Z"
    // gives 07:08:00.000.
    second = std::max(DigitsAt(text, 17, 2), 0);
    msec = std::max(DigitsAt(text, 20, 3), 0);
  }
  // The fields are known to be non-negative and at most four digits, so they fit a Word; a month
  // of 13 is refused here.
  return TryEncodeDateTime(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day),
                           static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second),
                           static_cast<Word>(msec), value);
}

TDateTime IsoTextToDateTimeDef(std::string_view text, TDateTime def) {
  TDateTime value;
  return IsoTextToDateTime(text, value) ? value : def;
}

AnsiString BinaryToHexText(const Byte* data, size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  AnsiString text;
  text.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0xF];
  }
  return text;
}

AnsiString BinaryToBase64Text(const Byte* data, size_t count) {
  AnsiString text;
  // Four characters for each started group of three bytes.
  text.reserve((count + 2) / 3 * 4);
  for (size_t i = 0; i < count; i += 3) {
    const size_t have = std::min<size_t>(count - i, 3);
    // Missing bytes count as 0 in the 24-bit group. 4D 61 gives 4D6100, whose 6-bit parts are 19,
    // 22, 4 and 0; the last is written as "=", making "TWE=".
    const unsigned group = static_cast<unsigned>(data[i]) << 16 | (have > 1 ? data[i + 1] << 8 : 0) |
                           (have > 2 ? data[i + 2] : 0);
    text += kBase64[group >> 18 & 63];
    text += kBase64[group >> 12 & 63];
    text += have > 1 ? kBase64[group >> 6 & 63] : '=';
    text += have > 2 ? kBase64[group & 63] : '=';
  }
  return text;
}

void HexTextToBinary(std::string_view text, Byte* data, size_t count) {
  // Cleared first, so the bytes a short or broken text does not reach are 0.
  std::memset(data, 0, count);
  // A single digit left over at the end is ignored.
  for (size_t i = 0; i < count && 2 * i + 1 < text.size(); ++i) {
    const int hi = HexDigitValue(text[2 * i]), lo = HexDigitValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return;
    data[i] = static_cast<Byte>(hi << 4 | lo);
  }
}

void Base64TextToBinary(std::string_view text, Byte* data, size_t count) {
  std::memset(data, 0, count);
  size_t out = 0;
  // Only full groups of four are read; up to three characters left over are ignored.
  for (size_t i = 0; i + 3 < text.size() && out < count; i += 4) {
    const unsigned group = static_cast<unsigned>(Base64Value(text[i])) << 18 |
                           Base64Value(text[i + 1]) << 12 | Base64Value(text[i + 2]) << 6 |
                           Base64Value(text[i + 3]);
    // `count` cuts off what padding adds: "TWE=" yields 4D 61 for a count of 2, and a third byte
    // of 0 for a count of 3.
    for (int k = 2; k >= 0 && out < count; --k) data[out++] = static_cast<Byte>(group >> (8 * k) & 0xFF);
  }
}

}  // namespace tk
