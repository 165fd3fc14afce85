// Text to numbers: the strict integer conversions with their EConvertError, the lenient prefix read,
// and float parsing with the locale's or a fixed "." decimal separator.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

struct TFormatSettings;

extern const char* const SInvalidInteger;  // "'%s' is not a valid integer value"
extern const char* const SInvalidFloat;    // "'%s' is not a valid floating point value"

// Integers: optional leading blanks, an optional sign, then decimal digits, or hexadecimal digits after
// "$", "0x", "0X", "x" or "X"; nothing may follow. Decimal values must fit the type; hexadecimal ones
// may use all its bits ("$FFFFFFFF" is -1 as a 32-bit value). The strict forms raise EConvertError
// with SInvalidInteger, the others return false or the default.
int StrToInt(std::string_view s);
Int64 StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int def);
Int64 StrToInt64Def(std::string_view s, Int64 def);
bool TryStrToInt(std::string_view s, int& value);
bool TryStrToInt64(std::string_view s, Int64& value);

// Reads leading blanks, an optional sign and decimal digits, and stops at the first character it cannot
// use, or at the digit that would overflow; the result is the value read so far. `code` is 0 when the
// whole text was used and there was a digit, else the 1-based position of the character that stopped
// the read.
Int64 ValInt64(std::string_view s, int& code);

// Floats in the locale's form: optional blanks around, an optional sign, digits with at most one
// decimal separator (settings.DecimalSeparator), an optional exponent "E"/"e" with optional sign and
// digits. No thousand separators, no "INF" or "NAN". Out of range fails. The strict forms raise
// EConvertError with SInvalidFloat.
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings& settings);
double StrToFloatDef(std::string_view s, double def);
double StrToFloatDef(std::string_view s, double def, const TFormatSettings& settings);
bool TryStrToFloat(std::string_view s, double& value);
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& settings);

// The same form with "." whatever the locale; never raises: failure gives `def`.
double InvariantStrToFloat(std::string_view s, double def = 0.0);
// The longest prefix of `s` that reads as a number with "." (an optional sign, digits, point, exponent;
// no blanks): returns its length, 0 when there is none (then `value` is unchanged). A value beyond the
// range of double gives an infinity, one below it a zero, of the right sign.
size_t InvariantFloatPrefix(std::string_view s, double& value);

}  // namespace tk
