// The text of any window as the skin reads it: wide, whatever character set the window's procedure uses.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

WideString ReadWindowText(HWND wnd);

}  // namespace tk
