// ThemeServices: visual-style drawing through the theme API, bound at run time. Themes count as enabled
// only with comctl32 version 6 in the process (which takes a manifest asking for it), an active theme and
// themes allowed for the application; the programs ship no such manifest, so they draw unthemed.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

enum TThemedButton {
  tbPushButtonNormal,
  tbPushButtonHot,
  tbPushButtonPressed,
  tbPushButtonDisabled,
  tbPushButtonDefaulted,
  tbGroupBoxNormal,
  tbGroupBoxDisabled
};
enum TThemedToolBar { ttbButtonNormal, ttbButtonHot, ttbButtonPressed, ttbButtonDisabled };
enum TThemedEdit {
  teEditTextNormal,
  teEditTextHot,
  teEditTextSelected,
  teEditTextDisabled,
  teEditTextFocused
};

// A theme class with one of its parts in one state.
struct TThemedElementDetails {
  const wchar_t* ClassName;  // "Button", "Toolbar", "Edit"
  int Part;
  int State;
};

class TThemeServices {
 public:
  TThemeServices();
  ~TThemeServices();
  TThemeServices(const TThemeServices&) = delete;
  TThemeServices& operator=(const TThemeServices&) = delete;

  // The theme library could be loaded.
  bool ThemesAvailable() const { return library_ != nullptr; }
  // comctl32 version 6 && IsThemeActive && IsAppThemed, asked anew each time.
  bool ThemesEnabled() const;
  // The major version of the comctl32 in this process (5 without a manifest asking for 6).
  static int CommonControlsVersion();

  static TThemedElementDetails GetElementDetails(TThemedButton element);
  static TThemedElementDetails GetElementDetails(TThemedToolBar element);
  static TThemedElementDetails GetElementDetails(TThemedEdit element);

  // Draw nothing and return false when themes are not enabled; callers then draw the classic look.
  bool DrawElement(HDC dc, const TThemedElementDetails& details, const TRect& r, const TRect* clip = nullptr);
  bool DrawText(HDC dc, const TThemedElementDetails& details, const WideString& text, const TRect& r,
                DWORD flags, DWORD flags2 = 0);
  bool DrawIcon(HDC dc, const TThemedElementDetails& details, const TRect& r, HANDLE imageList, int index);
  // Paints the parent's background under `wnd`'s area (or `r` of it), for controls that show it through.
  bool DrawParentBackground(HWND wnd, HDC dc, const TRect* r = nullptr);
  // The area inside the element's borders; `bounds` itself without themes.
  TRect ContentRect(HDC dc, const TThemedElementDetails& details, const TRect& bounds);

  // On WM_THEMECHANGED: the theme data opened so far is closed and opened again when next needed.
  void ApplyThemeChange();

  // SetWindowTheme of the theme library; nullptr without it. Tests replace it to record what windows are
  // given; returns the function it replaces.
  using TSetWindowTheme = HRESULT(WINAPI*)(HWND wnd, LPCWSTR subAppName, LPCWSTR subIdList);
  TSetWindowTheme SetWindowThemeFunction() const;
  TSetWindowTheme ReplaceSetWindowThemeFunction(TSetWindowTheme function);

 private:
  using Theme = HANDLE;
  Theme OpenTheme(const wchar_t* className);
  void CloseThemes();

  HMODULE library_ = nullptr;
  struct Api;
  std::unique_ptr<Api> api_;
  std::mutex lock_;
  std::map<std::wstring, Theme> themes_;
};

// The process's theme services, made on first use.
TThemeServices& ThemeServices();

}  // namespace tk
