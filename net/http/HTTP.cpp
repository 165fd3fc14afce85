// The HTTP client: URL resolution, routes and proxy tunnels, the request loop with redirects and
// challenges, cookies, and the body of a response.
#include "net/http/HTTP.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "net/core/Exceptions.h"
#include "net/core/SSLIOHandlerSocketBase.h"
#include "net/core/TextEncoding.h"
#include "net/core/TextRoutines.h"
#include "net/core/ZLibCompressorBase.h"
#include "net/http/AuthenticationManager.h"
#include "net/http/CookieManager.h"
#include "net/http/FormEncoding.h"
#include "net/http/HeaderList.h"
#include "net/http/ProtocolUtils.h"
#include "net/http/ProxyConnectionInfo.h"
#include "net/http/ResponseBody.h"
#include "net/http/URI.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

const char* const SNetIOHandlerPropInvalid = "IOHandler value is not valid";
const char* const SNetHTTPInvalidPort = "Port number out of range (1 to 65535).";

TK_IMPLEMENT_CLASS(TNetCustomHTTP, TNetTCPClientCustom)
TK_IMPLEMENT_CLASS(TNetHTTP, TNetCustomHTTP)
TK_PROPERTIES(
    TNetHTTP, TK_PROPERTY(AllowCookies, AllowCookies, AllowCookies, TK_DEFAULT(true)),
    TK_PROPERTY(CookieManager, CookieManager, SetCookieManager),
    TK_PROPERTY(Compressor, Compressor, SetCompressor),
    TK_PROPERTY(HandleRedirects, HandleRedirects, HandleRedirects, TK_DEFAULT(false)),
    TK_PROPERTY(HTTPOptions, HTTPOptions, HTTPOptions, TK_DEFAULT(TNetHTTPOptions{hoForceEncodeParams})),
    TK_PROPERTY(MaxAuthRetries, MaxAuthRetries, MaxAuthRetries, TK_DEFAULT(3)),
    TK_PROPERTY(ProtocolVersion, ProtocolVersion, ProtocolVersion, TK_DEFAULT(pv1_1)),
    TK_PROPERTY(ProxyParams, ProxyParams, SetProxyParams),
    TK_PROPERTY(RedirectMaximum, RedirectMaximum, RedirectMaximum, TK_DEFAULT(15)),
    TK_PROPERTY(Request, Request, SetRequest),
    TK_PROPERTY(OnHeadersAvailable, OnHeadersAvailable, OnHeadersAvailable),
    TK_PROPERTY(OnRedirect, OnRedirect, OnRedirect),
    TK_PROPERTY(OnSelectAuthorization, OnSelectAuthorization, OnSelectAuthorization),
    TK_PROPERTY(OnSelectProxyAuthorization, OnSelectProxyAuthorization, OnSelectProxyAuthorization),
    TK_PROPERTY(OnAuthorization, OnAuthorization, OnAuthorization),
    TK_PROPERTY(OnProxyAuthorization, OnProxyAuthorization, OnProxyAuthorization),
    TK_PROPERTY(BoundIP, BoundIP, SetBoundIP), TK_PROPERTY(BoundPort, BoundPort, SetBoundPort, TK_DEFAULT(0)),
    TK_PROPERTY(ConnectTimeout, ConnectTimeout, SetConnectTimeout, TK_DEFAULT(0)),
    TK_PROPERTY(Host, Host, SetHost), TK_PROPERTY(IPVersion, IPVersion, SetIPVersion, TK_DEFAULT(Net_IPv4)),
    TK_PROPERTY(Port, Port, SetPort, TK_DEFAULT(0)),
    TK_PROPERTY(ReadTimeout, ReadTimeout, SetReadTimeout, TK_DEFAULT(-1)),
    TK_PROPERTY(ReuseSocket, ReuseSocket, SetReuseSocket, TK_DEFAULT(rsOSDependent)),
    TK_PROPERTY(UseNagle, UseNagle, SetUseNagle, TK_DEFAULT(true)),
    TK_PROPERTY(OnBeforeBind, OnBeforeBind, OnBeforeBind), TK_PROPERTY(OnAfterBind, OnAfterBind, OnAfterBind),
    TK_PROPERTY(OnSocketAllocated, OnSocketAllocated, OnSocketAllocated))

namespace {

// A port of a URL or of the proxy settings; anything outside 1..65535 cannot be connected to.
Word CheckedPort(std::string_view text) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
    throw ENetException(SNetHTTPInvalidPort);
  return static_cast<Word>(port);
}

