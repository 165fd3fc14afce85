// TBasicAction: running the handlers and following the component that started it.
#include "toolkit/classes/BasicAction.h"

namespace tk {

// Runs the action's own handlers and follows the component that started it: the setter links to
// that component for a free notification, and Notification clears the borrowed pointer when it
// goes.
TK_IMPLEMENT_CLASS(TBasicAction, TComponent)

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::SetActionComponent(TComponent* value) {
  if (FActionComponent == value) return;
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  FActionComponent = value;
  if (FActionComponent) FActionComponent->FreeNotification(this);
}

void TBasicAction::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The base call has already dropped the link; only the pointer is left.
  if (operation == opRemove && component == FActionComponent) FActionComponent = nullptr;
}

}  // namespace tk
