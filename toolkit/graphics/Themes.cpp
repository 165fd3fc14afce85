// Theme services over the run-time bound theme API.
#include "toolkit/graphics/Themes.h"

#include <utility>

#include "toolkit/platform/win32/Interop.h"

namespace tk {

namespace {
// Parts and states of the theme API (vsstyle.h).
constexpr int BP_PUSHBUTTON = 1, BP_GROUPBOX = 4;
// The "Toolbar" and "Edit" classes number their parts separately, so the same 1 names a different
// part in each.
constexpr int TP_BUTTON = 1;
constexpr int EP_EDITTEXT = 1;

// Reinterprets the rectangle in place without copying, which holds only while TRect keeps RECT's
// layout: left, top, right, bottom. A null pointer stays null, so an omitted clip reaches the
// theme API as "no clip".
const RECT* AsRECT(const TRect* r) { return reinterpret_cast<const RECT*>(r); }
}  // namespace

// Entry points filled by the constructor. While library_ is set, the five it insists on (open,
// close, draw background and the two queries) are non-null; the others may be missing and are
// tested before each call.
struct TThemeServices::Api {
  HANDLE(WINAPI* OpenThemeData)(HWND, LPCWSTR) = nullptr;
  HRESULT(WINAPI* CloseThemeData)(HANDLE) = nullptr;
  HRESULT(WINAPI* DrawThemeBackground)(HANDLE, HDC, int, int, const RECT*, const RECT*) = nullptr;
  HRESULT(WINAPI* DrawThemeText)(HANDLE, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*) = nullptr;
  HRESULT(WINAPI* DrawThemeIcon)(HANDLE, HDC, int, int, const RECT*, HANDLE, int) = nullptr;
  HRESULT(WINAPI* DrawThemeParentBackground)(HWND, HDC, const RECT*) = nullptr;
  HRESULT(WINAPI* GetThemeBackgroundContentRect)(HANDLE, HDC, int, int, const RECT*, RECT*) = nullptr;
  BOOL(WINAPI* IsThemeActive)() = nullptr;
  BOOL(WINAPI* IsAppThemed)() = nullptr;
  TSetWindowTheme SetWindowTheme = nullptr;
};

// api_ is allocated even when the library fails to load, because the SetWindowTheme accessors
// dereference it without looking at library_.
TThemeServices::TThemeServices() : library_(LoadLibraryA("uxtheme.dll")), api_(std::make_unique<Api>()) {
  if (!library_) return;
  platform::win32::BindProc(library_, api_->OpenThemeData, "OpenThemeData");
  platform::win32::BindProc(library_, api_->CloseThemeData, "CloseThemeData");
  platform::win32::BindProc(library_, api_->DrawThemeBackground, "DrawThemeBackground");
  platform::win32::BindProc(library_, api_->DrawThemeText, "DrawThemeText");
  platform::win32::BindProc(library_, api_->DrawThemeIcon, "DrawThemeIcon");
  platform::win32::BindProc(library_, api_->DrawThemeParentBackground, "DrawThemeParentBackground");
  platform::win32::BindProc(library_, api_->GetThemeBackgroundContentRect, "GetThemeBackgroundContentRect");
  platform::win32::BindProc(library_, api_->IsThemeActive, "IsThemeActive");
  platform::win32::BindProc(library_, api_->IsAppThemed, "IsAppThemed");
  // Without any one of these five, nothing could be drawn or released properly, so the library is
  // given up. Clearing library_ makes ThemesEnabled false, which keeps the pointers already bound
  // from being called.
  if (!api_->OpenThemeData || !api_->CloseThemeData || !api_->DrawThemeBackground || !api_->IsThemeActive ||
      !api_->IsAppThemed) {
    FreeLibrary(library_);
    library_ = nullptr;
    return;
  }
  // Bound only after the check above: SetWindowThemeFunction hands this pointer out without
  // testing library_, so it must still be null when the library has been freed.
  platform::win32::BindProc(library_, api_->SetWindowTheme, "SetWindowTheme");
}

TThemeServices::TSetWindowTheme TThemeServices::SetWindowThemeFunction() const {
  return api_->SetWindowTheme;
}

// Swaps only the table entry, so passing the returned pointer back restores the earlier state.
// lock_ is not taken here.
TThemeServices::TSetWindowTheme TThemeServices::ReplaceSetWindowThemeFunction(TSetWindowTheme function) {
  return std::exchange(api_->SetWindowTheme, function);
}

// The handles go first, since closing them calls into the library. If the library never loaded,
// OpenTheme stored nothing, so the null CloseThemeData is not reached.
TThemeServices::~TThemeServices() {
  CloseThemes();
  if (library_) FreeLibrary(library_);
}

// Prefers the copy already in the process and loads one only when there is none. Returns 0 when
// the library cannot be had, otherwise a major version.
int TThemeServices::CommonControlsVersion() {
  HMODULE comctl = GetModuleHandleA("comctl32.dll");
  if (!comctl) comctl = LoadLibraryA("comctl32.dll");
  if (!comctl) return 0;
  struct DllVersionInfo {
    DWORD cbSize, dwMajorVersion, dwMinorVersion, dwBuildNumber, dwPlatformID;
  };
  HRESULT(WINAPI * getVersion)(DllVersionInfo*) = nullptr;
  platform::win32::BindProc(comctl, getVersion, "DllGetVersion");
  // DllGetVersion requires cbSize to be set before the call, as it tells the library which form of
  // the structure it was given.
  DllVersionInfo info{sizeof(DllVersionInfo), 0, 0, 0, 0};
  // A library that cannot report its version counts as 4, which is below the 6 that ThemesEnabled
  // asks for.
  if (!getVersion || getVersion(&info) < 0) return 4;
  return static_cast<int>(info.dwMajorVersion);
}

bool TThemeServices::ThemesEnabled() const {
  // The version last: asking it loads the common controls, which an unthemed start leaves unloaded.
  return library_ && api_->IsThemeActive() && api_->IsAppThemed() && CommonControlsVersion() >= 6;
}

// Theme states count from 1 within each part, so the enumerators must stay in the theme API's
// state order. tbPushButtonPressed is 2 and gives state 3; tbGroupBoxDisabled is 6, the first
// group box value is 5, and so it gives state 2.
TThemedElementDetails TThemeServices::GetElementDetails(TThemedButton element) {
  if (element >= tbGroupBoxNormal) return {L"Button", BP_GROUPBOX, element - tbGroupBoxNormal + 1};
  return {L"Button", BP_PUSHBUTTON, element - tbPushButtonNormal + 1};
}

TThemedElementDetails TThemeServices::GetElementDetails(TThemedToolBar element) {
  return {L"Toolbar", TP_BUTTON, element - ttbButtonNormal + 1};
}

// The same arithmetic over a single part: teEditTextFocused is 4 and gives state 5.
TThemedElementDetails TThemeServices::GetElementDetails(TThemedEdit element) {
  return {L"Edit", EP_EDITTEXT, element - teEditTextNormal + 1};
}

// Asks ThemesEnabled before looking in themes_, so a handle cached earlier is not used once themes
// are switched off. The handle stays owned by themes_; callers must not close it.
TThemeServices::Theme TThemeServices::OpenTheme(const wchar_t* className) {
  if (!ThemesEnabled()) return nullptr;
  // Held over both the lookup and the opening, so two threads cannot open the same class twice and
  // lose one handle.
  std::lock_guard guard(lock_);
  auto it = themes_.find(className);
  if (it != themes_.end()) return it->second;
  Theme theme = api_->OpenThemeData(nullptr, className);
  // A failed opening is not remembered, so the next draw tries again.
  if (theme) themes_.emplace(className, theme);
  return theme;
}

// Takes lock_, which is not recursive, so it must not be called with the lock already held.
void TThemeServices::CloseThemes() {
  std::lock_guard guard(lock_);
  for (auto& [name, theme] : themes_) api_->CloseThemeData(theme);
  themes_.clear();
}

void TThemeServices::ApplyThemeChange() { CloseThemes(); }

bool TThemeServices::DrawElement(HDC dc, const TThemedElementDetails& details, const TRect& r,
                                 const TRect* clip) {
  Theme theme = OpenTheme(details.ClassName);
  if (!theme) return false;
  // An HRESULT of 0 or more is success, so false covers a failed draw as well as themes being off.
  return api_->DrawThemeBackground(theme, dc, details.Part, details.State, AsRECT(&r), AsRECT(clip)) >= 0;
}

bool TThemeServices::DrawText(HDC dc, const TThemedElementDetails& details, const WideString& text,
                              const TRect& r, DWORD flags, DWORD flags2) {
  Theme theme = OpenTheme(details.ClassName);
  if (!theme || !api_->DrawThemeText) return false;
  return api_->DrawThemeText(theme, dc, details.Part, details.State, reinterpret_cast<LPCWSTR>(text.c_str()),
                             static_cast<int>(text.size()), flags, flags2, AsRECT(&r)) >= 0;
}

bool TThemeServices::DrawIcon(HDC dc, const TThemedElementDetails& details, const TRect& r, HANDLE imageList,
                              int index) {
  Theme theme = OpenTheme(details.ClassName);
  if (!theme || !api_->DrawThemeIcon) return false;
  return api_->DrawThemeIcon(theme, dc, details.Part, details.State, AsRECT(&r), imageList, index) >= 0;
}

// Works on a window rather than a theme class, so there is no OpenTheme call to do the enabled
// check and it is made here.
bool TThemeServices::DrawParentBackground(HWND wnd, HDC dc, const TRect* r) {
  if (!ThemesEnabled() || !api_->DrawThemeParentBackground) return false;
  return api_->DrawThemeParentBackground(wnd, dc, AsRECT(r)) >= 0;
}

// Falls back to `bounds` in three cases: no theme, no such function in the library, or a failed
// call.
TRect TThemeServices::ContentRect(HDC dc, const TThemedElementDetails& details, const TRect& bounds) {
  Theme theme = OpenTheme(details.ClassName);
  RECT content{};
  if (!theme || !api_->GetThemeBackgroundContentRect ||
      api_->GetThemeBackgroundContentRect(theme, dc, details.Part, details.State, AsRECT(&bounds), &content) <
          0)
    return bounds;
  return {content.left, content.top, content.right, content.bottom};
}

TThemeServices& ThemeServices() {
  static TThemeServices services;
  return services;
}

}  // namespace tk