bool IsHttps(std::string_view scheme) { return SameTextNoCase(scheme, "https"); }

bool NeedsHTTP11(std::string_view method) {
  return IndexInStringArray(method, {"TRACE", "PUT", "OPTIONS", "DELETE"}, false) >= 0;
}

// A request the server may receive twice with the effect of once (RFC 9110's idempotent methods): one
// that may go again on a new connection when a kept one turns out closed, whatever reached the server.
bool MayGoTwice(const TNetHTTPRequest* request) {
  const auto idempotent = [](std::string_view method) {
    return IndexInStringArray(method, {"GET", "HEAD", "OPTIONS", "TRACE", "PUT", "DELETE"}, false) >= 0;
  };
  return idempotent(request->RequestMethod) &&
         (request->MethodOverride.empty() || idempotent(request->MethodOverride));
}

// A write over a connection whose peer has closed it, refused once the peer has answered the first bytes
// with a reset (a read turns the same reset into a graceful close).
bool IsResetOnWrite(const ENetSocketError& e) {
  return e.SocketErrorCode == NetErrConnReset || e.SocketErrorCode == NetErrConnAborted;
}

// Appends `name` to a comma-separated list value unless the value holds it already.
void AppendListValue(AnsiString& value, std::string_view name) {
  if (value.find(name) != AnsiString::npos) return;
  value += value.empty() ? AnsiString(name) : ", " + AnsiString(name);
}

// A fragment belongs to the reader of a document, never to its server: the request target ends before
// the first "#", wherever the URI's split left it (inside Params when it follows a "?").
AnsiString WithoutFragment(const AnsiString& target) { return target.substr(0, target.find('#')); }

// Bytes that may not stand in a request target (controls, space, non-ASCII and the characters RFC 3986
// never allows) go out percent-encoded; a "%" stays, as the caller's or server's text may be encoded
// already. The line-breaking characters were refused before this.
AnsiString EncodeRequestTarget(std::string_view target) {
  static const char hex[] = "0123456789ABCDEF";
  AnsiString result;
  result.reserve(target.size());
  for (const char ch : target) {
    const auto b = static_cast<unsigned char>(ch);
    if (b <= 0x20 || b >= 0x7F || std::string_view("\"<>\\^`{|}").find(ch) != std::string_view::npos) {
      result += '%';
      result += hex[b >> 4];
      result += hex[b & 15];
    } else {
      result += ch;
    }
  }
  return result;
}

// An IPv6 address needs its brackets wherever a port may follow it.
AnsiString HostText(const TNetURI& uri) {
  return uri.IPVersion == Net_IPv6 ? "[" + uri.Host + "]" : uri.Host;
}

}  // namespace

TNetCustomHTTP::TNetCustomHTTP(TComponent* owner)
    : TNetTCPClientCustom(owner),
      FTargetUri(std::make_unique<TNetURI>()),
      FRequestUri(std::make_unique<TNetURI>()),
      FProxyParams(std::make_unique<TNetProxyConnectionInfo>()) {
  FProtocol = MakeProtocolObject();
}

TNetCustomHTTP::~TNetCustomHTTP() {
  SetCookieManager(nullptr);
  SetCompressor(nullptr);
  SetAuthManager(nullptr);
}

std::unique_ptr<TNetHTTPProtocol> TNetCustomHTTP::MakeProtocolObject() {
  return std::make_unique<TNetHTTPProtocol>(this);
}

// --- state ---------------------------------------------------------------------------------------------

TNetHTTPRequest* TNetCustomHTTP::Request() const { return FProtocol->Request(); }

void TNetCustomHTTP::SetRequest(TNetHTTPRequest* value) { FProtocol->Request()->Assign(value); }

TNetHTTPResponse* TNetCustomHTTP::CurrentResponse() const { return FProtocol->Response(); }

AnsiString TNetCustomHTTP::StatusLineText() const { return FProtocol->Response()->StatusLine(); }

TNetMetaHTTPEquiv* TNetCustomHTTP::CurrentMetaHeaders() const { return FProtocol->Response()->MetaHeaders(); }

void TNetCustomHTTP::SetProxyParams(TNetProxyConnectionInfo* value) { FProxyParams->Assign(value); }

void TNetCustomHTTP::SetCookieManager(TNetCookieManager* value) {
  if (value == FCookieManager) return;
  if (TNetCookieManager* old = FCookieManager) {
    FCookieManager = nullptr;
    if (FOwnsCookieManager)
      Free(old);
    else
      old->RemoveFreeNotification(this);
  }
  FCookieManager = value;
  FOwnsCookieManager = false;
  if (value) value->FreeNotification(this);
}

