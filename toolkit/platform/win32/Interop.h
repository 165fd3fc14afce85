// Conversions between the platform interface's portable types and Win32's: handles, and wide strings,
// which are char16_t in portable code and wchar_t (also 16 bits here) in Win32's declarations.
#pragma once

#include <cwchar>
#include <string>

#include "toolkit/base/Types.h"
#include "toolkit/platform/Handle.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk::platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide characters are UTF-16 units");

inline HANDLE ToHandle(THandle handle) { return reinterpret_cast<HANDLE>(handle); }
inline THandle FromHandle(HANDLE handle) { return reinterpret_cast<THandle>(handle); }
inline HMODULE ToModule(THandle module) { return reinterpret_cast<HMODULE>(module); }
inline THandle FromModule(HMODULE module) { return reinterpret_cast<THandle>(module); }

// The routine `name` of `module` as the function pointer type of `fn`; nil when the module has none.
template <class F>
void BindProc(HMODULE module, F& fn, const char* name) {
  fn = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

inline LPCWSTR WideArg(const WideString& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }
// A text as the LPARAM of a message that takes a wide string.
inline LPARAM WideParam(const WideString& s) { return reinterpret_cast<LPARAM>(s.c_str()); }
inline WideString ToWide(const wchar_t* s, std::size_t length) {
  return WideString(reinterpret_cast<const char16_t*>(s), length);
}
inline WideString ToWide(const wchar_t* s) { return ToWide(s, std::wcslen(s)); }

}  // namespace tk::platform::win32
