// Host threads over std::thread. The host has no window loop for a main-thread wake-up: the application
// object drives the main thread there and installs its own wake-up hook with the thread class.
#include "toolkit/platform/Threads.h"

#include <unistd.h>

#include <future>
#include <system_error>
#include <thread>

#include "toolkit/platform/native/HostError.h"

namespace tk::platform {

namespace {
std::thread* ToThread(THandle thread) { return reinterpret_cast<std::thread*>(thread); }
}  // namespace

// The new thread reports its id first, so the caller has it before the thread does anything else.
THandle BeginThread(TThreadProc proc, void* arg, Cardinal& threadId) {
  std::promise<Cardinal> started;
  std::future<Cardinal> id = started.get_future();
  std::thread* thread;
  try {
    thread = new std::thread([proc, arg, started = std::move(started)]() mutable {
      started.set_value(static_cast<Cardinal>(gettid()));
      proc(arg);
    });
  } catch (const std::system_error& e) {
    host::FailWithErrno(e.code().value());
    return 0;
  }
  threadId = id.get();
  return reinterpret_cast<THandle>(thread);
}

void JoinThread(THandle thread) {
  ToThread(thread)->join();
  delete ToThread(thread);
}

void DetachThread(THandle thread) {
  ToThread(thread)->detach();
  delete ToThread(thread);
}

bool SetThreadPriority(THandle, int) { return true; }

void InstallMainThreadWakeup(void (*)()) {}

bool PostMainThreadWakeup() { return false; }

}  // namespace tk::platform
