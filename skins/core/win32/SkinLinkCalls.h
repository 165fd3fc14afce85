// The command routines the skin link calls, kept here under their own names until the library's command
// routines (SkinCommandRoutines.h) take their place: one call point, so that the swap is one include.
#pragma once

#include "skins/core/win32/SkinCommands.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Color.h"

namespace tk::skinlink {

inline LRESULT SendSkinCommand(HWND wnd, TSkinCommand command, LPARAM lParam) {
  return SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(command), lParam);
}

// A windowed control's window gets the command (nothing while it is being destroyed or has none); a
// graphic control performs it.
inline LRESULT SendSkinCommandToControl(TControl* control, TSkinCommand command, LPARAM lParam) {
  if (!control) return 0;
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    if (windowed->ComponentState().Contains(csDestroying) || !windowed->HandleAllocated()) return 0;
    return SendSkinCommand(windowed->Handle(), command, lParam);
  }
  return control->Perform(SkinCommandMessage, SkinCommandParam(command), lParam);
}

// The control's form is asked to attach window handlers to it.
inline void RequestSkinHandler(TControl* control) {
  if (!control || control->ComponentState().Contains(csDesigning) ||
      control->ComponentState().Contains(csLoading))
    return;
  TCustomForm* form = control->GetParentForm();
  if (form && form->HandleAllocated()) SendSkinCommand(form->Handle(), CmdAttachHandlers, LPARAM(control));
}

inline TColor GetControlBgColor(TControl* control) {
  if (!control) return clFuchsia;
  if (control->Perform(SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0) == 1)
    return ColorToRGB(
        TColor(control->Perform(SkinCommandMessage, SkinCommandParam(CmdGetBgColor), clFuchsia)));
  return ColorToRGB(control->Color());
}

inline TColor GetWindowBgColor(HWND wnd) {
  if (!wnd) return clFuchsia;
  return ColorToRGB(TColor(SendSkinCommand(wnd, CmdGetBgColor, clFuchsia)));
}

}  // namespace tk::skinlink
