// The skin manager's broadcast to the program's forms and controls.
#include "skins/core/win32/SkinBroadcast.h"

#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedForms.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"

namespace tk {

namespace {

// A form without a window gets the record through its WindowProc, as BroadcastToControls gives it to a
// windowed control without one.
void Deliver(TCustomForm* form, const TMessage& msg) {
  if (form->HandleAllocated())
    SendMessageW(form->Handle(), msg.Msg, msg.WParam, msg.LParam);
  else
    form->Perform(msg.Msg, msg.WParam, msg.LParam);
}

// The form's window, its controls, and a frame's MDI client window.
void SendToForm(TCustomForm* form, const TMessage& msg) {
  Deliver(form, msg);
  BroadcastToControls(form, msg);
  if (form->FormStyle() == fsMDIForm && form->ClientHandle())
    SendMessageW(form->ClientHandle(), msg.Msg, msg.WParam, msg.LParam);
}

// The designer's own windows, which a designed skin leaves alone.
bool DesignerWindow(const AnsiString& name, bool removing) {
  if (name.empty() || name == "AppBuilder" || name == "PropertyInspector") return true;
  return removing &&
         (name.find("EditWindow_") != AnsiString::npos || name.find("DockSite") != AnsiString::npos);
}

}  // namespace

TMessage SkinCommandRecord(TSkinCommand command, TsSkinManager* manager) {
  return TMessage{SkinCommandMessage, SkinCommandParam(command), reinterpret_cast<LPARAM>(manager)};
}

void BroadcastToAppForms(const TMessage& msg) {
  for (int i = Application->ComponentCount() - 1; i >= 0; --i) {
    if (i >= Application->ComponentCount()) continue;
    auto* form = dynamic_cast<TForm*>(Application->Components(i));
    if (!form || form->FormStyle() == fsMDIChild) continue;
    const TComponentState state = form->ComponentState();
    if (state.Contains(csDestroying) || state.Contains(csLoading) ||
        QueryControlSkinCommand(form, CmdIsHandled) == 1)
      continue;
    SendToForm(form, msg);
  }
  BroadcastToSkinnedForms(msg);
}

void BroadcastToSkinnedForms(const TMessage& msg) {
  // A handler may unregister its form meanwhile: the registry is read afresh at every step.
  for (size_t i = 0; i < SkinnedFormRegistry().size(); ++i) {
    TForm* form = SkinnedFormRegistry()[i];
    if (form && !BeingDestroyed(form)) SendToForm(form, msg);
  }
  for (HWND dialog : VisibleDialogWindows()) SendMessageW(dialog, msg.Msg, msg.WParam, msg.LParam);
}

void BroadcastSkinChange(TsSkinManager* manager, TSkinCommand command) {
  const TMessage msg = SkinCommandRecord(command, manager);
  if (!manager->ComponentState().Contains(csDesigning)) return BroadcastToAppForms(msg);
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TForm* form = Screen->Forms(i);
    if (!DesignerWindow(form->Name(), command == CmdRemoveSkin)) BroadcastToControls(form, msg);
  }
  BroadcastToSkinnedForms(msg);
}

void RegisterSkinBroadcast() { SkinManagerServices().Broadcast = &BroadcastSkinChange; }

}  // namespace tk
