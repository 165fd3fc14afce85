// Actions with wide captions and hints: IWideCaptionAction, the helper that keeps an action's wide texts
// beside its 8-bit ones, TUniAction, and the routines the Unicode controls use to take an action's wide
// texts.
#pragma once

#include "toolkit/controls/Action.h"
#include "toolkit/rtl/Interfaces.h"

namespace tk {

// The unit name the action lists' assertions give.
inline constexpr const char* kActionListUnitName = "UniActnList";

class TControl;

// An action that keeps wide texts answers to this identity; any other action is 8-bit only.
class IWideCaptionAction {
 public:
  static constexpr TGUID IID = TGUID::Parse("{59D0AE37-8161-4AD6-9102-14B28E5761EB}");

 protected:
  ~IWideCaptionAction() = default;
};

// The wide caption and hint of one action, owned by the action. The toolkit tells an action's clients
// of a new 8-bit text before the action stores it; while a wide text is being set, its reading gives
// the text being replaced until the action has stored the new 8-bit form, so that the clients' "is it
// still linked" tests compare with the old text.
class TCustomActionHelper : public TComponent {
  TK_CLASS(TCustomActionHelper)

  // `owner` is the TCustomAction served.
  explicit TCustomActionHelper(TComponent* owner);

  TCustomAction* Action() const { return FAction; }
  WideString Caption() { return Read(FCaption, FAction->Caption()); }
  void SetCaption(const WideString& value);
  WideString Hint() { return Read(FHint, FAction->Hint()); }
  void SetHint(const WideString& value);
  // The wide text the action means by the 8-bit value it pushes to its clients.
  WideString CaptionFor(const AnsiString& value) const { return MeantBy(FCaption, value); }
  WideString HintFor(const AnsiString& value) const { return MeantBy(FHint, value); }

 private:
  struct TWideText {
    WideString Stored;
    bool Setting = false;
    WideString WideInProgress;  // the text being replaced
    AnsiString AnsiInProgress;  // the 8-bit form of the new text
  };
  static WideString Read(TWideText& text, const AnsiString& current);
  static WideString MeantBy(const TWideText& text, const AnsiString& value);
  void Write(TWideText& text, const WideString& value, const AnsiString& current,
             void (TCustomAction::*setter)(const AnsiString&));

  TCustomAction* FAction;  // borrowed: the owner
  TWideText FCaption;
  TWideText FHint;
};

// The helper of an action that keeps wide texts (made on first use), nil for other actions. Asserts that
// `action` is not nil.
TCustomActionHelper* GetWideActionHelper(TCustomAction* action);
// The wide texts of any action: kept wide, or its 8-bit texts widened.
WideString GetWideActionCaption(TCustomAction* action);
WideString GetWideActionHint(TCustomAction* action);
void SetWideActionCaption(TCustomAction* action, const WideString& value);
void SetWideActionHint(TCustomAction* action, const WideString& value);
// What an action link makes of the 8-bit value an action pushes: the action's wide text when that is
// what the value stands for, else the value widened.
WideString WideActionCaptionFor(TCustomAction* action, const AnsiString& value);
WideString WideActionHintFor(TCustomAction* action, const AnsiString& value);

// An action with a wide Caption and Hint.
class TUniAction : public TAction, public IWideCaptionAction {
  TK_CLASS(TUniAction)
  TK_PUBLISHED_PROPERTIES
  TK_INTERFACES(TAction, IWideCaptionAction)

  explicit TUniAction(TComponent* owner) : TAction(owner) {}

  WideString Caption() { return GetWideActionCaption(this); }
  void SetCaption(const WideString& value) { SetWideActionCaption(this, value); }
  WideString Hint() { return GetWideActionHint(this); }
  void SetHint(const WideString& value) { SetWideActionHint(this, value); }

  // The toolkit's assignment, then the wide texts.
  void Assign(TPersistent* source) override;

 protected:
  void DefineProperties(TFiler* filer) override;
};

// The wide caption and hint of `source` (an action, or a control) become those of `action`.
void AssignWideActionTexts(TCustomAction* action, TPersistent* source);

}  // namespace tk