void TNetCustomHTTP::SetCompressor(TNetZLibCompressorBase* value) {
  if (value == FCompressor) return;
  if (FCompressor) FCompressor->RemoveFreeNotification(this);
  FCompressor = value;
  if (value) value->FreeNotification(this);
}

void TNetCustomHTTP::SetAuthManager(TNetAuthenticationManager* value) {
  if (value == FAuthManager) return;
  if (FAuthManager) FAuthManager->RemoveFreeNotification(this);
  FAuthManager = value;
  if (value) value->FreeNotification(this);
}

void TNetCustomHTTP::Notification(TComponent* component, TOperation operation) {
  TNetTCPClientCustom::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FCookieManager) {
    FCookieManager = nullptr;
    FOwnsCookieManager = false;
  }
  if (component == FCompressor) FCompressor = nullptr;
  if (component == FAuthManager) FAuthManager = nullptr;
}

void TNetCustomHTTP::NotifyDisconnected() {
  TNetTCPClientCustom::NotifyDisconnected();
  FTunnelTarget.clear();
  FExchangeUnfinished = false;
  TNetHTTPRequest* request = Request();
  // A finished handshake belongs to its connection; a scheme that answers every request (Basic) never
  // finishes, so its credentials go out with the next request too. A scheme not bound to a connection
  // (Digest) reaches its last step on reading the challenge, before its answer is sent: a server that
  // closes after the 401 must not take that answer with it.
  if (TNetAuthentication* auth = request->AuthObject();
      auth && auth->NeedsKeepAlive() && auth->StepCount() == auth->StepIndex) {
    if (FAuthManager) FAuthManager->RememberAuthentication(*auth, *FTargetUri);
    request->SetAuthObject(nullptr);
  }
  if (TNetAuthentication* auth = FProxyParams->AuthObject(); auth && auth->StepCount() == auth->StepIndex)
    auth->ResetSteps();
}

void TNetCustomHTTP::CloseConnection(bool notifyPeer) {
  TNetTCPClientCustom::CloseConnection(notifyPeer);
  if (IOHandler()) IOHandler()->ReceiveBuffer()->ResetBuffer();
}

void TNetCustomHTTP::CloseQuietly() {
  try {
    CloseConnection();
  } catch (const Exception&) {
    // Closing after a failure: the failure is what the caller hears about.
  }
}

TNetSSLIOHandlerSocketBase* TNetCustomHTTP::TlsHandler() const {
  return Is<TNetSSLIOHandlerSocketBase>(IOHandler()) ? static_cast<TNetSSLIOHandlerSocketBase*>(IOHandler())
                                                     : nullptr;
}

// --- requests ------------------------------------------------------------------------------------------

void TNetCustomHTTP::GetUrl(const AnsiString& url, TStream* response) { GetUrlIgnoring(url, response, {}); }

void TNetCustomHTTP::GetUrlIgnoring(const AnsiString& url, TStream* response,
                                    const std::vector<short>& ignore) {
  PerformRequest("GET", url, nullptr, response, ignore);
}

void TNetCustomHTTP::PostUrl(const AnsiString& url, TStream* body, TStream* response) {
  const TNetHTTPProtocolVersion previous = ProtocolVersion;
  if (!HTTPOptions.Contains(hoKeepOrigProtocol)) {
    CloseConnection();
    ProtocolVersion = pv1_0;
  }
  ScopeGuard restore([&] { ProtocolVersion = previous; });
  PerformRequest("POST", url, body, response, {});
}

AnsiString TNetCustomHTTP::EncodeFormFields(TStrings* lines, const TNetTextEncoding* byteEncoding,
                                            const TNetTextEncoding* sourceEncoding) {
  return tk::EncodeFormFields(lines, HTTPOptions.Contains(hoForceEncodeParams), byteEncoding, sourceEncoding);
}

void TNetCustomHTTP::PostForm(const AnsiString& url, TStrings* lines, TStream* response,
                              const TNetTextEncoding* byteEncoding, const TNetTextEncoding* sourceEncoding) {
  TNetHTTPRequest* request = Request();
  if (request->ContentType().empty() || IsHtmlContentType(request))
    request->SetContentType("application/x-www-form-urlencoded");
  if (!lines) {
    PostUrl(url, nullptr, response);
    return;
  }
  TMemoryStream body;
  EncodeTextToStream(&body, EncodeFormFields(lines, byteEncoding, sourceEncoding), -1, 1,
                     byteEncoding ? byteEncoding : SharedEncoding(encLibraryDefault), sourceEncoding);
  body.SetPosition(0);
  PostUrl(url, &body, response);
}

