// Measuring helpers of the native benchmarks: the best time of several runs, and the heap memory a
// made object keeps. Every contender is measured the same way, so that allocator state (a freed
// document's pages, for one) weighs on none of them more than on another.
#pragma once

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "tests/support/WallClockBench.h"

namespace testsupport {

// Keeps freed memory with the process (no block of its own from the system per large allocation, no
// trimming): a contender that allocates large blocks then reuses warm pages from round to round as one
// that allocates small ones does, instead of faulting in fresh pages each round. Called once, first.
inline void KeepFreedMemoryWarm() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
}

// The CPU time of the calling thread (what it ran, in user and kernel mode, page faults included), as a
// clock: on a machine that other work shares, the time the thread waits for a CPU stays out of it.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;
  static time_point now() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
  }
};

// The seconds of each of `runs` timings of `work` by `Clock`. What `work` returns is freed after the
// clock stops.
template <class Clock = std::chrono::steady_clock, class F>
std::vector<double> TimedRuns(int runs, F work) {
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    } else {
      auto made = work();
      seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
  return seconds;
}

// The best of `runs` timings of `work`, in seconds.
template <class F>
double BestSeconds(int runs, F work) {
  const std::vector<double> seconds = TimedRuns(runs, work);
  return *std::min_element(seconds.begin(), seconds.end());
}

// The median of `runs` timings of `work` in the thread's CPU seconds: on a machine that other work
// shares, steadier from one run of a benchmark to the next than the best of wall-clock times.
template <class F>
double MedianCpuSeconds(int runs, F work) {
  return Median(TimedRuns<ThreadCpuClock>(runs, work));
}

// The thread's CPU seconds of each contender in `rounds` rounds, in each of which every contender runs
// once, in turn: a machine whose load changes slows a round, not one contender's rounds (the run of a
// ratio measured one side after the other moved from 0.92x to 1.79x). Two untimed rounds first: a
// contender's first rounds grow the heap to what its work needs, page by page, which the rounds after
// them (and a program that does the work again and again) do not pay. What a contender returns is freed
// after the clock stops.
template <class... F>
std::array<std::vector<double>, sizeof...(F)> CpuSecondsInTurns(int rounds, F... work) {
  std::array<std::vector<double>, sizeof...(F)> seconds;
  for (int round = -2; round < rounds; ++round) {
    const auto turn = [&](auto& contender, std::vector<double>& out) {
      const double s = TimedRuns<ThreadCpuClock>(1, contender)[0];
      if (round >= 0) out.push_back(s);
    };
    size_t k = 0;
    (turn(work, seconds[k++]), ...);
  }
  return seconds;
}

// Bytes the allocator has handed out and not taken back.
inline size_t HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The heap bytes that what `make` returns still holds once made.
template <class F>
size_t HeapBytesKeptBy(F make) {
  malloc_trim(0);
  const size_t before = HeapBytesInUse();
  [[maybe_unused]] auto kept = make();  // held until the second count
  const size_t after = HeapBytesInUse();
  return after > before ? after - before : 0;
}

}  // namespace testsupport
