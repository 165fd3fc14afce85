// The tokens of a window's posts to itself.
#include "toolkit/controls/SelfPostedMessages.h"

#include <algorithm>
#include <atomic>
#include <random>

namespace tk {

namespace {

// A start nobody outside the process can know, then one more per post: no two posts of the process share a
// token while the counter has not gone round.
LPARAM NextToken() {
  static std::atomic<ULONG_PTR> next = [] {
    std::random_device source;
    ULONG_PTR start = 0;
    for (std::size_t i = 0; i < sizeof start; i += 4) start = (start << 16 << 16) | source();
    return start;
  }();
  return static_cast<LPARAM>(next.fetch_add(1, std::memory_order_relaxed));
}

}  // namespace

bool TSelfPostedMessages::Post(HWND window, UINT msg, WPARAM wParam) {
  const LPARAM token = NextToken();
  if (!PostMessageW(window, msg, wParam, token)) return false;
  FPending.push_back({msg, wParam, token});
  return true;
}

bool TSelfPostedMessages::Take(const TMessage& message) {
  const auto found = std::find_if(FPending.begin(), FPending.end(), [&](const TPost& p) {
    return p.Msg == message.Msg && p.WParam == message.WParam && p.Token == message.LParam;
  });
  if (found == FPending.end()) return false;
  FPending.erase(found);
  return true;
}

}  // namespace tk
