// The list of the thread's own timers with a procedure.
#include "toolkit/controls/ThreadTimers.h"

#include <algorithm>
#include <vector>

namespace tk {

namespace {

struct TThreadTimer {
  UINT_PTR Id;
  TIMERPROC Proc;
};

// A thread's timers are its own: the system delivers their messages to the thread that set them.
thread_local std::vector<TThreadTimer> threadTimers;

}  // namespace

UINT_PTR SetThreadTimer(UINT interval, TIMERPROC proc) {
  const UINT_PTR id = SetTimer(nullptr, 0, interval, proc);
  if (id) threadTimers.push_back({id, proc});
  return id;
}

void KillThreadTimer(UINT_PTR id) {
  KillTimer(nullptr, id);
  std::erase_if(threadTimers, [&](const TThreadTimer& t) { return t.Id == id; });
}

TIMERPROC ThreadTimerProc(WPARAM id) {
  const auto found = std::find_if(threadTimers.begin(), threadTimers.end(),
                                  [&](const TThreadTimer& t) { return t.Id == id; });
  return found != threadTimers.end() ? found->Proc : nullptr;
}

}  // namespace tk
