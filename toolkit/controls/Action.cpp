// TCustomAction: the setters that reach the linked clients, check groups and the execution rules.
#include "toolkit/controls/Action.h"

#include <algorithm>
#include <memory>

#include "toolkit/controls/Application.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Keeps the state of an action and passes each change on to the clients linked to it. Most setters
// follow one path: return if nothing changed, tell the links while the old value is still stored,
// store the new one, then call Change. SetChecked and SetEnabled add rules of their own, for check
// groups and for a suspended action list. Execute builds on these setters: it updates, toggles the
// check and only then runs the inherited execution. The unit registration makes the classes known
// and installs the function that sends application hints through a THintAction.
TK_IMPLEMENT_CLASS(TCustomAction, TContainedAction)
TK_IMPLEMENT_CLASS(TAction, TCustomAction)
TK_IMPLEMENT_CLASS(THintAction, TCustomAction)

TK_PROPERTIES(TAction, TK_PROPERTY(AutoCheck, AutoCheck, SetAutoCheck, TK_DEFAULT(false)),
              TK_PROPERTY(Caption, Caption, SetCaption), TK_PROPERTY(Category, Category, SetCategory),
              TK_PROPERTY(Checked, Checked, SetChecked, TK_DEFAULT(false)),
              TK_PROPERTY(Enabled, Enabled, SetEnabled, TK_DEFAULT(true)),
              TK_PROPERTY(GroupIndex, GroupIndex, SetGroupIndex, TK_DEFAULT(0)),
              TK_PROPERTY(HelpContext, HelpContext, SetHelpContext, TK_DEFAULT(0)),
              TK_PROPERTY(Hint, Hint, SetHint),
              TK_PROPERTY(ImageIndex, ImageIndex, SetImageIndex, TK_DEFAULT(-1)),
              TK_PROPERTY(ShortCut, ShortCut, SetShortCut, TK_DEFAULT(0)),
              TK_PROPERTY(Visible, Visible, SetVisible, TK_DEFAULT(true)),
              TK_PROPERTY(OnExecute, OnExecute, SetOnExecute), TK_PROPERTY(OnHint, OnHint, OnHint),
              TK_PROPERTY(OnUpdate, OnUpdate, OnUpdate))
TK_PROPERTIES(THintAction, TK_PROPERTY(Hint, Hint, SetHint))

namespace {

// The application's new hint, carried by a hint action to whoever shows hints.
void ExecuteHintAction(const AnsiString& hint) {
  // The action has no owner component, so the TOwned holds it for this one call. The hint must be
  // set before Execute, which is what passes it on.
  TOwned<THintAction> action(Create<THintAction>(nullptr));
  action->SetHint(hint);
  action->Execute();
}

const TUnitRegistration kActionsUnit({TUnitId::Controls,
                                      [] {
                                        RegisterClass(&TAction::ClassInfo);
                                        RegisterClass(&THintAction::ClassInfo);
                                        SetHintActionProc(&ExecuteHintAction);
                                      },
                                      [] {
                                        // Undoes the registration in reverse order: the hook goes
                                        // first, so no new hint action is requested through it
                                        // once the classes are unregistered.
                                        SetHintActionProc(nullptr);
                                        UnregisterClass(&THintAction::ClassInfo);
                                        UnregisterClass(&TAction::ClassInfo);
                                      }});

}  // namespace

template <class Apply>
void TCustomAction::ForEachLink(Apply apply) {
  for (TActionLink* link : TActionLink::LinksOf(this)) apply(link);
}

void TCustomAction::SetOnExecute(const TNotifyEvent& value) {
  if (value == OnExecute) return;
  ForEachLink([&](TActionLink* link) { link->SetOnExecute(value); });
  OnExecute = value;
  Change();
}

void TCustomAction::Assign(TPersistent* source) {
  // Sources of other kinds are left to the inherited Assign.
  if (!Is<TCustomAction>(source)) return TContainedAction::Assign(source);
  auto* other = static_cast<TCustomAction*>(source);
  // Going through the setters lets this action's own clients and check group follow each value.
  // OnExecute, the other handlers and DisableIfNoHandler are not copied.
  SetAutoCheck(other->FAutoCheck);
  SetCaption(other->FCaption);
  SetChecked(other->FChecked);
  SetEnabled(other->FEnabled);
  SetGroupIndex(other->FGroupIndex);
  SetHelpContext(other->FHelpContext);
  SetHint(other->FHint);
  SetImageIndex(other->FImageIndex);
  SetShortCut(other->FShortCut);
  // Copied directly, because the secondary shortcuts have no setter and no link is told about
  // them.
  FSecondaryShortCuts = other->FSecondaryShortCuts;
  SetVisible(other->FVisible);
}

// An action without a list is never suspended.
bool TCustomAction::Suspended() const { return ActionList() && ActionList()->State() != asNormal; }

