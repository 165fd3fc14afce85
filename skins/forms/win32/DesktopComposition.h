// The desktop window manager's services a skinned form steers: transitions, blur behind the border window,
// and the taskbar's iconic previews. Every call goes through the run-time bindings (DwmBindings), so a
// system without dwmapi runs on: each wrapper then does nothing and reports failure.
//   DisableDwmTransitions(form->Handle(), true);   // our frame: no system transition animations
//   if (!IsDwmCompositionOn()) ...                  // composition counts as off without dwmapi
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// dwmapi, loaded once and kept for the whole run; nullptr when the system has none.
HMODULE LoadDwmLibrary();
// DwmSetWindowAttribute; E_NOTIMPL without it.
HRESULT SetDwmAttribute(HWND wnd, DWORD attribute, const void* value, DWORD size);
// While composition is on: the system's transition animations off (`disable`) or back on for `wnd`.
void DisableDwmTransitions(HWND wnd, bool disable);
// Blur behind `wnd` on or off, limited to `region` when one is given (the region stays the caller's).
// False without DwmEnableBlurBehindWindow or when the call fails.
bool EnableBlurBehind(HWND wnd, bool enable, HRGN region);
// The taskbar is told its pictures of `wnd` are stale; E_NOTIMPL below Windows 6 or without the call.
HRESULT InvalidateIconicBitmaps(HWND wnd);
// The taskbar's window; nullptr without one.
HWND FindTaskbarWindow();

}  // namespace tk
