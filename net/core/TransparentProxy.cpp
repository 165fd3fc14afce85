// The transparent-proxy base: chaining, the tunnel hop by hop, and the operations a proxy may lack.
#include "net/core/TransparentProxy.h"

#include "net/core/Exceptions.h"
#include "net/core/Intercept.h"

namespace tk {

// Tunnels one handler through a chain of proxies: each hop is asked for the next enabled proxy,
// and the last one for the real target. The links are borrowed pointers, kept free of loops by
// SetChainedProxy and cleared by Notification. The UDP and bind operations throw here, so a
// descendant overrides those it supports.
const char* const SNetProxyUdpNotSupported = "UDP Not supported by this proxy.";
const char* const SNetProxyCantBind = "Transparent proxy cannot bind.";

TK_IMPLEMENT_CLASS(TNetCustomTransparentProxy, TNetComponent)

void TNetCustomTransparentProxy::UdpAssociate(TNetSocketHandle*, const AnsiString&, Word, TNetIPVersion) {
  throw ENetTransparentProxyUDPNotSupported(SNetProxyUdpNotSupported);
}
void TNetCustomTransparentProxy::UdpRelease() {
  throw ENetTransparentProxyUDPNotSupported(SNetProxyUdpNotSupported);
}
int TNetCustomTransparentProxy::UdpReceiveFrom(TNetSocketHandle*, TNetBytes&, AnsiString&, Word&,
                                               TNetIPVersion&, int) {
  throw ENetTransparentProxyUDPNotSupported(SNetProxyUdpNotSupported);
}
void TNetCustomTransparentProxy::UdpSendTo(TNetSocketHandle*, const AnsiString&, Word, TNetIPVersion,
                                           const TNetBytes&) {
  throw ENetTransparentProxyUDPNotSupported(SNetProxyUdpNotSupported);
}
void TNetCustomTransparentProxy::BindThrough(TNetIOHandler*, const AnsiString&, Word, TNetIPVersion) {
  throw ENetTransparentProxyCantBind(SNetProxyCantBind);
}
bool TNetCustomTransparentProxy::ListenThrough(TNetIOHandler*, int) {
  throw ENetTransparentProxyCantBind(SNetProxyCantBind);
}

void TNetCustomTransparentProxy::ConnectThrough(TNetIOHandler* handler, const AnsiString& host, Word port,
                                                TNetIPVersion version) {
  // A disabled link ends the chain: enabled proxies behind it are not used either.
  if (FChainedProxy && FChainedProxy->IsEnabled()) {
    OpenTunnel(handler, FChainedProxy->Host, FChainedProxy->Port, Net_IPv4);
    // Must come second, since the handler reaches the chained proxy through the tunnel just
    // opened. With A chained to B and target T, A is asked for B, then B for T.
    FChainedProxy->ConnectThrough(handler, host, port, version);
  } else {
    OpenTunnel(handler, host, port, version);
  }
}

void TNetCustomTransparentProxy::SetChainedProxy(TNetCustomTransparentProxy* value) {
  // The walk starts at the value itself, so a proxy cannot be linked to itself, and it runs before
  // any change, so a throw keeps the old link.
  for (TNetCustomTransparentProxy* link = value; link; link = link->FChainedProxy)
    if (link == this) throw ENetTransparentProxyCircularLink(SNetCircularLink, {ClassName()});
  if (value == FChainedProxy) return;
  if (FChainedProxy) FChainedProxy->RemoveFreeNotification(this);
  FChainedProxy = value;
  if (FChainedProxy) FChainedProxy->FreeNotification(this);
}

void TNetCustomTransparentProxy::Assign(TPersistent* source) {
  if (!Is<TNetCustomTransparentProxy>(source)) return TNetComponent::Assign(source);
  auto* other = static_cast<TNetCustomTransparentProxy*>(source);
  // The chained proxy is not copied; the receiver keeps its own link.
  Host = other->Host;
  Password = other->Password;
  Port = other->Port;
  IPVersion = other->IPVersion;
  Username = other->Username;
}

void TNetCustomTransparentProxy::Notification(TComponent* component, TOperation operation) {
  TNetComponent::Notification(component, operation);
  if (operation == opRemove && component == FChainedProxy) FChainedProxy = nullptr;
}

}  // namespace tk
