// Win32 implementation of the version report: what GetVersionExA tells this program.
#include "toolkit/platform/Version.h"

#include "toolkit/platform/win32/Win32.h"

namespace tk::platform {

TOSVersionInfo ReadOSVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return {};
  return {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber, info.szCSDVersion};
}

}  // namespace tk::platform