bool TNetCustomHTTP::IsConnected() {
  if (FPeerChecked && IOHandler()) return IOHandler()->KnownConnected();
  const bool connected = TNetTCPClientCustom::IsConnected();
  FPeerChecked = FInExchange;
  return connected;
}

void TNetCustomHTTP::PerformRequest(const AnsiString& method, const AnsiString& url, TStream* body,
                                    TStream* response, const std::vector<short>& ignore) {
  // Outside a request every look at the connection asks the transport again.
  ScopeGuard exchange([this, outer = FInExchange] {
    FInExchange = outer;
    FPeerChecked = false;
    FUploadCut = nullptr;
  });
  FInExchange = true;
  FPeerChecked = false;
  FRedirectsFollowed = 0;
  FServerAuthTries = 0;
  FProxyAuthTries = 0;
  const Int64 start = response ? response->Position() : 0;
  TNetHTTPRequest* request = Request();
  TNetHTTPResponse* current = CurrentResponse();
  request->RequestUrl = url;
  request->RequestMethod = method;
  request->BodySource = body;
  current->BodyStream = response;
  try {
    while (true) {
      ResolveRequestUrl(request);
      if (TNetSSLIOHandlerSocketBase* tls = TlsHandler()) tls->SetCheckedUri(FTargetUri->URI());
      // A kept-alive connection may have been closed by its server since its last answer (a request that
      // may go twice does not ask before it goes, see OpenAndSendRequest) or just as the request went
      // out; with no reply yet, the request goes once more on a new connection.
      for (int attempt = 0;; ++attempt) {
        const auto mayGoAgain = [&] { return FConnectionReused && attempt == 0 && !FUploadCut; };
        FUploadCut = nullptr;
        try {
          OpenAndSendRequest(request, current);
          current->SetStatusLine(ReadHeaderLine(IOHandler()));
          break;
        } catch (const ENetConnClosedGracefully&) {
          if (!mayGoAgain()) throw;
          CloseQuietly();
        } catch (const ENetSocketError& e) {
          if (!IsResetOnWrite(e) || !mayGoAgain()) throw;
          CloseQuietly();
        }
      }
      ReadResponseHead(FProtocol.get(), true);
      const TNetHTTPNextStep step = FProtocol->EvaluateResponse(ignore);
      if (step == nsFinish) break;
      if (step == nsFollowLocation) {
        if (response) {
          response->SetPosition(start);
          response->SetSize(start);
        }
        FServerAuthTries = 0;
        FProxyAuthTries = 0;
      } else {
        request->RequestUrl = url;
      }
    }
  } catch (const ENetHTTPProtocolException&) {
    // Its body was read whole, so the connection is in step and may serve the next request.
    if (!current->KeepConnection()) CloseQuietly();
    throw;
  } catch (...) {
    // Anything else leaves the connection in an unknown place of the exchange.
    CloseQuietly();
    if (FUploadCut) std::rethrow_exception(std::exchange(FUploadCut, nullptr));
    throw;
  }
  if (!current->KeepConnection()) CloseConnection();
}

