// TDateTime arithmetic: valid and invalid dates, the ends of the range, negative dates, day of week,
// second steps and truncated differences, and the time zone bias rule.
#include "toolkit/rtl/DateUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// One calendar date with its expected outcome. The serial is the count of days since 1899-12-30,
// negative for earlier dates, and has meaning only where valid is true; invalid rows carry 0 as a
// filler.
struct DateRow {
  const char* name;
  Word year, month, day;
  bool valid;
  double serial;
};

TEST(DateUtils, EncodeDateAcceptsRealDaysOnly) {
  // A century year is a leap year only when 400 divides it: 2000 has a 29 February, 1900 and 2100
  // don't. The accepted serials run from -693593 (0001-01-01) to 2958465 (9999-12-31), and years 0
  // and 10000 lie just outside.
  const DateRow rows[] = {
      {"day zero", 1899, 12, 30, true, 0},
      {"unix epoch", 1970, 1, 1, true, 25569},
      {"year 1", 1, 1, 1, true, -693593},
      {"last day", 9999, 12, 31, true, 2958465},
      {"29 February 2000", 2000, 2, 29, true, 36585},
      {"29 February 2024", 2024, 2, 29, true, 45351},
      {"29 February 1900", 1900, 2, 29, false, 0},
      {"29 February 2100", 2100, 2, 29, false, 0},
      {"29 February 2023", 2023, 2, 29, false, 0},
      {"30 February", 2024, 2, 30, false, 0},
      {"31 April", 2023, 4, 31, false, 0},
      {"year 0", 0, 1, 1, false, 0},
      {"year 10000", 10000, 1, 1, false, 0},
      {"month 0", 2024, 0, 1, false, 0},
      {"month 13", 2024, 13, 1, false, 0},
      {"day 0", 2024, 1, 0, false, 0},
  };
  testsupport::ForEachRow(rows, [](const DateRow& r) {
    TDateTime value = -1;
    EXPECT_EQ(TryEncodeDate(r.year, r.month, r.day, value), r.valid);
    if (!r.valid) {
      try {
        EncodeDate(r.year, r.month, r.day);
        // ADD_FAILURE records the failure without leaving the lambda; reaching it means that
        // EncodeDate accepted a date TryEncodeDate refused.
        ADD_FAILURE() << "no exception";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Invalid argument to date encode");
      }
      // An invalid row has no serial to compare or decode.
      return;
    }
    // Whole day counts of this size are exact in a double, so plain equality is right.
    EXPECT_EQ(value, r.serial);
    EXPECT_EQ(EncodeDate(r.year, r.month, r.day), r.serial);
    Word y, m, d;
    DecodeDate(value, y, m, d);
    EXPECT_EQ(y, r.year);
    EXPECT_EQ(m, r.month);
    EXPECT_EQ(d, r.day);
  });
}

TEST(DateUtils, EncodeTimeRejectsFieldsOutOfRange) {
  struct Row {
    const char* name;
    Word h, n, s, ms;
    bool valid;
  };
  // Each field has its own upper limit and nothing carries over: 24:00:00 is not taken as the next
  // midnight, and second 60 is refused.
  const Row rows[] = {
      {"midnight", 0, 0, 0, 0, true},     {"last millisecond", 23, 59, 59, 999, true},
      {"hour 24", 24, 0, 0, 0, false},    {"minute 60", 12, 60, 0, 0, false},
      {"second 60", 12, 0, 60, 0, false}, {"millisecond 1000", 12, 0, 0, 1000, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TDateTime value;
    EXPECT_EQ(TryEncodeTime(r.h, r.n, r.s, r.ms, value), r.valid);
    if (r.valid) {
      // Most millisecond counts are not exact binary fractions of a day. The round trip works
      // because decoding rounds to the nearest millisecond.
      Word h, n, s, ms;
      DecodeTime(value, h, n, s, ms);
      // Comparing arrays checks the four fields at once. The outer parentheses are needed, since
      // the preprocessor would otherwise split the macro's arguments at the commas inside the
      // braces.
      EXPECT_EQ((std::array<Word, 4>{h, n, s, ms}), (std::array<Word, 4>{r.h, r.n, r.s, r.ms}));
    } else {
      EXPECT_THROW(EncodeTime(r.h, r.n, r.s, r.ms), EConvertError);
    }
  });
}

