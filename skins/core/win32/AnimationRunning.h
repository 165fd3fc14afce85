// Whether a form animation runs (a skin change shown on every form at once, a form shown or hidden):
// while it runs the painters hold back, since the animation shows every window when it ends. A routine
// that runs one raises the flag for its whole work, and it falls on every way out:
//   SetAnimationRunning(true);
//   ScopeGuard over([] { SetAnimationRunning(false); });
// Code that must outlast an animation started elsewhere waits for it, at most its time and a margin:
//   WaitForAnimationEnd(hide->Time + kAnimationEndMargin);
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

bool AnimationRunning();
void SetAnimationRunning(bool running);

// What an animation may take beyond its own time before a waiter gives up on it (ms): its frames are 12
// ms apart, and a loaded machine delays a few.
inline constexpr DWORD kAnimationEndMargin = 500;
// Waits until AnimationRunning is clear or `timeout` ms have passed, the thread asleep meanwhile but for
// its timers, which drive the animations' frames and are served; true when the animation ended.
bool WaitForAnimationEnd(DWORD timeout);

}  // namespace tk
