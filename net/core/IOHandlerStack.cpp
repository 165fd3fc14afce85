// Resolving, connecting and moving bytes for the stack's IO handler.
#include "net/core/IOHandlerStack.h"

#include <algorithm>

#include "net/core/Exceptions.h"
#include "net/core/IPText.h"
#include "net/core/Ticks.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

const char* const SNetConnectTimedOut = "Connect timed out.";

TK_IMPLEMENT_CLASS(TNetConnectThread, TThread)
TK_IMPLEMENT_CLASS(TNetIOHandlerStack, TNetIOHandlerSocket)
TK_PROPERTIES(TNetIOHandlerStack, TK_PROPERTY(ReadTimeout, ReadTimeout, SetReadTimeout, TK_DEFAULT(-1)))

namespace {
constexpr int kConnectPollInterval = 125;
constexpr int kAntiFreezeConnectTimeout = 120000;
}  // namespace

int TNetIOHandlerStack::TransportRead(TNetBytes& bytes) {
  NetAssert(FSocketHandle != nullptr, "TransportRead: no socket handle");
  return GlobalStack()->RawReceive(FSocketHandle->SocketHandleValue(), bytes.data(),
                                   static_cast<int>(bytes.size()));
}

int TNetIOHandlerStack::TransportWrite(const TNetBytes& bytes, int offset, int count) {
  NetAssert(FSocketHandle != nullptr, "TransportWrite: no socket handle");
  return FSocketHandle->SendRange(bytes, offset, count);
}

bool TNetIOHandlerStack::WaitReadable(int milliseconds) {
  // No handle means no socket: the readability check of a released socket is a graceful close.
  if (!FSocketHandle) throw ENetConnClosedGracefully(SNetConnectionClosedGracefully);
  // An endless wait needs no readiness check: the blocking receive that always follows waits itself (one
  // system call per read instead of two), and a release of the socket by another thread ends it with an
  // error. An anti-freeze needs the wait in slices, to pump between them.
  if (milliseconds < 0 && !TNetAntiFreezeBase::AntiFreezeInEffect()) return true;
  return FSocketHandle->WaitReadableHandle(milliseconds);
}

bool TNetIOHandlerStack::HandlerConnected() {
  // Each look at the socket costs a system call; bytes waiting in the buffer answer the question already.
  if (InputIsEmpty()) FillInputBuffer(false, 0, false);
  return KnownConnected();
}

void TNetIOHandlerStack::CheckDisconnect(bool raise, bool ignoreBuffer) {
  bool disconnected;
  if (FClosedGracefully) {
    if (SocketAllocated()) {
      CloseTransport();
      ReportStatus(hsDisconnected);
    }
    disconnected = true;
  } else {
    disconnected = !SocketAllocated();
  }
  if (disconnected && raise && (InputIsEmpty() || ignoreBuffer)) RaiseClosedGracefully();
}

void TNetIOHandlerStack::EstablishConnection() {
  TNetIOHandlerSocket::EstablishConnection();
  TNetCustomTransparentProxy* proxy = TransparentProxy();
  const bool viaProxy = proxy && proxy->IsEnabled();
  const AnsiString host = viaProxy ? proxy->Host : Host();
  const TNetIPVersion version = viaProxy ? proxy->IPVersion : IPVersion();
  const int port = viaProxy ? proxy->Port : Port();

  AnsiString address;
  const bool literal = version == Net_IPv6 ? !CanonicalIPv6Text(host).empty() : TNetStack::IsIPv4Text(host);
  if (literal) {
    address = host;
  } else {
    if (OnStatus) ReportStatus(hsResolving, {host});
    address = GlobalStack()->ResolveHostName(host, version);
  }
  FSocketHandle->AssignPeer(address, static_cast<Word>(port), version);
  if (OnStatus) ReportStatus(hsConnecting, {address});

  if (ConnectTimeout != 0)
    ConnectWithTimeout(ConnectTimeout);
  else if (TNetAntiFreezeBase::AntiFreezeInEffect())
    ConnectWithTimeout(kAntiFreezeConnectTimeout);
  else
    FSocketHandle->ConnectToPeer();

  if (viaProxy) proxy->ConnectThrough(this, Host(), static_cast<Word>(Port()), IPVersion());
}

TNetConnectThread::TNetConnectThread(TNetSocketHandle* handle, int interval)
    : TThread(false), FHandle(handle), FInterval(interval) {}

void TNetConnectThread::Execute() {
  try {
    // A connect that looks every interval whether its socket is still there, so that the caller's close
    // ends it on every platform, not only where closing a socket breaks a blocked connect.
    FHandle->ConnectToPeerWithin(-2, FInterval);
  } catch (const ENetSocketError& e) {
    if (e.SocketErrorCode == NetErrBadFile || e.SocketErrorCode == NetErrNotSocket) return;
    FailureMessage = e.Message;
    LastSocketError = e.SocketErrorCode;
  } catch (const Exception& e) {
    FailureMessage = e.Message;
  }
}

void TNetConnectThread::DoTerminate() {
  Terminate();
  TThread::DoTerminate();
}

void TNetIOHandlerStack::ConnectWithTimeout(int timeout) {
  if (timeout == -1) timeout = -2;
  int interval = kConnectPollInterval;
  if (TNetAntiFreezeBase::AntiFreezeInEffect())
    interval = std::min(interval, TNetAntiFreezeBase::GlobalAntiFreeze()->IdleTimeOut);
  interval = std::max(interval, 1);

  auto thread = Own(Create<TNetConnectThread>(FSocketHandle.get(), interval));
  // Freeing a thread waits for it, so on every way out its connect must end: closing the socket ends it.
  ScopeGuard stop([&] {
    if (!thread->Finished()) CloseTransport();
  });
  int remaining = timeout;
  while (!thread->Terminated() && (timeout == -2 || remaining > 0)) {
    const int slice = timeout == -2 ? interval : std::min(remaining, interval);
    SleepMilliseconds(static_cast<Cardinal>(slice));
    TNetAntiFreezeBase::PumpIfNeeded(true);
    if (timeout != -2) remaining -= slice;
  }
  if (!thread->Terminated()) {
    thread->Terminate();
    CloseTransport();
    thread->WaitFor();
    throw ENetConnectTimeout(SNetConnectTimedOut);
  }
  thread->WaitFor();
  if (thread->FailureMessage.empty()) return;
  if (thread->LastSocketError != 0) throw ENetSocketError(thread->LastSocketError, thread->FailureMessage);
  throw ENetConnectException(thread->FailureMessage);
}

}  // namespace tk
