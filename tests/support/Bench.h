// Measuring helpers of the native benchmarks: the best time of several runs, and the heap memory a
// made object keeps. Every contender is measured the same way, so that allocator state (a freed
// document's pages, for one) weighs on none of them more than on another.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <type_traits>

namespace testsupport {

// Keeps freed memory with the process (no block of its own from the system per large allocation, no
// trimming): a contender that allocates large blocks then reuses warm pages from round to round as one
// that allocates small ones does, instead of faulting in fresh pages each round. Called once, first.
inline void KeepFreedMemoryWarm() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
}

// The best of `runs` timings of `work`, in seconds. What `work` returns is freed after the clock stops.
template <class F>
double BestSeconds(int runs, F work) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    } else {
      auto made = work();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  return best;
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
  auto kept = make();
  const size_t after = HeapBytesInUse();
  return after > before ? after - before : 0;
}

}  // namespace testsupport
