// System colours from the running system.
#include "toolkit/platform/SystemColors.h"

#include "toolkit/platform/win32/Win32.h"

namespace tk::platform {

TColor GetSysColorRGB(int index) { return static_cast<TColor>(::GetSysColor(index)); }

}  // namespace tk::platform
