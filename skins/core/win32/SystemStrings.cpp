// Texts of the system's own libraries, read at start-up.
#include "skins/core/win32/SystemStrings.h"

#include "toolkit/platform/Modules.h"
#include "toolkit/platform/Resources.h"
#include "toolkit/rtl/Handles.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

WideString User32FirstString, User32SecondString;
WideString Comctl32String;

void LoadUser32Strings() {
  TModuleHandle user32(platform::LoadLibrary(WideString(u"User32")));
  if (!user32) return;
  User32FirstString = platform::LoadStringW(user32.Get(), kUser32FirstString);
  User32SecondString = platform::LoadStringW(user32.Get(), kUser32SecondString);
}

void FreeUser32Strings() {
  User32FirstString.clear();
  User32SecondString.clear();
}

void LoadComctl32String() {
  // Its resources alone: loaded as a library it would register its window classes, which start-up leaves
  // for the first control that needs them (toolkit/graphics/CommonControls.h).
  const platform::HModule comctl32 = platform::LoadDataModule(WideString(u"comctl32.dll"));
  if (!comctl32) return;
  ScopeGuard unmap([&] { platform::FreeDataModule(comctl32); });
  Comctl32String = platform::LoadStringW(comctl32, kComctl32String);
}

void FreeComctl32String() { Comctl32String.clear(); }

}  // namespace tk
