// TNetSSLIOHandlerSocketOpenSSL: the IO handler that runs TLS over OpenSSL on its socket once connected,
// and passes bytes plain while its plain-transfer switch is on (the leg to a proxy before the tunnel).
#pragma once

#include <memory>

#include "net/core/SSLIOHandlerSocketBase.h"
#include "net/tls/SSLContext.h"
#include "net/tls/SSLSocket.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

using TCallbackEvent = TMethodPtr<void(const AnsiString& Msg)>;
using TCallbackExEvent = TMethodPtr<void(TObject* Sender, const openssl::SSL* SSLSocket, Longint Where,
                                         Longint Ret, const AnsiString& WhereStr, const AnsiString& RetStr)>;
using TPasswordEvent = TMethodPtr<void(AnsiString& Password)>;
using TPasswordEventEx = TMethodPtr<void(TObject* Sender, AnsiString& Password, bool IsWrite)>;
// The verdict on one certificate of the peer's chain; `Ok` is OpenSSL's own.
using TVerifyPeerEvent = TMethodPtr<bool(TNetX509* Certificate, bool Ok, Longint Depth, Longint Error)>;

// Registered in the TLS registry as "OpenSSL", with TNetServerIOHandlerSSLOpenSSL as its server class.
//
// Read time-outs: the socket's own receive and send time-outs are ReadTimeout, or 30 seconds when that is
// not positive, from the moment the socket exists. A wait that would not end before them (the default
// wait included) is left to the blocking read itself, so a stalled peer ends in the socket error 10060
// ("Connection timed out.") instead of a wait without end; shorter waits poll as in any socket handler.
class TNetSSLIOHandlerSocketOpenSSL : public TNetSSLIOHandlerSocketBase, public TNetSSLEventSink {
  TK_CLASS(TNetSSLIOHandlerSocketOpenSSL)
  TK_PUBLISHED_PROPERTIES
  explicit TNetSSLIOHandlerSocketOpenSSL(TComponent* owner);
  ~TNetSSLIOHandlerSocketOpenSSL() override;

  // Connects plain (resolving, TCP, a transparent proxy), then runs the handshake unless PlainTransfer.
  void EstablishConnection() override;
  // Ends the session (with its closing alert), frees the context unless it is a server's, then closes.
  void CloseTransport() override;
  int TransportErrorCode(int result) override;
  [[noreturn]] void RaiseTransportError(int code) override;
  bool WaitReadable(int milliseconds) override;
  void AcceptedHook() override;
  // Switching it off on an open connection runs the handshake there; switching it on keeps the session
  // for later and the socket's time-outs as they are.
  void SetPlainTransfer(bool value) override;
  // A handler without owner with these options, whose status, password and verification events come to
  // this handler, and whose handshake offers this handler's session for resumption.
  TNetSSLIOHandlerSocketBase* CloneHandler() override;
  // Builds the context when there is none (a missing library is no failure while PlainTransfer is on),
  // then runs the handshake unless PlainTransfer.
  void StartTls() override;

  TNetSSLOptions* SSLOptions() const { return FSSLOptions; }
  void SetSSLOptions(TNetSSLOptions* value) { FSSLOptions->Assign(value); }
  TNetSSLContext* SSLContext() const { return FContext; }
  TNetSSLSocket* SSLSocket() const { return FTlsSocket.get(); }

  // A connection accepted by a TLS server: the server's options and context are used as they are (not
  // owned), and the session's callbacks go to `events` (the server handler).
  void BecomeServerPeer(TNetSSLOptions* sharedOptions, TNetSSLContext* sharedContext,
                        TNetSSLEventSink* events);
  // A context this handler uses without owning it (a server's); the options stay the handler's own.
  void ShareContext(TNetSSLContext* context);

  // TNetSSLEventSink: fire the events when assigned.
  void ReportTlsStatus(const AnsiString& message) override;
  bool WantsTlsStatusEx() const override { return bool(OnStatusInfoEx); }
  void ReportTlsStatusEx(const openssl::SSL* session, int where, int ret, const AnsiString& type,
                         const AnsiString& message) override;
  void AskPassword(AnsiString& password) override;
  void AskPasswordEx(AnsiString& password, bool isWrite) override;
  // OnVerifyPeer's verdict, or OpenSSL's own without it.
  bool ConfirmPeer(TNetX509* certificate, bool ok, int depth, int error) override;

  void Notification(TComponent* component, TOperation operation) override;

  TCallbackEvent OnStatusInfo;
  TCallbackExEvent OnStatusInfoEx;
  TPasswordEvent OnGetPassword;
  TPasswordEventEx OnGetPasswordEx;
  TVerifyPeerEvent OnVerifyPeer;
  TNotifyEvent OnBeforeHandshake;

 protected:
  virtual void NotifyBeforeHandshake() {
    if (OnBeforeHandshake) OnBeforeHandshake(this);
  }
  // The handshake on the open socket: as a server for a server's peer, as a client otherwise.
  virtual void OpenTlsSession();
  void PrepareContext();
  int ReceiveEncrypted(TNetBytes& bytes) override;
  int SendEncrypted(const TNetBytes& bytes, int offset, int count) override;
  void NotifySocketAllocated() override;

 private:
  bool TlsActive() const { return !PlainTransfer() && FTlsSocket != nullptr; }
  // The socket's receive and send time-outs in milliseconds, applied when they changed.
  int SocketTimeout() const;
  void ApplySocketTimeouts();
  void ReleaseContext();
  // The name the certificate must carry: the host of CheckedUri, or the connection's host without one.
  AnsiString PeerName(bool& isAddress) const;

  TOwned<TNetSSLOptions> FOwnOptions;  // the handler's own options; none once it shares a server's
  TNetSSLOptions* FSSLOptions;         // FOwnOptions, or the server's shared options (borrowed)
  TOwned<TNetSSLContext> FOwnContext;  // the context PrepareContext made
  TNetSSLContext* FContext = nullptr;  // FOwnContext, or the server's shared context (borrowed)
  std::unique_ptr<TNetSSLSocket> FTlsSocket;
  TNetSSLEventSink* FSocketEvents = nullptr;                // borrowed; nil: this handler
  TNetSSLIOHandlerSocketOpenSSL* FSessionSource = nullptr;  // borrowed, watched for destruction
  int FAppliedTimeout = -1;
  std::unique_ptr<Exception> FPendingFailure;  // a session failure composed before the close
};

}  // namespace tk
