// FormatEnglish, date texts for HTTP and cookies, and the local offset from UTC.
#include "net/core/EnglishFormat.h"

#include <chrono>
#include <cstdlib>
#include <optional>

#include "net/core/Bytes.h"
#include "net/core/Exceptions.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/Format.h"

namespace tk {

const char* const SNetFailedTimeZoneInfo = "Failed attempting to retrieve time zone information.";

namespace {

constexpr const char* kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kLongDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kLongMonths[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

const TFormatSettings& EnglishSettings() {
  static const TFormatSettings settings = [] {
    TFormatSettings s;
    FillEnglishFormatSettings(s);
    return s;
  }();
  return settings;
}

void DecodeParts(TDateTime value, Word& y, Word& mo, Word& d, Word& h, Word& mi, Word& s) {
  Word ms;
  DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  NetAssert(mo >= 1 && mo <= 12, "date outside years 1..9999");
}

// "hh:nn:ss" of the time, always with ":" whatever the locale's time separator.
AnsiString TimeText(Word h, Word m, Word s) { return FormatEnglish("%.2d:%.2d:%.2d", {h, m, s}); }

}  // namespace

void FillEnglishFormatSettings(TFormatSettings& s) {
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 0;
  s.CurrencyString = "$";
  s.CurrencyDecimals = 2;
  s.ThousandSeparator = ',';
  s.DecimalSeparator = '.';
  s.DateSeparator = '/';
  s.ShortDateFormat = "M/d/yyyy";
  s.LongDateFormat = "dddd, MMMM dd, yyyy";
  s.TimeSeparator = ':';
  s.TimeAMString = "AM";
  s.TimePMString = "PM";
  s.LongTimeFormat = "h:mm:ss AMPM";
  s.ShortTimeFormat = "h:mm AMPM";
  for (int i = 0; i < 12; ++i) {
    s.ShortMonthNames[i + 1] = kShortMonths[i];
    s.LongMonthNames[i + 1] = kLongMonths[i];
  }
  for (int i = 0; i < 7; ++i) {
    s.ShortDayNames[i + 1] = kShortDays[i];
    s.LongDayNames[i + 1] = kLongDays[i];
  }
  s.ListSeparator = ',';
}

AnsiString FormatEnglish(std::string_view fmt, std::span<const TVarRec> args) {
  return Format(fmt, args, EnglishSettings());
}

namespace {

// The platform's zone bias in minutes, asked once per minute of UTC and thread. Asking is dear (under
// some platform layers it reads the zone file each time, and every response's dates ask), and a bias
// changes with a daylight rule only on a minute's start; a zone the user changes counts from the next
// minute.
std::optional<Longint> ZoneBiasThisMinute() {
  thread_local long long cachedMinute = -1;
  thread_local std::optional<Longint> cachedBias;
  const long long minute =
      std::chrono::duration_cast<std::chrono::minutes>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  if (minute != cachedMinute || !cachedBias) {
    cachedBias = CurrentTimeZoneBias();
    cachedMinute = minute;
  }
  return cachedBias;
}

}  // namespace

TDateTime LocalOffsetFromUtc() {
  const std::optional<Longint> bias = ZoneBiasThisMinute();
  if (!bias) throw ENetFailedToRetreiveTimeZoneInfo(SNetFailedTimeZoneInfo);
  const Longint minutes = std::abs(*bias);
  const TDateTime offset =
      EncodeTime(static_cast<Word>(minutes / 60 % 24), static_cast<Word>(minutes % 60), 0, 0) +
      (minutes / 60 / 24);
  return *bias > 0 ? -offset : offset;
}

AnsiString FormatHttpDate(TDateTime utc) {
  Word y, mo, d, h, mi, s;
  DecodeParts(utc, y, mo, d, h, mi, s);
  return FormatEnglish("%s, %.2d %s %.4d %s %s", {kShortDays[DayOfWeek(utc) - 1], d, kShortMonths[mo - 1], y,
                                                  TimeText(h, mi, s), "GMT"});
}

AnsiString FormatCookieDate(TDateTime utc, bool dashes) {
  Word y, mo, d, h, mi, s;
  DecodeParts(utc, y, mo, d, h, mi, s);
  const char* sep = dashes ? "-" : " ";
  return FormatEnglish("%s, %.2d%s%s%s%.4d %s %s", {kShortDays[DayOfWeek(utc) - 1], d, sep,
                                                    kShortMonths[mo - 1], sep, y, TimeText(h, mi, s), "GMT"});
}

AnsiString FormatLocalHttpDate(TDateTime local) { return FormatHttpDate(local - LocalOffsetFromUtc()); }

AnsiString FormatLocalCookieDate(TDateTime local, bool dashes) {
  return FormatCookieDate(local - LocalOffsetFromUtc(), dashes);
}

}  // namespace tk
