// TDateTime arithmetic. Moments are converted to whole milliseconds for every step and difference, so
// the results do not depend on the rounding of day fractions.
#include "toolkit/rtl/DateUtils.h"

#include <cmath>
#include <limits>

#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {

// Converts between TDateTime values, calendar fields and a linear count of milliseconds.
// SplitDateTime is the common entry: it rounds a value to a day number and a millisecond of the
// day, and decoding, weekday, stepping and differences all start from it. DateDelta shifts between
// day numbers counted from 0001-01-01 and TDateTime days. Before day 0 the fraction still counts
// forward through the day although the number is negative, so -1.25 is 06:00 on day -1; code that
// joins a date and a time has to respect this. Values outside the date range fall back to plain
// arithmetic or zero results.
const char* const SDateEncodeError = "Invalid argument to date encode";
const char* const STimeEncodeError = "Invalid argument to time encode";

// Days from 0001-01-01 (day 1) to 9999-12-31, the range of dates.
constexpr Int64 kMinDay = 1;
// This is DayNumber for 9999-12-31: 9998 * 365 + 2499 - 99 + 24 leap days, plus 365 days of the
// last year.
constexpr Int64 kMaxDay = 3652059;

// The day number counted from 0001-01-01 = 1.
Int64 DayNumber(Word year, Word month, Word day) {
  // Adds the full months before `month` to the day; the years before `year` follow below with
  // their leap days. The month must be valid, which TryEncodeDate checks first.
  Int64 days = day;
  for (Word m = 1; m < month; ++m) days += DaysInAMonth(year, m);
  const Int64 y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400 + days;
}

// Splits a TDateTime into its day number (from 0001-01-01 = 1) and milliseconds of the day; false for
// values outside the date range.
bool SplitDateTime(TDateTime value, Int64& dayNumber, Int64& msOfDay) {
  // Rejects NaN, infinities and huge values before the cast to Int64. The bounds leave a day of
  // slack for the time fraction and for rounding; the exact check comes after the day is known.
  if (!std::isfinite(value) || value < -DateDelta - 1 || value > kMaxDay - DateDelta + 1) return false;
  const double days = std::trunc(value);
  Int64 day = static_cast<Int64>(days) + DateDelta;
  // The absolute value makes the fraction of a negative date count forward: -1.25 leaves 0.25,
  // which is 21600000 ms.
  Int64 ms = std::llround(std::fabs(value - days) * MSecsPerDay);
  if (ms >= MSecsPerDay) {  // rounded up to midnight: the start of the next day
    ms -= MSecsPerDay;
    ++day;
  }
  if (day < kMinDay || day > kMaxDay) return false;
  dayNumber = day;
  msOfDay = ms;
  return true;
}

// A moment on one linear millisecond scale (0 = 0001-01-01 00:00), for steps and differences.
bool ToMilliseconds(TDateTime value, Int64& ms) {
  Int64 day, msOfDay;
  if (!SplitDateTime(value, day, msOfDay)) return false;
  ms = (day - kMinDay) * MSecsPerDay + msOfDay;
  return true;
}

// Expects `ms` from 0 up, which Step ensures; a negative remainder would break the split into day
// and time.
TDateTime FromMilliseconds(Int64 ms) {
  const Int64 day = ms / MSecsPerDay + kMinDay - DateDelta;
  const double time = static_cast<double>(ms % MSecsPerDay) / MSecsPerDay;
  // Before day 0 the time of day is subtracted, as negative dates count it.
  return day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
}

// Working on the linear scale matters before day 0: 12 hours after -1.25 (06:00) is -1.75 (18:00),
// while plain addition would give -0.75, which is on day 0.
TDateTime Step(TDateTime value, Int64 milliseconds) {
  Int64 ms;
  if (!ToMilliseconds(value, ms)) return value + static_cast<double>(milliseconds) / MSecsPerDay;
  Int64 result;
  // A step that leaves the date range, or overflows, falls back to adding a day fraction instead
  // of raising an error.
  if (__builtin_add_overflow(ms, milliseconds, &result) || result < 0 ||
      result >= (kMaxDay - kMinDay + 1) * MSecsPerDay) {
    return value + static_cast<double>(milliseconds) / MSecsPerDay;
  }
  return FromMilliseconds(result);
}

}  // namespace

TDateTime SystemTimeToDateTime(const platform::TSystemTime& st) {
  // The Try functions leave their result alone on failure, so an invalid date or time part counts
  // as zero.
  TDateTime date = 0, time = 0;
  TryEncodeDate(st.Year, st.Month, st.Day, date);
  TryEncodeTime(st.Hour, st.Minute, st.Second, st.Milliseconds, time);
  return date + time;
}

TDateTime Now() { return SystemTimeToDateTime(platform::GetLocalTime()); }
TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() {
  // The clock is read once, so both terms belong to the same moment even around midnight.
  const TDateTime now = Now();
  return now - std::trunc(now);
}
TDateTime NowUTC() { return SystemTimeToDateTime(platform::GetSystemTime()); }

bool IsLeapYear(Word year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
  constexpr Word kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The 0 for an invalid month makes TryEncodeDate refuse any day in it, so no separate month
  // check is needed there.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& result) {
  if (year < 1 || year > 9999 || day < 1 || day > DaysInAMonth(year, month)) return false;
  result = static_cast<double>(DayNumber(year, month, day) - DateDelta);
  return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
  TDateTime result;
  if (!TryEncodeDate(year, month, day, result)) throw EConvertError(SDateEncodeError);
  return result;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& result) {
  // Hour 24 and second 60 are refused; 23:59:59.999 is the last valid time.
  if (hour >= HoursPerDay || min >= MinsPerHour || sec >= SecsPerMin || msec >= MSecsPerSec) return false;
  const Int64 ms = ((Int64(hour) * MinsPerHour + min) * SecsPerMin + sec) * MSecsPerSec + msec;
  result = static_cast<double>(ms) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
  TDateTime result;
  if (!TryEncodeTime(hour, min, sec, msec, result)) throw EConvertError(STimeEncodeError);
  return result;
}

bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec,
                       TDateTime& result) {
  TDateTime date, time;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time)) return false;
  // Before day 0 the time counts backwards (see DecodeDate).
  result = date < 0 ? date - time : date + time;
  return true;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec) {
  TDateTime result;
  // The date is tried alone first, so a failure of the combined call below can only come from the
  // time and raises the matching message.
  if (!TryEncodeDate(year, month, day, result)) throw EConvertError(SDateEncodeError);
  if (!TryEncodeDateTime(year, month, day, hour, min, sec, msec, result))
    throw EConvertError(STimeEncodeError);
  return result;
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec) {
  // A value outside the date range leaves all fields 0; month 0 cannot occur otherwise, so callers
  // can detect it.
  year = month = day = hour = min = sec = msec = 0;
  Int64 dayNumber, ms;
  if (!SplitDateTime(value, dayNumber, ms)) return;

  // Whole 400-, 100- and 4-year cycles, then years, from day 0 = 0001-01-01.
  Int64 d = dayNumber - 1;
  Int64 y = 1 + 400 * (d / 146097);
  d %= 146097;
  Int64 centuries = d / 36524;
  // The fourth century has one day more than 36524. For the last day of year 400, d = 146096 gives
  // 4, corrected to 3 with 36524 left; the 4-year step then takes 24 cycles and leaves 1460, which
  // needs the same correction below and ends at day 365 of year 400.
  if (centuries == 4) centuries = 3;  // the last day of a 400-year cycle
  y += 100 * centuries;
  d -= centuries * 36524;
  y += 4 * (d / 1461);
  d %= 1461;
  Int64 years = d / 365;
  if (years == 4) years = 3;  // the last day of a 4-year cycle
  y += years;
  d -= years * 365;
  year = static_cast<Word>(y);
  // `d` is now the day of the year counted from 0, and taking off whole months leaves the day of
  // the month.
  month = 1;
  while (d >= DaysInAMonth(year, month)) d -= DaysInAMonth(year, month++);
  day = static_cast<Word>(d + 1);

  hour = static_cast<Word>(ms / 3600000);
  min = static_cast<Word>(ms / 60000 % 60);
  sec = static_cast<Word>(ms / 1000 % 60);
  msec = static_cast<Word>(ms % 1000);
}

// Shares its rounding with DecodeTime: a value within half a millisecond of midnight gives the
// next day here and 00:00 there.
void DecodeDate(TDateTime value, Word& year, Word& month, Word& day) {
  Word hour, min, sec, msec;
  DecodeDateTime(value, year, month, day, hour, min, sec, msec);
}

void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec) {
  Word year, month, day;
  DecodeDateTime(value, year, month, day, hour, min, sec, msec);
}

int DayOfWeek(TDateTime value) {
  Int64 day, ms;
  // 0 marks a value outside the date range; valid results run from 1 (Sunday) to 7.
  if (!SplitDateTime(value, day, ms)) return 0;
  // 0001-01-01 (day 1) was a Monday.
  return static_cast<int>(day % 7) + 1;
}

TDateTime IncMilliSecond(TDateTime value, Int64 milliseconds) { return Step(value, milliseconds); }

TDateTime IncSecond(TDateTime value, Int64 seconds) {
  Int64 ms;
  // If the product does not fit Int64, the step is added as a fraction of days instead.
  if (__builtin_mul_overflow(seconds, Int64(MSecsPerSec), &ms))
    return value + static_cast<double>(seconds) / SecsPerDay;
  return Step(value, ms);
}

Int64 MilliSecondsBetween(TDateTime now, TDateTime then) {
  Int64 a, b;
  if (!ToMilliseconds(now, a) || !ToMilliseconds(then, b)) {
    // Outside the date range: the plain difference, kept within Int64 (NaN gives 0).
    const double ms = std::fabs(now - then) * MSecsPerDay;
    if (!(ms == ms)) return 0;
    // Converting a double beyond Int64's range is undefined, so large differences stop at the
    // maximum.
    return ms >= 9.2e18 ? std::numeric_limits<Int64>::max() : static_cast<Int64>(ms);
  }
  return a > b ? a - b : b - a;
}

// Part seconds are dropped: 1999 ms apart counts as 1.
Int64 SecondsBetween(TDateTime now, TDateTime then) { return MilliSecondsBetween(now, then) / MSecsPerSec; }

std::optional<Longint> TimeZoneBias(Cardinal zoneId, const platform::TTimeZoneInformation& info) {
  Longint bias = info.Bias;
  switch (zoneId) {
    case platform::TimeZoneIdUnknown:
      break;
    case platform::TimeZoneIdStandard:
      // A changeover month of 0 means the zone has no such period, so its extra bias is ignored.
      if (info.StandardMonth != 0) bias += info.StandardBias;
      break;
    case platform::TimeZoneIdDaylight:
      if (info.DaylightMonth != 0) bias += info.DaylightBias;
      break;
    default:
      // An unknown zone id gives no value, which keeps failure distinct from a real bias of 0.
      return std::nullopt;
  }
  return bias;
}

std::optional<Longint> CurrentTimeZoneBias() {
  platform::TTimeZoneInformation info;
  const Cardinal id = platform::GetTimeZoneInformation(info);
  return TimeZoneBias(id, info);
}

}  // namespace tk
