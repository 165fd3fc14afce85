// Win32 implementation of loaded modules.
#include "toolkit/platform/Modules.h"

#include <vector>

#include "toolkit/platform/win32/Interop.h"

namespace tk::platform {

using win32::FromModule;
using win32::ToModule;

// Loads and frees modules, finds their routines and reports their file names. A failed load gives
// a zero handle, and each successful one should be matched by FreeLibrary, since Windows counts
// the loads. The file name functions retry with a growing buffer.
THandle LoadLibrary(const AnsiString& name) { return FromModule(LoadLibraryA(name.c_str())); }
THandle LoadLibrary(const WideString& name) { return FromModule(LoadLibraryW(win32::WideArg(name))); }

void* GetProcAddress(THandle module, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(ToModule(module), name));
}

bool FreeLibrary(THandle module) { return ::FreeLibrary(ToModule(module)) != FALSE; }

// Paths may be longer than MAX_PATH: the buffer grows until the name fits (Win32 paths end at 32767
// characters).
constexpr std::size_t kMaxPath = 32768;

AnsiString ModuleFileName(THandle module) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameA(ToModule(module), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A result equal to the buffer size means the name was cut off, so only a smaller one is
    // accepted.
    if (length < buffer.size()) return AnsiString(buffer.data(), length);
    // Doubling from 260 reaches 33280, the first size past the limit; a name that still does not
    // fit gives an empty result.
    if (buffer.size() >= kMaxPath) return {};
    buffer.resize(buffer.size() * 2);
  }
}

WideString WideModuleFileName(THandle module) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(ToModule(module), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return win32::ToWide(buffer.data(), length);
    if (buffer.size() >= kMaxPath) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace tk::platform
