// The integer and float parsers and their conversion errors.
#include "toolkit/rtl/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FormatSettings.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Turns text into numbers through a few shared parsers. ParseInteger serves the whole-text integer
// calls at 32 or 64 bits; ParseFloat, which first rewrites the text with NormalizeFloat, serves
// the locale and invariant whole-text float calls. The public functions around them differ mainly
// in how they treat a failed parse: raise an error quoting the text, give a default, or return
// false. ValInt64 and InvariantFloatPrefix scan on their own, because they accept a usable prefix
// and report how far it reached.
const char* const SInvalidInteger = "'%s' is not a valid integer value";
const char* const SInvalidFloat = "'%s' is not a valid floating point value";

namespace {

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

// Parses the whole of `s` as an integer of `bits` bits (32 or 64) by the rules in the header.
bool ParseInteger(std::string_view s, int bits, Int64& value) {
  size_t i = SkipBlanks(s, 0);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool hex = false;
  // The prefix is looked for after the sign, so "-$10" is read as -16.
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true, ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true, i += 2;
  }
  // Nothing left means there were no digits: empty text, blanks, a lone sign or a bare prefix such
  // as "0x".
  if (i == s.size()) return false;
  const std::uint64_t typeMax = bits == 32 ? 0xFFFFFFFFu : ~std::uint64_t(0);
  // Decimal magnitudes: up to 2^(bits-1) - 1, one more for a negative value.
  const std::uint64_t limit = hex ? typeMax : (typeMax >> 1) + (negative ? 1 : 0);
  const unsigned base = hex ? 16 : 10;
  std::uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const int d = hex ? HexDigitValue(s[i]) : (IsDecimalChar(s[i]) ? s[i] - '0' : -1);
    if (d < 0) return false;
    // Tests before multiplying, so `v` cannot wrap. For a positive 32-bit decimal at v =
    // 214748364, the digit 7 gives (2147483647 - 7) / 10 = 214748364 and passes; the digit 8 gives
    // 214748363 and fails. With a minus sign the limit is one higher and 8 passes.
    if (v > (limit - static_cast<unsigned>(d)) / base) return false;
    v = v * base + static_cast<unsigned>(d);
  }
  if (negative) v = ~v + 1;  // two's complement, within the type's bits below
  // Negation ran on 64 bits, so a 32-bit parse must drop the upper half: "-$FFFFFFFF" becomes 1.
  // The cast through int32 below then extends the sign, which makes "$FFFFFFFF" -1.
  v &= typeMax;
  value = bits == 32 ? static_cast<Int64>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)))
                     : static_cast<Int64>(v);
  return true;
}

[[noreturn]] void RaiseInvalidInteger(std::string_view s) { throw EConvertError(SInvalidInteger, {s}); }
[[noreturn]] void RaiseInvalidFloat(std::string_view s) { throw EConvertError(SInvalidFloat, {s}); }

// Checks the float form of the header with `decimalSep` and rewrites it for from_chars: no blanks, no
// "+", "." as separator.
bool NormalizeFloat(std::string_view s, char decimalSep, std::string& out) {
  // On failure `out` may hold a partial number, so it is meaningful only when the result is true.
  out.clear();
  size_t i = SkipBlanks(s, 0);
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out += '-';
    ++i;
  }
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      digits = true;
      out += s[i];
    } else if (s[i] == decimalSep && !point) {
      point = true;
      out += '.';
    } else {
      break;
    }
  }
  // One digit on either side of the separator is enough: "5." and ".5" pass, a lone separator does
  // not.
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    out += 'e';
    ++i;
    // A plus sign is kept here, unlike the leading one, because from_chars accepts it inside an
    // exponent.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
    const size_t first = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') out += s[i++];
    // An exponent mark without digits fails the whole text, whereas InvariantFloatPrefix reads
    // "1e" as 1 with length 1.
    if (i == first) return false;
  }
  // Trailing blanks are allowed, which ParseInteger does not do. Anything else left over fails,
  // including a second separator or a "." when the locale uses ",".
  return SkipBlanks(s, i) == s.size();
}

