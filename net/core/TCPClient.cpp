// The TCP client's settings, handed to its handler, and the connect sequence.
#include "net/core/TCPClient.h"

#include "net/core/Exceptions.h"
#include "net/core/IOHandlerStack.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Keeps the connection settings in the client's own fields, so they can be set before a handler
// exists, and copies them to a handler when it is attached and again just before opening.
// OpenConnection checks its target, makes a handler if there is none, opens the transport and only
// then announces the connection. A guard undoes an open that stops halfway.
const char* const SNetAlreadyConnected = "Already connected.";

TK_IMPLEMENT_CLASS(TNetTCPClientCustom, TNetTCPConnection)
TK_IMPLEMENT_CLASS(TNetTCPClient, TNetTCPClientCustom)
TK_PROPERTIES(TNetTCPClient, TK_PROPERTY(BoundIP, BoundIP, SetBoundIP),
              TK_PROPERTY(BoundPort, BoundPort, SetBoundPort, TK_DEFAULT(0)),
              TK_PROPERTY(ConnectTimeout, ConnectTimeout, SetConnectTimeout, TK_DEFAULT(0)),
              TK_PROPERTY(Host, Host, SetHost),
              TK_PROPERTY(IPVersion, IPVersion, SetIPVersion, TK_DEFAULT(Net_IPv4)),
              TK_PROPERTY(Port, Port, SetPort, TK_DEFAULT(0)),
              TK_PROPERTY(ReadTimeout, ReadTimeout, SetReadTimeout, TK_DEFAULT(-1)),
              TK_PROPERTY(ReuseSocket, ReuseSocket, SetReuseSocket, TK_DEFAULT(rsOSDependent)),
              TK_PROPERTY(UseNagle, UseNagle, SetUseNagle, TK_DEFAULT(true)),
              TK_PROPERTY(OnBeforeBind, OnBeforeBind, OnBeforeBind),
              TK_PROPERTY(OnAfterBind, OnAfterBind, OnAfterBind),
              TK_PROPERTY(OnSocketAllocated, OnSocketAllocated, OnSocketAllocated))

TNetTCPClientCustom::TNetTCPClientCustom(TComponent* owner) : TNetTCPConnection(owner) {}

TNetIOHandler* TNetTCPClientCustom::MakeDefaultHandler() {
  // The stack handler is registered only when no default class is set, so a class registered
  // earlier by the program wins.
  if (!TNetIOHandler::DefaultHandlerClass())
    TNetIOHandler::SetDefaultHandlerClass(&TNetIOHandlerStack::ClassInfo);
  return TNetIOHandler::CreateDefaultHandler(this);
}

void TNetTCPClientCustom::CopySettingsTo(TNetIOHandler* handler) {
  // An empty Destination is not copied, so one set directly on the handler survives.
  if (!Destination.empty()) handler->SetDestination(Destination);
  handler->SetPort(FPort);
  handler->SetHost(FHost);
  handler->ConnectTimeout = FConnectTimeout;
  handler->SetReadTimeout(FReadTimeout);
  // This asks the connection for its socket handler, not the parameter, so the handler must
  // already be attached; for other handler types the socket settings are skipped.
  if (TNetIOHandlerSocket* s = SocketHandler()) {
    s->BoundIP = FBoundIP;
    s->BoundPort = FBoundPort;
    s->ClientPortMin = ClientPortMin;
    s->ClientPortMax = ClientPortMax;
    s->SetIPVersion(FIPVersion);
    s->ReuseSocket = FReuseSocket;
    s->SetUseNagle(FUseNagle);
    s->OnBeforeBind = OnBeforeBind;
    s->OnAfterBind = OnAfterBind;
    s->OnSocketAllocated = OnSocketAllocated;
  }
}

void TNetTCPClientCustom::SetIOHandler(TNetIOHandler* value) {
  // The base call comes first because it sets the SocketHandler that CopySettingsTo relies on.
  TNetTCPConnection::SetIOHandler(value);
  if (value) CopySettingsTo(value);
}

