// Date texts from the network: HTTP and mail dates in their three forms with zones, and cookie dates.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// 1..7 for SUN..SAT (ASCII case folded), 0 otherwise.
int DayNameIndex(std::string_view text);
// The month (1..12) of the first name in the English, German, Spanish, Dutch, French and Slavic tables
// that equals the text; 0 for none.
int MonthNameIndex(std::string_view text);
// "+hhmm"/"-hhmm" for a zone name, "-0000" for an unknown one.
AnsiString ZoneNameToOffset(std::string_view name);
// The zone (an offset or a name) as a signed fraction of a day; 0 when it cannot be read.
TDateTime ZoneOffsetToDays(std::string_view zone);

// Reads "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994" and
// their relatives. On success `text` keeps the zone that followed the time.
bool ParseInternetDate(AnsiString& text, TDateTime& value);
// The date in local time; 0 when the text is not a date.
TDateTime InternetDateToLocal(std::string_view text);

// Cuts the leading decimal digits (at most `maximum`, at least `minimum` and one) off the text.
AnsiString TakeDigits(AnsiString& text, int minimum, int maximum);
// A cookie Expires date (always GMT) in local time; 0 for anything that is not a date. Never raises.
TDateTime CookieDateToLocal(std::string_view text);

}  // namespace tk
