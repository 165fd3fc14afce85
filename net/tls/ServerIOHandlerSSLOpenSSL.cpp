// The TLS server factory over OpenSSL.
#include "net/tls/ServerIOHandlerSSLOpenSSL.h"

#include "net/core/SocketHandle.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// Supplies a server with TLS handlers. PrepareServerHandler builds one context from the options,
// AcceptClient lends it to each accepted connection, and ShutdownServerHandler frees it. The Make
// methods go through NewHandler instead, which copies the options, so later changes to the
// factory's options do not reach those handlers. Events of accepted sessions come back to the sink
// methods at the end, which do nothing, or keep the verdict passed in, while no event is assigned.
TK_IMPLEMENT_CLASS(TNetServerIOHandlerSSLOpenSSL, TNetServerIOHandlerSSLBase)
TK_PROPERTIES(TNetServerIOHandlerSSLOpenSSL, TK_PROPERTY(SSLOptions, SSLOptions, SetSSLOptions),
              TK_PROPERTY(OnStatusInfo, OnStatusInfo, OnStatusInfo),
              TK_PROPERTY(OnStatusInfoEx, OnStatusInfoEx, OnStatusInfoEx),
              TK_PROPERTY(OnGetPassword, OnGetPassword, OnGetPassword),
              TK_PROPERTY(OnGetPasswordEx, OnGetPasswordEx, OnGetPasswordEx),
              TK_PROPERTY(OnVerifyPeer, OnVerifyPeer, OnVerifyPeer))

TNetServerIOHandlerSSLOpenSSL::TNetServerIOHandlerSSLOpenSSL(TComponent* owner)
    : TNetServerIOHandlerSSLBase(owner), FSSLOptions(std::make_unique<TNetSSLOptions>()) {}

TNetServerIOHandlerSSLOpenSSL::~TNetServerIOHandlerSSLOpenSSL() = default;

void TNetServerIOHandlerSSLOpenSSL::PrepareServerHandler() {
  NetAssert(FContext == nullptr, "PrepareServerHandler: the context exists already");
  // Built in a local and moved into FContext last: if BuildContext throws, FContext stays null and
  // the method can be called again.
  auto context = std::make_unique<TNetSSLContext>(this);
  context->TakeOptions(*FSSLOptions);
  // Both flags record which events are assigned at this moment, so assigning one later does not
  // alter them.
  context->PeerVerificationWanted = bool(OnVerifyPeer);
  context->StatusInfoWanted = bool(OnStatusInfo) || bool(OnStatusInfoEx);
  context->BuildContext(TNetTlsRole::Server);
  FContext = std::move(context);
}

void TNetServerIOHandlerSSLOpenSSL::ShutdownServerHandler() {
  // With FContext null again, PrepareServerHandler may run once more, and AcceptClient's assertion
  // fails until it has.
  FContext.reset();
  TNetServerIOHandlerSSLBase::ShutdownServerHandler();
}

TNetIOHandler* TNetServerIOHandlerSSLOpenSSL::AcceptClient(TNetSocketHandle* listening, TObject*, TObject*) {
  NetAssert(listening != nullptr && listening->HandleAllocated(), "AcceptClient: no listening socket");
  NetAssert(FContext != nullptr, "AcceptClient: PrepareServerHandler has not run");
  // TOwned frees the handler on the early return below or on an exception; release then passes
  // ownership to the caller.
  TOwned<TNetSSLIOHandlerSocketOpenSSL> handler(new TNetSSLIOHandlerSocketOpenSSL(nullptr));
  handler->SetPlainTransfer(true);
  handler->OpenTransport();
  if (!handler->SocketHandle()->AcceptFrom(listening->SocketHandleValue())) return nullptr;
  handler->BecomeServerPeer(FSSLOptions.get(), FContext.get(), this);
  return handler.release();
}

TNetSSLIOHandlerSocketOpenSSL* TNetServerIOHandlerSSLOpenSSL::NewHandler() {
  TOwned<TNetSSLIOHandlerSocketOpenSSL> handler(new TNetSSLIOHandlerSocketOpenSSL(nullptr));
  handler->SetPlainTransfer(true);
  handler->SSLOptions()->Assign(FSSLOptions.get());
  // Bound to AskPassword, which looks up the factory's event at each call, so a later assignment
  // takes effect here; OnGetPasswordEx is copied as it stands now.
  handler->OnGetPassword = TPasswordEvent(this, &TNetServerIOHandlerSSLOpenSSL::AskPassword);
  handler->OnGetPasswordEx = OnGetPasswordEx;
  return handler.release();
}

TNetSSLIOHandlerSocketBase* TNetServerIOHandlerSSLOpenSSL::MakeTlsClientHandler() { return NewHandler(); }

TNetSSLIOHandlerSocketBase* TNetServerIOHandlerSSLOpenSSL::MakeSharedTlsPeerHandler() {
  TNetSSLIOHandlerSocketOpenSSL* handler = NewHandler();
  handler->SetServerPeer(true);
  // Changes the handler's own copy; the factory's Mode stays as it was.
  handler->SSLOptions()->Mode = sslmBoth;
  // This line is the only difference from MakeTlsPeerHandler, whose handler is given no context
  // here.
  handler->ShareContext(FContext.get());
  return handler;
}

TNetSSLIOHandlerSocketBase* TNetServerIOHandlerSSLOpenSSL::MakeTlsPeerHandler() {
  TNetSSLIOHandlerSocketOpenSSL* handler = NewHandler();
  handler->SetServerPeer(true);
  handler->SSLOptions()->Mode = sslmBoth;
  return handler;
}

void TNetServerIOHandlerSSLOpenSSL::ReportTlsStatus(const AnsiString& message) {
  if (OnStatusInfo) OnStatusInfo(message);
}

void TNetServerIOHandlerSSLOpenSSL::ReportTlsStatusEx(const openssl::SSL* session, int where, int ret,
                                                      const AnsiString& type, const AnsiString& message) {
  if (OnStatusInfoEx) OnStatusInfoEx(this, session, where, ret, type, message);
}

void TNetServerIOHandlerSSLOpenSSL::AskPassword(AnsiString& password) {
  if (OnGetPassword) OnGetPassword(password);
}

void TNetServerIOHandlerSSLOpenSSL::AskPasswordEx(AnsiString& password, bool isWrite) {
  if (OnGetPasswordEx) OnGetPasswordEx(this, password, isWrite);
}

bool TNetServerIOHandlerSSLOpenSSL::ConfirmPeer(TNetX509* certificate, bool ok, int depth, int error) {
  return OnVerifyPeer ? OnVerifyPeer(certificate, ok, depth, error) : ok;
}

}  // namespace tk
