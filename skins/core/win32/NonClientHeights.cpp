// The kept caption and menu heights.
#include "skins/core/win32/NonClientHeights.h"

#include <atomic>
#include <cstddef>
#include <iterator>

#include "toolkit/platform/win32/Win32.h"

namespace tk {

namespace {

// Keeps one slot for each listed metric, filled at its first request and answering from then on
// until every slot is reset.
constexpr int kUnread = -1;
constexpr int kKeptIndices[] = {SM_CYCAPTION, SM_CYSMCAPTION, SM_CYMENU};
// Needs one initial value per entry of kKeptIndices: a slot without one would start at 0 and pass
// for a kept height.
std::atomic<int> keptHeights[std::size(kKeptIndices)] = {kUnread, kUnread, kUnread};

}  // namespace

int SystemNonClientHeight(int index) {
  for (size_t k = 0; k < std::size(kKeptIndices); ++k) {
    if (kKeptIndices[k] != index) continue;
    int value = keptHeights[k].load(std::memory_order_relaxed);
    if (value == kUnread) {
      value = GetSystemMetrics(index);
      keptHeights[k].store(value, std::memory_order_relaxed);
    }
    return value;
  }
  return GetSystemMetrics(index);
}

void ForgetNonClientHeights() {
  for (std::atomic<int>& value : keptHeights) value.store(kUnread, std::memory_order_relaxed);
}

}  // namespace tk
