// The socket-owning IO handler: opening, binding, transport errors, destination text and the proxy.
#include "net/core/IOHandlerSocket.h"

#include "net/core/Exceptions.h"
#include "net/core/Socks.h"
#include "net/core/TextRoutines.h"
#include "toolkit/platform/System.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Manages the socket beneath a buffered connection, from making the handle to binding and
// releasing it. OpenTransport prepares the handle object and goes on to EstablishConnection only
// when a host and a port are set; CloseTransport gives up the socket but keeps the object, so a
// later open reuses it. Settings live in fields and are pushed to the handle as it is prepared,
// because no handle exists before the first open. The proxy is tracked by two pointers, one that
// owns and one that is in use.
TK_IMPLEMENT_CLASS(TNetIOHandlerSocket, TNetIOHandler)
TK_PROPERTIES(TNetIOHandlerSocket, TK_PROPERTY(BoundIP, BoundIP, BoundIP),
              TK_PROPERTY(BoundPort, BoundPort, BoundPort, TK_DEFAULT(0)),
              TK_PROPERTY(DefaultPort, DefaultPort, DefaultPort, TK_DEFAULT(0)),
              TK_PROPERTY(TransparentProxy, TransparentProxy, SetTransparentProxy),
              TK_PROPERTY(UseNagle, UseNagle, SetUseNagle, TK_DEFAULT(true)),
              TK_PROPERTY(ReuseSocket, ReuseSocket, ReuseSocket, TK_DEFAULT(rsOSDependent)),
              TK_PROPERTY(IPVersion, IPVersion, SetIPVersion, TK_DEFAULT(Net_IPv4)),
              TK_PROPERTY(OnBeforeBind, OnBeforeBind, OnBeforeBind),
              TK_PROPERTY(OnAfterBind, OnAfterBind, OnAfterBind),
              TK_PROPERTY(OnSocketAllocated, OnSocketAllocated, OnSocketAllocated))

TNetIOHandlerSocket::TNetIOHandlerSocket(TComponent* owner) : TNetIOHandler(owner) {}

TNetIOHandlerSocket::~TNetIOHandlerSocket() {
  // An exception leaving a destructor would end the program, so a failing close is swallowed.
  try {
    TNetIOHandlerSocket::CloseTransport();
  } catch (...) {
  }
}

void TNetIOHandlerSocket::OpenTransport() {
  TNetIOHandler::OpenTransport();
  if (!FSocketHandle)
    FSocketHandle = std::make_unique<TNetSocketHandle>(nullptr);
  else
    FSocketHandle->ClearBinding(true);
  FSocketHandle->SetClientPortMin(ClientPortMin);
  FSocketHandle->SetClientPortMax(ClientPortMax);
  if (!Host().empty() && Port() > 0) EstablishConnection();
}

void TNetIOHandlerSocket::CloseTransport() {
  if (FSocketHandle) FSocketHandle->ReleaseHandle();
  TNetIOHandler::CloseTransport();
}

bool TNetIOHandlerSocket::KnownConnected() {
  // Unread input counts as connected even after the socket is released, so that a reader can still
  // take what arrived before the close.
  return (SocketAllocated() && TNetIOHandler::KnownConnected()) || !InputIsEmpty();
}

int TNetIOHandlerSocket::TransportErrorCode(int result) {
  return GlobalStack()->CheckSocketResultExcept(result, {NetErrShutdown, NetErrConnAborted, NetErrConnReset});
}

void TNetIOHandlerSocket::RaiseTransportError(int code) { GlobalStack()->RaiseForSocketError(code); }

// The order matters: the IP version is handed over before the socket is created, and address reuse
// has to be set before the bind to affect it. BoundIP, BoundPort and ReuseSocket are read after
// OnBeforeBind and OnSocketAllocated have run, so those events can still change them.
void TNetIOHandlerSocket::EstablishConnection() {
  NotifyBeforeBind();
  FSocketHandle->SetIPVersion(FIPVersion);
  FSocketHandle->AllocateHandle(NetSockStream, 0);
  NotifySocketAllocated();
  if (!BoundIP.empty()) FSocketHandle->SetIP(BoundIP);
  FSocketHandle->SetPort(BoundPort);
  FSocketHandle->SetClientPortMin(ClientPortMin);
  FSocketHandle->SetClientPortMax(ClientPortMax);
  if (ReuseSocket == rsTrue) FSocketHandle->SetOption(NetSocketLevel, NetOptReuseAddr, 1);
  FSocketHandle->BindLocal();
  FSocketHandle->SetUseNagle(FUseNagle);
  NotifyAfterBind();
}

