// Action links: the object between a client (a control, a menu item) and the action it is linked to.
// The action pushes its property changes through the link to the client; the client runs the action
// through the link. TActionLink is the base every client's link derives from; TControlActionLink and
// TWinControlActionLink serve the controls.
#pragma once

#include <vector>

#include "toolkit/controls/ShortCuts.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Object.h"

namespace tk {

using THelpContext = int;

class TBasicAction;
class TComponent;
class TControl;
class TWinControl;

class TActionLink : public TObject {
 public:
  // Links are made by class reference for their client (GetActionLinkClass).
  using MetaClass = TMetaClass<TActionLink, TObject*>;
  TK_CLASS(TActionLink)

  // `client` is borrowed: the client owns the link.
  explicit TActionLink(TObject* client) : FClient(client) {}
  TActionLink(const TActionLink&) = delete;
  TActionLink& operator=(const TActionLink&) = delete;
  ~TActionLink() override;

  TObject* Client() const { return FClient; }
  TBasicAction* Action() const { return FAction; }
  // Links to `value` (nil: to none); the link is then among `value`'s links (LinksOf).
  virtual void SetAction(TBasicAction* value);
  // Runs the action with `component` as the component that started it; true when it ran.
  virtual bool Execute(TComponent* component = nullptr);
  virtual bool Update();

  // Which of the action's properties the client takes over. By default every one, while an action is
  // linked; client links narrow this down (a caption the client changed itself is not linked any more).
  virtual bool IsCaptionLinked() { return FAction != nullptr; }
  virtual bool IsCheckedLinked() { return FAction != nullptr; }
  virtual bool IsEnabledLinked() { return FAction != nullptr; }
  virtual bool IsHelpContextLinked() { return FAction != nullptr; }
  virtual bool IsHintLinked() { return FAction != nullptr; }
  virtual bool IsImageIndexLinked() { return FAction != nullptr; }
  virtual bool IsShortCutLinked() { return FAction != nullptr; }
  virtual bool IsVisibleLinked() { return FAction != nullptr; }
  virtual bool IsOnExecuteLinked() { return FAction != nullptr; }
  virtual bool IsGroupIndexLinked() { return FAction != nullptr; }
  virtual bool IsAutoCheckLinked() { return FAction != nullptr; }

  // The action's new values, each applied to the client when linked. The actions unit calls them on
  // every link of an action (LinksOf) when one of its properties changes.
  virtual void SetCaption(const AnsiString& value) {}
  virtual void SetChecked(bool value) {}
  virtual void SetEnabled(bool value) {}
  virtual void SetHelpContext(int value) {}
  virtual void SetHint(const AnsiString& value) {}
  virtual void SetImageIndex(int value) {}
  virtual void SetShortCut(TShortCut value) {}
  virtual void SetVisible(bool value) {}
  virtual void SetOnExecute(const TNotifyEvent& value) {}
  virtual void SetGroupIndex(int value) {}
  virtual void SetAutoCheck(bool value) {}

  // The action changed as a whole (its Change); the client takes over all its linked properties.
  TNotifyEvent OnChange;
  void Change();

  // The links of `action`, in the order they were made.
  static std::vector<TActionLink*> LinksOf(const TBasicAction* action);
  // Calls Change on every link of `action`.
  static void NotifyChange(const TBasicAction* action);

 protected:
  TObject* FClient;  // borrowed

 private:
  TBasicAction* FAction = nullptr;  // borrowed; the client drops the link when the action goes
};

// A control's link. The action's values are read from its published properties (Caption, Enabled,
// Hint, Visible, HelpContext), so that any action class publishing them links to controls.
class TControlActionLink : public TActionLink {
  TK_CLASS(TControlActionLink)

  // `client` is a TControl.
  explicit TControlActionLink(TObject* client);

  bool IsCaptionLinked() override;
  bool IsEnabledLinked() override;
  bool IsHintLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetCaption(const AnsiString& value) override;
  void SetEnabled(bool value) override;
  void SetHint(const AnsiString& value) override;
  void SetVisible(bool value) override;
  void SetOnExecute(const TNotifyEvent& value) override;

 protected:
  TControl* Control() const;
};

class TWinControlActionLink : public TControlActionLink {
  TK_CLASS(TWinControlActionLink)

  // `client` is a TWinControl.
  explicit TWinControlActionLink(TObject* client);

  bool IsHelpContextLinked() override;
  void SetHelpContext(int value) override;
};

using TActionLinkClass = const TActionLink::MetaClass*;

// The published property `name` of `action` as text, integer or boolean; `fallback` when the action's
// class does not publish it.
AnsiString ActionStrProp(TBasicAction* action, std::string_view name, const AnsiString& fallback = {});
Int64 ActionOrdProp(TBasicAction* action, std::string_view name, Int64 fallback);
bool ActionHasProp(TBasicAction* action, std::string_view name);

}  // namespace tk
