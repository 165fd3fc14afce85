// The timing helper of the benchmarks that run under Wine, where the native helpers' allocator and
// thread-clock calls (Bench.h) do not exist: the best wall-clock time of several runs.
#pragma once

#include <algorithm>
#include <chrono>

namespace testsupport {

// The best of `runs` timings of `work`, in seconds.
template <class F>
double BestWallSeconds(int runs, F work) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace testsupport
