// The timing helper of the benchmarks that run under Wine, where the native helpers' allocator and
// thread-clock calls (Bench.h) do not exist: the best wall-clock time of several runs, and the median of
// timings taken in turns.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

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

// The median of `values` (the mean of the two middle ones for an even count); 0 for none.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace testsupport
