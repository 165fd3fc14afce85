// The timers of a thread that have no window and call a procedure: the only ones whose WM_TIMER the
// message loops let call the procedure its lParam names.
//
//   const UINT_PTR timer = SetThreadTimer(30, &DriveDialog);   // instead of SetTimer(nullptr, 0, 30, proc)
//   ...
//   KillThreadTimer(timer);
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// Any process may post a thread WM_TIMER whose lParam names any address, and the message loop would call
// it. A timer set here is listed for its thread: DropForgedPost gives a thread's timer message with a
// procedure the procedure listed for its id, whatever the message names (the system names it by a handle
// of its own on some platforms), and drops one whose id is not listed. 0 when the system has no timer to
// give.
UINT_PTR SetThreadTimer(UINT interval, TIMERPROC proc);
void KillThreadTimer(UINT_PTR id);
// The procedure of the timer `id` this thread set with SetThreadTimer and has not killed; nil for another.
TIMERPROC ThreadTimerProc(WPARAM id);

}  // namespace tk
