// Wide action texts and TUniAction.
#include "unicode_controls/win32/UniActions.h"

#include "toolkit/controls/Control.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "unicode_controls/WideCodecs.h"
#include "unicode_controls/WideStreamProps.h"
#include "unicode_controls/win32/UniControlHelpers.h"

namespace tk {

// Keeps a wide caption and hint for actions that support IWideCaptionAction, beside the 8-bit
// texts the toolkit's action holds. The wide texts live in a TCustomActionHelper, a component
// owned by the action and made on first use, even by a read. The free routines look for that
// helper and fall back to widening or narrowing the 8-bit text when there is none. Setting a text
// runs the action's own 8-bit setter, and meanwhile action links can ask for the wide text still
// in force and for the one an incoming 8-bit value means.
TK_IMPLEMENT_CLASS(TCustomActionHelper, TComponent)
TK_IMPLEMENT_CLASS(TUniAction, TAction)
TK_PROPERTIES(TUniAction, TK_PROPERTY(Caption, Caption, SetCaption), TK_PROPERTY(Hint, Hint, SetHint))

namespace {

const TUnitRegistration kUniActionsUnit({TUnitId::UniControls, [] { RegisterClass(&TUniAction::ClassInfo); },
                                         [] { UnregisterClass(&TUniAction::ClassInfo); }});

}  // namespace

// ---- TCustomActionHelper

TCustomActionHelper::TCustomActionHelper(TComponent* owner)
    : TComponent(owner), FAction(As<TCustomAction>(owner)) {}

// During a Write, an action whose 8-bit text is not yet the incoming one still has its previous
// wide text, which is what links compare their controls with. Otherwise the stored text is checked
// against the current 8-bit one.
WideString TCustomActionHelper::Read(TWideText& text, const AnsiString& current) {
  if (text.Setting && current != text.AnsiInProgress) return text.WideInProgress;
  return GetSyncedWideString(text.Stored, current);
}

// Only the narrow value now being written stands for the stored wide text, so this relies on
// Stored being updated before the setter runs. Any other value, such as the empty text in between,
// is simply widened.
WideString TCustomActionHelper::MeantBy(const TWideText& text, const AnsiString& value) {
  if (text.Setting && value == text.AnsiInProgress) return text.Stored;
  return Widen(value);
}

// Going from Ж to Щ where both narrow to "?", the setter first gets an empty text and
// WideInProgress is cleared, so emptied controls still count as linked when "?" follows and means
// Щ.
void TCustomActionHelper::Write(TWideText& text, const WideString& value, const AnsiString& current,
                                void (TCustomAction::*setter)(const AnsiString&)) {
  // Must be read before AnsiInProgress and Setting change, since Read depends on both.
  text.WideInProgress = Read(text, current);
  text.AnsiInProgress = Narrow(value);
  text.Setting = true;
  // Also ends the in-progress state when a setter throws; left on, later reads could return the
  // outdated WideInProgress.
  ScopeGuard done([&text] { text.Setting = false; });
  SetSyncedWideString(value, text.Stored, current, [this, &text, setter](const AnsiString& narrow) {
    // The 8-bit text is emptied first when it would not change: clients see an empty text in between.
    if (narrow.empty() && !text.AnsiInProgress.empty()) text.WideInProgress.clear();
    (FAction->*setter)(narrow);
  });
}

void TCustomActionHelper::SetCaption(const WideString& value) {
  Write(FCaption, value, FAction->Caption(), &TCustomAction::SetCaption);
}

void TCustomActionHelper::SetHint(const WideString& value) {
  Write(FHint, value, FAction->Hint(), &TCustomAction::SetHint);
}

// ---- the routines

TCustomActionHelper* GetWideActionHelper(TCustomAction* action) {
  Assert(action != nullptr, "", kActionListUnitName, __LINE__);
  if (!Supports(action, IWideCaptionAction::IID)) return nullptr;
  // The helper is found by type among the action's own components, so later calls reuse the one
  // created below.
  for (int i = 0; i < action->ComponentCount(); ++i)
    if (auto* helper = dynamic_cast<TCustomActionHelper*>(action->Components(i))) return helper;
  return Create<TCustomActionHelper>(action);
}

WideString GetWideActionCaption(TCustomAction* action) {
  if (TCustomActionHelper* helper = GetWideActionHelper(action)) return helper->Caption();
  return Widen(action->Caption());
}

WideString GetWideActionHint(TCustomAction* action) {
  if (TCustomActionHelper* helper = GetWideActionHelper(action)) return helper->Hint();
  return Widen(action->Hint());
}

void SetWideActionCaption(TCustomAction* action, const WideString& value) {
  if (TCustomActionHelper* helper = GetWideActionHelper(action))
    helper->SetCaption(value);
  else
    action->SetCaption(Narrow(value));
}

void SetWideActionHint(TCustomAction* action, const WideString& value) {
  if (TCustomActionHelper* helper = GetWideActionHelper(action))
    helper->SetHint(value);
  else
    action->SetHint(Narrow(value));
}

WideString WideActionCaptionFor(TCustomAction* action, const AnsiString& value) {
  if (TCustomActionHelper* helper = GetWideActionHelper(action)) return helper->CaptionFor(value);
  return Widen(value);
}

WideString WideActionHintFor(TCustomAction* action, const AnsiString& value) {
  if (TCustomActionHelper* helper = GetWideActionHelper(action)) return helper->HintFor(value);
  return Widen(value);
}

// ---- TUniAction

void TUniAction::Assign(TPersistent* source) {
  // The wide texts go last, so that the base's 8-bit assignment does not have the final word.
  TAction::Assign(source);
  AssignWideActionTexts(this, source);
}

void TUniAction::DefineProperties(TFiler* filer) {
  TAction::DefineProperties(filer);
  DefineWideStreamProperties(filer, this);
}

void AssignWideActionTexts(TCustomAction* action, TPersistent* source) {
  // A source action without wide support gives its widened 8-bit texts; a source that is neither
  // action nor control, or nil, changes nothing.
  if (auto* from = dynamic_cast<TCustomAction*>(source)) {
    SetWideActionCaption(action, GetWideActionCaption(from));
    SetWideActionHint(action, GetWideActionHint(from));
  } else if (auto* control = dynamic_cast<TControl*>(source)) {
    SetWideActionCaption(action, GetWideControlText(control));
    SetWideActionHint(action, GetWideControlHint(control));
  }
}

}  // namespace tk
