// Win32 implementation of clocks, ticks, waits and the time zone.
#include "toolkit/platform/Time.h"

#include "toolkit/platform/win32/Win32.h"
// After windows.h, which it needs.
#include <mmsystem.h>

namespace tk::platform {

namespace {

// The values are matched by position, and SYSTEMTIME puts the day of the week before the day of
// the month. TSystemTime's fields must keep that order.
TSystemTime FromSystemTime(const SYSTEMTIME& st) {
  return {st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

}  // namespace

TSystemTime GetLocalTime() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  return FromSystemTime(st);
}

TSystemTime GetSystemTime() {
  SYSTEMTIME st;
  ::GetSystemTime(&st);
  return FromSystemTime(st);
}

Cardinal GetTickCount() { return ::GetTickCount(); }
Cardinal timeGetTime() { return ::timeGetTime(); }
void Sleep(Cardinal milliseconds) { ::Sleep(milliseconds); }

Cardinal GetTimeZoneInformation(TTimeZoneInformation& info) {
  TIME_ZONE_INFORMATION tz{};
  const DWORD id = ::GetTimeZoneInformation(&tz);
  // Of the two changeover dates only the month is kept; a month of 0 means the zone has no
  // changeover. If the call fails, tz is still zeroed and only the returned id tells.
  info = {tz.Bias, tz.StandardBias, tz.DaylightBias, tz.StandardDate.wMonth, tz.DaylightDate.wMonth};
  return id;
}

bool FileTimeToLocalTime(Int64 fileTime, TSystemTime& local) {
  if (fileTime < 0) return false;
  FILETIME utc, localTime;
  utc.dwLowDateTime = static_cast<DWORD>(fileTime);
  // A FILETIME holds the 64-bit count as two 32-bit halves.
  utc.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
  SYSTEMTIME st;
  // The conversion applies the bias in force now, not the one on the date itself. On failure
  // `local` is left untouched.
  if (!FileTimeToLocalFileTime(&utc, &localTime) || !FileTimeToSystemTime(&localTime, &st)) return false;
  local = FromSystemTime(st);
  return true;
}

}  // namespace tk::platform
