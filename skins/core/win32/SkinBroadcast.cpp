// The skin manager's broadcast to the program's forms and controls.
#include "skins/core/win32/SkinBroadcast.h"

#include <string_view>

#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedForms.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Screen.h"

namespace tk {

namespace {

bool BeingDestroyed(const TComponent* c) { return c->ComponentState().Contains(csDestroying); }

// A windowed control gets the record through its window; one without a window, as a graphic control
// does, through its WindowProc.
LRESULT Deliver(TControl* control, const TMessage& msg) {
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (windowed && windowed->HandleAllocated())
    return SendMessageW(windowed->Handle(), msg.Msg, msg.WParam, msg.LParam);
  return control->Perform(msg.Msg, msg.WParam, msg.LParam);
}

// The library serves the control's window: a skin handler answers sub-command 7 with 1.
bool ServedByLibrary(TWinControl* control) {
  return Deliver(control, SkinCommandRecord(CmdIsHandled, nullptr)) == 1;
}

// Walks `parent`'s controls: the graphic ones, those without a window and those the library serves get
// the record; the library's handler passes it on to their children. The others are walked into. A
// control being destroyed ends the walk, and controls that come or go meanwhile count as the walk reaches
// them. The command routines' walk of a control tree takes this one's place when it joins the library.
void SendToControls(TWinControl* parent, const TMessage& msg) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    if (BeingDestroyed(child)) return;
    auto* windowed = dynamic_cast<TWinControl*>(child);
    if (!windowed || !windowed->HandleAllocated() || ServedByLibrary(windowed))
      Deliver(child, msg);
    else
      SendToControls(windowed, msg);
  }
}

// The form's window, its controls, and a frame's MDI client window.
void SendToForm(TCustomForm* form, const TMessage& msg) {
  Deliver(form, msg);
  SendToControls(form, msg);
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
    if (state.Contains(csDestroying) || state.Contains(csLoading) || ServedByLibrary(form)) continue;
    SendToForm(form, msg);
  }
  BroadcastToSkinnedForms(msg);
}

void BroadcastToSkinnedForms(const TMessage& msg) {
  // A handler may unregister its form meanwhile: the registry is read afresh at every step.
  for (size_t i = 0; i < SkinnedForms().size(); ++i) {
    TForm* form = SkinnedForms()[i];
    if (form && !BeingDestroyed(form)) SendToForm(form, msg);
  }
  // Skinned dialogs join here with the dialog hook's providers.
}

void BroadcastSkinChange(TsSkinManager* manager, TSkinCommand command) {
  const TMessage msg = SkinCommandRecord(command, manager);
  if (!manager->ComponentState().Contains(csDesigning)) return BroadcastToAppForms(msg);
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TForm* form = Screen->Forms(i);
    if (!DesignerWindow(form->Name(), command == CmdRemoveSkin)) SendToControls(form, msg);
  }
  BroadcastToSkinnedForms(msg);
}

void RegisterSkinBroadcast() { SkinManagerServices().Broadcast = &BroadcastSkinChange; }

}  // namespace tk
