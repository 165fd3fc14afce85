// Run-time binding of the theme library.
#include "richtext/model/win32/ThemeBinding.h"

#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

TRPThemeFunctions RPThemes;

namespace {

template <class F>
void Bind(HMODULE library, F& fn, const char* name) {
  fn = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Before XP the system has no visual styles, and a library of that name there is not the one we want.
bool SystemHasThemes() {
  const Cardinal major = Win32MajorVersion();
  return Win32Platform() == platform::VerPlatformWin32NT &&
         (major > 5 || (major == 5 && Win32MinorVersion() >= 1));
}

}  // namespace

TRPThemeFunctions BindThemeFunctions() {
  TRPThemeFunctions f;
  if (!SystemHasThemes()) return f;
  f.Library = LoadLibraryA("uxtheme.dll");
  if (!f.Library) return f;
  Bind(f.Library, f.IsThemeActive, "IsThemeActive");
  Bind(f.Library, f.IsAppThemed, "IsAppThemed");
  Bind(f.Library, f.OpenThemeData, "OpenThemeData");
  Bind(f.Library, f.CloseThemeData, "CloseThemeData");
  Bind(f.Library, f.DrawThemeParentBackground, "DrawThemeParentBackground");
  Bind(f.Library, f.DrawThemeText, "DrawThemeText");
  Bind(f.Library, f.DrawThemeEdge, "DrawThemeEdge");
  Bind(f.Library, f.DrawThemeBackground, "DrawThemeBackground");
  Bind(f.Library, f.IsThemeBackgroundPartiallyTransparent, "IsThemeBackgroundPartiallyTransparent");
  return f;
}

void UnbindThemeFunctions(TRPThemeFunctions& functions) {
  if (functions.Library) FreeLibrary(functions.Library);
  functions = {};
}

namespace {
const TUnitRegistration kThemesUnit({TUnitId::RichText, [] { RPThemes = BindThemeFunctions(); },
                                     [] { UnbindThemeFunctions(RPThemes); }});
}  // namespace

}  // namespace tk
