// The TCP connection: attaching handlers and intercepts, closing, commands and replies.
#include "net/core/TCPConnection.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "net/core/Exceptions.h"
#include "net/core/TextRoutines.h"

namespace tk {

// Holds one IO handler and an optional intercept, keeps the two tied together, and runs command
// and reply exchanges over the handler. Replacing a handler first detaches the old one, which is
// freed if the connection manages it and merely released otherwise. A reply is gathered into
// FLastReply, and the check routines accept its code or raise from that same object. Free
// notifications clear the stored pointers when a handler or intercept is destroyed elsewhere.
const char* const SNetIOHandlerInterceptMismatch = "The IOHandler already has a different Intercept assigned";

TK_IMPLEMENT_CLASS(TNetTCPConnection, TNetComponent)
TK_PROPERTIES(TNetTCPConnection, TK_PROPERTY(IOHandler, IOHandler, SetIOHandler),
              TK_PROPERTY(Intercept, Intercept, SetIntercept),
              TK_PROPERTY(OnDisconnected, OnDisconnected, OnDisconnected),
              TK_PROPERTY(OnWork, OnWork, OnWork), TK_PROPERTY(OnWorkBegin, OnWorkBegin, OnWorkBegin),
              TK_PROPERTY(OnWorkEnd, OnWorkEnd, OnWorkEnd))

TNetTCPConnection::TNetTCPConnection(TComponent* owner) : TNetComponent(owner) {
  FGreetingReply.reset(As<TNetReply>(DefaultReplyClass()->Create(nullptr)));
  FLastReply.reset(As<TNetReply>(DefaultReplyClass()->Create(nullptr)));
}

TNetTCPConnection::~TNetTCPConnection() {
  if (FIOHandler) {
    try {
      // Destruction closes the transport directly, with no goodbye to the peer and no
      // OnDisconnected; an exception must not leave a destructor, so it is swallowed.
      FIOHandler->CloseTransport();
    } catch (...) {
    }
    DetachHandler();
  }
}

void TNetTCPConnection::DetachHandler() {
  TNetIOHandler* old = FIOHandler;
  // The fields are cleared before anything is freed, so code that runs during the release no
  // longer finds the old handler here.
  FIOHandler = nullptr;
  FSocketHandler = nullptr;
  if (!old) return;
  if (FManagedHandler) {
    FManagedHandler = false;
    old->RemoveFreeNotification(this);
    Free(old);
  } else {
    // The handler may have been given to another connection meanwhile; its forwarding target is
    // cleared only if it still points here.
    if (old->WorkForwardTarget() == this) old->SetWorkForwardTarget(nullptr);
    old->RemoveFreeNotification(this);
  }
}

void TNetTCPConnection::SetIOHandler(TNetIOHandler* value) {
  if (value == FIOHandler) return;
  // Checked before the old handler is detached, so a mismatch leaves the connection as it was.
  if (value && FIntercept && value->Intercept() && value->Intercept() != FIntercept)
    throw ENetException(SNetIOHandlerInterceptMismatch);
  DetachHandler();
  if (value) {
    value->FreeNotification(this);
    value->SetWorkForwardTarget(this);
    // Without an intercept of its own the connection leaves the handler's in place, and
    // Intercept() then reports that one.
    if (FIntercept) value->SetIntercept(FIntercept);
    if (Is<TNetIOHandlerSocket>(value)) FSocketHandler = static_cast<TNetIOHandlerSocket*>(value);
  }
  FIOHandler = value;
}

TNetConnectionIntercept* TNetTCPConnection::Intercept() const {
  return FIOHandler ? FIOHandler->Intercept() : FIntercept;
}

void TNetTCPConnection::SetIntercept(TNetConnectionIntercept* value) {
  if (value == FIntercept) return;
  if (FIOHandler && value && FIOHandler->Intercept() && FIOHandler->Intercept() != value)
    throw ENetException(SNetIOHandlerInterceptMismatch);
  if (FIntercept) FIntercept->RemoveFreeNotification(this);
  FIntercept = value;
  if (FIntercept) FIntercept->FreeNotification(this);
  // Null is passed on as well, so clearing the connection's intercept also takes it off the
  // handler.
  if (FIOHandler) FIOHandler->SetIntercept(value);
}

void TNetTCPConnection::Notification(TComponent* component, TOperation operation) {
  TNetComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FIntercept) FIntercept = nullptr;
  // The component is already being destroyed, so the pointers are only dropped, and the managed
  // flag with them, to keep DetachHandler from freeing it again.
  if (component == FIOHandler) {
    FIOHandler = nullptr;
    FSocketHandler = nullptr;
    FManagedHandler = false;
  }
}

