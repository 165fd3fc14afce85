// TNetCustomTransparentProxy: the base of proxies that tunnel a connection to its target (SOCKS), chainable
// hop by hop.
#pragma once

#include "net/core/Bytes.h"
#include "net/core/Component.h"
#include "net/core/Stack.h"

namespace tk {

class TNetIOHandler;
class TNetSocketHandle;

extern const char* const SNetProxyUdpNotSupported;  // "UDP Not supported by this proxy."
extern const char* const SNetProxyCantBind;         // "Transparent proxy cannot bind."

class TNetCustomTransparentProxy : public TNetComponent {
  TK_CLASS(TNetCustomTransparentProxy)
  explicit TNetCustomTransparentProxy(TComponent* owner) : TNetComponent(owner) {}

  virtual bool IsEnabled() const = 0;
  virtual void SetEnabledFlag(bool value) {}
  // Runs the proxy's handshake on a handler already connected to the proxy, asking it for host:port.
  virtual void OpenTunnel(TNetIOHandler* handler, const AnsiString& host, Word port,
                          TNetIPVersion version) = 0;
  virtual void UdpAssociate(TNetSocketHandle* handle, const AnsiString& host, Word port,
                            TNetIPVersion version);
  virtual void UdpRelease();
  // Waits at most `timeout` ms for one datagram; its data goes to the start of `bytes`.
  virtual int UdpReceiveFrom(TNetSocketHandle* handle, TNetBytes& bytes, AnsiString& address, Word& port,
                             TNetIPVersion& version, int timeout);
  virtual void UdpSendTo(TNetSocketHandle* handle, const AnsiString& address, Word port,
                         TNetIPVersion version, const TNetBytes& bytes);
  virtual void BindThrough(TNetIOHandler* handler, const AnsiString& host, Word port, TNetIPVersion version);
  virtual bool ListenThrough(TNetIOHandler* handler, int timeout);
  // With an enabled chained proxy, tunnels to it (always as IPv4) and lets it continue along the chain;
  // otherwise tunnels straight to the target.
  void ConnectThrough(TNetIOHandler* handler, const AnsiString& host, Word port, TNetIPVersion version);

  AnsiString Host;
  AnsiString Password;
  Word Port = 0;
  TNetIPVersion IPVersion = Net_IPv4;
  AnsiString Username;
  TNetCustomTransparentProxy* ChainedProxy() const { return FChainedProxy; }
  // Raises ENetTransparentProxyCircularLink when the chain of `value` leads back here.
  void SetChainedProxy(TNetCustomTransparentProxy* value);

  void Assign(TPersistent* source) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TNetCustomTransparentProxy* FChainedProxy = nullptr;  // borrowed, watched for destruction
};

}  // namespace tk
