// The running program and its system, over the platform's process, module and version services.
#include "toolkit/rtl/SysInfo.h"

#include <mutex>

#include "toolkit/platform/Modules.h"
#include "toolkit/platform/Process.h"
#include "toolkit/rtl/CommandLine.h"

namespace tk {

namespace {

// Answers questions about the running process and the Windows version. Version queries all pass
// through OSVersion, which asks the installed provider or, when none is set, the system's version,
// read once on first use. The provider is process-wide state guarded by a mutex, so an override
// changes the answers seen by every thread.
const platform::TOSVersionInfo& SystemVersion() {
  static const platform::TOSVersionInfo version = platform::ReadOSVersion();
  return version;
}

std::mutex gProviderLock;
TOSVersionProvider gProvider;

}  // namespace

Cardinal MainThreadID() { return platform::MainThreadId(); }
Cardinal GetCurrentThreadId() { return platform::GetCurrentThreadId(); }
bool IsMainThread() { return platform::GetCurrentThreadId() == platform::MainThreadId(); }

int ParamCount() {
  const auto args = CommandLineArgs();
  // The empty test keeps size() - 1 from wrapping around, since size() is unsigned.
  return args.empty() ? 0 : static_cast<int>(args.size() - 1);
}

AnsiString ParamStr(int index) {
  if (index == 0) return platform::ModuleFileName(0);
  const auto args = CommandLineArgs();
  // The sign is tested before the cast, which would turn -1 into a huge index.
  return index > 0 && static_cast<std::size_t>(index) < args.size() ? args[index] : AnsiString();
}

WideString WideParamStr(int index) {
  if (index == 0) return platform::WideModuleFileName(0);
  const auto args = WideCommandLineArgs();
  return index > 0 && static_cast<std::size_t>(index) < args.size() ? args[index] : WideString();
}

TOSVersionProvider SetOSVersionProvider(TOSVersionProvider provider) {
  std::lock_guard lock(gProviderLock);
  // After the swap the parameter holds the replaced provider, which is returned for a later
  // restore.
  std::swap(gProvider, provider);
  return provider;
}

TOSVersionOverride::TOSVersionOverride(const platform::TOSVersionInfo& version)
    : previous_(SetOSVersionProvider([version] { return version; })) {}

// Nested overrides must end in reverse order of creation, or a stale provider is put back.
TOSVersionOverride::~TOSVersionOverride() { SetOSVersionProvider(std::move(previous_)); }

platform::TOSVersionInfo OSVersion() {
  TOSVersionProvider provider;
  {
    std::lock_guard lock(gProviderLock);
    // Copied so that the call below runs unlocked; a provider may then itself call
    // SetOSVersionProvider without deadlocking.
    provider = gProvider;
  }
  return provider ? provider() : SystemVersion();
}

Cardinal Win32Platform() { return OSVersion().PlatformId; }
Cardinal Win32MajorVersion() { return OSVersion().MajorVersion; }
Cardinal Win32MinorVersion() { return OSVersion().MinorVersion; }
Cardinal Win32BuildNumber() { return OSVersion().BuildNumber; }
AnsiString Win32CSDVersion() { return OSVersion().CSDVersion; }

bool CheckWin32Version(Cardinal major, Cardinal minor) {
  const auto v = OSVersion();
  // Minor counts only when the majors are equal: 6.0 passes a test for 5.1, while 5.0 fails it.
  return v.MajorVersion > major || (v.MajorVersion == major && v.MinorVersion >= minor);
}

bool IsWinNT() { return Win32Platform() == platform::VerPlatformWin32NT; }
bool IsWin2000OrLater() { return IsWinNT() && CheckWin32Version(5, 0); }
bool IsWinXPOrLater() { return CheckWin32Version(5, 1); }
bool IsWinVistaOrLater() { return CheckWin32Version(6, 0); }

}  // namespace tk
