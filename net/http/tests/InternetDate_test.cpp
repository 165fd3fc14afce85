// HTTP and mail dates in their three forms with zones, and RFC 6265 cookie dates.
#include "net/http/InternetDate.h"

#include <gtest/gtest.h>

#include "net/core/EnglishFormat.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/DateUtils.h"

namespace tk {
namespace {

// A TDateTime counts in days, so a second is this fraction. Comparisons allow for it because sums
// of day fractions round.
constexpr double kSecond = 1.0 / 86400;

// Encodes the parts as they stand, with no zone applied; the tests that expect local time add the
// offset themselves.
TDateTime Gmt(Word y, Word mo, Word d, Word h, Word mi, Word s) {
  return EncodeDateTime(y, mo, d, h, mi, s, 0);
}

TEST(NetInternetDate, ParsesTheThreeFormsWithZones) {
  struct Row {
    const char* name;
    const char* text;
    TDateTime gmt;
  };
  const TDateTime nov6 = Gmt(1994, 11, 6, 8, 49, 37);
  // Zones are subtracted to reach GMT: 10:49:37 less 2:00, and 03:19:37 plus 5:30, both give
  // 08:49:37. EST stands for +1100 here, so 19:49:37 less 11:00 gives the same. Years up to 49
  // fall in 2000 and from 50 in 1900, while a three-digit year counts from 1900: 101 is 2001. A
  // wrong day name is not an error.
  const Row rows[] = {
      {"RFC 1123", "Sun, 06 Nov 1994 08:49:37 GMT", nov6},
      {"RFC 850", "Sunday, 06-Nov-94 08:49:37 GMT", nov6},
      {"asctime", "Sun Nov  6 08:49:37 1994", nov6},
      {"no space after the comma", "Sun,06 Nov 1994 08:49:37 GMT", nov6},
      {"numeric zone east", "Sun, 06 Nov 1994 10:49:37 +0200", nov6},
      {"numeric zone west", "Sun, 06 Nov 1994 03:19:37 -0530", nov6},
      {"first EST pair wins", "Sun, 06 Nov 1994 19:49:37 EST", nov6},
      {"unknown zone counts as GMT", "Sun, 06 Nov 1994 08:49:37 XYZ", nov6},
      {"no day name", "06 Nov 1994 08:49:37 GMT", nov6},
      {"afternoon", "06 Nov 1994 08:49:37 PM +0000", Gmt(1994, 11, 6, 20, 49, 37)},
      {"twelve in the morning", "06 Nov 1994 12:05:00 AM", Gmt(1994, 11, 6, 0, 5, 0)},
      {"dotted time", "06 Nov 1994 08.49.37 GMT", nov6},
      {"two-digit year 49", "06 Nov 49 08:49:37 GMT", Gmt(2049, 11, 6, 8, 49, 37)},
      {"two-digit year 50", "06 Nov 50 08:49:37 GMT", Gmt(1950, 11, 6, 8, 49, 37)},
      {"three-digit year", "06 Nov 101 08:49:37 GMT", Gmt(2001, 11, 6, 8, 49, 37)},
      {"German month", "06 Dez 1994 08:49:37 GMT", Gmt(1994, 12, 6, 8, 49, 37)},
      {"French month in Windows-1252", "06 F\xC9V 1994 08:49:37 GMT", Gmt(1994, 2, 6, 8, 49, 37)},
      {"date without time", "06 Nov 1994", Gmt(1994, 11, 6, 0, 0, 0)},
      {"blanks around", " \tSun, 06 Nov 1994 08:49:37 GMT  ", nov6},
      {"names in lower case", "sun, 06 nov 1994 08:49:37 gmt", nov6},
      {"a day name that is not the date's", "Mon, 06 Nov 1994 08:49:37 GMT", nov6},
      {"leap day", "Thu, 29 Feb 1996 00:00:00 GMT", Gmt(1996, 2, 29, 0, 0, 0)},
      {"last second of a year", "Sat, 31 Dec 1994 23:59:59 GMT", Gmt(1994, 12, 31, 23, 59, 59)},
      {"zone other than GMT in the same width", "Sun, 06 Nov 1994 09:49:37 CET", nov6},
  };
  // One offset serves all rows, whatever season their dates fall in, so the conversion has to
  // apply that same offset and not one that depends on the date.
  const TDateTime local = LocalOffsetFromUtc();
  testsupport::ForEachRow(
      rows, [&](const Row& r) { EXPECT_NEAR(InternetDateToLocal(r.text), r.gmt + local, kSecond); });
}

TEST(NetInternetDate, RejectsWhatIsNoDate) {
  struct Row {
    const char* name;
    const char* text;
  };
  // A part out of range rejects the whole text instead of rolling over: 30 February doesn't become
  // 2 March, and second 60 doesn't become the next minute.
  const Row rows[] = {
      {"empty", ""},
      {"blanks", "   "},
      {"words", "not a date"},
      {"30 February", "30 Feb 1994 08:49:37 GMT"},
      {"hour 25", "06 Nov 1994 25:00:00 GMT"},
      {"no year", "06 Nov"},
      {"29 February of a common year", "Tue, 29 Feb 1994 08:49:37 GMT"},
      {"second 60", "Sun, 06 Nov 1994 08:49:60 GMT"},
      {"day 00", "Sun, 00 Nov 1994 08:49:37 GMT"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(InternetDateToLocal(r.text), 0);
    // The parser takes its text by reference and consumes it, so it needs a variable of its own.
    AnsiString text = r.text;
    // Starts at 1 so that the zero afterwards proves a failed parse clears the result.
    TDateTime value = 1;
    EXPECT_FALSE(ParseInternetDate(text, value));
    EXPECT_EQ(value, 0);
  });
}

TEST(NetInternetDate, ParseLeavesTheZone) {
  AnsiString text = "Sun, 06 Nov 1994 08:49:37 GMT";
  TDateTime value = 0;
  ASSERT_TRUE(ParseInternetDate(text, value));
  // Date and time are cut off the front and the zone is left for the caller. The value is the
  // clock time as written, with neither the zone nor the local offset applied.
  EXPECT_EQ(text, "GMT");
  EXPECT_NEAR(value, Gmt(1994, 11, 6, 8, 49, 37), kSecond);
}

TEST(NetInternetDate, NamesAndZones) {
  // Days count from 1 for Sunday to 7 for Saturday, and 0 means unknown. The full "Sunday" misses,
  // though months do accept a longer form such as "Sept".
  EXPECT_EQ(DayNameIndex("sun"), 1);
  EXPECT_EQ(DayNameIndex("SAT"), 7);
  EXPECT_EQ(DayNameIndex("Sunday"), 0);
  EXPECT_EQ(MonthNameIndex("jan"), 1);
  EXPECT_EQ(MonthNameIndex("Sept"), 9);
  EXPECT_EQ(MonthNameIndex("okt"), 10);
  EXPECT_EQ(MonthNameIndex("ao\xFBt"), 0);  // only ASCII letters fold: a lower-case accent misses
  EXPECT_EQ(MonthNameIndex("AO\xDBT"), 8);
  EXPECT_EQ(MonthNameIndex(""), 0);
  EXPECT_EQ(MonthNameIndex("xyz"), 0);
  EXPECT_EQ(ZoneNameToOffset("cdt"), "+1030");
  EXPECT_EQ(ZoneNameToOffset("WST"), "+0900");
  // An unknown name gives an offset of zero, which is why a date with such a zone counts as GMT.
  EXPECT_EQ(ZoneNameToOffset("nowhere"), "-0000");
  // An hour and a half is 1.5/24 of a day. The blank before the offset and the text after it don't
  // matter.
  EXPECT_NEAR(ZoneOffsetToDays(" +0130 junk"), 1.5 / 24, 1e-12);
  EXPECT_NEAR(ZoneOffsetToDays("PST"), -8.0 / 24, 1e-12);
  EXPECT_EQ(ZoneOffsetToDays(""), 0);
  // Fewer than four digits, or a character that isn't a decimal digit among them, gives zero
  // rather than part of an offset.
  EXPECT_EQ(ZoneOffsetToDays("+01"), 0);
  EXPECT_EQ(ZoneOffsetToDays("+0x10"), 0);
}

TEST(NetInternetDate, TakeDigits) {
  AnsiString text = "12345x";
  // The numbers are the least and the most digits to take. Digits taken are removed from the text.
  EXPECT_EQ(TakeDigits(text, 1, 2), "12");
  EXPECT_EQ(text, "345x");
  // Only three digits are left where four are the least, so nothing is taken and the text stays
  // whole.
  EXPECT_EQ(TakeDigits(text, 4, 4), "");
  EXPECT_EQ(text, "345x");
  EXPECT_EQ(TakeDigits(text, 0, 9), "345");
  // With a least of zero, finding no digit is the same empty result, so a caller can't tell it
  // from a failure.
  EXPECT_EQ(TakeDigits(text, 0, 9), "");
  EXPECT_EQ(text, "x");
}

TEST(NetCookieDate, Rfc6265Dates) {
  struct Row {
    const char* name;
    const char* text;
    TDateTime gmt;  // 0: no date
  };
  const TDateTime jun9 = Gmt(2021, 6, 9, 10, 18, 14);
  // The parts may come in any of these orders, and letters after "Jun" don't matter. Two-digit
  // years split at another point than in the HTTP dates above: 69 is 2069 and 70 is 1970. Hour,
  // minute and second may have one digit, but a third digit after the seconds spoils the time, and
  // without a time there is no date.
  const Row rows[] = {
      {"RFC 1123 form", "Wed, 09 Jun 2021 10:18:14 GMT", jun9},
      {"year first", "2021 Jun 09 10:18:14", jun9},
      {"dashes and two-digit year", "09-Jun-21 10:18:14", jun9},
      {"year 69", "09 Jun 69 10:18:14", Gmt(2069, 6, 9, 10, 18, 14)},
      {"year 70", "09 Jun 70 10:18:14", Gmt(1970, 6, 9, 10, 18, 14)},
      {"month word continues", "09 June 2021 10:18:14", jun9},
      {"single-digit time parts", "9 Jun 2021 1:2:3", Gmt(2021, 6, 9, 1, 2, 3)},
      {"no time", "Wed, 09 Jun 2021", 0},
      {"hour 24", "09 Jun 2021 24:00:00", 0},
      {"minute 60", "09 Jun 2021 10:60:00", 0},
      {"third digit after seconds", "09 Jun 2021 10:18:140", 0},
      {"day 32", "32 Jun 2021 10:18:14", 0},
      {"day 0", "00 Jun 2021 10:18:14", 0},
      {"30 February", "30 Feb 2021 10:18:14", 0},
      {"year before 1601", "09 Jun 1600 10:18:14", 0},
      {"no year", "09 Jun 10:18:14", 0},
      {"empty", "", 0},
  };
  const TDateTime local = LocalOffsetFromUtc();
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const TDateTime value = CookieDateToLocal(r.text);
    // Rows marked 0 expect exactly zero. Adding the local offset to them would ask for a wrong
    // value wherever that offset isn't zero.
    if (r.gmt == 0)
      EXPECT_EQ(value, 0);
    else
      EXPECT_NEAR(value, r.gmt + local, kSecond);
  });
}

}  // namespace
}  // namespace tk
