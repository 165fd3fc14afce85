// What the sample programs share for the tests that run them: their command-line options, and a driver
// that acts once the form has shown and painted, and ends the program after a while.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/SysInfo.h"

namespace sample {

// The word after `name` on the command line; empty when `name` is not there.
inline std::string Option(const char* name) {
  for (int i = 1; i < tk::ParamCount(); ++i)
    if (tk::ParamStr(i) == name) return tk::ParamStr(i + 1);
  return {};
}

// Whether `name` is on the command line.
inline bool HasOption(const char* name) {
  for (int i = 1; i <= tk::ParamCount(); ++i)
    if (tk::ParamStr(i) == name) return true;
  return false;
}

// Calls `shown` once the form is visible and painted; ends the program `closeAfter` ms after the start
// (never for 0).
class TSampleDriver : public tk::TObject {
 public:
  TSampleDriver(tk::TCustomForm* form, int closeAfter, std::function<void()> shown)
      : FForm(form), shown_(std::move(shown)) {
    FWnd = tk::AllocateHWnd(tk::TWndMethod(this, &TSampleDriver::WndProc));
    SetTimer(FWnd, kShownTimer, 100, nullptr);
    if (closeAfter > 0) SetTimer(FWnd, kCloseTimer, static_cast<UINT>(closeAfter), nullptr);
  }
  ~TSampleDriver() override { tk::DeallocateHWnd(FWnd); }

 private:
  static constexpr UINT_PTR kShownTimer = 1;
  static constexpr UINT_PTR kCloseTimer = 2;

  void WndProc(tk::TMessage& message) {
    if (message.Msg != WM_TIMER) {
      message.Result = DefWindowProcW(FWnd, message.Msg, message.WParam, message.LParam);
      return;
    }
    if (message.WParam == kShownTimer && FForm->Visible()) {
      KillTimer(FWnd, kShownTimer);
      FForm->Update();
      shown_();
    } else if (message.WParam == kCloseTimer) {
      tk::Application->Terminate();
    }
  }

  tk::TCustomForm* FForm;
  std::function<void()> shown_;
  HWND FWnd = nullptr;
};

}  // namespace sample
