// Where a window's taskbar button stands: read from the shell's task tool bar in the shell's process
// (its buttons carry the window handle behind a pointer of that process), else a point on the taskbar's
// edge. Every step gives up quietly, and the whole search is bounded, so a hung shell costs a second.
//   TRect r{};
//   if (FindTaskbarButtonRect(r)) ...   // the application window's button, on the screen
#pragma once

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// The bound of the whole tool-bar search, in milliseconds.
constexpr DWORD kTaskbarSearchBound = 1000;

// The screen rectangle of the button of the application window on the shell's task tool bar; false and
// an empty R when there is none or it cannot be read.
bool FindTaskbarButtonRect(TRect& r);
// The same on `toolbar` (of any process) for the button whose data points at `target`, the search ending
// after `boundMs`.
bool FindToolbarButtonRect(HWND toolbar, HWND target, DWORD boundMs, TRect& r);

// The shell's answers the minimise animation asks for; tests put their own taskbar in.
struct TTaskbarQuery {
  // The taskbar's window rectangle; false without a taskbar.
  bool (*TaskbarRect)(TRect& r);
  bool (*ButtonRect)(TRect& r) = &FindTaskbarButtonRect;
};
TTaskbarQuery& TaskbarQuery();
// The taskbar's window ("Shell_TrayWnd"); nil without one.
HWND TaskbarWindow();

// The taskbar's edge (1 left, 2 top, 4 right, 8 bottom) by its window rectangle, and the point on it
// towards which a window whose centre is `centre` goes: a point rectangle.
int TaskbarEdgeOf(const TRect& taskbar);
TRect TaskbarEdgeTarget(const TRect& taskbar, int edge, const TPoint& centre);

}  // namespace tk
