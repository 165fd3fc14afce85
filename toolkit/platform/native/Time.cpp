// Host implementation of clocks, ticks, waits and the time zone over the C library.
#include "toolkit/platform/Time.h"

#include <time.h>

#include <chrono>
#include <thread>

#include "toolkit/platform/native/HostTime.h"

namespace tk::platform {

namespace {

TSystemTime FromTm(const tm& t, long nanoseconds) {
  TSystemTime st;
  st.Year = static_cast<Word>(t.tm_year + 1900);
  st.Month = static_cast<Word>(t.tm_mon + 1);
  st.DayOfWeek = static_cast<Word>(t.tm_wday);
  st.Day = static_cast<Word>(t.tm_mday);
  st.Hour = static_cast<Word>(t.tm_hour);
  st.Minute = static_cast<Word>(t.tm_min);
  // A leap second shows as :59, as Windows never reports :60.
  st.Second = static_cast<Word>(t.tm_sec > 59 ? 59 : t.tm_sec);
  st.Milliseconds = static_cast<Word>(nanoseconds / 1000000);
  return st;
}

Cardinal MillisecondsOf(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  // Truncated to 32 bits: the count wraps like Win32's.
  return static_cast<Cardinal>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                               static_cast<std::uint64_t>(ts.tv_nsec / 1000000));
}

// Minutes east of UTC of a local time.
Longint OffsetMinutes(const tm& t) { return static_cast<Longint>(t.tm_gmtoff / 60); }

}  // namespace

TSystemTime GetLocalTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  localtime_r(&ts.tv_sec, &t);
  return FromTm(t, ts.tv_nsec);
}

TSystemTime GetSystemTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  gmtime_r(&ts.tv_sec, &t);
  return FromTm(t, ts.tv_nsec);
}

Cardinal GetTickCount() { return MillisecondsOf(CLOCK_BOOTTIME); }
Cardinal timeGetTime() { return MillisecondsOf(CLOCK_BOOTTIME); }

void Sleep(Cardinal milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The C library knows the offsets but not Win32's rule records; the months in which the rules change are
// found by probing the middle of every day of the current year.
Cardinal GetTimeZoneInformation(TTimeZoneInformation& info) {
  info = {};
  tzset();
  const time_t now = time(nullptr);
  tm current{};
  if (!localtime_r(&now, &current)) return TimeZoneIdInvalid;

  tm probe = current;
  probe.tm_mon = 0;
  probe.tm_mday = 1;
  probe.tm_hour = 12;
  probe.tm_min = 0;
  probe.tm_sec = 0;
  probe.tm_isdst = -1;
  time_t t = mktime(&probe);
  bool wasDaylight = probe.tm_isdst > 0;
  Longint standardOffset = wasDaylight ? OffsetMinutes(current) : OffsetMinutes(probe);
  Longint daylightOffset = standardOffset;
  for (int day = 1; day <= 366; ++day) {
    const time_t next = t + static_cast<time_t>(day) * 86400;
    tm n{};
    localtime_r(&next, &n);
    if (n.tm_year != current.tm_year) break;
    const bool isDaylight = n.tm_isdst > 0;
    if (isDaylight) {
      daylightOffset = OffsetMinutes(n);
    } else {
      standardOffset = OffsetMinutes(n);
    }
    if (isDaylight != wasDaylight) {
      (isDaylight ? info.DaylightMonth : info.StandardMonth) = static_cast<Word>(n.tm_mon + 1);
    }
    wasDaylight = isDaylight;
  }

  info.Bias = -standardOffset;
  if (info.DaylightMonth == 0 && info.StandardMonth == 0) return TimeZoneIdUnknown;
  info.DaylightBias = standardOffset - daylightOffset;
  return current.tm_isdst > 0 ? TimeZoneIdDaylight : TimeZoneIdStandard;
}

bool FileTimeToLocalTime(Int64 fileTime, TSystemTime& local) {
  if (fileTime < 0) return false;
  const time_t seconds = static_cast<time_t>(fileTime / 10000000 - host::kFileTimeUnixDelta);
  tm t{};
  if (!localtime_r(&seconds, &t)) return false;
  local = FromTm(t, static_cast<long>(fileTime % 10000000) * 100);
  return true;
}

}  // namespace tk::platform
