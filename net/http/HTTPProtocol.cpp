// The request and response objects of the HTTP client, and the protocol object's steps: sending a request
// head, reading a response head, and judging a response.
#include "net/http/HTTPProtocol.h"

#include <algorithm>
#include <charconv>

#include "net/core/TextRoutines.h"
#include "net/http/Authentication.h"
#include "net/http/BodyCharset.h"
#include "net/http/Charsets.h"
#include "net/http/HTTP.h"
#include "net/http/HeaderList.h"
#include "net/http/ProxyConnectionInfo.h"
#include "net/http/ResponseBody.h"
#include "net/http/URI.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

const char* const SNetUnknownProtocol = "Unknown Protocol";
const char* const SNetRequestMethodRequiresHTTP11 = "Request method requires HTTP version 1.1";

TK_IMPLEMENT_CLASS(ENetHTTPProtocolException, ENetReplyRFCError)
TK_IMPLEMENT_CLASS(ENetUnknownProtocol, ENetException)
TK_IMPLEMENT_CLASS(TNetHTTPRequest, TNetRequestHeaderInfo)
TK_IMPLEMENT_CLASS(TNetHTTPResponse, TNetResponseHeaderInfo)
TK_IMPLEMENT_CLASS(TNetHTTPProtocol, TObject)

AnsiString ProtocolVersionText(TNetHTTPProtocolVersion version) { return version == pv1_0 ? "1.0" : "1.1"; }

bool IsHtmlContentType(const TNetEntityHeaderInfo* headers) {
  return IsHtmlMediaType(headers->ContentType());
}

bool IsXmlContentType(const TNetEntityHeaderInfo* headers) { return IsXmlMediaType(headers->ContentType()); }

AnsiString ResponseCharsetName(TNetHTTPResponse* response) {
  if (IsXmlContentType(response)) return SniffXmlCharset(response->BodyStream);
  if (!response->CharSet.empty()) return response->CharSet;
  return response->MetaHeaders()->CharSet;
}

namespace {

// A location without a scheme of its own is relative and keeps the one in use.
bool IsSpokenScheme(std::string_view location) {
  const std::string_view scheme = TNetURI::SchemeOf(location);
  return scheme.empty() || SameTextNoCase(scheme, "http") || SameTextNoCase(scheme, "https");
}

}  // namespace

// --- request and response ------------------------------------------------------------------------------

TNetHTTPRequest::TNetHTTPRequest(TNetCustomHTTP* http) : TNetRequestHeaderInfo(http), FHTTP(http) {}

TNetHTTPResponse::TNetHTTPResponse(TNetCustomHTTP* http)
    : TNetResponseHeaderInfo(http), FHTTP(http), FMetaHeaders(std::make_unique<TNetMetaHTTPEquiv>(http)) {}

TNetHTTPResponse::~TNetHTTPResponse() = default;

void TNetHTTPResponse::SetStatusLine(const AnsiString& value) {
  FStatusLine = value;
  FStatusCode = -1;
  FStatusVersion = pv1_0;
  // "HTTP/1.1 200 OK": the version stands from the sixth character on.
  const std::string_view version =
      value.size() > 5 ? std::string_view(value).substr(5, 3) : std::string_view();
  if (SameTextNoCase(version, ProtocolVersionText(pv1_1))) FStatusVersion = pv1_1;
}

int TNetHTTPResponse::StatusCode() {
  if (FStatusCode != -1) return FStatusCode;
  const size_t space = FStatusLine.find(' ');
  if (space == AnsiString::npos) return -1;
  const AnsiString rest = Trim(std::string_view(FStatusLine).substr(space + 1));
  const std::string_view word = std::string_view(rest).substr(0, rest.find(' '));
  int code = -1;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), code);
  FStatusCode = (error == std::errc() && end == word.data() + word.size() && !word.empty()) ? code : -1;
  return FStatusCode;
}

