// The tokens of a window's posts to itself, and the list of the toolkit's private posts.
#include "toolkit/controls/SelfPostedMessages.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>

namespace tk {

namespace {

// A start nobody outside the process can know, then one more per post: no two posts of the process share a
// token while the counter has not gone round.
ULONG_PTR NextToken() {
  static std::atomic<ULONG_PTR> next = [] {
    std::random_device source;
    ULONG_PTR start = 0;
    for (std::size_t i = 0; i < sizeof start; i += 4) start = (start << 16 << 16) | source();
    return start;
  }();
  return next.fetch_add(1, std::memory_order_relaxed);
}

struct TPrivatePost {
  HWND Window;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  bool operator==(const TPrivatePost&) const = default;
};

// The private posts of every thread of the process: a worker may post to a window of the main thread.
struct TPrivatePosts {
  std::mutex Lock;
  std::vector<TPrivatePost> Pending;
};

TPrivatePosts& PrivatePosts() {
  // Never destroyed: windows may still take messages while the program's static objects go.
  static auto& posts = *new TPrivatePosts;
  return posts;
}

bool PostListed(const TPrivatePost& post) {
  TPrivatePosts& posts = PrivatePosts();
  {
    std::lock_guard guard(posts.Lock);
    posts.Pending.push_back(post);
  }
  if (PostMessageW(post.Window, post.Msg, post.WParam, post.LParam)) return true;
  TakePrivatePost(post.Window, post.Msg, post.WParam, post.LParam);
  return false;
}

}  // namespace

bool TSelfPostedMessages::Post(HWND window, UINT msg, WPARAM wParam) {
  const auto token = static_cast<LPARAM>(NextToken());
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

bool PostPrivateMessage(HWND window, UINT msg, WPARAM wParam) {
  return PostListed({window, msg, wParam, static_cast<LPARAM>(NextToken())});
}

bool PostPrivateMessageCarrying(HWND window, UINT msg, LPARAM lParam) {
  return PostListed({window, msg, static_cast<WPARAM>(NextToken()), lParam});
}

bool TakePrivatePost(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TPrivatePosts& posts = PrivatePosts();
  std::lock_guard guard(posts.Lock);
  const auto found =
      std::find(posts.Pending.begin(), posts.Pending.end(), TPrivatePost{window, msg, wParam, lParam});
  if (found == posts.Pending.end()) return false;
  posts.Pending.erase(found);
  return true;
}

void ForgetPrivatePosts(HWND window) {
  TPrivatePosts& posts = PrivatePosts();
  std::lock_guard guard(posts.Lock);
  std::erase_if(posts.Pending, [&](const TPrivatePost& p) { return p.Window == window; });
}

}  // namespace tk
