// The TLS client IO handler over OpenSSL: connecting, the handshake, reads and writes with their time-outs
// and failures, and its registration in the TLS registry.
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"

#include <string_view>

#include "net/core/Exceptions.h"
#include "net/core/IPText.h"
#include "net/core/SSLRegistry.h"
#include "net/core/Ticks.h"
#include "net/tls/OpenSSLErrors.h"
#include "net/tls/ServerIOHandlerSSLOpenSSL.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

TK_IMPLEMENT_CLASS(TNetSSLIOHandlerSocketOpenSSL, TNetSSLIOHandlerSocketBase)
TK_PROPERTIES(TNetSSLIOHandlerSocketOpenSSL, TK_PROPERTY(SSLOptions, SSLOptions, SetSSLOptions),
              TK_PROPERTY(OnStatusInfo, OnStatusInfo, OnStatusInfo),
              TK_PROPERTY(OnStatusInfoEx, OnStatusInfoEx, OnStatusInfoEx),
              TK_PROPERTY(OnGetPassword, OnGetPassword, OnGetPassword),
              TK_PROPERTY(OnGetPasswordEx, OnGetPasswordEx, OnGetPasswordEx),
              TK_PROPERTY(OnVerifyPeer, OnVerifyPeer, OnVerifyPeer))

