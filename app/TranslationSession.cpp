// The translation road on the main thread: the client as the window sets it up, the request headers, the
// proxy settings, and the worker's life.
#include "app/TranslationSession.h"

#include "app/Settings.h"
#include "net/http/HTTP.h"
#include "net/http/HeaderList.h"
#include "net/http/ProxyConnectionInfo.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"
#include "toolkit/platform/Time.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {
constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US) AppleWebKit/534.13 (KHTML, like Gecko) "
    "Chrome/9.0.597.67 Safari/534";
constexpr int kInterruptInterval = 20;  // ms between attempts to wake a worker at shut-down
}  // namespace

void PrepareRequestHeaders(TNetHTTP* http, const AnsiString& origin) {
  TNetHTTPRequest* r = http->Request();
  r->ResetFields();
  r->Connection = "keep-alive";
  r->RawHeaderList()->SetHeaderValue("Keep-Alive", "300");
  r->Host = origin;  // the client puts the URL's host there
  r->CacheControl = "no-cache";
  r->Pragma = "no-cache";
  r->Accept = "*/*";
  r->UserAgent = kUserAgent;
  r->Referer = origin;
  r->AcceptLanguage = "en";
  r->SetContentType("application/x-www-form-urlencoded");
  // A post keeps HTTP/1.1; the form fields go as the request encoded them.
  http->HTTPOptions = {hoKeepOrigProtocol};
  http->ProtocolVersion = pv1_1;
}

TProxySettings ProxySettingsOf(const TParams& params) {
  TProxySettings proxy;
  if (params.NoProxy) return proxy;
  proxy.Direct = false;
  proxy.Server = params.Address;
  proxy.Port = StrToInt(params.Port);
  proxy.UserName = params.UserName;
  proxy.Password = params.Password;
  return proxy;
}

TTranslationSession::TTranslationSession() = default;

TNetHTTP* TTranslationSession::Http() {
  if (FHttp) return FHttp.get();
  FHttp.reset(Create<TNetHTTP>(nullptr));
  FTls = Create<TNetSSLIOHandlerSocketOpenSSL>(FHttp.get());
  FHttp->AllowCookies = true;
  FHttp->HTTPOptions = {};
  FHttp->ProxyParams()->BasicAuthentication = false;
  FHttp->ProxyParams()->SetProxyPort(0);
  FHttp->SetIOHandler(FTls);
  TNetSSLOptions* tls = FTls->SSLOptions();
  tls->SetMethod(sslvSSLv3);
  tls->SetSSLVersions({sslvSSLv3});
  tls->Mode = sslmUnassigned;
  tls->VerifyMode = {};
  tls->VerifyDepth = 0;
  FTls->MaxLineAction = maException;
  FHttp->OnSocketAllocated = TNotifyEvent(this, &TTranslationSession::SocketAllocated);
  FHttp->SetReadTimeout(FReadTimeout);
  UseWaitingProxy();  // settings applied before the client existed
  return FHttp.get();
}

TNetSSLIOHandlerSocketOpenSSL* TTranslationSession::TlsHandler() {
  Http();
  return FTls;
}

TTranslationSession::~TTranslationSession() {
  if (!FWorker) return;
  FWorker->Abandon();
  while (!FWorker->Finished()) {
    InterruptWorker();
    platform::Sleep(kInterruptInterval);
  }
  FWorker.reset();
}

void TTranslationSession::SetReadTimeout(int milliseconds) {
  FReadTimeout = milliseconds;
  if (FHttp) FHttp->SetReadTimeout(milliseconds);
}

bool TTranslationSession::BeginRequest() {
  if (FPending) return false;
  FPending = true;
  return true;
}

void TTranslationSession::CancelRequest() {
  if (!FWorker) FPending = false;
}

void TTranslationSession::Send(std::shared_ptr<ITranslationTarget> target, const AnsiString& origin,
                               const WideString& text, const AnsiString& sourceLang,
                               const AnsiString& targetLang) {
  FPending = true;
  FWorker.reset();  // a worker before that was never taken ends before its stream goes
  TNetHTTP* http = Http();
  PrepareRequestHeaders(http, origin);
  FResultStream = std::make_unique<TStringStream>();
  FWorker.reset(
      Create<TMyThread>(std::move(target), http, origin, text, sourceLang, targetLang, FResultStream.get()));
}

AnsiString TTranslationSession::RequestProxy() const {
  if (!FHttp) return {};
  const TNetProxyConnectionInfo* p = FHttp->ProxyParams();
  return p->ProxyServer().empty() ? AnsiString() : p->ProxyServer() + ":" + IntToStr(p->ProxyPort());
}

AnsiString TTranslationSession::TakeReply() {
  // The worker has delivered: it only has to end, which Free waits for.
  FWorker.reset();
  AnsiString reply = FResultStream ? FResultStream->DataString() : AnsiString();
  FResultStream.reset();
  FPending = false;
  UseWaitingProxy();
  return reply;
}

void TTranslationSession::ApplyProxySettings(const TParams& params) {
  const TProxySettings proxy = ProxySettingsOf(params);
  if (FWorker || !FHttp)
    FWaitingProxy = proxy;
  else
    UseProxy(proxy);
}

void TTranslationSession::UseWaitingProxy() {
  if (!FWaitingProxy || !FHttp) return;
  UseProxy(*FWaitingProxy);
  FWaitingProxy.reset();
}

void TTranslationSession::UseProxy(const TProxySettings& proxy) {
  TNetProxyConnectionInfo* p = FHttp->ProxyParams();
  if (proxy.Direct) {
    p->ClearProxy();
    return;
  }
  p->SetProxyServer(proxy.Server);
  p->SetProxyPort(proxy.Port);
  p->ProxyUsername = proxy.UserName;
  p->ProxyPassword = proxy.Password;
}

void TTranslationSession::SocketAllocated(TObject*) { FSocketHandleMade = true; }

void TTranslationSession::InterruptWorker() {
  // The handler keeps its socket handle from the first connection on (the flag says when it exists);
  // the handle may be released from another thread while its owner waits on it.
  if (FSocketHandleMade) FTls->SocketHandle()->ReleaseHandle();
}

}  // namespace tk