void TNetTCPConnection::CloseConnection(bool notifyPeer) {
  std::exception_ptr failure;
  try {
    if (notifyPeer && IsConnected()) NotifyPeerOfClose();
  } catch (...) {
    // A failed goodbye must not keep the transport open; the exception waits until the close and
    // both notifications are done.
    failure = std::current_exception();
  }
  // This tests for an open handler, not a live connection, so a handler whose peer has gone is
  // still closed and reported.
  if (FIOHandler && FIOHandler->IsOpen()) {
    ReportStatus(hsDisconnecting);
    FIOHandler->CloseTransport();
    NotifyDisconnected();
    ReportStatus(hsDisconnected);
  }
  if (failure) std::rethrow_exception(failure);
}

bool TNetTCPConnection::IsConnected() { return FIOHandler && FIOHandler->HandlerConnected(); }

void TNetTCPConnection::CheckPeerClosed(bool raise) {
  if (FIOHandler)
    FIOHandler->CheckDisconnect(raise, false);
  else if (raise)
    throw ENetException(SNetNotConnected);
}

void TNetTCPConnection::RequireIOHandler() {
  if (!FIOHandler) throw ENetNotConnected(SNetNotConnected);
}

short TNetTCPConnection::SendCommandLine(const AnsiString& line, std::initializer_list<short> allowed,
                                         const TNetTextEncoding* encoding) {
  RequireIOHandler();
  FIOHandler->WriteLine(PrepareCommandLine(line), encoding);
  return ReadReplyCode(allowed, encoding);
}

void TNetTCPConnection::ReadReply(const TNetTextEncoding* encoding) {
  RequireIOHandler();
  TStringList lines;
  while (true) {
    const AnsiString line = FIOHandler->ReadLineWait(-1, encoding);
    lines.Add(line);
    // The reply object decides where a reply ends, so a multi-line reply keeps the loop reading;
    // otherwise only an exception from the read leaves it.
    if (FLastReply->IsLastLine(line)) break;
  }
  FLastReply->ParseReply(&lines);
}

short TNetTCPConnection::ReadReplyCode(std::initializer_list<short> allowed,
                                       const TNetTextEncoding* encoding) {
  ReadReply(encoding);
  return CheckReplyCode(static_cast<short>(FLastReply->CodeNumber()), allowed);
}

AnsiString TNetTCPConnection::ReadReplyText(const AnsiString& allowed, const TNetTextEncoding* encoding) {
  ReadReply(encoding);
  return CheckReplyText(FLastReply->Code(), allowed);
}

short TNetTCPConnection::CheckReplyCode(short code, std::initializer_list<short> allowed) {
  // An empty list accepts any code: 550 raises against {220, 250} but is returned when the list is
  // {}.
  if (allowed.size() > 0 && std::find(allowed.begin(), allowed.end(), code) == allowed.end())
    RaiseReplyFailure();
  return code;
}

AnsiString TNetTCPConnection::CheckReplyText(const AnsiString& code, const AnsiString& allowed) {
  // An empty `allowed` accepts any code; otherwise the comparison ignores case.
  if (!allowed.empty() && !SameTextNoCase(code, allowed)) RaiseReplyFailure();
  return code;
}

void TNetTCPConnection::RaiseReplyFailure() {
  FLastReply->RaiseAsError();
  std::abort();  // RaiseAsError is virtual: not every compiler carries its noreturn through the call
}

void TNetTCPConnection::RaiseReplyFailure(ExceptClass cls) {
  // Raises the caller's exception class with the last reply's text as its message, so a reply must
  // have been read first.
  ENetException::RaiseNew(cls, FLastReply->Text()->Text());
}

}  // namespace tk
