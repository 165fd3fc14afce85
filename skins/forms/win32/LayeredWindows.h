// The layered-window steps of the form animations: a picture with per-pixel alpha shown in a window, a
// form's constant alpha, and the snapshot window that covers a form while it changes underneath.
//   TOwned<TForm> cover = Own(MakeCoverWindow(form->Handle()));   // the form as it looks now, on top
//   SetFormAlpha(form->Handle(), true, 0);                          // the form itself invisible
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TBitmap;
class TForm;

// Alpha 255 in every pixel of the 32-bit `bitmap`: a GDI picture shown as an opaque layered one.
void SetOpaqueAlpha(TBitmap* bitmap);
// `bitmap` (32-bit, premultiplied) shown in `wnd` at constant `alpha`, the window made layered first when
// it is not; `position` nullptr leaves the window where it is. Without a bitmap the window shows an empty
// (transparent) picture of its own size.
// `screen`: the screen's DC the caller holds; without one a DC is taken and released for the call.
void UpdateLayeredFromBitmap(HWND wnd, TBitmap* bitmap, BYTE alpha, const POINT* position,
                             HDC screen = nullptr);
// `bits` added to the window's extended style where it lacks them.
void AddWindowExStyle(HWND wnd, LONG_PTR bits);
// WS_EX_LAYERED off: the window shows its own painting again.
void RemoveWindowLayered(HWND wnd);
// `enable` with layered windows available: `wnd` layered at constant `alpha`; true when this call made it
// layered. Otherwise WS_VISIBLE and WS_EX_LAYERED leave the window's styles, and the answer is false.
bool SetFormAlpha(HWND wnd, bool enable, BYTE alpha);
// A borderless window of the library's own that never activates, at `bounds`; topmost when `topmost`.
// The caller owns it: nothing else does, so a timer may free it after the application freed its forms.
TForm* MakeAnimationWindow(const RECT& bounds, bool topmost);
// A hidden-from-the-taskbar, non-activating topmost window at `wnd`'s place showing a snapshot of it; the
// caller frees it.
TForm* MakeCoverWindow(HWND wnd);

}  // namespace tk