bool TNetHTTPResponse::KeepConnection() {
  if (FHTTP->FExchangeUnfinished) return false;
  if (FHTTP->IsConnected()) FHTTP->IOHandler()->CheckDisconnect(false, false);
  if (!FHTTP->IsConnected()) return false;
  const auto says = [&](std::string_view word) {
    return SameTextNoCase(Trim(Connection), word) || SameTextNoCase(Trim(ProxyConnection), word);
  };
  // A 1.0 peer closes after its answer unless it says otherwise, whatever version was asked for.
  const bool oldVersion =
      FHTTP->ProtocolVersion == pv1_0 || (!FStatusLine.empty() && FStatusVersion == pv1_0);
  return oldVersion ? says("KEEP-ALIVE") : !says("CLOSE");
}

// --- the protocol object -------------------------------------------------------------------------------

TNetHTTPProtocol::TNetHTTPProtocol(TNetCustomHTTP* http)
    : FHTTP(http),
      FRequest(std::make_unique<TNetHTTPRequest>(http)),
      FResponse(std::make_unique<TNetHTTPResponse>(http)) {}

TNetHTTPProtocol::~TNetHTTPProtocol() = default;

void TNetHTTPProtocol::SendRequestHead(const TNetURI* uri) {
  TNetHTTPRequest* request = FRequest.get();
  if (TNetAuthentication* auth = request->AuthObject())
    auth->SetRequestInfo(request->RequestMethod, request->RequestUrl);
  request->BuildRawHeaders();
  // Proxy credentials go only to the proxy: never to an origin server, and never into a tunnel.
  const bool toProxy =
      SameTextNoCase(request->RequestMethod, "CONNECT") ||
      (request->Route == hrProxy && !FHTTP->HTTPOptions.Contains(hoNonSSLProxyUseConnectVerb));
  if (toProxy) {
    // A Digest answer to the proxy signs this request's method and URI, as the server's answer does.
    if (TNetAuthentication* auth = FHTTP->ProxyParams()->AuthObject())
      auth->SetRequestInfo(request->RequestMethod, request->RequestUrl);
    FHTTP->ProxyParams()->AddAuthorizationHeader(request->RawHeaderList());
  }
  if (uri) FHTTP->AddRequestCookies(*uri, request);
  CheckRequestHeadText(request->RequestMethod);
  CheckRequestHeadText(request->RequestUrl);

  // The head goes out in one write: its lines joined in memory kept from one request to the next, the
  // last line's break and the blank line's added by the write.
  AnsiString& head = FRequestHead;
  head.assign(request->RequestMethod)
      .append(" ")
      .append(request->RequestUrl)
      .append(" HTTP/")
      .append(ProtocolVersionText(FHTTP->ProtocolVersion));
  TNetHeaderList* headers = request->RawHeaderList();
  for (int i = 0; i < headers->Count(); ++i) {
    const AnsiString& line = headers->LineAt(i);
    if (!line.empty()) head.append("\r\n").append(line);
  }
  head.append("\r\n");
  FHTTP->IOHandler()->WriteLine(head);
}

void TNetHTTPProtocol::ReadResponseHeaderLines(int limit) {
  TNetHTTPResponse* response = FResponse.get();
  TNetHeaderList* headers = response->RawHeaderList();
  response->MetaHeaders()->ResetFields();
  // The lines of the last response are overwritten in order, keeping their memory (a kept-alive
  // connection's responses have much the same head); those beyond the new head go, also when reading
  // fails, so the list holds what was read and nothing older.
  int added = 0;
  {
    ScopeGuard dropOlder([&] {
      while (headers->Count() > added) headers->Delete(headers->Count() - 1);
    });
    // A head ends with its blank line: a peer that closes before it sent no complete response, and one
    // that sends more lines than the limit may have its framing headers among those left out. Both raise
    // (the client closes the connection) rather than guess where the body ends.
    for (ReadHeaderLineInto(FHTTP->IOHandler(), FLine); !FLine.empty();
         ReadHeaderLineInto(FHTTP->IOHandler(), FLine)) {
      if (limit > 0 && added >= limit) throw ENetException(SNetHTTPTooManyHeaderLines);
      if (added < headers->Count())
        headers->SetStrings(added, FLine);
      else
        headers->Add(FLine);
      ++added;
    }
  }
  response->ParseRawHeaders();
}

