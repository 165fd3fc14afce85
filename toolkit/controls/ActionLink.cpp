// Action links: the registry of links per action, and the control links.
#include "toolkit/controls/ActionLink.h"

#include <algorithm>
#include <map>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {
// Main thread only, like the controls and actions that use it.
std::map<const TBasicAction*, std::vector<TActionLink*>>& links() {
  // Built on the first call, so it is ready whenever the first link is made. The action pointers
  // serve only as keys to compare; nothing here reads through them.
  static std::map<const TBasicAction*, std::vector<TActionLink*>> m;
  return m;
}
}  // namespace

TK_IMPLEMENT_CLASS(TActionLink, TObject)
TK_IMPLEMENT_CLASS(TControlActionLink, TActionLink)
TK_IMPLEMENT_CLASS(TWinControlActionLink, TControlActionLink)

TActionLink::~TActionLink() { SetAction(nullptr); }

void TActionLink::SetAction(TBasicAction* value) {
  // Setting the same action again must stop here: going on would take the link out and append it
  // again, moving it behind the action's other links.
  if (value == FAction) return;
  auto& map = links();
  if (FAction) {
    auto found = map.find(FAction);
    if (found != map.end()) {
      std::erase(found->second, this);
      // An action without links keeps no entry, so the map holds no key for it once its last link
      // has gone.
      if (found->second.empty()) map.erase(found);
    }
  }
  FAction = value;
  if (FAction) map[FAction].push_back(this);
}

bool TActionLink::Execute(TComponent* component) {
  if (!FAction) return false;
  FAction->SetActionComponent(component);
  // The guard holds its own copy of the pointer, so the component is cleared on the action that
  // ran, even when its handler links this object to another action or throws.
  ScopeGuard reset([action = FAction] { action->SetActionComponent(nullptr); });
  return FAction->Execute();
}

bool TActionLink::Update() { return FAction && FAction->Update(); }

void TActionLink::Change() {
  if (OnChange) OnChange(FAction);
}

std::vector<TActionLink*> TActionLink::LinksOf(const TBasicAction* action) {
  auto& map = links();
  auto found = map.find(action);
  // Hands out a copy, so that a caller's loop stays valid when a link is added to or taken from
  // the registry meanwhile.
  return found == map.end() ? std::vector<TActionLink*>{} : found->second;
}

void TActionLink::NotifyChange(const TBasicAction* action) {
  for (TActionLink* link : LinksOf(action)) link->Change();
}

// ---- published properties of actions

bool ActionHasProp(TBasicAction* action, std::string_view name) {
  return action && IsPublishedProp(action, name);
}

AnsiString ActionStrProp(TBasicAction* action, std::string_view name, const AnsiString& fallback) {
  return ActionHasProp(action, name) ? GetStrProp(action, name) : fallback;
}

Int64 ActionOrdProp(TBasicAction* action, std::string_view name, Int64 fallback) {
  return ActionHasProp(action, name) ? GetOrdProp(action, name) : fallback;
}

// ---- TControlActionLink

TControlActionLink::TControlActionLink(TObject* client) : TActionLink(As<TControl>(client)) {}

// The cast relies on the constructor, which passes the client through As<TControl> before it is
// stored as a plain TObject.
TControl* TControlActionLink::Control() const { return static_cast<TControl*>(FClient); }

// Linked means that the control still shows the action's present caption. The setters below test
// this before they write, so they must run while the action still holds its old value. With "Save"
// on both sides, SetCaption("Store") reaches the control; had the action stored "Store" first, the
// two would differ and the control would keep "Save".
bool TControlActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && ActionHasProp(Action(), "Caption") &&
         Control()->AnsiText() == ActionStrProp(Action(), "Caption");
}

bool TControlActionLink::IsEnabledLinked() {
  // The ordinal is reduced to a boolean before the comparison. The fallback 1 is not reached,
  // since ActionHasProp has already answered true.
  return TActionLink::IsEnabledLinked() && ActionHasProp(Action(), "Enabled") &&
         Control()->Enabled() == (ActionOrdProp(Action(), "Enabled", 1) != 0);
}

bool TControlActionLink::IsHintLinked() {
  return TActionLink::IsHintLinked() && ActionHasProp(Action(), "Hint") &&
         Control()->Hint() == ActionStrProp(Action(), "Hint");
}

bool TControlActionLink::IsVisibleLinked() {
  return TActionLink::IsVisibleLinked() && ActionHasProp(Action(), "Visible") &&
         Control()->Visible() == (ActionOrdProp(Action(), "Visible", 1) != 0);
}

bool TControlActionLink::IsOnExecuteLinked() {
  // Compares the handlers themselves, without a published property: a control given an OnClick of
  // its own keeps it when the action's handler changes.
  return TActionLink::IsOnExecuteLinked() && Control()->OnClick == Action()->OnExecute;
}

void TControlActionLink::SetCaption(const AnsiString& value) {
  if (IsCaptionLinked()) Control()->SetCaption(AnsiToWide(value));
}

void TControlActionLink::SetEnabled(bool value) {
  if (IsEnabledLinked()) Control()->SetEnabled(value);
}

void TControlActionLink::SetHint(const AnsiString& value) {
  if (IsHintLinked()) Control()->SetHint(value);
}

void TControlActionLink::SetVisible(bool value) {
  if (IsVisibleLinked()) Control()->SetVisible(value);
}

void TControlActionLink::SetOnExecute(const TNotifyEvent& value) {
  if (IsOnExecuteLinked()) Control()->OnClick = value;
}

// ---- TWinControlActionLink

TWinControlActionLink::TWinControlActionLink(TObject* client) : TControlActionLink(As<TWinControl>(client)) {}

bool TWinControlActionLink::IsHelpContextLinked() {
  // The inherited test asks only for an action; the comparison with the control's own value is
  // added here.
  return TControlActionLink::IsHelpContextLinked() && ActionHasProp(Action(), "HelpContext") &&
         Control()->HelpContext() == ActionOrdProp(Action(), "HelpContext", 0);
}

void TWinControlActionLink::SetHelpContext(int value) {
  if (IsHelpContextLinked()) Control()->SetHelpContext(value);
}

}  // namespace tk
