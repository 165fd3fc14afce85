// Date and time patterns with the English settings, the locale's default settings, and the calendar
// edges the formatter computes.
#include "toolkit/rtl/DateTimeFormat.h"

#include <gtest/gtest.h>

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
  const TFormatSettings en;
  testsupport::ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(FormatDateTime(r.fmt, r.dt, en), r.text); });
}

TEST(DateTimeFormat, SettingsChangeNamesAndSeparators) {
  TFormatSettings de;
  de.DateSeparator = '.';
  de.TimeSeparator = '-';
  de.ShortDateFormat = "dd/mm/yyyy";
  de.LongTimeFormat = "hh:nn:ss";
  de.LongMonthNames[2] = "Februar";
  EXPECT_EQ(FormatDateTime("mmmm", kLeapDay, de), "Februar");
  EXPECT_EQ(DateTimeToStr(kLeapDay, de), "29.02.2024 13-05-09");
  // Unlike "c", midnight keeps its time.
  EXPECT_EQ(DateTimeToStr(45351.0, de), "29.02.2024 00-00-00");
  // A pattern that names itself ends instead of recursing forever.
  de.ShortDateFormat = "ddddd";
  EXPECT_EQ(FormatDateTime("ddddd", kLeapDay, de), "");
}

TEST(FormatSettings, LocaleDefaultsForEnglishUnitedStates) {
  const TFormatSettings s = GetLocaleFormatSettings();
  EXPECT_EQ(s.ShortDateFormat, "M/d/yyyy");
  EXPECT_EQ(s.LongDateFormat, "dddd, MMMM d, yyyy");
  EXPECT_EQ(s.ShortTimeFormat, "h:mm AMPM");
  EXPECT_EQ(s.LongTimeFormat, "h:mm:ss AMPM");
  EXPECT_EQ(s.DecimalSeparator, '.');
  EXPECT_EQ(s.ThousandSeparator, ',');
  EXPECT_EQ(s.DateSeparator, '/');
  EXPECT_EQ(s.TimeSeparator, ':');
  EXPECT_EQ(s.ListSeparator, ',');
  EXPECT_EQ(s.CurrencyString, "$");
  EXPECT_EQ(s.CurrencyFormat, 0);
  EXPECT_EQ(s.NegCurrFormat, 0);
  EXPECT_EQ(s.CurrencyDecimals, 2);
  EXPECT_EQ(s.TimeAMString, "AM");
  EXPECT_EQ(s.ShortMonthNames[1], "Jan");
  EXPECT_EQ(s.LongMonthNames[12], "December");
  EXPECT_EQ(s.ShortDayNames[1], "Sun");
  EXPECT_EQ(s.LongDayNames[7], "Saturday");
  EXPECT_EQ(DateTimeToStr(kLeapDay), "2/29/2024 1:05:09 PM");
}

}  // namespace
}  // namespace tk
