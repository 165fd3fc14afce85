// Exact decimal expansion of doubles, rounding, and the text formats built on it.
#include "toolkit/rtl/FloatToText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "toolkit/rtl/FormatSettings.h"

namespace tk {

namespace {

constexpr int kMaxPrecision = 18;

// The exact decimal digits of |value| (finite, non-zero), with value = 0.digits × 10^exponent.
void ExactDigits(double value, std::string& digits, int& exponent) {
  // The number of fraction digits that makes the fixed form exact: one per binary place below the
  // lowest set bit of the mantissa.
  int binExp;
  const double mant = std::frexp(std::fabs(value), &binExp);
  const auto bits = static_cast<std::uint64_t>(std::ldexp(mant, 53));
  const int lowestBit = binExp - 53 + std::countr_zero(bits);
  const int fraction = lowestBit < 0 ? -lowestBit : 0;

  std::array<char, 1500> buf;  // 309 integer digits and at most 1074 fraction digits
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                               std::chars_format::fixed, fraction);
  const std::string_view text(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
  const size_t dot = text.find('.');
  const std::string_view intPart = text.substr(0, dot);
  digits.assign(intPart == "0" ? std::string_view() : intPart);
  exponent = static_cast<int>(digits.size());
  if (dot != std::string_view::npos) digits.append(text.substr(dot + 1));
  const size_t first = digits.find_first_not_of('0');
  exponent -= static_cast<int>(first);
  digits.erase(0, first);
  digits.erase(digits.find_last_not_of('0') + 1);
}

// Keeps the first `count` digits, rounding half away from zero; a carry may add a digit in front.
void RoundDigits(TFloatDecimal& d, int count) {
  if (count >= static_cast<int>(d.Digits.size())) return;
  if (count < 0) {
    d.Digits.clear();
    return;
  }
  const bool up = d.Digits[count] >= '5';
  d.Digits.resize(count);
  if (up) {
    int i = count - 1;
    for (; i >= 0 && d.Digits[i] == '9'; --i) d.Digits[i] = '0';
    if (i >= 0) {
      ++d.Digits[i];
    } else {
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exponent;
    }
  }
  d.Digits.erase(d.Digits.find_last_not_of('0') + 1);
  if (d.Digits.empty()) d.Exponent = 0;
}

int ClampPrecision(int precision) { return std::clamp(precision, 1, kMaxPrecision); }

// The digit at `i`, or "0" past the end.
char DigitAt(const std::string& digits, int i) {
  return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0';
}

// Integer digits and `decimals` decimals of `d`, without sign; groups of three integer digits
// separated by `thousands` when it is not NUL.
AnsiString FixedDigits(const TFloatDecimal& d, int decimals, char decimalSep, char thousands) {
  AnsiString out;
  const int intDigits = std::max(d.Exponent, 1);
  for (int i = 0; i < intDigits; ++i) {
    if (thousands && i > 0 && (intDigits - i) % 3 == 0) out += thousands;
    out += DigitAt(d.Digits, d.Exponent - intDigits + i);
  }
  if (decimals > 0) {
    out += decimalSep;
    for (int i = 0; i < decimals; ++i) out += DigitAt(d.Digits, d.Exponent + i);
  }
  return out;
}

void AppendExponent(AnsiString& out, char letter, int exponent, bool plusSign, int minDigits) {
  out += letter;
  if (exponent < 0)
    out += '-';
  else if (plusSign)
    out += '+';
  const std::string num = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(num.size()) < minDigits) out.append(minDigits - num.size(), '0');
  out += num;
}

// "d.ddd" with the given number of decimals (trailing digits past the end are zeros).
AnsiString Mantissa(const TFloatDecimal& d, int decimals, char decimalSep) {
  AnsiString out(1, DigitAt(d.Digits, 0));
  if (decimals > 0) {
    out += decimalSep;
    for (int i = 1; i <= decimals; ++i) out += DigitAt(d.Digits, i);
  }
  return out;
}

AnsiString General(double value, int precision, int digits, char decimalSep) {
  const TFloatDecimal d = FloatToDecimal(value, precision);
  if (d.Digits.empty()) return "0";
  AnsiString out = d.Negative ? "-" : "";
  const int count = static_cast<int>(d.Digits.size());
  if (d.Exponent > precision || d.Exponent < -3) {
    out += Mantissa(d, count - 1, decimalSep);
    AppendExponent(out, 'E', d.Exponent - 1, false, std::clamp(digits, 0, 4));
  } else {
    out += FixedDigits(d, std::max(count - d.Exponent, 0), decimalSep, '\0');
  }
  return out;
}

// The currency patterns of the locale: CurrencyFormat for positive values, NegCurrFormat for negative
// ones; "$" stands for the currency string and "1" for the number.
AnsiString PlaceCurrency(const AnsiString& number, bool negative, const TFormatSettings& s) {
  static constexpr const char* kPositive[4] = {"$1", "1$", "$ 1", "1 $"};
  static constexpr const char* kNegative[16] = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                "$ -1", "1- $", "($ 1)", "(1 $)"};
  const char* pattern = negative ? kNegative[s.NegCurrFormat & 15] : kPositive[s.CurrencyFormat & 3];
  AnsiString out;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '$')
      out += s.CurrencyString;
    else if (*p == '1')
      out += number;
    else
      out += *p;
  }
  return out;
}