namespace {

// Socket options in the stack's numbering (SO_SNDTIMEO, SO_RCVTIMEO).
constexpr int kOptSendTimeout = 0x1005;
constexpr int kOptReceiveTimeout = 0x1006;
constexpr int kDefaultSocketTimeout = 30000;

// The registration runs while the program starts, whenever this handler is linked in.
[[maybe_unused]] const TNetSSLRegEntry* const OpenSslRegistration = RegisterTlsImplementation(
    "OpenSSL", "The OpenSSL Project", "", "TLS over the OpenSSL 3 libraries, loaded at run time.",
    "https://www.openssl.org/", &TNetSSLIOHandlerSocketOpenSSL::ClassInfo,
    &TNetServerIOHandlerSSLOpenSSL::ClassInfo);

// The host of `uri`: the part after "://" up to the path, query or fragment, without user info and port;
// an IPv6 address without its brackets. Empty for a text without "://". A backslash ends it as a slash
// does, as the HTTP client reads one.
std::string_view UriHost(std::string_view uri) {
  const size_t scheme = uri.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view authority = uri.substr(scheme + 3);
  authority = authority.substr(0, authority.find_first_of("/\\?#"));
  if (const size_t at = authority.find('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (const size_t close = authority.find(']'); authority.starts_with('[') && close != std::string_view::npos)
    return authority.substr(1, close - 1);
  return authority.substr(0, authority.find(':'));
}

}  // namespace

TNetSSLIOHandlerSocketOpenSSL::TNetSSLIOHandlerSocketOpenSSL(TComponent* owner)
    : TNetSSLIOHandlerSocketBase(owner), FOwnOptions(new TNetSSLOptions), FSSLOptions(FOwnOptions.get()) {}

TNetSSLIOHandlerSocketOpenSSL::~TNetSSLIOHandlerSocketOpenSSL() {
  // The session must end while its socket is still there.
  FTlsSocket.reset();
  ReleaseContext();
  if (FSessionSource) FSessionSource->RemoveFreeNotification(this);
}

void TNetSSLIOHandlerSocketOpenSSL::ReleaseContext() {
  FOwnContext.reset();
  FContext = nullptr;
}

// --- connecting and the handshake -------------------------------------------------------------------------

void TNetSSLIOHandlerSocketOpenSSL::NotifySocketAllocated() {
  FAppliedTimeout = -1;
  ApplySocketTimeouts();
  TNetSSLIOHandlerSocketBase::NotifySocketAllocated();
}

int TNetSSLIOHandlerSocketOpenSSL::SocketTimeout() const {
  return ReadTimeout() > 0 ? ReadTimeout() : kDefaultSocketTimeout;
}

void TNetSSLIOHandlerSocketOpenSSL::ApplySocketTimeouts() {
  const int timeout = SocketTimeout();
  if (!SocketAllocated() || timeout == FAppliedTimeout) return;
  FSocketHandle->SetOption(NetSocketLevel, kOptReceiveTimeout, timeout);
  FSocketHandle->SetOption(NetSocketLevel, kOptSendTimeout, timeout);
  FAppliedTimeout = timeout;
}

void TNetSSLIOHandlerSocketOpenSSL::EstablishConnection() {
  {
    // The transport connects in the clear; TLS starts on it afterwards.
    const bool plain = PlainTransfer();
    TNetSSLIOHandlerSocketBase::SetPlainTransfer(true);
    ScopeGuard restore([&] { TNetSSLIOHandlerSocketBase::SetPlainTransfer(plain); });
    TNetSSLIOHandlerSocketBase::EstablishConnection();
  }
  NotifyBeforeHandshake();
  StartTls();
}

void TNetSSLIOHandlerSocketOpenSSL::PrepareContext() {
  if (FContext) return;
  auto context = std::make_unique<TNetSSLContext>(this);
  context->TakeOptions(*FSSLOptions);
  context->PeerVerificationWanted = bool(OnVerifyPeer);
  context->StatusInfoWanted = bool(OnStatusInfo) || bool(OnStatusInfoEx);
  context->BuildContext(ServerPeer() ? TNetTlsRole::Server : TNetTlsRole::Client);
  FOwnContext.reset(context.release());
  FContext = FOwnContext.get();
}

void TNetSSLIOHandlerSocketOpenSSL::StartTls() {
  try {
    PrepareContext();
  } catch (const ENetOSSLCouldNotLoadSSLLibrary&) {
    // A plain connection (to a proxy, for one) works without the library; TLS will ask for it again.
    if (!PlainTransfer()) throw;
  }
  if (!PlainTransfer()) OpenTlsSession();
}

AnsiString TNetSSLIOHandlerSocketOpenSSL::PeerName(bool& isAddress) const {
  AnsiString name = Host();
  if (const std::string_view host = UriHost(CheckedUri()); !host.empty()) name = host;
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  isAddress = TNetStack::IsIPv4Text(name) || !CanonicalIPv6Text(name).empty();
  return name;
}

void TNetSSLIOHandlerSocketOpenSSL::OpenTlsSession() {
  NetAssert(FContext != nullptr, "OpenTlsSession: no context");
  NetAssert(SocketAllocated(), "OpenTlsSession: no socket");
  if (!FTlsSocket)
    FTlsSocket = std::make_unique<TNetSSLSocket>(FSocketEvents ? FSocketEvents : this, FContext);
  ApplySocketTimeouts();
  const TNetSocket socket = FSocketHandle->SocketHandleValue();
  if (ServerPeer()) {
    FTlsSocket->HandshakeAsServer(socket);
  } else {
    bool isAddress = false;
    const AnsiString name = PeerName(isAddress);
    FTlsSocket->HandshakeAsClient(socket, name, isAddress,
                                  FSessionSource ? FSessionSource->SSLSocket() : nullptr);
  }
  TNetSSLIOHandlerSocketBase::SetPlainTransfer(false);
}

void TNetSSLIOHandlerSocketOpenSSL::SetPlainTransfer(bool value) {
  if (value == PlainTransfer()) return;
  if (!value && SocketAllocated()) {
    PrepareContext();
    OpenTlsSession();
    return;
  }
  TNetSSLIOHandlerSocketBase::SetPlainTransfer(value);
}

void TNetSSLIOHandlerSocketOpenSSL::AcceptedHook() {
  TNetSSLIOHandlerSocketBase::AcceptedHook();
  ScopeGuard close([&] { CloseTransport(); });
  StartTls();
  close.Dismiss();
}

void TNetSSLIOHandlerSocketOpenSSL::CloseTransport() {
  FTlsSocket.reset();
  ReleaseContext();
  TNetSSLIOHandlerSocketBase::CloseTransport();
}

// --- reading and writing --------------------------------------------------------------------------------

int TNetSSLIOHandlerSocketOpenSSL::ReceiveEncrypted(TNetBytes& bytes) {
  NetAssert(FTlsSocket != nullptr, "ReceiveEncrypted: no TLS session");
  return FTlsSocket->ReceiveInto(bytes);
}

int TNetSSLIOHandlerSocketOpenSSL::SendEncrypted(const TNetBytes& bytes, int offset, int count) {
  NetAssert(FTlsSocket != nullptr, "SendEncrypted: no TLS session");
  return FTlsSocket->SendFrom(bytes, offset, count);
}

bool TNetSSLIOHandlerSocketOpenSSL::WaitReadable(int milliseconds) {
  // Without a socket the inherited wait reports the graceful close.
  if (!SocketAllocated()) return TNetSSLIOHandlerSocketBase::WaitReadable(milliseconds);
  if (TlsActive() && FTlsSocket->HasPending()) return true;
  ApplySocketTimeouts();
  if (milliseconds < 0 || milliseconds >= FAppliedTimeout) return true;
  if (!TlsActive()) return TNetSSLIOHandlerSocketBase::WaitReadable(milliseconds);
  // Records the session took in ahead are gone from the socket: waiting on it would miss them. They may
  // hold data, the peer's closing alert, or only part of a record (then the socket has to bring the rest).
  if (FTlsSocket->HasBufferedInput() && FTlsSocket->ReadyAfterArrival()) return true;
  // Bytes that carry only the protocol's own messages make the socket readable without making a read
  // return; the wait goes on for what is left of its time.
  const Cardinal start = CurrentTicks();
  for (;;) {
    const Cardinal spent = TicksElapsed(start, CurrentTicks());
    const int left = spent >= Cardinal(milliseconds) ? 0 : milliseconds - int(spent);
    if (!TNetSSLIOHandlerSocketBase::WaitReadable(left)) return false;
    if (FTlsSocket->ReadyAfterArrival()) return true;
    if (left == 0) return false;
  }
}

int TNetSSLIOHandlerSocketOpenSSL::TransportErrorCode(int result) {
  FPendingFailure.reset();
  if (!TlsActive()) return TNetSSLIOHandlerSocketBase::TransportErrorCode(result);
  const int kind = FTlsSocket->LastErrorKind();
  if (kind == openssl::SSL_ERROR_NONE) return 0;
  // A failure of the socket itself follows the socket handler's rule: a reset or abort ends the
  // connection, anything else (a time-out) raises the socket error.
  if (kind == openssl::SSL_ERROR_SYSCALL && FTlsSocket->LastSocketError() != 0) {
    GlobalStack()->SetSocketLastError(FTlsSocket->LastSocketError());
    return TNetSSLIOHandlerSocketBase::TransportErrorCode(-1);
  }
  // The session's failure is composed now, while OpenSSL's queue still holds its cause: the connection
  // closes before RaiseTransportError runs.
  try {
    RaiseSessionErrorCode(&ENetOpenSSLAPISSLError::ClassInfo, kind, FTlsSocket->LastResult(), "");
  } catch (const Exception& e) {
    FPendingFailure = e.Clone();
  }
  return -1;
}

void TNetSSLIOHandlerSocketOpenSSL::RaiseTransportError(int code) {
  if (FPendingFailure) {
    const std::unique_ptr<Exception> failure = std::move(FPendingFailure);
    failure->Rethrow();
  }
  TNetSSLIOHandlerSocketBase::RaiseTransportError(code);
}

// --- cloning and server peers ---------------------------------------------------------------------------

TNetSSLIOHandlerSocketBase* TNetSSLIOHandlerSocketOpenSSL::CloneHandler() {
  TOwned<TNetSSLIOHandlerSocketOpenSSL> clone(new TNetSSLIOHandlerSocketOpenSSL(nullptr));
  clone->FSSLOptions->Assign(FSSLOptions);
  clone->OnStatusInfo = TCallbackEvent(this, &TNetSSLIOHandlerSocketOpenSSL::ReportTlsStatus);
  clone->OnGetPassword = TPasswordEvent(this, &TNetSSLIOHandlerSocketOpenSSL::AskPassword);
  clone->OnVerifyPeer = TVerifyPeerEvent(this, &TNetSSLIOHandlerSocketOpenSSL::ConfirmPeer);
  clone->FSessionSource = this;
  FreeNotification(clone.get());
  return clone.release();
}

void TNetSSLIOHandlerSocketOpenSSL::BecomeServerPeer(TNetSSLOptions* sharedOptions,
                                                     TNetSSLContext* sharedContext,
                                                     TNetSSLEventSink* events) {
  FOwnOptions.reset();
  FSSLOptions = sharedOptions;
  SetServerPeer(true);
  ShareContext(sharedContext);
  FSocketEvents = events;
}

void TNetSSLIOHandlerSocketOpenSSL::ShareContext(TNetSSLContext* context) {
  FTlsSocket.reset();
  ReleaseContext();
  FContext = context;
}

void TNetSSLIOHandlerSocketOpenSSL::Notification(TComponent* component, TOperation operation) {
  TNetSSLIOHandlerSocketBase::Notification(component, operation);
  if (operation == opRemove && component == FSessionSource) FSessionSource = nullptr;
}

// --- events ---------------------------------------------------------------------------------------------

void TNetSSLIOHandlerSocketOpenSSL::ReportTlsStatus(const AnsiString& message) {
  if (OnStatusInfo) OnStatusInfo(message);
}

void TNetSSLIOHandlerSocketOpenSSL::ReportTlsStatusEx(const openssl::SSL* session, int where, int ret,
                                                      const AnsiString& type, const AnsiString& message) {
  if (OnStatusInfoEx) OnStatusInfoEx(this, session, where, ret, type, message);
}

void TNetSSLIOHandlerSocketOpenSSL::AskPassword(AnsiString& password) {
  if (OnGetPassword) OnGetPassword(password);
}

void TNetSSLIOHandlerSocketOpenSSL::AskPasswordEx(AnsiString& password, bool isWrite) {
  if (OnGetPasswordEx) OnGetPasswordEx(this, password, isWrite);
}

bool TNetSSLIOHandlerSocketOpenSSL::ConfirmPeer(TNetX509* certificate, bool ok, int depth, int error) {
  return OnVerifyPeer ? OnVerifyPeer(certificate, ok, depth, error) : ok;
}

}  // namespace tk
