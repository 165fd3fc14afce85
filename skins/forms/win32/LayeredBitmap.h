// A 32-bit bitmap handed to a layered window at a constant alpha, through the recording binding.
//   UpdateLayeredFromBitmap(wnd, frame, &topLeft, 128);   // nullptr: where the window stands
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TBitmap;

// False without UpdateLayeredWindow or when the system refuses.
bool UpdateLayeredFromBitmap(HWND wnd, TBitmap* bmp, const POINT* topLeft, Byte alpha);
// WS_EX_LAYERED on, once.
void MakeWindowLayered(HWND wnd);

}  // namespace tk