bool ParseFloat(std::string_view s, char decimalSep, double& value) {
  std::string text;
  if (!NormalizeFloat(s, decimalSep, text)) return false;
  double v;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Values outside double's range fail here too, so "1e400" is an error and not an infinity.
  // `value` is written only after this check.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

// Whether a number text (digits, point, exponent) beyond double's range is too large rather than too
// small: the power of ten of its first significant digit decides.
bool IsOverflow(std::string_view number) {
  const size_t e = std::min(number.find_first_of("eE"), number.size());
  const std::string_view mantissa = number.substr(0, e);
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_of("123456789");
  // A mantissa of zeros has no magnitude, and no exponent can make it overflow.
  if (first == std::string_view::npos) return false;
  // value = 0.d... x 10^magnitude
  long long magnitude =
      first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
  std::string_view exponent = number.substr(std::min(e + 1, number.size()));
  const bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
  long long x = 0;
  // The cap also keeps x * 10 within long long, however many digits the exponent has.
  for (char c : exponent) x = std::min(x * 10 + (c - '0'), 1'000'000'000LL);  // far beyond any double
  // "123e400" has magnitude 3, and 3 + 400 > 0 means too large; "0.001e-400" has magnitude -2, and
  // -2 - 400 means too small.
  return magnitude + (negative ? -x : x) > 0;
}

}  // namespace

int StrToInt(std::string_view s) {
  Int64 v;
  if (!ParseInteger(s, 32, v)) RaiseInvalidInteger(s);
  return static_cast<int>(v);
}

Int64 StrToInt64(std::string_view s) {
  Int64 v;
  if (!ParseInteger(s, 64, v)) RaiseInvalidInteger(s);
  return v;
}

int StrToIntDef(std::string_view s, int def) {
  Int64 v;
  // `v` is set only by a successful parse, so it must not be read on the default branch.
  return ParseInteger(s, 32, v) ? static_cast<int>(v) : def;
}

Int64 StrToInt64Def(std::string_view s, Int64 def) {
  Int64 v;
  return ParseInteger(s, 64, v) ? v : def;
}

bool TryStrToInt(std::string_view s, int& value) {
  Int64 v;
  if (!ParseInteger(s, 32, v)) return false;
  value = static_cast<int>(v);
  return true;
}

bool TryStrToInt64(std::string_view s, Int64& value) { return ParseInteger(s, 64, value); }

Int64 ValInt64(std::string_view s, int& code) {
  size_t i = SkipBlanks(s, 0);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::uint64_t limit =
      static_cast<std::uint64_t>(std::numeric_limits<Int64>::max()) + (negative ? 1 : 0);
  std::uint64_t v = 0;
  bool digit = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    const auto d = static_cast<unsigned>(s[i] - '0');
    // Stops before the digit that would overflow and keeps the value so far: "9223372036854775808"
    // gives 922337203685477580 and code 19.
    if (v > (limit - d) / 10) break;
    v = v * 10 + d;
    digit = true;
  }
  // "12a" gives 12 with code 3; empty text gives 0 with code 1. The position is capped so that it
  // fits an int.
  code =
      i == s.size() && digit ? 0 : static_cast<int>(std::min<size_t>(i + 1, std::numeric_limits<int>::max()));
  // Negating in unsigned arithmetic lets the magnitude 2^63 become the lowest Int64 without signed
  // overflow.
  return negative ? static_cast<Int64>(~v + 1) : static_cast<Int64>(v);
}

double StrToFloat(std::string_view s) { return StrToFloat(s, FormatSettings()); }

double StrToFloat(std::string_view s, const TFormatSettings& settings) {
  double v;
  if (!ParseFloat(s, settings.DecimalSeparator, v)) RaiseInvalidFloat(s);
  return v;
}

double StrToFloatDef(std::string_view s, double def) { return StrToFloatDef(s, def, FormatSettings()); }

double StrToFloatDef(std::string_view s, double def, const TFormatSettings& settings) {
  double v;
  return ParseFloat(s, settings.DecimalSeparator, v) ? v : def;
}

bool TryStrToFloat(std::string_view s, double& value) { return TryStrToFloat(s, value, FormatSettings()); }

bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& settings) {
  return ParseFloat(s, settings.DecimalSeparator, value);
}

double InvariantStrToFloat(std::string_view s, double def) {
  double v;
  return ParseFloat(s, '.', v) ? v : def;
}

size_t InvariantFloatPrefix(std::string_view s, double& value) {
  size_t start = 0;
  // The sign is stepped over by hand, and the check below then refuses a second one, as in "+-5".
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) start = 1;
  // from_chars would also read "inf" and "nan"; a number starts with a digit or a point.
  if (start == s.size() || !((s[start] >= '0' && s[start] <= '9') || s[start] == '.')) return 0;
  double v;
  const auto r = std::from_chars(s.data() + start, s.data() + s.size(), v);
  // Measured from the start of `s`, so the sign counts: "-1.5e3x" gives length 6 and the value
  // -1500.
  const size_t length = static_cast<size_t>(r.ptr - s.data());
  if (r.ec == std::errc::invalid_argument) return 0;
  // from_chars leaves `v` unset when the number is out of range, but still reports where the text
  // ended, so only the value has to be chosen.
  if (r.ec == std::errc::result_out_of_range)
    v = IsOverflow(s.substr(start, length - start)) ? HUGE_VAL : 0.0;
  // from_chars takes "-" but not "+"; the sign is applied here for both.
  value = s[0] == '-' ? -v : v;
  return length;
}

}  // namespace tk
