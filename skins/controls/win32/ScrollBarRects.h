// Where the skinned bars of a window lie: both bars and the size box between them, in screen coordinates,
// from the window's rectangle and the frame edges its scroll handler measured at WM_NCCALCSIZE; and
// whether the size box is the corner a user sizes the top-level window by.
#pragma once

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// Empty for a window without a scroll handler.
TRect GetHorzBarRect(HWND wnd);
TRect GetVertBarRect(HWND wnd);
// `kind` SB_HORZ or SB_VERT.
TRect GetBarRect(int kind, HWND wnd);
// The box where the bars meet; empty unless both are shown.
TRect GetSizeBoxRect(HWND wnd);

// The size box `boxRect` (screen) lies in the bottom corner of the window's parent's client area, on the
// vertical bar's side, so that it sizes the parent; a window of a window of a window never does, a window
// without parent always does.
bool IsSizeGripCorner(HWND wnd, const TRect& boxRect);

}  // namespace tk
