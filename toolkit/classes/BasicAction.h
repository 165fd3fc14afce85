// TBasicAction: a command that runs through its OnExecute handler or on a target component that handles
// it (ExecuteAction).
#pragma once

#include "toolkit/classes/Component.h"
#include "toolkit/rtl/Events.h"

namespace tk {

class TBasicAction : public TComponent {
  TK_CLASS(TBasicAction)

  explicit TBasicAction(TComponent* owner) : TComponent(owner) {}

  // True when the action can run on `target`; none by default.
  virtual bool HandlesTarget(TObject* target) { return false; }
  virtual void ExecuteTarget(TObject* target) {}
  virtual void UpdateTarget(TObject* target) {}
  // Calls OnExecute (OnUpdate); true when a handler ran.
  virtual bool Execute();
  virtual bool Update();

  // The component that started the action (a button, a menu item); cleared when it is destroyed.
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* value);

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TComponent* FActionComponent = nullptr;  // borrowed
};

}  // namespace tk
