// The HTTP client's request and response objects, the protocol object that holds one of each and reads and
// judges a response, and the exceptions of HTTP exchanges.
#pragma once

#include <memory>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/Stack.h"
#include "net/http/HeaderInfo.h"

namespace tk {

class TNetCustomHTTP;
class TNetURI;
class TStream;

extern const char* const SNetUnknownProtocol;              // "Unknown Protocol"
extern const char* const SNetRequestMethodRequiresHTTP11;  // "Request method requires HTTP version 1.1"

TK_ENUM(TNetHTTPProtocolVersion, pv1_0, pv1_1)
// How a request reaches its server: directly, over TLS, through an HTTP proxy, or through a TLS tunnel
// that a CONNECT opened at the proxy.
TK_ENUM(TNetHTTPRoute, hrDirect, hrTls, hrProxy, hrTlsProxy)
enum TNetHTTPNextStep { nsFollowLocation, nsAuthenticate, nsFinish };

// "1.0" or "1.1".
AnsiString ProtocolVersionText(TNetHTTPProtocolVersion version);

// A status the request does not accept. The message is the status line exactly as the server sent it
// ("HTTP/1.1 403 Forbidden"); ReplyCode is the status code and ErrorBody the body as text.
class ENetHTTPProtocolException : public ENetReplyRFCError {
  TK_EXCEPTION_CLASS(ENetHTTPProtocolException)
  ENetHTTPProtocolException(Longint code, const AnsiString& statusLine, const AnsiString& errorBody)
      : ENetReplyRFCError(code, statusLine), ErrorBody(errorBody) {}
  AnsiString ErrorBody;
};
// A URL whose scheme gives no port, or names no protocol the client speaks.
TK_DECLARE_EXCEPTION(ENetUnknownProtocol, ENetException)

class TNetHTTPRequest : public TNetRequestHeaderInfo {
  TK_CLASS(TNetHTTPRequest)
  explicit TNetHTTPRequest(TNetCustomHTTP* http);

  TNetCustomHTTP* HTTP() const { return FHTTP; }

  // The caller's URL; once resolved, the target of the request line.
  AnsiString RequestUrl;
  AnsiString RequestMethod;
  TStream* BodySource = nullptr;  // borrowed
  TNetHTTPRoute Route = hrDirect;
  TNetIPVersion RequestIPVersion = Net_IPv4;

 private:
  TNetCustomHTTP* FHTTP;  // the owner
};

class TNetHTTPResponse : public TNetResponseHeaderInfo {
  TK_CLASS(TNetHTTPResponse)
  explicit TNetHTTPResponse(TNetCustomHTTP* http);
  ~TNetHTTPResponse() override;

  TNetCustomHTTP* HTTP() const { return FHTTP; }

  const AnsiString& StatusLine() const { return FStatusLine; }
  // Stores the line as received; the code is parsed again on demand, the version at once.
  void SetStatusLine(const AnsiString& value);
  // The number after the status line's first word; -1 when it is not one.
  int StatusCode();
  TNetHTTPProtocolVersion StatusVersion() const { return FStatusVersion; }
  // Whether the connection may carry the next request: it is still open, and neither side asked to
  // close it. A request of version 1.0, or an answer of version 1.0, needs "keep-alive" to keep it.
  bool KeepConnection();
  TNetMetaHTTPEquiv* MetaHeaders() const { return FMetaHeaders.get(); }

  TStream* BodyStream = nullptr;  // borrowed; null drops the body

 private:
  TNetCustomHTTP* FHTTP;  // the owner
  AnsiString FStatusLine;
  int FStatusCode = -1;
  TNetHTTPProtocolVersion FStatusVersion = pv1_0;
  std::unique_ptr<TNetMetaHTTPEquiv> FMetaHeaders;
};

// The request and response of one exchange, and the steps of the exchange that work on them.
class TNetHTTPProtocol : public TObject {
  TK_CLASS(TNetHTTPProtocol)
  explicit TNetHTTPProtocol(TNetCustomHTTP* http);
  ~TNetHTTPProtocol() override;

  TNetHTTPRequest* Request() const { return FRequest.get(); }
  TNetHTTPResponse* Response() const { return FResponse.get(); }

  // The request line and header lines in one buffered write. With `uri` the cookies for it are added.
  void SendRequestHead(const TNetURI* uri);
  // Header lines up to the empty line, at most `limit` of them kept when above 0; a close while reading
  // them ends the head and the connection.
  void ReadResponseHeaderLines(int limit);
  // What the response means for the request: finish (reading the body), follow a redirect, or send the
  // request again with a challenge answered. Statuses not accepted raise unless in `exempt`.
  TNetHTTPNextStep EvaluateResponse(const std::vector<short>& exempt);

 private:
  // Reads the body as the error body and raises ENetHTTPProtocolException unless the code is exempt.
  void RaiseStatusError(int code, const std::vector<short>& exempt);
  void DiscardResponseBody();

  TNetCustomHTTP* FHTTP;  // borrowed
  std::unique_ptr<TNetHTTPRequest> FRequest;
  std::unique_ptr<TNetHTTPResponse> FResponse;
  // The header line being read, kept from response to response with its memory.
  AnsiString FLine;
  // The request head being sent, built in memory kept from one request to the next.
  AnsiString FRequestHead;
};

// The charset of the response's body: an XML body names its own (BodyStream is read for it); otherwise
// the Content-Type charset, or that of the document's meta tags.
AnsiString ResponseCharsetName(TNetHTTPResponse* response);
bool IsHtmlContentType(const TNetEntityHeaderInfo* headers);
bool IsXmlContentType(const TNetEntityHeaderInfo* headers);

}  // namespace tk
