// The server-side IO handler bases.
#include "net/core/ServerIOHandler.h"

#include "toolkit/classes/PropInfo.h"

namespace tk {

// Keeps the server handler's link to its scheduler valid by moving the free notification whenever
// the scheduler changes.
TK_IMPLEMENT_CLASS(TNetServerIOHandler, TNetComponent)
TK_IMPLEMENT_CLASS(TNetServerIOHandlerSSLBase, TNetServerIOHandler)
TK_PROPERTIES(TNetServerIOHandler, TK_PROPERTY(Scheduler, Scheduler, SetScheduler))

void TNetServerIOHandler::SetScheduler(TComponent* value) {
  if (value == FScheduler) return;
  // The old scheduler must stop notifying this component before the link to it is lost.
  if (FScheduler) FScheduler->RemoveFreeNotification(this);
  FScheduler = value;
  if (FScheduler) FScheduler->FreeNotification(this);
}

void TNetServerIOHandler::Notification(TComponent* component, TOperation operation) {
  TNetComponent::Notification(component, operation);
  if (operation == opRemove && component == FScheduler) FScheduler = nullptr;
}

}  // namespace tk