TNetHTTPNextStep TNetHTTPProtocol::EvaluateResponse(const std::vector<short>& exempt) {
  TNetHTTPRequest* request = FRequest.get();
  TNetHTTPResponse* response = FResponse.get();
  if (!FHTTP->HeadersMayContinue(response)) {
    FHTTP->FExchangeUnfinished = true;
    return nsFinish;
  }
  const int code = response->StatusCode();
  bool answered = false;
  if (code >= 300 && code < 400 && code != 304) {
    if (response->Location.empty()) {
      RaiseStatusError(code, exempt);
      return nsFinish;
    }
    ++FHTTP->FRedirectsFollowed;
    AnsiString location = response->Location;
    AnsiString method = request->RequestMethod;
    if (!FHTTP->ConfirmRedirect(location, method, FHTTP->FRedirectsFollowed)) {
      RaiseStatusError(code, exempt);
      return nsFinish;
    }
    if (!FHTTP->HandleRedirects) {
      // The caller follows redirects itself: the response is its answer, with the location to go to.
      response->Location = location;
      if (FHTTP->IsConnected()) DiscardResponseBody();
      return nsFinish;
    }
    // Past RedirectMaximum redirects (a loop ends here too), and towards a scheme this client does not
    // speak, the request has not reached what it asked for: that is a failure, not an answer.
    if (FHTTP->FRedirectsFollowed > FHTTP->RedirectMaximum || !IsSpokenScheme(location)) {
      RaiseStatusError(code, exempt);
      return nsFinish;
    }
    request->RequestUrl = location;
    request->RequestMethod = method;
    request->MethodOverride.clear();
    if (FHTTP->IsConnected()) DiscardResponseBody();
    return nsFollowLocation;
  }
  if (code == 401 || code == 407) {
    const bool proxy = code == 407;
    const int tries = proxy ? FHTTP->FProxyAuthTries : FHTTP->FServerAuthTries;
    if (tries >= FHTTP->MaxAuthRetries || !(proxy ? FHTTP->AnswerProxyChallenge(request, response)
                                                  : FHTTP->AnswerServerChallenge(request, response))) {
      TNetAuthentication* auth = proxy ? FHTTP->ProxyParams()->AuthObject() : request->AuthObject();
      if (auth) auth->ResetSteps();
      RaiseStatusError(code, exempt);
      return nsFinish;
    }
    answered = true;
  } else if (code < 200 || code >= 300) {
    RaiseStatusError(code, exempt);
    return nsFinish;
  }
  if (answered) {
    if (FHTTP->HTTPOptions.Contains(hoInProcessAuth)) {
      DiscardResponseBody();
      return nsAuthenticate;
    }
    // The answer goes out with the caller's next request (the authentication object stays); this one
    // was refused, and its error page is not the resource asked for. A proxy's answer to CONNECT is not
    // the caller's: the tunnel sends CONNECT again itself.
    if (!SameTextNoCase(request->RequestMethod, "CONNECT")) {
      RaiseStatusError(code, exempt);
      return nsFinish;
    }
  }
  if (SameTextNoCase(request->RequestMethod, "HEAD") || SameTextNoCase(request->MethodOverride, "HEAD") ||
      code == 204)
    DiscardResponseBody();
  else
    FHTTP->ReceiveResponseBody(request, response);
  return nsFinish;
}

void TNetHTTPProtocol::RaiseStatusError(int code, const std::vector<short>& exempt) {
  TNetHTTPResponse* response = FResponse.get();
  TNetCappedMemoryStream body(TNetCustomHTTP::MaxErrorBody);
  TemporaryChange<TStream*> putBack(response->BodyStream, &body);
  FHTTP->ReceiveResponseBody(FRequest.get(), response);
  if (std::find(exempt.begin(), exempt.end(), code) != exempt.end()) return;
  body.SetPosition(0);
  const AnsiString charset = ResponseCharsetName(response);
  const AnsiString text = ReadTextInCharset(&body, charset);
  throw ENetHTTPProtocolException(code, response->StatusLine(), text);
}

void TNetHTTPProtocol::DiscardResponseBody() {
  TNetHTTPResponse* response = FResponse.get();
  TemporaryChange<TStream*> putBack(response->BodyStream, nullptr);
  FHTTP->ReceiveResponseBody(FRequest.get(), response);
}

}  // namespace tk
