// TNetServerIOHandlerSSLOpenSSL: the factory of TLS handlers over OpenSSL for a server's accepted
// connections, which share one server context, and for its own outgoing connections.
#pragma once

#include "net/core/ServerIOHandler.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"

namespace tk {

class TNetServerIOHandlerSSLOpenSSL : public TNetServerIOHandlerSSLBase, public TNetSSLEventSink {
  TK_CLASS(TNetServerIOHandlerSSLOpenSSL)
  TK_PUBLISHED_PROPERTIES
  explicit TNetServerIOHandlerSSLOpenSSL(TComponent* owner);
  ~TNetServerIOHandlerSSLOpenSSL() override;

  // A handler for a connection accepted on `listening`, with PlainTransfer still on: the server starts
  // TLS by switching it off. It uses this factory's options and context as they are (it must not outlive
  // them) and its session's events come here. Nil when no connection was accepted.
  TNetIOHandler* AcceptClient(TNetSocketHandle* listening, TObject* thread, TObject* yarn) override;
  // Builds the server context from SSLOptions; once, until ShutdownServerHandler frees it.
  void PrepareServerHandler() override;
  void ShutdownServerHandler() override;
  TNetSSLIOHandlerSocketBase* MakeTlsClientHandler() override;
  TNetSSLIOHandlerSocketBase* MakeSharedTlsPeerHandler() override;
  TNetSSLIOHandlerSocketBase* MakeTlsPeerHandler() override;

  TNetSSLOptions* SSLOptions() const { return FSSLOptions.get(); }
  void SetSSLOptions(TNetSSLOptions* value) { FSSLOptions->Assign(value); }
  TNetSSLContext* SSLContext() const { return FContext.get(); }

  // TNetSSLEventSink: fire the events when assigned.
  void ReportTlsStatus(const AnsiString& message) override;
  bool WantsTlsStatusEx() const override { return bool(OnStatusInfoEx); }
  void ReportTlsStatusEx(const openssl::SSL* session, int where, int ret, const AnsiString& type,
                         const AnsiString& message) override;
  void AskPassword(AnsiString& password) override;
  void AskPasswordEx(AnsiString& password, bool isWrite) override;
  // OnVerifyPeer's verdict, or OpenSSL's own without it.
  bool ConfirmPeer(TNetX509* certificate, bool ok, int depth, int error) override;

  TCallbackEvent OnStatusInfo;
  TCallbackExEvent OnStatusInfoEx;
  TPasswordEvent OnGetPassword;
  TPasswordEventEx OnGetPasswordEx;
  TVerifyPeerEvent OnVerifyPeer;

 private:
  // A handler without owner, PlainTransfer on, with a copy of the options and this factory's password
  // events.
  TNetSSLIOHandlerSocketOpenSSL* NewHandler();

  std::unique_ptr<TNetSSLOptions> FSSLOptions;
  std::unique_ptr<TNetSSLContext> FContext;
};

}  // namespace tk
