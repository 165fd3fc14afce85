// The desktop-composition wrappers over the run-time DWM bindings.
#include "skins/forms/win32/DesktopComposition.h"

#include "skins/core/win32/SkinBindings.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

namespace {

constexpr DWORD kDwmTransitionsForceDisabled = 3;  // DWMWA_TRANSITIONS_FORCEDISABLED
constexpr DWORD kBlurBehindEnable = 0x1;           // DWM_BB_ENABLE
constexpr DWORD kBlurBehindRegion = 0x2;           // DWM_BB_BLURREGION

// DWM_BLURBEHIND as dwmapi reads it.
struct TBlurBehindRecord {
  DWORD Flags;
  BOOL Enable;
  HRGN BlurRegion;
  BOOL TransitionOnMaximized;
};

}  // namespace

HMODULE LoadDwmLibrary() {
  // The bindings load it on first need and keep it for the whole run.
  DwmBindings();
  return GetModuleHandleW(L"dwmapi.dll");
}

HRESULT SetDwmAttribute(HWND wnd, DWORD attribute, const void* value, DWORD size) {
  const auto call = DwmBindings().DwmSetWindowAttribute;
  return call ? call(wnd, attribute, value, size) : E_NOTIMPL;
}

void DisableDwmTransitions(HWND wnd, bool disable) {
  if (!IsDwmCompositionOn()) return;
  const BOOL value = disable ? TRUE : FALSE;
  SetDwmAttribute(wnd, kDwmTransitionsForceDisabled, &value, sizeof(value));
}

bool EnableBlurBehind(HWND wnd, bool enable, HRGN region) {
  const auto call = DwmBindings().DwmEnableBlurBehindWindow;
  if (!call) return false;
  TBlurBehindRecord blur{kBlurBehindEnable | (region ? kBlurBehindRegion : 0u), enable ? TRUE : FALSE, region,
                         FALSE};
  return SUCCEEDED(call(wnd, &blur));
}

HRESULT InvalidateIconicBitmaps(HWND wnd) {
  const auto call = DwmBindings().DwmInvalidateIconicBitmaps;
  return IsWinVistaOrLater() && call ? call(wnd) : E_NOTIMPL;
}

HWND FindTaskbarWindow() { return FindWindowW(L"Shell_TrayWnd", nullptr); }

}  // namespace tk