TEST(DateUtils, DateTimesRoundTripAtBothEndsOfTheRange) {
  struct Row {
    const char* name;
    // Year, month, day, hour, minute, second, millisecond, in the argument order of
    // EncodeDateTime.
    Word fields[7];
  };
  // Precision is tightest in the last year: near 2958465 neighbouring doubles are 2^-31 day apart,
  // about 40 microseconds, which still separates milliseconds. The rows before day zero check that
  // the fraction is applied in the right direction on negative dates.
  const Row rows[] = {
      {"last millisecond of 9999", {9999, 12, 31, 23, 59, 59, 999}},
      {"first millisecond of year 1", {1, 1, 1, 0, 0, 0, 1}},
      {"last millisecond of year 1's first day", {1, 1, 1, 23, 59, 59, 999}},
      {"evening before day zero", {1899, 12, 29, 18, 30, 0, 0}},
      {"leap day", {2024, 2, 29, 12, 0, 0, 500}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const Word* f = r.fields;
    const TDateTime value = EncodeDateTime(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
    Word out[7];
    DecodeDateTime(value, out[0], out[1], out[2], out[3], out[4], out[5], out[6]);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], f[i]) << "field " << i;
  });
}

// The whole part picks the day and the size of the fraction gives the time: -1.25 is day -1,
// 1899-12-29, plus 0.25 day, so 06:00. Read as an ordinary number line it would be 18:00 on the
// 28th.
TEST(DateUtils, NegativeDatesCountTheTimeOfDayForward) {
  Word y, m, d, h, n, s, ms;
  DecodeDateTime(-1.25, y, m, d, h, n, s, ms);
  EXPECT_EQ((std::array<Word, 5>{y, m, d, h, n}), (std::array<Word, 5>{1899, 12, 29, 6, 0}));
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
}

TEST(DateUtils, TimeRoundingToMidnightMovesToTheNextDay) {
  Word y, m, d, h, n, s, ms;
  // The time is about 9 microseconds short of midnight and rounds to a full 24 hours. The date
  // must move with it, here to the leap day, or the result would be a whole day early.
  DecodeDateTime(EncodeDate(2024, 2, 28) + 0.9999999999, y, m, d, h, n, s, ms);
  EXPECT_EQ((std::array<Word, 7>{y, m, d, h, n, s, ms}), (std::array<Word, 7>{2024, 2, 29, 0, 0, 0, 0}));
}

TEST(DateUtils, ValuesOutsideTheRangeDecodeAsZeros) {
  // The first two values are one day outside either end. 1e300 and NaN have no integer
  // counterpart, so they must be ruled out before a conversion to a day number.
  for (double value : {-693594.0, 2958466.0, 1e300, std::nan("")}) {
    // Starting from 1 proves that zeros are written. The fields are unsigned, so their sum is 0
    // only if all three are 0.
    Word y = 1, m = 1, d = 1;
    DecodeDate(value, y, m, d);
    EXPECT_EQ(y + m + d, 0) << value;
  }
}

TEST(DateUtils, DayOfWeekStartsOnSunday) {
  struct Row {
    const char* name;
    TDateTime value;
    int day;
  };
  // Days run from 1 for Sunday to 7 for Saturday. Day zero is 7, and 25569 leaves remainder 5 when
  // divided by 7, so 1970-01-01 is five days on from Saturday: Thursday, 5. The time of day must
  // not matter: -1.5 belongs to day -1, a Friday.
  const Row rows[] = {
      {"day zero was a Saturday", 0, 7},
      {"1970-01-01 was a Thursday", 25569, 5},
      {"2024-02-29 was a Thursday", EncodeDate(2024, 2, 29), 5},
      {"2023-01-01 was a Sunday", EncodeDate(2023, 1, 1), 1},
      {"0001-01-01 was a Monday", EncodeDate(1, 1, 1), 2},
      {"9999-12-31 is a Friday", EncodeDate(9999, 12, 31) + 0.9, 6},
      {"1899-12-29 was a Friday", -1.5, 6},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(DayOfWeek(r.value), r.day); });
}

TEST(DateUtils, SecondsBetweenTruncatesWholeSeconds) {
  const TDateTime base = EncodeDateTime(2024, 3, 31, 23, 59, 59, 0);
  struct Row {
    const char* name;
    TDateTime a, b;
    Int64 seconds;
  };
  // Plain subtraction fails across day zero: 23:59:59 on 1899-12-29 is about -1.99999 and 00:00:02
  // the next day about 0.00002, two days apart as numbers but 3 seconds in time. Partial seconds
  // are dropped, not rounded, so 1.9 seconds count as 1, and swapped arguments give the same
  // positive result.
  const Row rows[] = {
      {"one second exactly", base, IncSecond(base, 1), 1},
      {"1.9 seconds", base, IncMilliSecond(base, 1900), 1},
      {"0.999 seconds", base, IncMilliSecond(base, 999), 0},
      {"order does not matter", IncMilliSecond(base, 2500), base, 2},
      {"across midnight", EncodeDateTime(2024, 1, 1, 23, 59, 59, 500), EncodeDateTime(2024, 1, 2, 0, 0, 1, 0),
       1},
      {"across day zero", EncodeDateTime(1899, 12, 29, 23, 59, 59, 0),
       EncodeDateTime(1899, 12, 30, 0, 0, 2, 0), 3},
      {"a whole day", EncodeDate(2000, 1, 1), EncodeDate(2000, 1, 2), 86400},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(SecondsBetween(r.a, r.b), r.seconds); });
}

