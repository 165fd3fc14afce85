// TCustomAction and TAction: actions with a caption, hint, shortcut, image and check state that their
// linked clients (menu items, controls) show and follow; THintAction, which carries a hint to the status
// bars.
#pragma once

#include <vector>

#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/ActionList.h"

namespace tk {

using THintEvent = TMethodPtr<void(AnsiString& HintStr, bool& CanShow)>;

class TCustomAction : public TContainedAction {
  TK_CLASS(TCustomAction)

  explicit TCustomAction(TComponent* owner) : TContainedAction(owner) {}

  // From another TCustomAction: caption, hint, check state, enabled, visibility, shortcut, image, help
  // context, group and auto check.
  void Assign(TPersistent* source) override;

  // Nothing while the action list is suspended. Updates first; an enabled action with AutoCheck
  // toggles its check (a checked one of a group stays checked), then runs when enabled.
  bool Execute() override;
  // The inherited offers; when nobody handled the update and DisableIfNoHandler is set, an action
  // without OnExecute is disabled.
  bool Update() override;
  // Runs the action for its shortcut.
  virtual bool HandleShortCut() { return Execute(); }
  // The shortcut or one of the secondary ones.
  bool HasShortCut(TShortCut value) const;
  // OnHint; true when the hint may show.
  virtual bool DoHint(AnsiString& hintStr);

  // Each setter tells the linked clients (they compare with the old value) before storing and Change.
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& value);
  bool Checked() const { return FChecked; }
  // Checking an action of a group (GroupIndex > 0) unchecks the others of its list in that group.
  void SetChecked(bool value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext value);
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  std::vector<TShortCut>& SecondaryShortCuts() { return FSecondaryShortCuts; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value);
  bool DisableIfNoHandler() const { return FDisableIfNoHandler; }
  void SetDisableIfNoHandler(bool value) { FDisableIfNoHandler = value; }
  // The action list is not asNormal.
  bool Suspended() const;
  // Tells the linked clients (those whose click handler was the old one take the new one), then sets
  // OnExecute.
  void SetOnExecute(const TNotifyEvent& value);

  THintEvent OnHint;

 private:
  friend class TCustomActionList;
  // Calls `apply` on every link of a client.
  template <class Apply>
  void ForEachLink(Apply apply);

  AnsiString FCaption;
  bool FChecked = false;
  bool FChecking = false;
  bool FEnabled = true;
  bool FSavedEnabledState = true;
  int FGroupIndex = 0;
  THelpContext FHelpContext = 0;
  AnsiString FHint;
  int FImageIndex = -1;
  TShortCut FShortCut = scNone;
  std::vector<TShortCut> FSecondaryShortCuts;
  bool FVisible = true;
  bool FAutoCheck = false;
  bool FDisableIfNoHandler = true;
};

class TAction : public TCustomAction {
  TK_CLASS(TAction)
  TK_PUBLISHED_PROPERTIES
  using TCustomAction::TCustomAction;
};

// An action whose execution offers its hint to the application window and the status bars; it stays
// enabled without a handler. The application runs one for each new hint when it has no OnHint.
class THintAction : public TCustomAction {
  TK_CLASS(THintAction)
  TK_PUBLISHED_PROPERTIES

  explicit THintAction(TComponent* owner);
};

}  // namespace tk
