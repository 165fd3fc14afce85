// The form animations' running flag and the wait for their end.
#include "skins/core/win32/AnimationRunning.h"

#include <algorithm>

namespace tk {

namespace {

bool running = false;

// How long one sleep of the wait lasts at most: one animation frame.
constexpr DWORD kFrameTime = 12;

}  // namespace

bool AnimationRunning() { return running; }

void SetAnimationRunning(bool value) { running = value; }

bool WaitForAnimationEnd(DWORD timeout) {
  const ULONGLONG deadline = GetTickCount64() + timeout;
  while (running) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<ULONGLONG>(deadline - now, kFrameTime)),
                              QS_TIMER);
    MSG msg;
    while (running && PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageW(&msg);
  }
  return true;
}

}  // namespace tk
