// Run-time binding of the theme library.
#include "richtext/model/win32/ThemeBinding.h"

#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Keeps the process-wide table of theme functions, filled when the rich-text unit starts and
// emptied when it stops. Binding checks the system version, loads the library and looks up each
// function by name; an early exit returns a table whose entries are all nil.
TRPThemeFunctions RPThemes;

namespace {

// Before XP the system has no visual styles, and a library of that name there is not the one we want.
bool SystemHasThemes() {
  // Version 5.0 fails on its minor number and 5.1 passes; from 6 on the major number alone
  // decides.
  const Cardinal major = Win32MajorVersion();
  return Win32Platform() == platform::VerPlatformWin32NT &&
         (major > 5 || (major == 5 && Win32MinorVersion() >= 1));
}

}  // namespace

TRPThemeFunctions BindThemeFunctions() {
  TRPThemeFunctions f;
  if (!SystemHasThemes()) return f;
  // This load takes a reference on the library, which UnbindThemeFunctions gives back.
  f.Library = LoadLibraryA("uxtheme.dll");
  if (!f.Library) return f;
  platform::win32::BindProc(f.Library, f.IsThemeActive, "IsThemeActive");
  platform::win32::BindProc(f.Library, f.IsAppThemed, "IsAppThemed");
  platform::win32::BindProc(f.Library, f.OpenThemeData, "OpenThemeData");
  platform::win32::BindProc(f.Library, f.CloseThemeData, "CloseThemeData");
  platform::win32::BindProc(f.Library, f.DrawThemeParentBackground, "DrawThemeParentBackground");
  platform::win32::BindProc(f.Library, f.DrawThemeText, "DrawThemeText");
  platform::win32::BindProc(f.Library, f.DrawThemeEdge, "DrawThemeEdge");
  platform::win32::BindProc(f.Library, f.DrawThemeBackground, "DrawThemeBackground");
  platform::win32::BindProc(f.Library, f.IsThemeBackgroundPartiallyTransparent,
                            "IsThemeBackgroundPartiallyTransparent");
  return f;
}

void UnbindThemeFunctions(TRPThemeFunctions& functions) {
  if (functions.Library) FreeLibrary(functions.Library);
  // Clearing Library too makes a second call harmless: it finds nothing to free.
  functions = {};
}

namespace {
const TUnitRegistration kThemesUnit({TUnitId::RichText, [] { RPThemes = BindThemeFunctions(); },
                                     [] { UnbindThemeFunctions(RPThemes); }});
}  // namespace

}  // namespace tk
