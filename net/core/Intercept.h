// TNetConnectionIntercept: a chainable filter that sees and may replace every byte a connection receives
// and sends, and is told when its connection starts and ends.
#pragma once

#include "net/core/Bytes.h"
#include "net/core/Component.h"

namespace tk {

extern const char* const SNetCircularLink;  // "%s: Circular links are not allowed"

using TNetInterceptNotifyEvent = TMethodPtr<void(TObject* Sender)>;
using TNetInterceptStreamEvent = TMethodPtr<void(TObject* Sender, TNetBytes& Buffer)>;

// Received data flows from the last intercept of a chain to the first; outgoing data from the first to the
// last. A handler may replace or resize the array; its length is what was received or is sent.
class TNetConnectionIntercept : public TNetBaseComponent {
  TK_CLASS(TNetConnectionIntercept)
  TK_PUBLISHED_PROPERTIES
  explicit TNetConnectionIntercept(TComponent* owner) : TNetBaseComponent(owner) {}

  virtual void AttachConnection(TComponent* connection);
  virtual void DetachConnection();
  virtual void FilterReceived(TNetBytes& bytes);
  virtual void FilterOutgoing(TNetBytes& bytes);

  TComponent* AttachedConnection() const { return FAttachedConnection; }
  TNetConnectionIntercept* Intercept() const { return FIntercept; }
  // Raises ENetInterceptCircularLink when `value`'s chain leads back here (itself included).
  void SetIntercept(TNetConnectionIntercept* value);
  bool ClientSide = true;

  TNetInterceptNotifyEvent OnConnect;
  TNetInterceptNotifyEvent OnDisconnect;
  TNetInterceptStreamEvent OnReceive;
  TNetInterceptStreamEvent OnSend;

  void Notification(TComponent* component, TOperation operation) override;

 private:
  TComponent* FAttachedConnection = nullptr;      // borrowed
  TNetConnectionIntercept* FIntercept = nullptr;  // borrowed, watched for destruction
};

}  // namespace tk
