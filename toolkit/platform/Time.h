// Clocks, ticks, waits and the time zone of the platform.
#pragma once

#include "toolkit/base/Types.h"

namespace tk::platform {

// A calendar date and time of day split into fields, as Win32's SYSTEMTIME.
struct TSystemTime {
  Word Year = 0;
  Word Month = 0;      // 1..12
  Word DayOfWeek = 0;  // 0 = Sunday
  Word Day = 0;
  Word Hour = 0;
  Word Minute = 0;
  Word Second = 0;
  Word Milliseconds = 0;
};

TSystemTime GetLocalTime();
TSystemTime GetSystemTime();  // UTC

// Milliseconds since the system started, 32 bits: wraps after about 49.7 days, so callers subtract
// tick counts as unsigned numbers.
Cardinal GetTickCount();
// The multimedia timer's millisecond count; 32 bits and wrapping like GetTickCount.
Cardinal timeGetTime();
void Sleep(Cardinal milliseconds);

// Which rule of the time zone is in force.
constexpr Cardinal TimeZoneIdUnknown = 0;  // the zone has no daylight saving time
constexpr Cardinal TimeZoneIdStandard = 1;
constexpr Cardinal TimeZoneIdDaylight = 2;
constexpr Cardinal TimeZoneIdInvalid = 0xFFFFFFFF;

// The fields of Win32's TIME_ZONE_INFORMATION that the toolkit uses. Biases are in minutes, UTC = local
// time + bias; a month of 0 means the zone has no such rule.
struct TTimeZoneInformation {
  Longint Bias = 0;
  Longint StandardBias = 0;
  Longint DaylightBias = 0;
  Word StandardMonth = 0;
  Word DaylightMonth = 0;
};

// Fills `info` and returns the rule in force (one of the TimeZoneId values).
Cardinal GetTimeZoneInformation(TTimeZoneInformation& info);

// A file time (100-nanosecond intervals since 1601-01-01 UTC) as local calendar time.
bool FileTimeToLocalTime(Int64 fileTime, TSystemTime& local);

}  // namespace tk::platform