void TNetCustomHTTP::ResolveRequestUrl(TNetHTTPRequest* request) {
  // "//host:port/path" (a network-path reference, as a Location may give) names another server under
  // the scheme in use.
  const AnsiString& url = request->RequestUrl;
  const bool networkPath = url.size() > 2 && url[0] == '/' && url[1] == '/';
  const AnsiString withScheme =
      networkPath ? (IsHttps(FTargetUri->Protocol) ? "https:" : "http:") + url : AnsiString();
  TNetURI& uri = *FRequestUri;
  uri.SetURI(networkPath ? std::string_view(withScheme) : std::string_view(url));
  // "http:///x" or "///x" names a server without naming it; the previous one is not meant. Nor is it by
  // "http:x": a reference that names its scheme is absolute (RFC 3986, 5.2.2), and without "//" it names
  // no server at all.
  const std::string_view scheme = TNetURI::SchemeOf(url);
  const bool noAuthority = !scheme.empty() && url.compare(scheme.size() + 1, 2, "//") != 0;
  if ((!uri.Protocol.empty() && uri.Host.empty()) || noAuthority) throw ENetURIException(SNetURIHostReqd);
  if (!uri.Username.empty()) {
    request->Username = uri.Username;
    request->Password = uri.Password;
  }
  TNetURI& target = *FTargetUri;
  target.Username = request->Username;
  target.Password = request->Password;
  target.Path = ResolveRelativePath(target.Path, uri.Path);
  target.Document = uri.Document;
  target.Params = uri.Params;
  if (!uri.Host.empty()) {
    target.Host = uri.Host;
    target.IPVersion = uri.IPVersion;
  }
  if (!uri.Protocol.empty())
    target.Protocol = uri.Protocol;
  else
    target.Protocol = IsHttps(target.Protocol) ? "https" : "http";
  if (!uri.Port.empty())
    target.Port = uri.Port;
  else if (SameTextNoCase(uri.Protocol, "http"))
    target.Port = "80";
  else if (IsHttps(uri.Protocol))
    target.Port = "443";
  else if (target.Port.empty())
    throw ENetUnknownProtocol(SNetUnknownProtocol);
  // Only HTTP is spoken here, in plain text or over TLS.
  if (!SameTextNoCase(target.Protocol, "http") && !IsHttps(target.Protocol))
    throw ENetUnknownProtocol(SNetUnknownProtocol);

  const AnsiString& method = request->RequestMethod;
  const AnsiString& override = request->MethodOverride;
  request->RequestUrl = WithoutFragment(target.PathAndParams());
  // Refused here already, before anything connects; the request head is checked again as it goes out.
  CheckRequestHeadText(request->RequestUrl);
  request->RequestUrl = EncodeRequestTarget(request->RequestUrl);
  if ((SameTextNoCase(method, "OPTIONS") || SameTextNoCase(override, "OPTIONS")) && uri.Document == "*")
    request->RequestUrl = "*";
  request->RequestIPVersion = target.IPVersion;
  if (ProtocolVersion != pv1_1 && (NeedsHTTP11(method) || NeedsHTTP11(override)))
    throw ENetException(SNetRequestMethodRequiresHTTP11);
  request->SetContentLength(request->BodySource ? request->BodySource->Size() : -1);
  const bool defaultPort = (SameTextNoCase(target.Protocol, "http") && target.Port == "80") ||
                           (IsHttps(target.Protocol) && target.Port == "443");
  request->Host = defaultPort ? HostText(target) : HostText(target) + ":" + target.Port;
}

TNetHTTPRoute TNetCustomHTTP::ChooseRoute() {
  const TNetURI& target = *FTargetUri;
  const bool https = IsHttps(target.Protocol);
  const bool direct = FProxyParams->ProxyServer().empty();
  const TNetHTTPRoute route = direct ? (https ? hrTls : hrDirect) : (https ? hrTlsProxy : hrProxy);
  TNetSSLIOHandlerSocketBase* tls = TlsHandler();
  if (https && !tls) throw ENetIOHandlerPropInvalid(SNetIOHandlerPropInvalid);
  const AnsiString host = direct ? target.Host : FProxyParams->ProxyServer();
  const Word port = direct ? CheckedPort(target.Port) : CheckedPort(IntToStr(FProxyParams->ProxyPort()));

  if (IsConnected()) {
    // The open connection serves the request only when it leads to the same peer in the same way: the
    // same tunnel (or a plain proxy connection a tunnel can start on), and TLS on exactly when wanted.
    const bool tunnel =
        route == hrTlsProxy || (route == hrProxy && HTTPOptions.Contains(hoNonSSLProxyUseConnectVerb));
    const bool tlsOn = tls && !tls->PlainTransfer();
    bool keep = SameTextNoCase(host, Host()) && port == Port();
    if (direct && SocketHandler() && SocketHandler()->IPVersion() != target.IPVersion) keep = false;
    if (keep) {
      const AnsiString wantedTunnel = tunnel ? HostText(target) + ":" + target.Port : AnsiString();
      const bool same = FTunnelTarget == wantedTunnel && tlsOn == (route == hrTls || route == hrTlsProxy);
      const bool tunnelCanStart = tunnel && FTunnelTarget.empty() && !tlsOn;
      keep = same || tunnelCanStart;
    }
    if (!keep) CloseConnection();
  }
  SetHost(host);
  SetPort(port);
  return route;
}

