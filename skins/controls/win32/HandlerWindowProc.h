// The window procedure of every foreign window (one no toolkit control owns) that has a skin handler: one
// static procedure for all of them, which finds the handler the window's "ACSBSC" property names as the
// process keeps it (the property itself is not read: under Wine each read asks the window server). The
// procedure it replaced is kept in a second property of the window until WM_NCDESTROY, so that a procedure
// another party installed on top of ours still reaches the window's own after our handler is gone.
//   const TForeignProc previous = HookForeignWindow(wnd);   // messages now reach GetWndHandler(wnd)
//   CallForeignProc(previous, wnd, msg, wParam, lParam);     // what the handler leaves alone
//   if (!UnhookForeignWindow(wnd)) ...                       // someone chained on top: ours stays, passing
//   through
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TskMainWnd;

// The window's handler, as SetWndHandler named it (read in the process, not from the property); nil
// without one.
TskMainWnd* GetWndHandler(HWND wnd);
// Names `handler` as the window's handler (nil: none) in its "ACSBSC" property and in the process, for the
// foreign procedure and GetWndHandler.
void SetWndHandler(HWND wnd, TskMainWnd* handler);

// A window procedure with the character set it takes its text messages in.
struct TForeignProc {
  WNDPROC Proc = nullptr;
  bool Unicode = false;
};

// Puts the library's procedure in front of the window's own, in the character set the window uses
// (IsWindowUnicode), and answers the procedure it replaced. When ours is still in the window's chain from
// an earlier handler, nothing is installed twice and the procedure it keeps is answered.
TForeignProc HookForeignWindow(HWND wnd);
// Gives the window back the procedure ours replaced, when ours is still the window's procedure; false
// when another party's procedure is on top of ours (ours then stays, passing messages through, until the
// window is destroyed or ours is on top again and this is called once more). True for a window ours
// never served.
bool UnhookForeignWindow(HWND wnd);
// The library's procedure, as the window answers it while ours is on top.
bool IsForeignWindowHooked(HWND wnd);
// Calls `proc` as CallWindowProc in its own character set; 0 for no procedure.
LRESULT CallForeignProc(const TForeignProc& proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace tk
