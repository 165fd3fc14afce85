// What the translator's benchmarks share: the median of a set of timings, the wall clock that the
// stand-in of the service also reads (the host's real-time clock under Wine), and the folder of the
// running program.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/WallClockBench.h"

namespace appbench {

using testsupport::Median;

// Seconds since 1970, to the microsecond: comparable with the time.time() of a host process.
inline double WallSeconds() {
  FILETIME ft;
  GetSystemTimePreciseAsFileTime(&ft);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  constexpr ULONGLONG kUnixEpoch = 116444736000000000ULL;  // 1970-01-01 in 100 ns ticks since 1601
  return static_cast<double>(ticks - kUnixEpoch) / 1e7;
}

// Seconds of a steady clock.
inline double SteadySeconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The running program's folder, with its final backslash.
inline std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

}  // namespace appbench