void TNetCustomHTTP::EnsureConnected(TNetHTTPResponse* response) {
  FConnectionReused = true;
  if (!response->KeepConnection()) CloseConnection();
  if (IOHandler()) IOHandler()->ReceiveBuffer()->ResetBuffer();
  CheckPeerClosed(false);
  if (IsConnected()) return;
  FConnectionReused = false;
  FTunnelTarget.clear();
  // A new connection starts in plain text unless it goes straight to a TLS server.
  if (TNetSSLIOHandlerSocketBase* tls = TlsHandler()) tls->SetPlainTransfer(Request()->Route != hrTls);
  SetIPVersion(FTargetUri->IPVersion);
  try {
    OpenConnection();
  } catch (const ENetSSLProtocolReplyError&) {
    CloseQuietly();
    throw;
  }
}

void TNetCustomHTTP::OpenAndSendRequest(TNetHTTPRequest* request, TNetHTTPResponse* response) {
  // The peer may have closed a kept connection since its last answer. A request that may go twice finds
  // that out by going: the close comes back in place of an answer, and PerformRequest sends it once more
  // on a new connection. That spares each request on a live connection a look at the socket, a system
  // call as dear as the send itself under some socket layers. Any other request asks once (in
  // ChooseRoute) before it goes out.
  FPeerChecked = MayGoTwice(request);
  const TNetHTTPRoute route = ChooseRoute();
  request->Route = route;
  if (route == hrProxy) request->RequestUrl = EncodeRequestTarget(WithoutFragment(FTargetUri->URI()));
  bool tunnel = false;
  switch (route) {
    case hrDirect:
      if (ProtocolVersion == pv1_0 && request->Connection.empty()) request->Connection = "keep-alive";
      break;
    case hrProxy:
      if (ProtocolVersion == pv1_0 && request->Connection.empty()) request->ProxyConnection = "keep-alive";
      tunnel = HTTPOptions.Contains(hoNonSSLProxyUseConnectVerb);
      break;
    case hrTls:
    case hrTlsProxy:
      request->Connection.clear();
      tunnel = route == hrTlsProxy;
      break;
  }
  if (FCompressor && FCompressor->IsReady()) {
    AppendListValue(request->AcceptEncoding, "deflate");
    AppendListValue(request->AcceptEncoding, "gzip");
  }
  AppendListValue(request->AcceptEncoding, "identity");

  if (tunnel) {
    const AnsiString target = HostText(*FTargetUri) + ":" + FTargetUri->Port;
    if (IsConnected() && FTunnelTarget == target)
      FConnectionReused = true;  // the tunnel of an earlier request, already past CONNECT (and TLS)
    else
      OpenTunnel(request, route, target);
  } else {
    EnsureConnected(response);
  }
  FProtocol->SendRequestHead(FTargetUri.get());
  if (request->BodySource) SendRequestBody(request->BodySource);
}

void TNetCustomHTTP::SendRequestBody(TStream* body) {
  // A server may answer before it has read the whole body (413 to one too large) and then stop reading
  // or reset the connection, which takes unread input with it: the body goes in slices, and once an
  // answer has arrived the rest stays unsent. That answer is the request's outcome, and the connection,
  // out of step now, closes after it.
  TNetIOHandler* io = IOHandler();
  const Int64 size = body->Size();
  io->WorkBegin(wmWrite, size);
  ScopeGuard endWork([&] { io->WorkEnd(wmWrite); });
  body->SetPosition(0);
  for (Int64 left = size; left > 0;) {
    if (io->FillInputBuffer(false, 0, false) > 0) {
      FExchangeUnfinished = true;
      return;
    }
    const Int64 slice = std::min<Int64>(left, BodySlice);
    try {
      io->WriteStream(body, slice, false);
    } catch (const ENetSocketError&) {
      // Where the transport keeps what arrived before a reset, the answer is still read; the failed
      // write is reported only when no whole answer can be read.
      if (io->InputIsEmpty()) throw;
      FUploadCut = std::current_exception();
      return;
    }
    left -= slice;
  }
}

