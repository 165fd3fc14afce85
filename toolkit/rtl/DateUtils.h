// TDateTime arithmetic: the clock, encoding and decoding of dates and times, day of week, second steps and
// differences, and the local time zone's offset from UTC. (Dates as text are the format settings' job.)
#pragma once

#include <optional>

#include "toolkit/base/Types.h"
#include "toolkit/platform/Time.h"

namespace tk {

constexpr int HoursPerDay = 24;
constexpr int MinsPerHour = 60;
constexpr int SecsPerMin = 60;
constexpr int MSecsPerSec = 1000;
constexpr int MinsPerDay = HoursPerDay * MinsPerHour;
constexpr int SecsPerDay = MinsPerDay * SecsPerMin;
constexpr Int64 MSecsPerDay = Int64(SecsPerDay) * MSecsPerSec;
// Days from 0001-01-01 to 1899-12-30, the day 0 of TDateTime.
constexpr Int64 DateDelta = 693594;
// Days from 1899-12-30 to 1970-01-01.
constexpr Int64 UnixDateDelta = 25569;

// The local date and time, its date part and its time part.
TDateTime Now();
TDateTime Date();
TDateTime Time();
TDateTime NowUTC();

bool IsLeapYear(Word year);
// 0 for a month outside 1..12.
Word DaysInAMonth(Word year, Word month);

// Years 1..9999, months 1..12, days of the month; false for anything else (30 February, year 0).
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& result);
// Raises EConvertError for an invalid date.
TDateTime EncodeDate(Word year, Word month, Word day);
// Hours 0..23, minutes and seconds 0..59, milliseconds 0..999.
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& result);
// Raises EConvertError for an invalid time.
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec,
                       TDateTime& result);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec);

// A negative TDateTime counts days before 1899-12-30 with the time of day as a positive fraction: -1.25
// is 1899-12-29 06:00. The time is rounded to the millisecond; a value that rounds to midnight belongs to
// the next day. Values outside years 1..9999 (and NaN) decode as all zeros.
void DecodeDate(TDateTime value, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec);

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);

TDateTime IncSecond(TDateTime value, Int64 seconds = 1);
TDateTime IncMilliSecond(TDateTime value, Int64 milliseconds = 1);
// Whole seconds between two moments, in either order, truncated: 1.9 seconds apart gives 1.
Int64 SecondsBetween(TDateTime now, TDateTime then);
Int64 MilliSecondsBetween(TDateTime now, TDateTime then);

TDateTime SystemTimeToDateTime(const platform::TSystemTime& st);

// The bias of the local time zone in minutes (UTC = local time + bias) under the rule in force: the zone
// bias, plus the standard bias in standard time or the daylight bias in daylight time when the zone has
// that rule. Empty when the platform reports an invalid or unknown kind of answer.
std::optional<Longint> TimeZoneBias(Cardinal zoneId, const platform::TTimeZoneInformation& info);
std::optional<Longint> CurrentTimeZoneBias();

}  // namespace tk
