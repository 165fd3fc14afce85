// The running program and its system: main thread, parameters, and the Windows version with its tests
// (replaceable by tests through a version provider). The program's module is HInstance (ResourceModule.h).
#pragma once

#include <functional>

#include "toolkit/base/Types.h"
#include "toolkit/platform/Version.h"

namespace tk {

Cardinal MainThreadID();
Cardinal GetCurrentThreadId();
bool IsMainThread();

// The number of parameters after the program name.
int ParamCount();
// Parameter `index` (1..ParamCount); 0 gives the executable's full path; other indexes give "".
AnsiString ParamStr(int index);
WideString WideParamStr(int index);

// Where the version queries below get their answer: by default the system's (read once); tests install
// a fake.
using TOSVersionProvider = std::function<platform::TOSVersionInfo()>;
// Installs `provider` (empty: the system's again) and returns the one it replaces.
TOSVersionProvider SetOSVersionProvider(TOSVersionProvider provider);

// Installs a fixed version for the life of the object, then restores the previous provider.
class TOSVersionOverride {
 public:
  explicit TOSVersionOverride(const platform::TOSVersionInfo& version);
  ~TOSVersionOverride();
  TOSVersionOverride(const TOSVersionOverride&) = delete;
  TOSVersionOverride& operator=(const TOSVersionOverride&) = delete;

 private:
  TOSVersionProvider previous_;
};

platform::TOSVersionInfo OSVersion();
// 2 (platform::VerPlatformWin32NT) for the NT family, 1 for the 9x family.
Cardinal Win32Platform();
Cardinal Win32MajorVersion();
Cardinal Win32MinorVersion();
Cardinal Win32BuildNumber();
AnsiString Win32CSDVersion();

// True when the version is at least major.minor.
bool CheckWin32Version(Cardinal major, Cardinal minor = 0);
// The NT family (also what selects the one-call masked blit).
bool IsWinNT();
// Windows 2000 and later: the NT family from version 5.0.
bool IsWin2000OrLater();
// Windows XP and later: version 5.1 and above.
bool IsWinXPOrLater();
// Windows Vista and later: version 6.0 and above.
bool IsWinVistaOrLater();

}  // namespace tk