void TNetCustomHTTP::OpenTunnel(TNetHTTPRequest* request, TNetHTTPRoute route, const AnsiString& target) {
  std::unique_ptr<TNetHTTPProtocol> tunnel = MakeProtocolObject();
  TNetHTTPRequest* connect = tunnel->Request();
  TNetHTTPResponse* answer = tunnel->Response();
  connect->UserAgent = request->UserAgent;
  connect->Host = request->Host;
  connect->Pragma = "no-cache";
  connect->RequestUrl = target;
  connect->RequestMethod = "CONNECT";
  connect->ProxyConnection = "keep-alive";
  connect->Route = route;
  TMemoryStream body;
  answer->BodyStream = &body;
  ScopeGuard closeOnFailure([&] { CloseQuietly(); });
  while (true) {
    // A proxy may close after refusing a CONNECT: each CONNECT asks about the connection afresh.
    FPeerChecked = false;
    EnsureConnected(answer);
    tunnel->SendRequestHead(nullptr);
    const AnsiString status = ReadHeaderLine(IOHandler());
    if (status.empty()) {
      answer->SetStatusLine("HTTP/1.0 200 OK");
      answer->Connection = "close";
    } else {
      answer->SetStatusLine(status);
      // A proxy has no say in the cookies of the sites behind it: nothing of its answer is stored.
      ReadResponseHead(tunnel.get(), false);
    }
    const int code = answer->StatusCode();
    if (code >= 200 && code < 300) break;
    const int triesBefore = FProxyAuthTries;
    tunnel->EvaluateResponse({});
    // Only an answered proxy challenge sends CONNECT again; anything else ends here.
    if (code != 407 || FProxyAuthTries == triesBefore)
      throw ENetHTTPProtocolException(code, answer->StatusLine(), AnsiString());
  }
  closeOnFailure.Dismiss();
  FTunnelTarget = target;
  if (route == hrTlsProxy)
    if (TNetSSLIOHandlerSocketBase* tls = TlsHandler()) tls->SetPlainTransfer(false);
}

void TNetCustomHTTP::ReadResponseHead(TNetHTTPProtocol* protocol, bool storeCookies) {
  TNetHTTPResponse* response = protocol->Response();
  for (int interim = 0;; ++interim) {
    protocol->ReadResponseHeaderLines(HeaderLineLimit);
    if (storeCookies) StoreResponseCookies(protocol->Request(), response);
    // Interim answers (100 Continue, 102, 103) precede the real one; 101 switches protocols, which this
    // client does not ask for, so it is the answer.
    const int code = response->StatusCode();
    if (code < 100 || code >= 200 || code == 101 || interim >= MaxInterimResponses) return;
    response->SetStatusLine(ReadHeaderLine(IOHandler()));
  }
}

bool TNetCustomHTTP::HeadersMayContinue(TNetHTTPResponse* response) {
  bool proceed = true;
  if (OnHeadersAvailable) OnHeadersAvailable(this, response->RawHeaderList(), proceed);
  return proceed;
}

bool TNetCustomHTTP::ConfirmRedirect(AnsiString& location, AnsiString& method, int redirectCount) {
  bool handled = HandleRedirects;
  if (OnRedirect) OnRedirect(this, location, redirectCount, handled, method);
  return handled;
}

// --- challenges ----------------------------------------------------------------------------------------

bool TNetCustomHTTP::AnswerServerChallenge(TNetHTTPRequest* request, TNetHTTPResponse* response) {
  return AnswerChallenge(false, request, response);
}

bool TNetCustomHTTP::AnswerProxyChallenge(TNetHTTPRequest* request, TNetHTTPResponse* response) {
  return AnswerChallenge(true, request, response);
}

bool TNetCustomHTTP::AnswerChallenge(bool proxy, TNetHTTPRequest* request, TNetHTTPResponse* response) {
  ++(proxy ? FProxyAuthTries : FServerAuthTries);
  TNetHeaderList* challenges = proxy ? response->ProxyAuthenticate() : response->WWWAuthenticate();
  TNetAuthentication* auth = proxy ? FProxyParams->AuthObject() : request->AuthObject();
  if (!auth) {
    TNetAuthenticationClass cls = nullptr;
    for (int i = 0; i < challenges->Count() && !cls; ++i) {
      const AnsiString line = challenges->Strings(i);
      cls = FindAuthScheme(std::string_view(line).substr(0, line.find(' ')));
    }
    if (TNetOnSelectAuthorization& select = proxy ? OnSelectProxyAuthorization : OnSelectAuthorization)
      select(this, cls, challenges);
    if (!cls) return false;
    std::unique_ptr<TNetAuthentication> made(cls->Create());
    auth = made.get();
    if (proxy)
      FProxyParams->SetAuthObject(std::move(made));
    else
      request->SetAuthObject(std::move(made));
  }
  AnsiString& username = proxy ? FProxyParams->ProxyUsername : request->Username;
  AnsiString& password = proxy ? FProxyParams->ProxyPassword : request->Password;
  const TNetOnAuthorization& ask = proxy ? OnProxyAuthorization : OnAuthorization;
  // Credentials in the settings answer a challenge just as the event would; the proxy's user name alone
  // is enough, as a proxy may take an empty password.
  const bool haveCredentials = !Trim(password).empty() || (proxy && !Trim(username).empty());
  if (!ask && !haveCredentials) return false;
  auth->SetUsername(username);
  auth->SetPassword(password);
  if (!proxy) auth->ParamList()->SetHeaderValue("Authorization", auth->AuthorizationText());
  auth->SetChallengeLines(challenges);
  // A handler that keeps supplying new credentials to a scheme that keeps asking is stopped here.
  for (int asked = 0; asked <= MaxAuthRetries; ++asked) {
    switch (auth->NextStep()) {
      case ansDoRequest:
        return true;
      case ansFail:
        return false;
      case ansAskProgram: {
        if (!ask) return false;
        auth->SetUsername(username);
        auth->SetPassword(password);
        bool handled = false;
        ask(this, auth, handled);
        if (!handled) return false;
        if (!proxy) request->BasicAuthentication = true;
        username = auth->Username();
        password = auth->Password();
        break;
      }
    }
  }
  return false;
}

