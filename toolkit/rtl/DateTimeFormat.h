// Dates and times as text by format patterns (FormatDateTime) and in the locale's standard form.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

struct TFormatSettings;

// Letters, in either case: c (short date, and long time unless midnight), d dd (day), ddd dddd (short
// and long day name), ddddd dddddd (short and long date format), m mm mmm mmmm (month, month names;
// minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz (milliseconds), t tt (short and long
// time format), am/pm a/p (as written) and ampm (the settings' strings, which also make the hours
// 12-hour), "/" and ":" (the settings' separators), text in double or single quotes as it is. Other
// characters, and the double-byte characters of the ANSI code page whole, are copied. An empty pattern
// means "c".
AnsiString FormatDateTime(std::string_view format, TDateTime dt);
AnsiString FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& settings);

// The short date format, a blank and the long time format.
AnsiString DateTimeToStr(TDateTime dt);
AnsiString DateTimeToStr(TDateTime dt, const TFormatSettings& settings);

}  // namespace tk
