// The system functions the skins look up at run time.
#include "skins/core/win32/SkinBindings.h"

#include <type_traits>

#include "toolkit/rtl/SysInfo.h"

namespace tk {

namespace {

TSkinBindings bindings;
HMODULE msimg32 = nullptr;
HMODULE comctl32 = nullptr;
bool flatScrollBarsLookedUp = false;

template <class F>
void BindMissing(HMODULE module, const char* name, F& slot) {
  if (!slot) BindExport(module, name, slot);
}

// Never freed once found: the entry points bound from it live as long as the table.
FARPROC LookUpInDwmapi(const char* name) {
  static HMODULE library = nullptr;
  if (!library) library = LoadLibraryW(L"dwmapi.dll");
  return library ? GetProcAddress(library, name) : nullptr;
}

}  // namespace

BLENDFUNCTION GlowBlend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
bool Wow64NoComposition = false;

TSkinBindings& SkinBindings() { return bindings; }

void LoadGradientFill() {
  if (!msimg32) msimg32 = LoadLibraryW(L"msimg32.dll");
  BindMissing(msimg32, "GradientFill", bindings.GradientFill);
}

void FreeGradientFill() {
  bindings.GradientFill = nullptr;
  if (msimg32) FreeLibrary(msimg32);
  msimg32 = nullptr;
}

void LoadScrollBarFunctions() {
  BindMissing(GetModuleHandleW(L"user32.dll"), "GetScrollBarInfo", bindings.GetScrollBarInfo);
}

const TSkinBindings& FlatScrollBarBindings() {
  if (!flatScrollBarsLookedUp) {
    flatScrollBarsLookedUp = true;
    if (!comctl32) comctl32 = LoadLibraryW(L"comctl32.dll");
    BindMissing(comctl32, "InitializeFlatSB", bindings.InitializeFlatSB);
    BindMissing(comctl32, "UninitializeFlatSB", bindings.UninitializeFlatSB);
  }
  return bindings;
}

void FreeScrollBarFunctions() {
  bindings.GetScrollBarInfo = nullptr;
  bindings.InitializeFlatSB = nullptr;
  bindings.UninitializeFlatSB = nullptr;
  flatScrollBarsLookedUp = false;
  if (comctl32) FreeLibrary(comctl32);
  comctl32 = nullptr;
}

void LoadSkinBindings() {
  LoadGradientFill();
  LoadScrollBarFunctions();
  LoadKernelFunctions();
}

void FreeSkinBindings() {
  FreeGradientFill();
  FreeScrollBarFunctions();
  bindings = TSkinBindings();
}

TDwmLookup& DwmLookup() {
  static TDwmLookup lookup = &LookUpInDwmapi;
  return lookup;
}

TDwmBindings& DwmBindings() {
  static TDwmBindings dwm;
  const auto bindMissing = [](const char* name, auto& slot) {
    if (!slot)
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
          reinterpret_cast<void*>(DwmLookup()(name)));
  };
  bindMissing("DwmIsCompositionEnabled", dwm.DwmIsCompositionEnabled);
  bindMissing("DwmSetWindowAttribute", dwm.DwmSetWindowAttribute);
  bindMissing("DwmEnableBlurBehindWindow", dwm.DwmEnableBlurBehindWindow);
  bindMissing("DwmSetIconicThumbnail", dwm.DwmSetIconicThumbnail);
  bindMissing("DwmSetIconicLivePreviewBitmap", dwm.DwmSetIconicLivePreviewBitmap);
  bindMissing("DwmInvalidateIconicBitmaps", dwm.DwmInvalidateIconicBitmaps);
  return dwm;
}

HMODULE UxThemeModule() {
  // The services hold the library loaded while they have it: its handle is found, not loaded again.
  return ThemeServices().ThemesAvailable() ? GetModuleHandleW(L"uxtheme.dll") : nullptr;
}

TThemeServices::TSetWindowTheme SetWindowTheme() { return ThemeServices().SetWindowThemeFunction(); }

bool IsDwmCompositionOn() {
  if (!IsWinVistaOrLater()) return false;
  const auto query = DwmBindings().DwmIsCompositionEnabled;
  BOOL on = FALSE;
  return query && SUCCEEDED(query(&on)) && on;
}

bool IsWow64() {
  BOOL wow64 = FALSE;
  return bindings.IsWow64Process && bindings.IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

bool DebuggerPresent() { return !bindings.IsDebuggerPresent || bindings.IsDebuggerPresent(); }

void LoadKernelFunctions() {
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  BindMissing(kernel32, "IsDebuggerPresent", bindings.IsDebuggerPresent);
  BindMissing(kernel32, "IsWow64Process", bindings.IsWow64Process);
  // Composition is asked only of a 32-bit process on 64-bit Windows: everywhere else the answer cannot
  // change the flag, and dwmapi stays unloaded until a skinned form needs it.
  Wow64NoComposition = IsWow64() && !IsDwmCompositionOn();
}

}  // namespace tk