AnsiString TNetIOHandlerSocket::Destination() const {
  AnsiString d = Host();
  // With DefaultPort 80, host "example" and port 8080 give "example:8080", while port 80 gives
  // just "example".
  if (Port() > 0 && Port() != DefaultPort) d += ":" + IntToStr(Port());
  return d;
}

void TNetIOHandlerSocket::SetDestination(const AnsiString& value) {
  const size_t colon = value.rfind(':');
  if (colon == AnsiString::npos) return;
  SetHost(value.substr(0, colon));
  // Copy counts from 1 and colon from 0, hence the 2: in "host:8080" the colon is at 4 and the
  // port starts at character 6.
  SetPort(TrimStrToIntDef(Copy(value, static_cast<int>(colon) + 2, 255), DefaultPort));
}

bool TNetIOHandlerSocket::UseNagle() const { return FSocketHandle ? FSocketHandle->UseNagle() : FUseNagle; }

void TNetIOHandlerSocket::SetUseNagle(bool value) {
  FUseNagle = value;
  if (FSocketHandle) FSocketHandle->SetUseNagle(value);
}

void TNetIOHandlerSocket::LetProxyGo() {
  // Only a borrowed proxy was registered for free notification. The comparison needs FOwnProxy
  // still set, so it comes before the reset.
  if (FTransparentProxy && FTransparentProxy != FOwnProxy.get())
    FTransparentProxy->RemoveFreeNotification(this);
  FOwnProxy.reset();
  FTransparentProxy = nullptr;
}

TNetCustomTransparentProxy* TNetIOHandlerSocket::TransparentProxy() const {
  if (!FTransparentProxy) {
    FOwnProxy = Own<TNetCustomTransparentProxy>(Create<TNetSocksInfo>(nullptr));
    FTransparentProxy = FOwnProxy.get();
  }
  return FTransparentProxy;
}

void TNetIOHandlerSocket::SetTransparentProxy(TNetCustomTransparentProxy* value) {
  if (value == FTransparentProxy) return;
  if (!value || value->Owner()) {
    LetProxyGo();
    FTransparentProxy = value;
    if (value) value->FreeNotification(this);
    return;
  }
  // A settings object without owner: this handler keeps its own copy.
  if (!FOwnProxy || FOwnProxy->ClassType() != value->ClassType()) {
    LetProxyGo();
    FOwnProxy = Own(As<TNetCustomTransparentProxy>(
        static_cast<const TComponent::MetaClass*>(value->ClassType())->Create(nullptr)));
    FTransparentProxy = FOwnProxy.get();
  }
  // An own copy of the same class is refilled instead of replaced, so a pointer obtained earlier
  // from TransparentProxy keeps pointing to a live object.
  FTransparentProxy->Assign(value);
}

void TNetIOHandlerSocket::Notification(TComponent* component, TOperation operation) {
  TNetIOHandler::Notification(component, operation);
  // Drops the pointer to a borrowed proxy that is being destroyed; the next TransparentProxy call
  // then makes the default object.
  if (operation == opRemove && component == FTransparentProxy) FTransparentProxy = nullptr;
}

Int64 TNetIOHandlerSocket::WriteFileContents(const AnsiString& fileName, bool allowPlatformTransfer) {
  const Cardinal previous = platform::SetErrorMode(platform::SemFailCriticalErrors);
  ScopeGuard restore([&] { platform::SetErrorMode(previous); });
  if (!FileExists(fileName)) return 0;
  // The system's file transmission writes to the socket itself, past an intercept's changes: only plain
  // connections may use it.
  const TNetSendFileRoutine sendFile = NetSendFileRoutine();
  // Write buffering rules the direct route out as well, since the file would reach the peer ahead
  // of the bytes still pending.
  if (sendFile && allowPlatformTransfer && !IsWriteBuffering() && !Intercept() && SocketAllocated())
    return sendFile(FSocketHandle->SocketHandleValue(), fileName);
  return TNetIOHandler::WriteFileContents(fileName, allowPlatformTransfer);
}

}  // namespace tk
