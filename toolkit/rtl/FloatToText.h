// Floating-point values as text, computed from the exact binary value by our own code (never the C
// runtime's, which differs between Windows and Wine), so both builds print the same digits.
#pragma once

#include <string>

#include "toolkit/base/Types.h"

namespace tk {

struct TFormatSettings;

// A value as rounded decimal digits: value = 0.Digits × 10^Exponent, without trailing zeros; empty
// Digits for zero. Rounding is half away from zero on the exact binary value.
struct TFloatDecimal {
  bool Negative = false;
  int Exponent = 0;
  std::string Digits;
};
// Rounded to `precision` significant digits (1..18), and in the second form also to at most `decimals`
// digits after the point. Non-finite values give empty digits; test them before.
TFloatDecimal FloatToDecimal(double value, int precision);
TFloatDecimal FloatToDecimal(double value, int precision, int decimals);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The classic float formats, `precision` significant digits (clamped to 1..18):
// - ffGeneral: the shortest form, fixed unless the value is below 0.00001 or needs more than `precision`
//   integer digits; then scientific with at least `digits` (0..4) exponent digits ("1E20", "1.5E-7").
// - ffExponent: "-d.dddE+ddd" with precision - 1 decimals and at least `digits` exponent digits.
// - ffFixed: `digits` (0..18) decimals; ffNumber adds thousand separators; ffCurrency places the
//   currency string by CurrencyFormat/NegCurrFormat. A value with more than `precision` integer digits
//   falls back to ffGeneral.
// Infinities and NaN give "INF", "-INF" and "NAN".
AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& settings);

// ffGeneral with 15 digits and "." as decimal separator, whatever the locale.
AnsiString FloatToStr(double value);
AnsiString FloatToStr(double value, const TFormatSettings& settings);

// The C form "%.<precision>g" (precision 1..17): fixed when -4 <= exponent < precision, else "d.ddde+XX";
// trailing zeros and a trailing "." removed; "inf", "-inf", "nan". The caller adds ".0" or the like.
AnsiString FormatFloatG(double value, int precision = 15);

}  // namespace tk