void TNetTCPClientCustom::OpenConnection() {
  // These checks stand before the undo guard, so a second call on a live connection raises without
  // closing it.
  if (IsConnected()) throw ENetAlreadyConnected(SNetAlreadyConnected);
  if (FHost.empty()) throw ENetHostRequired(AnsiString());
  if (FPort == 0) throw ENetPortRequired(AnsiString());
  if (!IOHandler()) {
    TNetIOHandler* handler = MakeDefaultHandler();
    SetIOHandler(handler);
    handler->OnStatus = OnStatus;
    SetManagedHandler(true);
  }
  // A connection that fails to open leaves no transport behind, nor a handler the client made for it.
  ScopeGuard undo([&] {
    TNetIOHandler* handler = IOHandler();
    if (!handler) return;
    try {
      // The guard runs while the first exception is unwinding; a second one escaping here would
      // end the program, so it is swallowed.
      handler->CloseTransport();
    } catch (...) {
    }
    // Detaching frees a managed handler; one supplied by the caller stays attached, closed, for
    // another attempt.
    if (ManagedHandler()) SetIOHandler(nullptr);
  });
  // Copied again even for a handler attached long ago, because public fields such as Destination
  // and ClientPortMin have no setter that passes a change on.
  CopySettingsTo(IOHandler());
  IOHandler()->OpenTransport();
  if (TNetConnectionIntercept* intercept = IOHandler()->Intercept()) intercept->AttachConnection(this);
  // From here the connection stands: an exception from a status or OnConnected handler reaches the
  // caller but no longer closes the transport.
  undo.Dismiss();
  ReportStatus(hsConnected, {FHost});
  NotifyConnected();
}

AnsiString TNetTCPClientCustom::ConnectAndReadAll() {
  OpenConnection();
  // Set up after the open, which cleans up its own failures; the close then happens whether the
  // read returns or raises.
  ScopeGuard close([&] { CloseConnection(); });
  return IOHandler()->ReadAllText();
}

void TNetTCPClientCustom::SetHost(const AnsiString& value) {
  FHost = value;
  if (IOHandler()) IOHandler()->SetHost(value);
}

void TNetTCPClientCustom::SetPort(Word value) {
  FPort = value;
  if (IOHandler()) IOHandler()->SetPort(value);
}

void TNetTCPClientCustom::SetIPVersion(TNetIPVersion value) {
  FIPVersion = value;
  // With no socket handler attached only the field changes, and the value is handed over at the
  // next copy.
  if (SocketHandler()) SocketHandler()->SetIPVersion(value);
}

void TNetTCPClientCustom::SetConnectTimeout(int value) {
  FConnectTimeout = value;
  if (IOHandler()) IOHandler()->ConnectTimeout = value;
}

int TNetTCPClientCustom::ReadTimeout() const {
  // An attached handler's value wins, so a timeout set straight on it is seen here, until the next
  // CopySettingsTo writes FReadTimeout over it.
  return IOHandler() ? IOHandler()->ReadTimeout() : FReadTimeout;
}

void TNetTCPClientCustom::SetReadTimeout(int value) {
  FReadTimeout = value;
  if (IOHandler()) IOHandler()->SetReadTimeout(value);
}

void TNetTCPClientCustom::SetBoundIP(const AnsiString& value) {
  FBoundIP = value;
  if (SocketHandler()) SocketHandler()->BoundIP = value;
}

void TNetTCPClientCustom::SetBoundPort(Word value) {
  FBoundPort = value;
  if (SocketHandler()) SocketHandler()->BoundPort = value;
}

TNetReuseSocket TNetTCPClientCustom::ReuseSocket() const {
  return SocketHandler() ? SocketHandler()->ReuseSocket : FReuseSocket;
}

void TNetTCPClientCustom::SetReuseSocket(TNetReuseSocket value) {
  FReuseSocket = value;
  if (SocketHandler()) SocketHandler()->ReuseSocket = value;
}

bool TNetTCPClientCustom::UseNagle() const {
  return SocketHandler() ? SocketHandler()->UseNagle() : FUseNagle;
}

void TNetTCPClientCustom::SetUseNagle(bool value) {
  FUseNagle = value;
  if (SocketHandler()) SocketHandler()->SetUseNagle(value);
}

}  // namespace tk
