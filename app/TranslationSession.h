// TTranslationSession: the main window's side of the translation road. It owns the HTTP client with its
// TLS handler, the running worker and its result stream, the "request pending" state, and the proxy
// settings that wait while a worker uses the client. The client is made when first needed: making it
// starts the system's socket library, which a starting program need not wait for.
#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "app/MyThread.h"
#include "toolkit/base/Types.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StringStream.h"

namespace tk {

class TNetHTTP;
class TNetSSLIOHandlerSocketOpenSSL;
struct TParams;

// The request headers of the next translation request; `origin` is the service's (BaseURL).
void PrepareRequestHeaders(TNetHTTP* http, const AnsiString& origin);

// The proxy as the settings give it: none, or a server with a numeric port and credentials.
struct TProxySettings {
  bool Direct = true;
  AnsiString Server;
  int Port = 0;
  AnsiString UserName;
  AnsiString Password;
};
// Raises the toolkit's conversion error for a manual proxy whose port is not a number.
TProxySettings ProxySettingsOf(const TParams& params);

// Main thread only. A request runs from BeginRequest to TakeReply (or CancelRequest when it never left):
//   if (!session.BeginRequest()) return;   // the Translate before is still being prepared or running
//   ... show the wait text, start the animation (CancelRequest when these fail) ...
//   session.Send(target, BaseURL, text, from, to);
// and the window's handler of the worker's message calls TakeReply.
class TTranslationSession {
 public:
  // Time-out of a read that gets no data: a stalled service ends in the connect time-out's message.
  static constexpr int kReadTimeout = 30000;  // ms

  TTranslationSession();
  // With a worker still running (the window closes during a request): the worker delivers nothing more,
  // its connection is closed under it, and it is waited for before the client and stream go.
  ~TTranslationSession();
  TTranslationSession(const TTranslationSession&) = delete;
  TTranslationSession& operator=(const TTranslationSession&) = delete;

  // The client, made with its TLS handler on the first call.
  TNetHTTP* Http();
  TNetSSLIOHandlerSocketOpenSSL* TlsHandler();
  // For tests that cannot wait the full time-out.
  void SetReadTimeout(int milliseconds);

  bool Pending() const { return FPending; }
  // A worker that has not ended yet (it ends once it has delivered its outcome, or found no window).
  bool WorkerRunning() const { return FWorker && !FWorker->Finished(); }
  // False, and nothing changes, while a request is pending.
  bool BeginRequest();
  // The request being prepared was not sent.
  void CancelRequest();
  // Sets the headers, makes a new result stream and starts the worker.
  void Send(std::shared_ptr<ITranslationTarget> target, const AnsiString& origin, const WideString& text,
            const AnsiString& sourceLang, const AnsiString& targetLang);
  // The proxy the request goes through, as "host:port"; empty for a direct connection. Read before
  // TakeReply, which may apply settings that waited.
  AnsiString RequestProxy() const;
  // After the worker's message: the result stream's text. The worker and the stream go, proxy settings
  // that waited are applied, and the request is no longer pending.
  AnsiString TakeReply();

  // Applied at once while no worker uses the client (or once the client is made), otherwise when its
  // request completes. A port that is not a number raises before anything changes.
  void ApplyProxySettings(const TParams& params);

 private:
  void UseProxy(const TProxySettings& proxy);
  // Applies the settings that waited, once there is a client to take them.
  void UseWaitingProxy();
  // On the worker thread, once the TLS handler has its socket handle (made at its first connection).
  void SocketAllocated(TObject* sender);
  // Closes the worker's connection under it, so that its wait for the network ends.
  void InterruptWorker();

  TOwned<TNetHTTP> FHttp;                         // made by Http()
  TNetSSLIOHandlerSocketOpenSSL* FTls = nullptr;  // owned by FHttp
  int FReadTimeout = kReadTimeout;
  TOwned<TMyThread> FWorker;
  std::unique_ptr<TStringStream> FResultStream;
  bool FPending = false;
  std::optional<TProxySettings> FWaitingProxy;
  std::atomic<bool> FSocketHandleMade{false};
};

}  // namespace tk
