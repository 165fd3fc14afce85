// The timing helper of the benchmarks that run under Wine, where the native helpers' allocator and
// thread-clock calls (Bench.h) do not exist: the best wall-clock time of several runs, the median of
// timings taken in turns, and the ratios of two contenders' turns (which the native benchmarks share).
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

// The ratios of `mine` to `other` round by round (both ran in the same round): their median, least and
// most. A ratio of one round's times is what a machine busy with other work moves least; the range says
// how much it moved all the same.
struct TRatio {
  double median = 0, least = 0, most = 0;
};
inline TRatio RoundRatios(const std::vector<double>& mine, const std::vector<double>& other) {
  std::vector<double> ratios;
  for (size_t i = 0; i < mine.size() && i < other.size(); ++i) ratios.push_back(mine[i] / other[i]);
  TRatio r;
  if (ratios.empty()) return r;
  r.median = Median(ratios);
  r.least = *std::min_element(ratios.begin(), ratios.end());
  r.most = *std::max_element(ratios.begin(), ratios.end());
  return r;
}

}  // namespace testsupport
