// TNetServerIOHandler and TNetServerIOHandlerSSLBase: the factories of IO handlers for the connections a
// server accepts and for a server's own outgoing connections.
#pragma once

#include "net/core/Component.h"
#include "net/core/SSLIOHandlerSocketBase.h"

namespace tk {

class TNetIOHandler;
class TNetSocketHandle;

class TNetServerIOHandler : public TNetComponent {
  TK_CLASS(TNetServerIOHandler)
  TK_PUBLISHED_PROPERTIES
  explicit TNetServerIOHandler(TComponent* owner) : TNetComponent(owner) {}

  // A new IO handler (owned by the caller) for a connection accepted on `listening`, or nil when none
  // was accepted. `thread` and `yarn` are the calling server's, passed through for descendants.
  virtual TNetIOHandler* AcceptClient(TNetSocketHandle* listening, TObject* thread, TObject* yarn) {
    return nullptr;
  }
  // A new IO handler (owned by the caller) for an outgoing connection of a server.
  virtual TNetIOHandler* MakeClientHandler(TObject* caller) { return nullptr; }
  // Before the server starts listening, and after it stops.
  virtual void PrepareServerHandler() {}
  virtual void ShutdownServerHandler() {}

  // Borrowed; watched, so that it becomes nil when the component goes.
  TComponent* Scheduler() const { return FScheduler; }
  virtual void SetScheduler(TComponent* value);

  void Notification(TComponent* component, TOperation operation) override;

 private:
  TComponent* FScheduler = nullptr;
};

// The TLS server base: handlers for outgoing connections are TLS client handlers.
class TNetServerIOHandlerSSLBase : public TNetServerIOHandler {
  TK_CLASS(TNetServerIOHandlerSSLBase)
  using TNetServerIOHandler::TNetServerIOHandler;

  TNetIOHandler* MakeClientHandler(TObject* caller) override { return MakeTlsClientHandler(); }

  // Each returns a new handler owned by the caller: a TLS client handler with its own context and the
  // server's settings; a peer handler (ServerPeer) sharing the server's context; a peer handler that
  // builds its own.
  virtual TNetSSLIOHandlerSocketBase* MakeTlsClientHandler() = 0;
  virtual TNetSSLIOHandlerSocketBase* MakeSharedTlsPeerHandler() = 0;
  virtual TNetSSLIOHandlerSocketBase* MakeTlsPeerHandler() = 0;
};
using TNetServerIOHandlerSSLBaseClass = const TComponent::MetaClass*;

}  // namespace tk
