// Win32 implementation of the platform's system services: error codes and texts, error mode, computer name.
#include "toolkit/platform/System.h"

#include "toolkit/platform/win32/Win32.h"

namespace tk::platform {

Cardinal GetLastError() { return ::GetLastError(); }
void SetLastError(Cardinal code) { ::SetLastError(code); }

AnsiString SysErrorMessage(Cardinal code) {
  char buffer[256];
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr,
      code, 0, buffer, sizeof buffer, nullptr);
  // The system's texts end in CR LF; blanks and control characters at the end go.
  while (length > 0 && static_cast<unsigned char>(buffer[length - 1]) <= ' ') --length;
  return AnsiString(buffer, length);
}

Cardinal SetErrorMode(Cardinal mode) { return ::SetErrorMode(mode); }

AnsiString ComputerName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD length = sizeof name;
  if (!GetComputerNameA(name, &length)) return {};
  return AnsiString(name, length);
}

}  // namespace tk::platform
