// The processor time and memory of the test process, which the hostile skins' tests bound: a load's
// processor time between two readings, the process's peak working set, which only grows, against the
// working set before the loads, and the peak of one stretch of work, sampled while it runs.
#pragma once

// clang-format off
#include "toolkit/platform/win32/Win32.h"
#include <psapi.h>
// clang-format on

#include <algorithm>
#include <atomic>
#include <thread>

#include "toolkit/base/Types.h"

namespace tk::skintests {

struct TProcessUse {
  double CpuSeconds;
  Int64 PeakBytes, Bytes;
  static TProcessUse Now() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) { return (Int64{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return {double(ticks(kernel) + ticks(user)) / 1e7, Int64(memory.PeakWorkingSetSize),
            Int64(memory.WorkingSetSize)};
  }
  // Whether the process's peak since `before` stayed within `bytes` above its working set then (or below its
  // peak then, which a reading cannot tell apart).
  bool PeakWithin(const TProcessUse& before, Int64 bytes) const {
    return PeakBytes <= std::max(before.PeakBytes, before.Bytes + bytes);
  }
};

// The largest working set the process had while this lived, read every millisecond by a thread of its
// own: the peak of one stretch of work, which the process's peak, kept since it began, cannot give once an
// earlier stretch went higher. Memory held for less than a few milliseconds may go unseen.
class TWorkingSetPeak {
 public:
  TWorkingSetPeak()
      : FThread([this] {
          while (!FStop) {
            Sample();
            Sleep(1);
          }
        }) {}
  ~TWorkingSetPeak() {
    FStop = true;
    FThread.join();
  }
  TWorkingSetPeak(const TWorkingSetPeak&) = delete;
  TWorkingSetPeak& operator=(const TWorkingSetPeak&) = delete;

  Int64 Bytes() {
    Sample();
    return FPeak;
  }

 private:
  void Sample() {
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    Int64 seen = FPeak;
    while (Int64(memory.WorkingSetSize) > seen &&
           !FPeak.compare_exchange_weak(seen, Int64(memory.WorkingSetSize))) {
    }
  }

  std::atomic<bool> FStop{false};
  std::atomic<Int64> FPeak{0};
  std::thread FThread;  // last: it reads the fields above
};

// The loads' bound of processor time: twice the goal of 1 s, which the benchmark's rows hold, so that a
// test build on a loaded machine does not fail a load that is within it; the faults it guards against cost
// ten to a hundred times the goal.
constexpr double kMostCpuSeconds = 2.0;
// The goal's bound of memory a load may add.
constexpr Int64 kMostLoadBytes = Int64{100} << 20;

}  // namespace tk::skintests
