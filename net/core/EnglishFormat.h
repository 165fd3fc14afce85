// Locale-independent texts: FormatEnglish with fixed English settings, the HTTP and cookie date texts, and
// the local time zone's offset from UTC.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/FormatSettings.h"
#include "toolkit/rtl/VarRec.h"

namespace tk {

extern const char* const SNetFailedTimeZoneInfo;  // "Failed attempting to retrieve time zone information."

// English (United States) separators, formats and names, whatever the user's locale.
void FillEnglishFormatSettings(TFormatSettings& settings);
// Format with those settings: numbers never take the user's decimal or thousands separators.
AnsiString FormatEnglish(std::string_view fmt, std::span<const TVarRec> args);
inline AnsiString FormatEnglish(std::string_view fmt, std::initializer_list<TVarRec> args) {
  return FormatEnglish(fmt, std::span<const TVarRec>(args.begin(), args.size()));
}

// The local time's offset from UTC as a fraction of a day, positive east of UTC. A time zone the platform
// cannot describe raises ENetFailedToRetreiveTimeZoneInfo.
TDateTime LocalOffsetFromUtc();
// 'Sun, 06 Nov 1994 08:49:37 GMT'.
AnsiString FormatHttpDate(TDateTime utc);
// 'Sun, 06-Nov-1994 08:49:37 GMT' with dashes, blanks in their place without.
AnsiString FormatCookieDate(TDateTime utc, bool dashes);
AnsiString FormatLocalHttpDate(TDateTime local);
AnsiString FormatLocalCookieDate(TDateTime local, bool dashes);

}  // namespace tk
