// The platform interface: the operating-system services the portable code needs, implemented over Win32
// (platform/win32) and natively for the host build (platform/native).
#pragma once

#include "toolkit/rtl/Types.h"

namespace tk::platform {

// The calling thread's last error code of the platform.
Cardinal GetLastError();
// The platform's text for an error code, in the user's default language, without a trailing line break.
AnsiString SysErrorMessage(Cardinal code);

}  // namespace tk::platform
