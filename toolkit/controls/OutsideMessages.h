// The messages a window of the toolkit acts on when another thread or process sends or posts them: an
// allow-list, so a number nobody listed is refused.
//
//   AdmitFromOutside(WM_TRAYNOTIFY, &IsTrayWindow);  // a library's message that carries no pointer
//   if (SentFromOutside() && !AdmittedFromOutside(wnd, msg, wParam, lParam)) return 0;
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// Whether a window of ours acts on message `msg` sent by another thread or process: a system message the
// system copies for the sender, or one that carries no pointer, handle to memory or callback, with the
// parameters it has then; or a library's message admitted with AdmitFromOutside.
bool AdmittedFromOutside(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Whether a posted message reaches `window`, a window of ours; `native` when a control of the system
// handles what the toolkit does not. Any process may post anything, and a post does not say who made it:
// a system message only when it carries no pointer, handle to memory or callback; a control message of
// the system's never (the program posts none); a library's own number is its handler's to check.
bool AdmittedPost(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, bool native);

// Admits a library's message `msg` from another thread or process: it carries no pointer, handle to
// memory or callback. For every window when `names` is nil, else for those it names (a number below
// WM_APP means something else to each window class). Registered while the library starts.
void AdmitFromOutside(UINT msg, bool (*names)(HWND window) = nullptr);

}  // namespace tk
