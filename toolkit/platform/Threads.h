// Threads of the program: starting, joining and releasing them, their priority, and the main thread's
// wake-up that lets other threads have it run their calls.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/Handle.h"

namespace tk::platform {

using TThreadProc = void (*)(void* arg);

// Runs proc(arg) on a new thread and stores its id in `threadId`. Returns 0 when the thread cannot be
// made (the last error says why). The handle must end with exactly one JoinThread or DetachThread.
THandle BeginThread(TThreadProc proc, void* arg, Cardinal& threadId);
// Waits until the thread has ended, then releases it.
void JoinThread(THandle thread);
// Releases the thread now; it ends on its own. Also the way a thread releases itself.
void DetachThread(THandle thread);

// Win32's priority levels (THREAD_PRIORITY_...): idle -15, lowest -2, below normal -1, normal 0, above
// normal 1, highest 2, time critical 15. The host keeps its threads at one level and accepts every
// value. False (with the last error set) when the system refuses.
bool SetThreadPriority(THandle thread, int priority);

// The main thread's wake-up. Installed once, on the main thread: a hidden window of that thread on
// Win32, whose procedure calls `serve` for each wake-up posted to it, also inside the modal loops the
// system runs (message boxes, menus, dialog boxes, moving and sizing). The host has no such loops; its
// wake-ups are left to the application's own loop.
void InstallMainThreadWakeup(void (*serve)());
// From any thread; false when nothing is installed or the system refuses the post.
bool PostMainThreadWakeup();

}  // namespace tk::platform