TEST(DateUtils, IncSecondStepsAcrossDaysAndDayZero) {
  struct Row {
    const char* name;
    TDateTime from;
    Int64 seconds;
    TDateTime to;
  };
  // Adding seconds straight to the number would also go wrong here: -1.99999 plus 2 seconds stays
  // near -1.99997, which reads as 23:59:57. The right answer is 00:00:01 on day zero.
  const Row rows[] = {
      {"into the next year", EncodeDateTime(2023, 12, 31, 23, 59, 59, 0), 1, EncodeDate(2024, 1, 1)},
      {"backwards", EncodeDate(2024, 3, 1), -1, EncodeDateTime(2024, 2, 29, 23, 59, 59, 0)},
      {"over day zero", EncodeDateTime(1899, 12, 29, 23, 59, 59, 0), 2, EncodeTime(0, 0, 1, 0)},
      {"back over day zero", EncodeTime(0, 0, 1, 0), -2, EncodeDateTime(1899, 12, 29, 23, 59, 59, 0)},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // On its own this check would let through an error of almost a second. The one below narrows
    // it to 1e-9 day, about 86 microseconds.
    EXPECT_EQ(SecondsBetween(IncSecond(r.from, r.seconds), r.to), 0);
    EXPECT_NEAR(IncSecond(r.from, r.seconds), r.to, 1e-9);
  });
}

TEST(DateUtils, TimeZoneBiasAddsTheBiasOfTheRuleInForce) {
  struct Row {
    const char* name;
    Cardinal id;
    platform::TTimeZoneInformation info;
    // Minutes to add to local time to get UTC; empty when the system's answer can't be used.
    std::optional<Longint> bias;
  };
  // Central Europe: UTC = local - 60 minutes in winter, - 120 in summer.
  const platform::TTimeZoneInformation europe{-60, 0, -60, 10, 3};
  // Same biases as above, but zeros in the last two fields mean there is no changeover rule. The
  // daylight bias is then ignored, and the result is -60, not -120.
  const platform::TTimeZoneInformation noRules{-60, 0, -60, 0, 0};
  // The base bias is joined by the one for the season in force: -60 + -60 = -120 in summer, and
  // 300 + 15 = 315 for a zone with a standard bias of its own.
  const Row rows[] = {
      {"standard time", platform::TimeZoneIdStandard, europe, -60},
      {"daylight time", platform::TimeZoneIdDaylight, europe, -120},
      {"daylight without a daylight rule", platform::TimeZoneIdDaylight, noRules, -60},
      {"zone without rules", platform::TimeZoneIdUnknown, europe, -60},
      {"standard bias counts", platform::TimeZoneIdStandard, {300, 15, -60, 11, 3}, 315},
      {"invalid answer", platform::TimeZoneIdInvalid, europe, std::nullopt},
      {"unknown kind of answer", 7, europe, std::nullopt},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(TimeZoneBias(r.id, r.info), r.bias); });
}

TEST(DateUtils, ClockAgreesWithUtcAndTheTimeZone) {
  const TDateTime now = Now(), date = Date();
  EXPECT_LE(date, now);
  // Date is the midnight that starts the current day, so Now can be ahead of it by less than one
  // day.
  EXPECT_LT(now - date, 1.0);
  EXPECT_EQ(date, std::trunc(date));
  const auto bias = CurrentTimeZoneBias();
  // ASSERT stops the test here, because the next check dereferences the optional. There the bias
  // in minutes is divided by 1440 to give days: -60 becomes about -0.0417, and subtracting it puts
  // local time an hour ahead of UTC.
  ASSERT_TRUE(bias.has_value());
  // Local = UTC - bias; the two clock reads are a moment apart.
  EXPECT_LT(MilliSecondsBetween(now, NowUTC() - *bias / 1440.0), 60000);
}

}  // namespace
}  // namespace tk
