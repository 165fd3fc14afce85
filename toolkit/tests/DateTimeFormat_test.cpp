// Date and time patterns with the English settings, the locale's default settings, and the calendar
// edges the formatter computes.
#include "toolkit/rtl/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/FormatSettings.h"

namespace tk {
namespace {

// 2024-02-29 (a Thursday) 13:05:09.045, as days since 1899-12-30.
const TDateTime kLeapDay = 45351 + (13 * 3600 + 5 * 60 + 9 + 0.045) / 86400;

TEST(DateTimeFormat, Patterns) {
  struct Row {
    const char* name;
    const char* fmt;
    TDateTime dt;
    const char* text;
  };
  // The fraction of a TDateTime is the time of day: 45351.25 is 6 AM, 45351.5 noon. Before day
  // zero it still counts forward from midnight, so -1.25 is 06:00 on 1899-12-29. 45351.9999999999
  // is about 9 microseconds short of midnight; rounding to milliseconds reaches 24:00, which has
  // to carry into the date and so gives 1 March.
  const Row rows[] = {
      {"numbers", "yyyy-mm-dd hh:nn:ss.zzz", kLeapDay, "2024-02-29 13:05:09.045"},
      {"short forms", "d/m/yy h:n:s z", kLeapDay, "29/2/24 13:5:9 45"},
      {"m after h is minutes", "hh:mm", kLeapDay, "13:05"},
      {"names", "ddd dddd mmm mmmm", kLeapDay, "Thu Thursday Feb February"},
      {"short and long date", "ddddd|dddddd", kLeapDay, "2/29/2024|Thursday, February 29, 2024"},
      {"short and long time", "t|tt", kLeapDay, "1:05 PM|1:05:09 PM"},
      {"am/pm as written", "h:nn am/pm|hh A/P", kLeapDay, "1:05 pm|01 P"},
      {"ampm from the settings", "h ampm", 45351.25, "6 AM"},
      {"noon and midnight on a 12-hour clock", "h AMPM|", 45351.5, "12 PM|"},
      {"midnight on a 12-hour clock", "h AMPM", 45351.0, "12 AM"},
      {"quoted text", "\"yyyy\" 'at' h", kLeapDay, "yyyy at 13"},
      {"separators from the settings", "m/d:h", kLeapDay, "2/29:13"},
      {"c with time", "c", kLeapDay, "2/29/2024 1:05:09 PM"},
      {"c at midnight", "c", 45351.0, "2/29/2024"},
      {"empty pattern is c", "", 45351.0, "2/29/2024"},
      {"other letters are copied", "x#", kLeapDay, "x#"},
      {"day zero", "yyyy-mm-dd dddd", 0.0, "1899-12-30 Saturday"},
      {"negative time counts from midnight", "yyyy-mm-dd hh:nn", -1.25, "1899-12-29 06:00"},
      {"rounding carries into the next day", "yyyy-mm-dd hh:nn:ss.zzz", 45351.9999999999,
       "2024-03-01 00:00:00.000"},
      {"year one", "yyyy-mm-dd", -693593.0, "0001-01-01"},
      {"last day", "yyyy-mm-dd dddd", 2958465.0, "9999-12-31 Friday"},
      {"century leap rule", "yyyy-mm-dd", 36585.0, "2000-02-29"},
  };
  // Default-built settings supply the English names, separators and AM/PM texts. Passing them
  // explicitly keeps the expected texts independent of the user's locale.
  const TFormatSettings en;
  testsupport::ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(FormatDateTime(r.fmt, r.dt, en), r.text); });
}

TEST(DateTimeFormat, SettingsChangeNamesAndSeparators) {
  TFormatSettings de;
  // In a pattern "/" and ":" stand for the separators in the settings, not for themselves.
  // "dd/mm/yyyy" therefore yields 29.02.2024, and "hh:nn:ss" yields 13-05-09.
  de.DateSeparator = '.';
  de.TimeSeparator = '-';
  de.ShortDateFormat = "dd/mm/yyyy";
  de.LongTimeFormat = "hh:nn:ss";
  // Month names are indexed from 1, so entry 2 is February.
  de.LongMonthNames[2] = "Februar";
  EXPECT_EQ(FormatDateTime("mmmm", kLeapDay, de), "Februar");
  // DateTimeToStr joins ShortDateFormat and LongTimeFormat with a blank, so both changed patterns
  // show in this one text.
  EXPECT_EQ(DateTimeToStr(kLeapDay, de), "29.02.2024 13-05-09");
  // Unlike "c", midnight keeps its time.
  EXPECT_EQ(DateTimeToStr(45351.0, de), "29.02.2024 00-00-00");
  // A pattern that names itself ends instead of recursing forever.
  de.ShortDateFormat = "ddddd";
  // "ddddd" expands to ShortDateFormat, which now holds "ddddd" again. The expansion adds no text,
  // so the result is empty.
  EXPECT_EQ(FormatDateTime("ddddd", kLeapDay, de), "");
}

