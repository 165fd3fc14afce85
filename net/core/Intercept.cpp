// Connection intercepts and their chains.
#include "net/core/Intercept.h"

#include "net/core/Exceptions.h"

namespace tk {

// The placeholder is the class name; a "%d" here would not format it.
const char* const SNetCircularLink = "%s: Circular links are not allowed";

// Passes connection events and byte buffers along a linked chain of intercepts, each one calling
// its own handler and its successor in FIntercept. Attaching and outgoing data run the own handler
// before the successor; detaching and received data run the successor first, so the two directions
// mirror each other. The buffer goes by reference, so each handler works on what the handlers
// before it left.
TK_IMPLEMENT_CLASS(TNetConnectionIntercept, TNetBaseComponent)
TK_PROPERTIES(TNetConnectionIntercept, TK_PROPERTY(Intercept, Intercept, SetIntercept),
              TK_PROPERTY(OnConnect, OnConnect, OnConnect),
              TK_PROPERTY(OnDisconnect, OnDisconnect, OnDisconnect),
              TK_PROPERTY(OnReceive, OnReceive, OnReceive), TK_PROPERTY(OnSend, OnSend, OnSend))

void TNetConnectionIntercept::AttachConnection(TComponent* connection) {
  FAttachedConnection = connection;
  if (OnConnect) OnConnect(this);
  if (FIntercept) FIntercept->AttachConnection(connection);
}

void TNetConnectionIntercept::DetachConnection() {
  if (FIntercept) FIntercept->DetachConnection();
  if (OnDisconnect) OnDisconnect(this);
  // Cleared last, so that the OnDisconnect handler can still read AttachedConnection.
  FAttachedConnection = nullptr;
}

void TNetConnectionIntercept::FilterReceived(TNetBytes& bytes) {
  if (FIntercept) FIntercept->FilterReceived(bytes);
  if (OnReceive) OnReceive(this, bytes);
}

void TNetConnectionIntercept::FilterOutgoing(TNetBytes& bytes) {
  if (OnSend) OnSend(this, bytes);
  if (FIntercept) FIntercept->FilterOutgoing(bytes);
}

void TNetConnectionIntercept::SetIntercept(TNetConnectionIntercept* value) {
  // The walk comes before any change, so a refused link leaves the old one in place. With A linked
  // to B, giving B the intercept A finds B at the second step; such a ring would make the
  // recursive calls endless.
  for (TNetConnectionIntercept* link = value; link; link = link->FIntercept)
    if (link == this) throw ENetInterceptCircularLink(SNetCircularLink, {ClassName()});
  if (value == FIntercept) return;
  if (FIntercept) FIntercept->RemoveFreeNotification(this);
  FIntercept = value;
  if (FIntercept) FIntercept->FreeNotification(this);
}

void TNetConnectionIntercept::Notification(TComponent* component, TOperation operation) {
  TNetBaseComponent::Notification(component, operation);
  if (operation == opRemove && component == FIntercept) FIntercept = nullptr;
}

}  // namespace tk
