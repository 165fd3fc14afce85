// Wide action links of controls.
#include "unicode_controls/win32/UniActionLinks.h"

#include "toolkit/controls/Action.h"
#include "toolkit/controls/Control.h"
#include "toolkit/rtl/WideConvert.h"
#include "unicode_controls/win32/UniActions.h"
#include "unicode_controls/win32/UniControlHelpers.h"

namespace tk {

namespace {

// The action of `link` when it keeps wide texts or not, as a custom action; nil for other actions.
TCustomAction* CustomAction(TActionLink* link) { return dynamic_cast<TCustomAction*>(link->Action()); }

// The link classes ask this on top of their base's own test, because different wide texts can
// narrow to the same 8-bit text: on a code page without Cyrillic, Ж and Щ can both become "?". A
// link whose action is nil or no custom action counts as not linked.
bool WideCaptionLinked(TActionLink* link, TControl* control) {
  TCustomAction* action = CustomAction(link);
  return action && GetWideActionCaption(action) == GetWideControlText(control);
}

bool WideHintLinked(TActionLink* link, TControl* control) {
  TCustomAction* action = CustomAction(link);
  return action && GetWideActionHint(action) == GetWideControlHint(control);
}

}  // namespace

// While an action's caption is being set, IsCaptionLinked still compares the control with the old
// wide caption, and WideActionCaptionFor turns the narrow value into the new wide one. The test
// must come before the write: a control whose text was changed on its own fails it and keeps that
// text. Hints work the same way.
#define TK_UNI_ACTION_LINK_BODY(Self, Base)                                                                \
  TK_IMPLEMENT_CLASS(Self, Base)                                                                           \
  bool Self::IsCaptionLinked() { return Base::IsCaptionLinked() && WideCaptionLinked(this, Control()); }   \
  bool Self::IsHintLinked() { return Base::IsHintLinked() && WideHintLinked(this, Control()); }            \
  void Self::SetCaption(const AnsiString& value) {                                                         \
    if (IsCaptionLinked()) SetWideControlText(Control(), WideActionCaptionFor(CustomAction(this), value)); \
  }                                                                                                        \
  void Self::SetHint(const AnsiString& value) {                                                            \
    if (IsHintLinked()) SetWideControlHint(Control(), WideActionHintFor(CustomAction(this), value));       \
  }

TK_UNI_ACTION_LINK_BODY(TUniControlActionLink, TControlActionLink)
TK_UNI_ACTION_LINK_BODY(TUniWinControlActionLink, TWinControlActionLink)
TK_UNI_ACTION_LINK_BODY(TUniButtonActionLink, TButtonActionLink)
TK_UNI_ACTION_LINK_BODY(TUniListViewActionLink, TListViewActionLink)
TK_UNI_ACTION_LINK_BODY(TUniComboBoxExActionLink, TComboBoxExActionLink)
TK_UNI_ACTION_LINK_BODY(TUniSpeedButtonActionLink, TSpeedButtonActionLink)
TK_UNI_ACTION_LINK_BODY(TUniToolButtonActionLink, TToolButtonActionLink)

#undef TK_UNI_ACTION_LINK_BODY

TActionLinkClass GetWideActionLinkClass(TControl* control, TActionLinkClass inherited) {
  TActionLinkClass chosen;
  // List views and button controls are windowed too, so TWinControl is tested after them; moved
  // up, it would give them the plain windowed link.
  if (Is<TCustomListView>(control))
    chosen = &TUniListViewActionLink::ClassInfo;
  else if (Is<TCustomComboBoxEx>(control))
    chosen = &TUniComboBoxExActionLink::ClassInfo;
  else if (Is<TSpeedButton>(control))
    chosen = &TUniSpeedButtonActionLink::ClassInfo;
  else if (Is<TToolButton>(control))
    chosen = &TUniToolButtonActionLink::ClassInfo;
  else if (Is<TButtonControl>(control))
    chosen = &TUniButtonActionLink::ClassInfo;
  else if (Is<TWinControl>(control))
    chosen = &TUniWinControlActionLink::ClassInfo;
  else
    chosen = &TUniControlActionLink::ClassInfo;
  // Equality is required, not mere descent: a button whose inherited class is
  // TWinControlActionLink fails here, since the chosen link's parent is TButtonActionLink.
  Assert(chosen->Parent == inherited, "", kActionListUnitName, __LINE__);
  return chosen;
}

void WideControlActionChange(TControl* control, TObject* sender, bool checkDefaults,
                             const std::function<void()>& inherited) {
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action || !Supports(action, IWideCaptionAction::IID)) {
    inherited();
    return;
  }
  const WideString text = GetWideControlText(control);
  // With checkDefaults on, a control named Button1 showing "Button1" still takes the caption,
  // while one showing "Save" does not. This has to be read before inherited runs, which may fill
  // in the text.
  const bool takeCaption = !checkDefaults || text.empty() || text == AnsiToWide(control->Name());
  const bool takeHint = !checkDefaults || GetWideControlHint(control).empty();
  inherited();
  if (takeCaption) SetWideControlText(control, GetWideActionCaption(action));
  if (takeHint) SetWideControlHint(control, GetWideActionHint(action));
}

}  // namespace tk