// The test runs pair each ANSI code page with a user locale: 1252 en-US, 1251 ru-RU, 932 ja-JP. Texts
// are in the ANSI code page; the Russian locale's narrow no-break space and ruble sign are not in 1251.
TEST(FormatSettings, LocaleDefaultsFollowTheUserLocale) {
  // Reads the settings of the locale the test runs under, so the right answers depend on the run.
  const TFormatSettings s = GetLocaleFormatSettings();
  // Separators are single chars and the currency fields are numbers. These two helpers turn them
  // into strings, so that one row type can hold all the settings.
  const auto chr = [](char c) { return std::string(1, c); };
  const auto num = [](int v) { return std::to_string(v); };
  struct Row {
    const char* name;
    std::string value;
    // One text for each supported run, in the order 1252, 1251, 932. A new row must keep this
    // order.
    testsupport::PerCodePage<std::string> expected;
  };
  // The escapes are raw bytes in the run's code page. Some literals are split because a hex escape
  // swallows following hex digits: in "\x8E" followed by "d", the d would become part of the
  // escape. Month and day names are indexed from 1, with Sunday as day 1 and Saturday as day 7.
  // The locale patterns keep a capital M, and the last rows show that formatting reads it as the
  // month too.
  const Row rows[] = {
      {"short date", s.ShortDateFormat, {"M/d/yyyy", "dd.MM.yyyy", "yyyy/M/d"}},
      {"long date",
       s.LongDateFormat,
       {"dddd, MMMM d, yyyy", "dddd, d MMMM yyyy?'\xE3'.",
        "yyyy\x94NM\x8C\x8E"
        "d\x93\xFA"
        "dddd"}},
      {"short time", s.ShortTimeFormat, {"h:mm AMPM", "hh:mm", "h:mm"}},
      {"long time", s.LongTimeFormat, {"h:mm:ss AMPM", "hh:mm:ss", "h:mm:ss"}},
      {"decimal separator", chr(s.DecimalSeparator), {".", ",", "."}},
      {"thousand separator", chr(s.ThousandSeparator), {",", "\xA0", ","}},
      {"date separator", chr(s.DateSeparator), {"/", ".", "/"}},
      {"time separator", chr(s.TimeSeparator), {":", ":", ":"}},
      {"list separator", chr(s.ListSeparator), {",", ";", ","}},
      {"currency", s.CurrencyString, {"$", "?", "\x81\x8F"}},
      {"currency format", num(s.CurrencyFormat), {"0", "3", "0"}},
      {"negative currency format", num(s.NegCurrFormat), {"0", "8", "0"}},
      {"currency decimals", num(s.CurrencyDecimals), {"2", "2", "0"}},
      {"AM", s.TimeAMString, {"AM", "AM", "\x8C\xDF\x91O"}},
      {"January", s.ShortMonthNames[1], {"Jan", "\xFF\xED\xE2.", "1\x8C\x8E"}},
      {"December", s.LongMonthNames[12], {"December", "\xE4\xE5\xEA\xE0\xE1\xF0\xFC", "12\x8C\x8E"}},
      {"Sunday", s.ShortDayNames[1], {"Sun", "\xE2\xF1", "\x93\xFA"}},
      {"Saturday", s.LongDayNames[7], {"Saturday", "\xF1\xF3\xE1\xE1\xEE\xF2\xE0", "\x93y\x97j\x93\xFA"}},
      {"date and time by the process default",
       DateTimeToStr(kLeapDay),
       {"2/29/2024 1:05:09 PM", "29.02.2024 13:05:09", "2024/2/29 13:05:09"}},
      // The trail byte of the Japanese year mark 0x94 0x4E is "N", which is no minutes here.
      {"long date by the process default",
       FormatDateTime("dddddd", kLeapDay),
       {"Thursday, February 29, 2024",
        "\xF7\xE5\xF2\xE2\xE5\xF0\xE3, 29 \xF4\xE5\xE2\xF0\xE0\xEB\xFC 2024?\xE3.",
        "2024\x94N2\x8C\x8E"
        "29\x93\xFA\x96\xD8\x97j\x93\xFA"}},
  };
  // Current() picks the text for the code page of this run, so a single run checks one of the
  // three columns.
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(r.value, r.expected.Current()); });
}

}  // namespace
}  // namespace tk