// --- cookies -------------------------------------------------------------------------------------------

void TNetCustomHTTP::AddRequestCookies(const TNetURI& uri, TNetHTTPRequest* request) {
  if (FCookieManager && AllowCookies)
    FCookieManager->AddCookieHeader(uri, IsHttps(uri.Protocol), request->RawHeaderList());
}

void TNetCustomHTTP::StoreResponseCookies(TNetHTTPRequest* request, TNetHTTPResponse* response) {
  if (!FCookieManager && AllowCookies) {
    SetCookieManager(new TNetCookieManager(this));
    FOwnsCookieManager = true;
  }
  if (!FCookieManager || !AllowCookies) return;
  TStringList values;
  response->RawHeaderList()->CollectValues("Set-Cookie", &values);
  response->MetaHeaders()->RawHeaderList()->CollectValues("Set-Cookie", &values);
  if (values.Count() > 0) FCookieManager->AcceptSetCookies(&values, *FTargetUri);
}

// --- the body ------------------------------------------------------------------------------------------

void TNetCustomHTTP::ReceiveResponseBody(TNetHTTPRequest* request, TNetHTTPResponse* response) {
  TNetIOHandler* io = IOHandler();
  TNetBodyFrame frame;
  frame.TransferEncoding = response->TransferEncoding;
  frame.ContentLength = AgreedContentLength(*response->RawHeaderList(), frame.ContentLengthInvalid);
  frame.ContentLengthKnown = frame.ContentLength >= 0;
  frame.StatusCode = response->StatusCode();
  frame.HeadRequest =
      SameTextNoCase(request->RequestMethod, "HEAD") || SameTextNoCase(request->MethodOverride, "HEAD");
  frame.WaitForUnexpectedData = HTTPOptions.Contains(hoWaitForUnexpectedData);
  if (!io || !ExpectsResponseBody(io, frame)) return;

  // The meta tags of an HTML body are read from memory: a body bound for another stream is gathered in
  // a copy first and handed on afterwards, also when the reading fails half-way (then the failure that
  // ended the body is the one the caller hears about, not one of the handing on).
  const bool meta =
      response->BodyStream && IsHtmlContentType(response) && !HTTPOptions.Contains(hoNoParseMetaHTTPEquiv);
  TStream* callers = response->BodyStream;
  std::unique_ptr<TMemoryStream> copy;
  if (meta && !Is<TMemoryStream>(callers)) {
    copy = std::make_unique<TMemoryStream>();
    response->BodyStream = copy.get();
  }
  ScopeGuard handOn([&] {
    if (!copy) return;
    response->BodyStream = callers;
    callers->Seek(Int64{0}, soEnd);
    copy->SetPosition(0);
    callers->CopyFrom(copy.get(), copy->Size());
  });
  int method = -1;
  if (response->BodyStream && FCompressor && FCompressor->IsReady())
    method = IndexInStringArray(response->ContentEncoding, {"deflate", "gzip"}, false);
  std::unique_ptr<TMemoryStream> encoded;
  if (method >= 0) encoded = std::make_unique<TMemoryStream>();
  ReadFramedBody(io, frame, encoded ? encoded.get() : response->BodyStream, response->RawHeaderList(),
                 HeaderLineLimit, this);
  if (encoded) {
    encoded->SetPosition(0);
    if (method == 0)
      FCompressor->DecompressDeflate(encoded.get(), response->BodyStream);
    else
      FCompressor->DecompressGzip(encoded.get(), response->BodyStream);
  }
  if (meta) response->MetaHeaders()->ReadMetaHeaders(response->BodyStream);
}

}  // namespace tk
