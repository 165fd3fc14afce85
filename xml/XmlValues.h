// Typed values as XML text: booleans, floating-point numbers with significant digits, ISO 8601
// date-times, and binary data in hexadecimal or Base64.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

extern const char* const SXmlCannotConvertBool;  // "Cannot convert value to bool"

// "True" and "False".
AnsiString BoolToXmlText(bool value);
// By the first letter, in either case: "F" or "N" false, "T" or "Y" true; anything else raises Exception
// SXmlCannotConvertBool.
bool TextToBoolStrict(std::string_view text);
// The same letters; `def` for anything else.
bool TextToBoolDef(std::string_view text, bool def);

// `digits` (1..9) significant digits, trailing zeros dropped, no leading zero before the point (".5"),
// and with `exponentAllowed` an exponent for values far from 1 ("5E-3", "1.00000E9"). Rounded on the
// exact binary value. Raises Exception for digits out of range and for infinities and NaN.
AnsiString FloatToSignificantText(double value, int digits, bool exponentAllowed);

// "yyyy-mm-dd" for a value without time, else "yyyy-mm-ddThh:nn:ss.zzzZ" (the value as it is, not
// converted to UTC).
AnsiString DateTimeToIsoText(TDateTime value);
// Year, month and day from characters 1-4, 6-7 and 9-10; in a text longer than 16 characters also
// hours and minutes from 12-13 and 15-16, and seconds and milliseconds from 18-19 and 21-23 when they are
// numbers. Separators and zone are not looked at. False for anything else or an invalid date or time.
bool IsoTextToDateTime(std::string_view text, TDateTime& value);
TDateTime IsoTextToDateTimeDef(std::string_view text, TDateTime def);

// Binary data as text: upper-case hexadecimal, two digits a byte, or Base64 (RFC 4648) with padding.
AnsiString BinaryToHexText(const Byte* data, size_t count);
AnsiString BinaryToBase64Text(const Byte* data, size_t count);
// Decodes into `count` bytes; the text has no blanks. Hexadecimal stops at the first character that is
// not a digit and zero-fills the rest; Base64 counts "=" and characters outside its alphabet as 0.
void HexTextToBinary(std::string_view text, Byte* data, size_t count);
void Base64TextToBinary(std::string_view text, Byte* data, size_t count);

}  // namespace tk
