// The operating system's version as the system reports it to this program.
#pragma once

#include "toolkit/base/Types.h"

namespace tk::platform {

constexpr Cardinal VerPlatformWin32Windows = 1;  // the 9x family
constexpr Cardinal VerPlatformWin32NT = 2;

struct TOSVersionInfo {
  Cardinal PlatformId = 0;
  Cardinal MajorVersion = 0;
  Cardinal MinorVersion = 0;
  Cardinal BuildNumber = 0;
  AnsiString CSDVersion;  // service pack text, may be empty
};

// Read from the system on every call; the toolkit caches it and lets tests replace it (rtl/SysInfo.h).
TOSVersionInfo ReadOSVersion();

}  // namespace tk::platform