// All the digits of a finite, nonzero value, not yet rounded; false, leaving `d` as it is, for zero,
// infinities and NaN.
bool ExactDecimal(double value, TFloatDecimal& d) {
  if (!std::isfinite(value) || value == 0) return false;
  d.Negative = std::signbit(value);
  ExactDigits(value, d.Digits, d.Exponent);
  return true;
}

}  // namespace

TFloatDecimal FloatToDecimal(double value, int precision) {
  TFloatDecimal d;
  if (ExactDecimal(value, d)) RoundDigits(d, ClampPrecision(precision));
  return d;
}

TFloatDecimal FloatToDecimal(double value, int precision, int decimals) {
  TFloatDecimal d;
  if (!ExactDecimal(value, d)) return d;
  // A double has at most 1074 fraction digits; more decimals change nothing (and cannot overflow).
  RoundDigits(d, std::min(ClampPrecision(precision), d.Exponent + std::clamp(decimals, 0, 1100)));
  if (d.Digits.empty()) d.Negative = false;
  return d;
}

AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& settings) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  precision = ClampPrecision(precision);
  const char sep = settings.DecimalSeparator;
  switch (format) {
    case TFloatFormat::ffGeneral:
      return General(value, precision, digits, sep);
    case TFloatFormat::ffExponent: {
      TFloatDecimal d = FloatToDecimal(value, precision);
      AnsiString out = d.Negative ? "-" : "";
      out += Mantissa(d, precision - 1, sep);
      AppendExponent(out, 'E', d.Digits.empty() ? 0 : d.Exponent - 1, true, std::clamp(digits, 0, 4));
      return out;
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
      digits = std::clamp(digits, 0, kMaxPrecision);
      const TFloatDecimal d = FloatToDecimal(value, precision, digits);
      if (d.Exponent > precision) return General(value, precision, 0, sep);
      const char thousands = format == TFloatFormat::ffFixed ? '\0' : settings.ThousandSeparator;
      const AnsiString number = FixedDigits(d, digits, sep, thousands);
      if (format == TFloatFormat::ffCurrency) return PlaceCurrency(number, d.Negative, settings);
      return d.Negative ? "-" + number : number;
    }
  }
  return AnsiString();
}

AnsiString FloatToStr(double value) {
  static const TFormatSettings english;
  return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, english);
}

AnsiString FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, settings);
}

AnsiString FormatFloatG(double value, int precision) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  precision = std::clamp(precision, 1, 17);
  const TFloatDecimal d = FloatToDecimal(value, precision);
  AnsiString out = std::signbit(value) ? "-" : "";
  if (d.Digits.empty()) return out + "0";
  const int count = static_cast<int>(d.Digits.size());
  const int exp10 = d.Exponent - 1;  // the exponent of the d.ddd form
  if (exp10 < -4 || exp10 >= precision) {
    out += Mantissa(d, count - 1, '.');
    AppendExponent(out, 'e', exp10, true, 2);
  } else {
    out += FixedDigits(d, std::max(count - d.Exponent, 0), '.', '\0');
  }
  return out;
}

}  // namespace tk
