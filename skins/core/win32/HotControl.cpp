// The manager's hot control.
#include "skins/core/win32/HotControl.h"

#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/GraphicControl.h"

namespace tk {

namespace {

void SendMouseCommand(HWND wnd, TSkinCommand command, TsSkinManager* manager) {
  SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(command), reinterpret_cast<LPARAM>(manager));
}

}  // namespace

void SetHotControl(TsSkinManager* manager, HWND wnd) {
  if (wnd == manager->HotControl) return;
  // The graphic control has to give way first. SetHotGraphicControl may refuse, which shows as
  // HotGraphicControl still being set, and then nothing changes here either.
  if (manager->HotControl && manager->HotGraphicControl) {
    SetHotGraphicControl(manager, nullptr);
    if (manager->HotGraphicControl) return;
  }
  const HWND previous = manager->HotControl;
  // The new handle is stored before the messages go out, because SendMessageW runs the handlers at
  // once: one that asks for the same window again returns at the first test.
  manager->HotControl = wnd;
  if (previous) SendMouseCommand(previous, CmdMouseLeave, manager);
  if (wnd) SendMouseCommand(wnd, CmdMouseEnter, manager);
}

void SetHotGraphicControl(TsSkinManager* manager, TGraphicControl* control) {
  TGraphicControl* previous = manager->HotGraphicControl;
  if (control == previous) return;
  if (!control) {
    // `previous` cannot be nil here, since it differs from a nil `control`.
    const auto* data = reinterpret_cast<const TsCommonData*>(
        previous->Perform(SkinCommandMessage, SkinCommandParam(CmdGetCommonData), 0));
    if (data && data->MouseInside) return;
  }
  manager->HotGraphicControl = control;
  // The manager forgets a hot graphic control that goes (its Notification).
  if (control) {
    control->FreeNotification(manager);
    manager->HotControl = nullptr;
  }
  if (!previous) return;
  // The registration is undone before the leave command, which goes out when the manager already
  // holds the new control.
  previous->RemoveFreeNotification(manager);
  previous->Perform(SkinCommandMessage, SkinCommandParam(CmdMouseLeave), reinterpret_cast<LPARAM>(manager));
}

void RegisterHotControl() { SkinManagerServices().SetHotControl = &SetHotControl; }

}  // namespace tk
