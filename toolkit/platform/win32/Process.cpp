// Win32 implementation of the process services.
#include "toolkit/platform/Process.h"

#include "toolkit/platform/win32/Interop.h"

namespace tk::platform {

namespace {

// Static initialisation runs on the thread that starts the program.
const DWORD gMainThreadId = ::GetCurrentThreadId();

}  // namespace

Cardinal GetCurrentThreadId() { return ::GetCurrentThreadId(); }
Cardinal MainThreadId() { return gMainThreadId; }

TCommandLine<AnsiString> CommandLine() { return AnsiString(GetCommandLineA()); }
TCommandLine<WideString> WideCommandLine() { return win32::ToWide(GetCommandLineW()); }

AnsiString TempPath() {
  char buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof buffer, buffer);
  return length == 0 || length > MAX_PATH ? AnsiString() : AnsiString(buffer, length);
}

WideString WideTempPath() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  return length == 0 || length > MAX_PATH ? WideString() : win32::ToWide(buffer, length);
}

}  // namespace tk::platform
