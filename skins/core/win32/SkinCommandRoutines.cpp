// The skin command routines between windows and controls.
#include "skins/core/win32/SkinCommandRoutines.h"

#include "skins/core/win32/AnimationRunning.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Color.h"

namespace tk {

// Carries skin commands to windows and controls and turns their answers into plain values. The
// calls for controls end in SendSkinCommand for a windowed control and in Perform for a graphic
// one, which has no window to send to. Sending is synchronous, so the receiver has done its work,
// and may have changed its children, when a call returns. Controls being destroyed or without a
// window are passed over.
bool BeingDestroyed(const TComponent* component) {
  return component->ComponentState().Contains(csDestroying);
}

// Built on the first call, so a part may register its service during static initialisation,
// whatever the order.
TSkinRoutineServices& SkinRoutineServices() {
  static TSkinRoutineServices services;
  return services;
}

LRESULT SendSkinCommand(HWND wnd, TSkinCommand command, LPARAM lParam) {
  return SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(command), lParam);
}

LRESULT SendSkinCommandToControl(TControl* control, TSkinCommand command, LPARAM lParam) {
  if (!control) return 0;
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    // The handle is tested first, so a mere question does not create a window. The 0 returned
    // looks the same as a real answer of 0.
    if (BeingDestroyed(windowed) || !windowed->HandleAllocated()) return 0;
    return SendSkinCommand(windowed->Handle(), command, lParam);
  }
  return control->Perform(SkinCommandMessage, SkinCommandParam(command), lParam);
}

LRESULT QueryControlSkinCommand(TControl* control, TSkinCommand command) {
  return SendSkinCommandToControl(control, command, 0);
}

bool QueryWindowSkinCommand(HWND wnd, TSkinCommand command) { return SendSkinCommand(wnd, command, 0) == 1; }

void RequestSkinHandler(TControl* control) {
  if (!control) return;
  const TComponentState state = control->ComponentState();
  if (state.Contains(csDesigning) || state.Contains(csLoading)) return;
  TCustomForm* form = control->GetParentForm();
  // Nothing is lost by leaving here: the form attaches its handlers when its window is made.
  if (!form || !form->HandleAllocated()) return;
  SendSkinCommand(form->Handle(), CmdAttachHandlers, LPARAM(control));
}

TColor GetControlBgColor(TControl* control) {
  if (!control) return clFuchsia;
  // Asked first because a control that ignores the command answers 0, which would pass for black.
  if (QueryControlSkinCommand(control, CmdIsHandled) != 1) return ColorToRGB(control->Color());
  return ColorToRGB(TColor(control->Perform(SkinCommandMessage, SkinCommandParam(CmdGetBgColor), clFuchsia)));
}

TColor GetWindowBgColor(HWND wnd) {
  if (!wnd) return clFuchsia;
  return ColorToRGB(TColor(SendSkinCommand(wnd, CmdGetBgColor, clFuchsia)));
}

void RepaintChildrenAfterUpdate(TWinControl* control) {
  if (!control || AnimationRunning()) return;
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    if (BeingDestroyed(child)) continue;
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
      // A hidden child is skipped, while graphic children are told whether visible or not.
      if (windowed->HandleAllocated() && windowed->Showing())
        SendSkinCommand(windowed->Handle(), CmdParentUpdated, 0);
    } else {
      SendSkinCommandToControl(child, CmdParentUpdated, 0);
    }
  }
}

void SendParentUpdatedToChildWindows(HWND wnd) {
  // The next window is taken before the command goes out: a child may destroy itself when told.
  for (HWND child = GetTopWindow(wnd); child;) {
    const HWND next = GetWindow(child, GW_HWNDNEXT);
    // The style test leaves out windows that are not true children, such as popups.
    if (GetWindowLongW(child, GWL_STYLE) & WS_CHILD) SendSkinCommand(child, CmdParentUpdated, 0);
    child = next;
  }
}

}  // namespace tk
