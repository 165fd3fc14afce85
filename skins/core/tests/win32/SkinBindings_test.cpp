// The skins' run-time bindings: what a missing function leaves, the WOW64-without-composition flag under
// every answer of the composition query and IsWow64Process, layered windows without UpdateLayeredWindow,
// and SetWindowTheme replaced in the toolkit's theme services.
#include "skins/core/win32/SkinBindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skins/core/win32/SkinGraphics.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Themes.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {
namespace {

// Never called here: its address only gives a slot a non-null start value, so a null found later
// proves that BindExport wrote it.
BOOL WINAPI FakeFlatSB(HWND) { return TRUE; }

// The fakes are bound as plain function pointers and can carry no state, so a test sets their
// answers through globals like this one.
bool compositionAnswer = false;
HRESULT WINAPI FakeComposition(BOOL* on) {
  *on = compositionAnswer;
  return S_OK;
}
// Writes TRUE and still fails, so a caller that read the value without checking the HRESULT would
// report composition as on.
HRESULT WINAPI FailingComposition(BOOL* on) {
  *on = TRUE;
  return E_FAIL;
}
BOOL wow64Answer = FALSE;
BOOL WINAPI FakeWow64(HANDLE, PBOOL wow64) {
  *wow64 = wow64Answer;
  return TRUE;
}

// Puts both tables and the DWM lookup back after a test that replaced entries.
struct TBindingsRestorer {
  TSkinBindings skins = SkinBindings();
  TDwmBindings dwm = DwmBindings();
  TDwmLookup lookup = DwmLookup();
  ~TBindingsRestorer() {
    SkinBindings() = skins;
    // DwmBindings() itself looks up empty entries, so the lookup goes back first; the saved table
    // then overwrites whatever that call bound.
    DwmLookup() = lookup;
    DwmBindings() = dwm;
    // Works out Wow64NoComposition again from the restored entries; otherwise the flag would keep
    // the answer of the test's last load.
    LoadKernelFunctions();
  }
};

// A system whose dwmapi turns up only once `dwmapiThere` is set, with a fake for each entry point; every
// name asked for is recorded.
bool dwmapiThere = false;
std::vector<std::string> dwmNamesAsked;
HRESULT WINAPI ComposingDwm(BOOL* on) {
  *on = TRUE;
  return S_OK;
}
// Stands in for functions with other parameter lists, so only its address may be compared. Calling
// it with arguments would unbalance the stack in a 32-bit WINAPI build.
HRESULT WINAPI AnyOtherDwmCall() { return S_OK; }
FARPROC LookUpLateDwmapi(const char* name) {
  // Recorded before the check below, so failed lookups are counted too.
  dwmNamesAsked.push_back(name);
  if (!dwmapiThere) return nullptr;
  // The two fakes have different function types; void* gives both branches of the conditional a
  // common one.
  void* entry = std::string(name) == "DwmIsCompositionEnabled" ? reinterpret_cast<void*>(&ComposingDwm)
                                                               : reinterpret_cast<void*>(&AnyOtherDwmCall);
  return reinterpret_cast<FARPROC>(entry);
}
FARPROC NoDwmapi(const char*) { return nullptr; }

TEST(SkinBindings, Wow64NoCompositionFollowsBothAnswers) {
  // Declared before the version override and so destroyed after it: the reload in the destructor
  // sees the real system version again.
  TBindingsRestorer restore;
  TOSVersionOverride vista({2, 6, 0, 6000, ""});
  SkinBindings().IsWow64Process = &FakeWow64;
  DwmBindings().DwmIsCompositionEnabled = &FakeComposition;
  struct Row {
    const char* name;
    BOOL wow64;
    bool composition;
    bool expected;
  };
  const Row rows[] = {
      {"32-bit on 64-bit without composition", TRUE, false, true},
      {"32-bit on 64-bit with composition", TRUE, true, false},
      {"native without composition", FALSE, false, false},
      {"native with composition", FALSE, true, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    wow64Answer = r.wow64;
    compositionAnswer = r.composition;
    // The flag is set during this load, so both answers must be in place before it. With wow64
    // TRUE and composition false it becomes true; the other three pairs leave it false.
    LoadKernelFunctions();
    EXPECT_EQ(IsWow64(), bool(r.wow64));
    EXPECT_EQ(IsDwmCompositionOn(), r.composition);
    EXPECT_EQ(Wow64NoComposition, r.expected);
  });
}

TEST(SkinBindings, CompositionIsOffBelowWindowsSixOrWhenTheQueryFails) {
  TBindingsRestorer restore;
  // The answer stays true throughout, so the first false below can come only from the version, 5.1
  // being under 6.
  compositionAnswer = true;
  DwmBindings().DwmIsCompositionEnabled = &FakeComposition;
  {
    TOSVersionOverride xp({2, 5, 1, 2600, ""});
    EXPECT_FALSE(IsDwmCompositionOn());
  }
  TOSVersionOverride vista({2, 6, 0, 6000, ""});
  EXPECT_TRUE(IsDwmCompositionOn());
  DwmBindings().DwmIsCompositionEnabled = &FailingComposition;
  EXPECT_FALSE(IsDwmCompositionOn());
  // Replaced before the entry is emptied; with the system's lookup still in place, the next access
  // would bind the real function again.
  DwmLookup() = &NoDwmapi;
  DwmBindings().DwmIsCompositionEnabled = nullptr;
  EXPECT_FALSE(IsDwmCompositionOn());
}

TEST(SkinBindings, AMissingDwmEntryPointIsLookedUpAgainUntilFoundAndThenKept) {
  TBindingsRestorer restore;
  TOSVersionOverride vista({2, 6, 0, 6000, ""});
  DwmLookup() = &LookUpLateDwmapi;
  dwmapiThere = false;
  DwmBindings() = {};
  // Cleared after the table is emptied, because reaching the table through DwmBindings() may
  // itself ask for names.
  dwmNamesAsked.clear();
  EXPECT_FALSE(IsDwmCompositionOn());
  EXPECT_FALSE(IsDwmCompositionOn());
  const std::vector<std::string> six = {"DwmIsCompositionEnabled",       "DwmSetWindowAttribute",
                                        "DwmEnableBlurBehindWindow",     "DwmSetIconicThumbnail",
                                        "DwmSetIconicLivePreviewBitmap", "DwmInvalidateIconicBitmaps"};
  // Each of the two queries asks for all six names in this order, not just the one it needs, which
  // makes 12 records. A failed lookup is therefore not remembered.
  std::vector<std::string> twice = six;
  twice.insert(twice.end(), six.begin(), six.end());
  EXPECT_EQ(dwmNamesAsked, twice);

  dwmapiThere = true;
  EXPECT_TRUE(IsDwmCompositionOn());
  const TDwmBindings& bound = DwmBindings();
  EXPECT_EQ(bound.DwmIsCompositionEnabled, &ComposingDwm);
  for (const void* entry : {reinterpret_cast<const void*>(bound.DwmSetWindowAttribute),
                            reinterpret_cast<const void*>(bound.DwmEnableBlurBehindWindow),
                            reinterpret_cast<const void*>(bound.DwmSetIconicThumbnail),
                            reinterpret_cast<const void*>(bound.DwmSetIconicLivePreviewBitmap),
                            reinterpret_cast<const void*>(bound.DwmInvalidateIconicBitmaps)})
    EXPECT_EQ(entry, reinterpret_cast<const void*>(&AnyOtherDwmCall));
  // Once bound, nothing is asked for again, and an entry a test put in stays.
  dwmNamesAsked.clear();
  DwmBindings().DwmIsCompositionEnabled = &FakeComposition;
  EXPECT_EQ(DwmBindings().DwmIsCompositionEnabled, &FakeComposition);
  EXPECT_TRUE(dwmNamesAsked.empty());
}

TEST(SkinBindings, TheSystemsDwmapiIsBoundAgainOnceTheTableLostIt) {
  TBindingsRestorer restore;
  // The lookup is left as the system's, so this needs a dwmapi with all six functions; the iconic
  // ones came with Windows 7.
  DwmBindings() = {};
  const TDwmBindings& bound = DwmBindings();
  EXPECT_NE(bound.DwmIsCompositionEnabled, nullptr);
  EXPECT_NE(bound.DwmSetWindowAttribute, nullptr);
  EXPECT_NE(bound.DwmEnableBlurBehindWindow, nullptr);
  EXPECT_NE(bound.DwmSetIconicThumbnail, nullptr);
  EXPECT_NE(bound.DwmSetIconicLivePreviewBitmap, nullptr);
  EXPECT_NE(bound.DwmInvalidateIconicBitmaps, nullptr);
}

TEST(SkinBindings, MissingFunctionsAreNilAndRaiseNothing) {
  BOOL(WINAPI * slot)(HWND) = &FakeFlatSB;
  EXPECT_NO_THROW(BindExport(GetModuleHandleW(L"comctl32.dll"), "NoSuchFlatScrollBarCall", slot));
  EXPECT_EQ(slot, nullptr);
  slot = &FakeFlatSB;
  EXPECT_NO_THROW(BindExport(GetModuleHandleW(L"user32.dll"), "NoSuchUser32Call", slot));
  EXPECT_EQ(slot, nullptr);
  // GetScrollBarInfo does exist in user32, so the null result here comes from the missing module
  // and not from the name.
  BindExport(nullptr, "GetScrollBarInfo", slot);
  EXPECT_EQ(slot, nullptr);

  TBindingsRestorer restore;
  SkinBindings().IsWow64Process = nullptr;
  SkinBindings().IsDebuggerPresent = nullptr;
  EXPECT_FALSE(IsWow64());
  EXPECT_TRUE(DebuggerPresent());  // unknown counts as attached: the careful painting path
}

TEST(SkinBindings, StartUpBindsWhatTheSystemHasAndKeepsWhatATestPut) {
  TBindingsRestorer restore;
  // Empties the table first, so that the entries found after the load were bound by that load.
  FreeSkinBindings();
  SkinBindings().IsWow64Process = &FakeWow64;
  LoadSkinBindings();
  EXPECT_NE(SkinBindings().GradientFill, nullptr);
  EXPECT_NE(SkinBindings().GetScrollBarInfo, nullptr);
  EXPECT_NE(SkinBindings().IsDebuggerPresent, nullptr);
  // Loading fills empty entries only and leaves the fake alone, whereas freeing, below, clears the
  // fake as well.
  EXPECT_EQ(SkinBindings().IsWow64Process, &FakeWow64);
  FreeSkinBindings();
  EXPECT_EQ(SkinBindings().GradientFill, nullptr);
  EXPECT_EQ(SkinBindings().IsWow64Process, nullptr);
  LoadSkinBindings();
}

TEST(SkinBindings, GlowBlendIsSourceOverWithPerPixelAlpha) {
  EXPECT_EQ(GlowBlend.BlendOp, AC_SRC_OVER);
  EXPECT_EQ(GlowBlend.BlendFlags, 0);
  // 255 leaves the per-pixel alpha unscaled: a source alpha of 128 stays 128 * 255 / 255 = 128. A
  // lower constant would fade the whole glow.
  EXPECT_EQ(GlowBlend.SourceConstantAlpha, 255);
  EXPECT_EQ(GlowBlend.AlphaFormat, AC_SRC_ALPHA);
}

BOOL WINAPI RecordUpdateLayered(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD) {
  return TRUE;
}

TEST(SkinBindings, LayeredWindowsNeedUpdateLayeredWindow) {
  EXPECT_TRUE(LayeredWindowsAvailable());
  // The setter returns the binding it replaces, which the guard puts back however the test ends.
  const TUpdateLayeredWindow system = SetUpdateLayeredWindowBinding(nullptr);
  ScopeGuard restore([&] { SetUpdateLayeredWindowBinding(system); });
  EXPECT_NE(system, nullptr);
  EXPECT_FALSE(LayeredWindowsAvailable());
  SetUpdateLayeredWindowBinding(&RecordUpdateLayered);
  EXPECT_TRUE(LayeredWindowsAvailable());
  EXPECT_EQ(UpdateLayeredWindowBinding(), &RecordUpdateLayered);
}

HWND themedWindow = nullptr;
HRESULT WINAPI RecordSetWindowTheme(HWND wnd, LPCWSTR, LPCWSTR) {
  themedWindow = wnd;
  return S_OK;
}

TEST(SkinBindings, SetWindowThemeIsReplacedInTheThemeServices) {
  TThemeServices& themes = ThemeServices();
  const auto previous = themes.ReplaceSetWindowThemeFunction(&RecordSetWindowTheme);
  ScopeGuard restore([&] { themes.ReplaceSetWindowThemeFunction(previous); });
  // Holds with or without themes: where there are none, the previous function is null and both
  // sides are false.
  EXPECT_EQ(previous != nullptr, themes.ThemesAvailable());
  // The handle names no real window; that is fine because the replacement only stores it.
  themes.SetWindowThemeFunction()(HWND(0x1234), L"", L"");
  EXPECT_EQ(themedWindow, HWND(0x1234));
  // The skins reach the same function and library, loaded once.
  SetWindowTheme()(HWND(0x5678), L"", L"");
  // A different handle from the first call, so a leftover 0x1234 would show that the skins'
  // accessor had not reached the replacement.
  EXPECT_EQ(themedWindow, HWND(0x5678));
  EXPECT_EQ(UxThemeModule() != nullptr, themes.ThemesAvailable());
}

}  // namespace
}  // namespace tk