bool TCustomAction::Execute() {
  if (Suspended()) return false;
  Update();
  // FEnabled is read after Update, which may just have changed it. A checked action with
  // GroupIndex 0 is unchecked here, while one with GroupIndex 2 stays checked, so running it again
  // cannot leave the group without a checked action. The toggle comes before the inherited
  // Execute, so handlers see the new state.
  if (FEnabled && FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  return FEnabled && TContainedAction::Execute();
}

bool TCustomAction::Update() {
  if (TContainedAction::Update()) return true;
  // This can only disable: with a handler the value equals FEnabled and SetEnabled returns at
  // once, and an action that is already disabled is not enabled again.
  if (FEnabled && FDisableIfNoHandler) SetEnabled(static_cast<bool>(OnExecute));
  return false;
}

bool TCustomAction::HasShortCut(TShortCut value) const {
  // An action without a shortcut stores scNone, so without this test a search for scNone would
  // match it.
  if (value == scNone) return false;
  return value == FShortCut || std::find(FSecondaryShortCuts.begin(), FSecondaryShortCuts.end(), value) !=
                                   FSecondaryShortCuts.end();
}

// The handler receives the text by reference and may rewrite it, as well as clear `canShow`.
// Without a handler the hint shows unchanged.
bool TCustomAction::DoHint(AnsiString& hintStr) {
  bool canShow = true;
  if (OnHint) OnHint(hintStr, canShow);
  return canShow;
}

void TCustomAction::SetCaption(const AnsiString& value) {
  if (value == FCaption) return;
  ForEachLink([&](TActionLink* link) { link->SetCaption(value); });
  FCaption = value;
  Change();
}

void TCustomAction::SetChecked(bool value) {
  // FChecking turns away calls that come back to this action while its links, its group or Change
  // are still being worked through, such as a client reporting the check it was just given.
  if (value == FChecked || FChecking) return;
  TemporaryChange checking(FChecking, true);
  ForEachLink([&](TActionLink* link) { link->SetChecked(value); });
  FChecked = value;
  // FChecked is already stored when the others are cleared. If B is checked in group 1 and A gets
  // checked, A becomes true, B is set to false, and an unchecked C returns at the equality test.
  // Unchecking does not enter this loop, so the nested calls go no deeper.
  if (value && FGroupIndex > 0 && ActionList()) {
    for (int i = 0; i < ActionList()->ActionCount(); ++i) {
      TContainedAction* other = ActionList()->Actions(i);
      if (other != this && Is<TCustomAction>(other) &&
          static_cast<TCustomAction*>(other)->FGroupIndex == FGroupIndex)
        static_cast<TCustomAction*>(other)->SetChecked(false);
    }
  }
  Change();
}

void TCustomAction::SetEnabled(bool value) {
  if (value == FEnabled) return;
  if (ActionList()) {
    if (ActionList()->State() == asSuspended) {
      // Under asSuspended the value is stored silently: neither the links nor Change hear of it.
      FEnabled = value;
      return;
    }
    if (ActionList()->State() == asSuspendedEnabled) {
      // Under asSuspendedEnabled the new value goes to FSavedEnabledState only, so Enabled keeps
      // giving the present state and the clients are not told.
      FSavedEnabledState = value;
      return;
    }
  }
  ForEachLink([&](TActionLink* link) { link->SetEnabled(value); });
  FEnabled = value;
  Change();
}

void TCustomAction::SetGroupIndex(int value) {
  if (value == FGroupIndex) return;
  ForEachLink([&](TActionLink* link) { link->SetGroupIndex(value); });
  FGroupIndex = value;
  // A checked action joining a group unchecks the group's others.
  if (FChecked && value > 0) {
    // Cleared first because SetChecked(true) would otherwise return at its equality test and leave
    // the new group's other actions checked. FGroupIndex must already hold the new group, since
    // SetChecked compares against it.
    FChecked = false;
    SetChecked(true);
  }
  Change();
}

void TCustomAction::SetHelpContext(THelpContext value) {
  if (value == FHelpContext) return;
  ForEachLink([&](TActionLink* link) { link->SetHelpContext(value); });
  FHelpContext = value;
  Change();
}

void TCustomAction::SetHint(const AnsiString& value) {
  if (value == FHint) return;
  ForEachLink([&](TActionLink* link) { link->SetHint(value); });
  FHint = value;
  Change();
}

void TCustomAction::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  ForEachLink([&](TActionLink* link) { link->SetImageIndex(value); });
  FImageIndex = value;
  Change();
}

// Replaces the main shortcut only; HasShortCut goes on matching the secondary ones.
void TCustomAction::SetShortCut(TShortCut value) {
  if (value == FShortCut) return;
  ForEachLink([&](TActionLink* link) { link->SetShortCut(value); });
  FShortCut = value;
  Change();
}

void TCustomAction::SetVisible(bool value) {
  if (value == FVisible) return;
  ForEachLink([&](TActionLink* link) { link->SetVisible(value); });
  FVisible = value;
  Change();
}

// Leaves the present check state alone; the flag takes effect at the next Execute.
void TCustomAction::SetAutoCheck(bool value) {
  if (value == FAutoCheck) return;
  ForEachLink([&](TActionLink* link) { link->SetAutoCheck(value); });
  FAutoCheck = value;
  Change();
}

// A hint action normally has no OnExecute, so with the default setting the Update inside Execute
// could disable it, and Execute would then return false without passing the hint on.
THintAction::THintAction(TComponent* owner) : TCustomAction(owner) { SetDisableIfNoHandler(false); }

}  // namespace tk
