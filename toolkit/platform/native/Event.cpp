// Host implementation of event objects over a mutex and a condition variable.
#include "toolkit/platform/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "toolkit/platform/native/HostObject.h"

namespace tk::platform {

namespace {

// Implements waitable events as a flag under a mutex, with a condition variable that wakes the
// waiters. CreateEvent registers the object and returns its handle; the other functions look the
// handle up and report failure when it names no event. Since the flag holds the state, a set that
// comes before any wait is still seen, but two sets before a wait count as one.
class HostEvent : public host::HostObject {
 public:
  HostEvent(bool manualReset, bool initialState) : manualReset_(manualReset), signaled_(initialState) {}

  void Set() {
    {
      std::lock_guard lock(mutex_);
      signaled_ = true;
    }
    // An auto-reset event releases one waiter; a manual-reset event all of them.
    if (manualReset_) {
      changed_.notify_all();
    } else {
      changed_.notify_one();
    }
  }

  void Reset() {
    std::lock_guard lock(mutex_);
    signaled_ = false;
  }

  bool Wait(Cardinal milliseconds) {
    std::unique_lock lock(mutex_);
    const auto signaled = [this] { return signaled_; };
    if (milliseconds == Infinite) {
      changed_.wait(lock, signaled);
    } else if (!changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), signaled)) {
      return false;
    }
    // Still under the lock of the test above, so one set lets a single waiter through an
    // auto-reset event; another that wakes finds the flag false and goes on waiting.
    if (!manualReset_) signaled_ = false;
    return true;
  }

 private:
  const bool manualReset_;
  bool signaled_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace

THandle CreateEvent(bool manualReset, bool initialState) {
  return host::AddObject(std::make_shared<HostEvent>(manualReset, initialState));
}

bool SetEvent(THandle event) {
  auto e = host::FindObjectOf<HostEvent>(event);
  if (!e) return false;
  e->Set();
  return true;
}

bool ResetEvent(THandle event) {
  auto e = host::FindObjectOf<HostEvent>(event);
  if (!e) return false;
  e->Reset();
  return true;
}

Cardinal WaitForSingleObject(THandle event, Cardinal milliseconds) {
  auto e = host::FindObjectOf<HostEvent>(event);
  if (!e) return WaitFailed;
  return e->Wait(milliseconds) ? WaitObject0 : WaitTimeout;
}

}  // namespace tk::platform
