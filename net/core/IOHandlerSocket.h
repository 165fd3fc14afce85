// TNetIOHandlerSocket: the IO handler that owns a socket handle: it allocates, binds and prepares the
// socket, supplies the transport, derives and parses the destination, and keeps a transparent proxy.
#pragma once

#include <memory>

#include "net/core/IOHandler.h"
#include "net/core/SocketHandle.h"
#include "net/core/TransparentProxy.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

TK_ENUM(TNetReuseSocket, rsOSDependent, rsTrue, rsFalse)

class TNetIOHandlerSocket : public TNetIOHandler {
  TK_CLASS(TNetIOHandlerSocket)
  TK_PUBLISHED_PROPERTIES
  explicit TNetIOHandlerSocket(TComponent* owner);
  ~TNetIOHandlerSocket() override;

  // Allocates (stream socket), binds and prepares the socket; TNetIOHandlerStack then connects it.
  virtual void EstablishConnection();
  void OpenTransport() override;
  void CloseTransport() override;
  bool KnownConnected() override;
  bool TransportAvailable() override { return SocketAllocated(); }
  // 10058, 10053 and 10054 end the connection gracefully; any other error raises here.
  int TransportErrorCode(int result) override;
  [[noreturn]] void RaiseTransportError(int code) override;
  Int64 WriteFileContents(const AnsiString& fileName, bool allowPlatformTransfer = true) override;

  bool SocketAllocated() const { return FSocketHandle && FSocketHandle->HandleAllocated(); }
  TNetSocketHandle* SocketHandle() const { return FSocketHandle.get(); }

  // Host, then ":" and Port when Port is above 0 and not DefaultPort.
  AnsiString Destination() const override;
  // At the last ":": the host before, the port after (DefaultPort when not a number); without ":" nothing.
  void SetDestination(const AnsiString& value) override;
  bool UseNagle() const;
  void SetUseNagle(bool value);
  TNetIPVersion IPVersion() const { return FIPVersion; }
  void SetIPVersion(TNetIPVersion value) { FIPVersion = value; }
  // The proxy in use; without one, a SOCKS object with SOCKS off is made and kept, so this is never nil.
  virtual TNetCustomTransparentProxy* TransparentProxy() const;
  // A proxy with an owner is used as it is; one without is copied into a proxy of this handler.
  virtual void SetTransparentProxy(TNetCustomTransparentProxy* value);

  AnsiString BoundIP;
  Word BoundPort = 0;
  Word ClientPortMin = 0;
  Word ClientPortMax = 0;
  Word DefaultPort = 0;
  TNetReuseSocket ReuseSocket = rsOSDependent;
  TNotifyEvent OnBeforeBind;
  TNotifyEvent OnAfterBind;
  TNotifyEvent OnSocketAllocated;

  void Notification(TComponent* component, TOperation operation) override;

 protected:
  virtual void NotifyBeforeBind() {
    if (OnBeforeBind) OnBeforeBind(this);
  }
  virtual void NotifyAfterBind() {
    if (OnAfterBind) OnAfterBind(this);
  }
  virtual void NotifySocketAllocated() {
    if (OnSocketAllocated) OnSocketAllocated(this);
  }

  std::unique_ptr<TNetSocketHandle> FSocketHandle;

 private:
  void LetProxyGo();
  bool FUseNagle = true;
  TNetIPVersion FIPVersion = Net_IPv4;
  // The copy of settings given without an owner, or the SOCKS object the getter made.
  mutable TOwned<TNetCustomTransparentProxy> FOwnProxy;
  mutable TNetCustomTransparentProxy* FTransparentProxy = nullptr;  // FOwnProxy, or a component (watched)
};

}  // namespace tk
