// TContainedAction, an action that may belong to an action list, and TCustomActionList / TActionList,
// the non-visual component that holds a form's actions, offers them its OnExecute and OnUpdate first and
// finds them by shortcut.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/ShortCuts.h"

namespace tk {

class TChangeLink;
class TCustomActionList;
class TCustomImageList;
class TReader;

class TContainedAction : public TBasicAction {
  TK_CLASS(TContainedAction)

  explicit TContainedAction(TComponent* owner) : TBasicAction(owner) {}
  // Leaves its action list.
  ~TContainedAction() override;

  // Offered in turn to the action list, the application's OnActionExecute, the own handler and, last,
  // the application window as CM_ACTIONEXECUTE (which passes it to the forms and their controls); true
  // when one ran it. Update likewise, with CM_ACTIONUPDATE.
  bool Execute() override;
  bool Update() override;

  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* value);
  // The position in the action list; -1 outside one.
  int Index() const;
  void SetIndex(int value);
  const AnsiString& Category() const { return FCategory; }
  void SetCategory(const AnsiString& value);

  // Fires OnChange; every setter of a value calls it after the linked clients heard of the value.
  virtual void Change();
  TNotifyEvent OnChange;

  // Streaming: an action is a child of its list.
  bool HasParent() const override { return FActionList != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void ReadState(TReader* reader) override;

 private:
  friend class TCustomActionList;
  TCustomActionList* FActionList = nullptr;  // borrowed; the list forgets its actions when it goes
  AnsiString FCategory;
};

// asSuspended: actions neither run nor follow Enabled; asSuspendedEnabled: every action is enabled, the
// old states come back with asNormal.
TK_ENUM(TActionListState, asNormal, asSuspended, asSuspendedEnabled)

// The form asks its action lists for the commands of keyboard shortcuts (IShortCutHandler).
class TCustomActionList : public TComponent, public IShortCutHandler {
  TK_CLASS(TCustomActionList)

  explicit TCustomActionList(TComponent* owner);
  ~TCustomActionList() override;

  int ActionCount() const { return static_cast<int>(FActions.size()); }
  // EListError outside 0..ActionCount-1.
  TContainedAction* Actions(int index) const;
  // The action joins the list (SetActionList does the same from the action's side).
  void AddAction(TContainedAction* action);
  void RemoveAction(TContainedAction* action);

  // OnExecute / OnUpdate; true when the handler set Handled.
  virtual bool ExecuteAction(TBasicAction* action);
  virtual bool UpdateAction(TBasicAction* action);
  // Runs the first enabled action whose shortcut or secondary shortcuts hold `shortCut`; true when one ran.
  virtual bool IsShortCut(TShortCut shortCut);
  // The same for the shortcut of a key message.
  bool IsShortCut(TMessage& message) override;

  // Borrowed; the list hears when it changes or goes.
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* value);
  TActionListState State() const { return FState; }
  void SetState(TActionListState value);

  TNotifyEvent OnChange;
  TActionEvent OnExecute;
  TActionEvent OnUpdate;

  // Streaming: the actions the root owns are the list's children, in list order.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // Fires OnChange and tells every action (an image list change reaches their clients).
  virtual void Change();

 private:
  friend class TContainedAction;
  void ImageListChange(TObject* sender);

  std::vector<TContainedAction*> FActions;  // borrowed; each action leaves the list when it goes
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TActionListState FState = asNormal;
};

class TActionList : public TCustomActionList {
  TK_CLASS(TActionList)
  TK_PUBLISHED_PROPERTIES
  using TCustomActionList::TCustomActionList;
};

}  // namespace tk
