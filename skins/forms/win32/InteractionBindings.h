// The system calls through which a skinned title talks to the user: popup menus, the hint's fade, the
// system settings that choose between a live move and an outline, the desktop DC the outline is drawn on
// and the system's own modal move loop. All of them block, show something a virtual display cannot show,
// or answer from the user's settings, so tests replace them to record what the system is handed and to
// end the loops at once; they put the table back afterwards:
//   const TInteractionBindings saved = InteractionBindings();
//   ScopeGuard restore([&] { InteractionBindings() = saved; });
//   InteractionBindings().TrackPopupMenu = &RecordPopup;
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

struct TInteractionBindings {
  BOOL(WINAPI* TrackPopupMenu)
  (HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) = &::TrackPopupMenu;
  BOOL(WINAPI* AnimateWindow)(HWND wnd, DWORD time, DWORD flags) = &::AnimateWindow;
  BOOL(WINAPI* SystemParametersInfoW)
  (UINT action, UINT param, PVOID value, UINT winIni) = &::SystemParametersInfoW;
  // The outline of a drag: the DC of the whole screen, taken and given back.
  HDC(WINAPI* GetDCEx)(HWND wnd, HRGN clip, DWORD flags) = &::GetDCEx;
  int(WINAPI* ReleaseDC)(HWND wnd, HDC dc) = &::ReleaseDC;
  BOOL(WINAPI* Polyline)(HDC dc, const POINT* points, int count) = &::Polyline;
  // The system's modal move of `wnd` (WM_SYSCOMMAND SC_MOVE + HTCAPTION), which returns at the button-up.
  void (*RunSystemMove)(HWND wnd) = [](HWND wnd) {
    SendMessageW(wnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  };
};
TInteractionBindings& InteractionBindings();

// A system setting that is a BOOL (SPI_GETDRAGFULLWINDOWS, SPI_GETTOOLTIPANIMATION, ...); false when it
// cannot be read.
bool SystemSettingOn(UINT action);

}  // namespace tk
