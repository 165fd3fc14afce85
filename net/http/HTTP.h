// TNetCustomHTTP and TNetHTTP: the HTTP/1.0 and 1.1 client. One request at a time, with its connection,
// cookies and credentials kept between requests, directly or through an HTTP proxy.
#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "net/core/TCPClient.h"
#include "net/http/Authentication.h"
#include "net/http/HTTPProtocol.h"
#include "toolkit/classes/Set.h"

namespace tk {

class TNetAuthenticationManager;
class TNetCookieManager;
class TNetHeaderList;
class TNetProxyConnectionInfo;
class TNetSSLIOHandlerSocketBase;
class TNetTextEncoding;
class TNetURI;
class TNetZLibCompressorBase;
class TStrings;

extern const char* const SNetIOHandlerPropInvalid;  // "IOHandler value is not valid"
extern const char* const SNetHTTPInvalidPort;       // "Port number out of range (1 to 65535)."

TK_ENUM(TNetHTTPOption, hoInProcessAuth, hoKeepOrigProtocol, hoForceEncodeParams, hoNonSSLProxyUseConnectVerb,
        hoNoParseMetaHTTPEquiv, hoWaitForUnexpectedData)
using TNetHTTPOptions = TSet<TNetHTTPOption>;

using TNetHTTPOnHeadersAvailable =
    TMethodPtr<void(TObject* Sender, TNetHeaderList* AHeaders, bool& VContinue)>;
using TNetHTTPOnRedirectEvent =
    TMethodPtr<void(TObject* Sender, AnsiString& dest, int& NumRedirect, bool& Handled, AnsiString& VMethod)>;
using TNetOnSelectAuthorization =
    TMethodPtr<void(TObject* Sender, TNetAuthenticationClass& AuthenticationClass, TNetHeaderList* AuthInfo)>;
using TNetOnAuthorization =
    TMethodPtr<void(TObject* Sender, TNetAuthentication* Authentication, bool& Handled)>;

// One thread at a time uses a client; nothing in it is locked.
class TNetCustomHTTP : public TNetTCPClientCustom {
  TK_CLASS(TNetCustomHTTP)
  explicit TNetCustomHTTP(TComponent* owner);
  ~TNetCustomHTTP() override;

  // --- requests ---
  void GetUrl(const AnsiString& url, TStream* response);
  // A status in `ignore` returns normally; its body is not written to `response`.
  void GetUrlIgnoring(const AnsiString& url, TStream* response, const std::vector<short>& ignore);
  // Without hoKeepOrigProtocol the post goes out as HTTP/1.0 on a new connection.
  void PostUrl(const AnsiString& url, TStream* body, TStream* response);
  // Posts name=value lines as a form (null: a post without a body); the encodings convert the joined
  // text (null: the library's default byte encoding, the ANSI code page).
  void PostForm(const AnsiString& url, TStrings* lines, TStream* response,
                const TNetTextEncoding* byteEncoding = nullptr,
                const TNetTextEncoding* sourceEncoding = nullptr);
  // The form body of the lines: encoded field by field with hoForceEncodeParams, joined as they are without.
  AnsiString EncodeFormFields(TStrings* lines, const TNetTextEncoding* byteEncoding,
                              const TNetTextEncoding* sourceEncoding);
  // One complete request, following redirects and answering challenges as the settings allow. Any failure
  // but a status error whose body was read whole leaves the connection closed.
  virtual void PerformRequest(const AnsiString& method, const AnsiString& url, TStream* body,
                              TStream* response, const std::vector<short>& ignore);

  // --- steps a descendant may change ---
  virtual std::unique_ptr<TNetHTTPProtocol> MakeProtocolObject();
  // True when the request is to go out again with the challenge answered.
  virtual bool AnswerServerChallenge(TNetHTTPRequest* request, TNetHTTPResponse* response);
  virtual bool AnswerProxyChallenge(TNetHTTPRequest* request, TNetHTTPResponse* response);
  virtual bool ConfirmRedirect(AnsiString& location, AnsiString& method, int redirectCount);

  // --- state ---
  TNetHTTPRequest* Request() const;
  // Copies the request header fields of `value`.
  void SetRequest(TNetHTTPRequest* value);
  TNetHTTPResponse* CurrentResponse() const;
  AnsiString StatusLineText() const;
  TNetMetaHTTPEquiv* CurrentMetaHeaders() const;
  TNetURI* TargetUri() const { return FTargetUri.get(); }
  TNetProxyConnectionInfo* ProxyParams() const { return FProxyParams.get(); }
  // Copies the settings of `value`.
  void SetProxyParams(TNetProxyConnectionInfo* value);
  TNetCookieManager* CookieManager() const { return FCookieManager; }
  // A manager the client made is freed when replaced; another one is only let go.
  void SetCookieManager(TNetCookieManager* value);
  bool OwnsCookieManager() const { return FOwnsCookieManager; }
  TNetZLibCompressorBase* Compressor() const { return FCompressor; }
  void SetCompressor(TNetZLibCompressorBase* value);
  // Keeps the authentications that completed on a connection; borrowed.
  TNetAuthenticationManager* AuthManager() const { return FAuthManager; }
  void SetAuthManager(TNetAuthenticationManager* value);
  int RedirectsFollowed() const { return FRedirectsFollowed; }
  int ServerAuthTries() const { return FServerAuthTries; }
  int ProxyAuthTries() const { return FProxyAuthTries; }

  bool AllowCookies = true;
  bool HandleRedirects = false;
  TNetHTTPOptions HTTPOptions{hoForceEncodeParams};
  int MaxAuthRetries = 3;
  // Most response header lines per response (and trailer lines per body): one more raises, as the lines
  // left out may frame the body; 0 or less: no limit.
  int HeaderLineLimit = 255;
  TNetHTTPProtocolVersion ProtocolVersion = pv1_1;
  int RedirectMaximum = 15;

  TNetHTTPOnHeadersAvailable OnHeadersAvailable;
  TNetHTTPOnRedirectEvent OnRedirect;
  TNetOnSelectAuthorization OnSelectAuthorization;
  TNetOnSelectAuthorization OnSelectProxyAuthorization;
  TNetOnAuthorization OnAuthorization;
  TNetOnAuthorization OnProxyAuthorization;

  // Interim responses skipped before the final one; the next is taken as final.
  static constexpr int MaxInterimResponses = 20;
  // The most of an error body kept for ENetHTTPProtocolException; the rest is read and dropped.
  static constexpr Int64 MaxErrorBody = 1 << 20;
  // A request body goes out in slices of this size, with a look for an early answer before each.
  static constexpr Int64 BodySlice = 64 << 10;

  // Whatever input was left unread belongs to an exchange that is over: it goes with the connection.
  void CloseConnection(bool notifyPeer = true) override;
  // Asks the transport whether a kept connection is still open once per request sent; the other looks
  // within the same exchange go by what the handler has seen since.
  bool IsConnected() override;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void NotifyDisconnected() override;

 private:
  friend class TNetHTTPProtocol;
  friend class TNetHTTPResponse;

  TNetSSLIOHandlerSocketBase* TlsHandler() const;
  void ResolveRequestUrl(TNetHTTPRequest* request);
  TNetHTTPRoute ChooseRoute();
  void OpenAndSendRequest(TNetHTTPRequest* request, TNetHTTPResponse* response);
  // Sends the request body, or as much of it as goes out before the server answers.
  void SendRequestBody(TStream* body);
  void OpenTunnel(TNetHTTPRequest* request, TNetHTTPRoute route, const AnsiString& target);
  void EnsureConnected(TNetHTTPResponse* response);
  void ReadResponseHead(TNetHTTPProtocol* protocol, bool storeCookies);
  bool AnswerChallenge(bool proxy, TNetHTTPRequest* request, TNetHTTPResponse* response);
  void AddRequestCookies(const TNetURI& uri, TNetHTTPRequest* request);
  void StoreResponseCookies(TNetHTTPRequest* request, TNetHTTPResponse* response);
  bool HeadersMayContinue(TNetHTTPResponse* response);
  // Reads the body that follows the response's head into its BodyStream (null: drops it).
  void ReceiveResponseBody(TNetHTTPRequest* request, TNetHTTPResponse* response);
  void CloseQuietly();

  int FServerAuthTries = 0;
  int FProxyAuthTries = 0;
  TNetCookieManager* FCookieManager = nullptr;    // watched for destruction; owned when FOwnsCookieManager
  TNetZLibCompressorBase* FCompressor = nullptr;  // borrowed, watched for destruction
  TNetAuthenticationManager* FAuthManager = nullptr;  // borrowed, watched for destruction
  bool FOwnsCookieManager = false;
  int FRedirectsFollowed = 0;
  std::unique_ptr<TNetURI> FTargetUri;
  // The URL each request names, parsed in memory kept from one request to the next.
  std::unique_ptr<TNetURI> FRequestUri;
  std::unique_ptr<TNetHTTPProtocol> FProtocol;
  std::unique_ptr<TNetProxyConnectionInfo> FProxyParams;
  // "host:port" of the tunnel the open connection carries; empty when it carries none.
  AnsiString FTunnelTarget;
  // The open connection served an earlier response, so a failure before any reply may be its idle close.
  bool FConnectionReused = false;
  // The response's body was left unread, or the request's body unsent: the connection cannot carry
  // another request.
  bool FExchangeUnfinished = false;
  // The write of the request body failed after (part of) an answer had arrived: the failure reported
  // when the answer cannot be read whole.
  std::exception_ptr FUploadCut;
  // A request is under way (PerformRequest), and the connection was asked about its peer for it.
  bool FInExchange = false;
  bool FPeerChecked = false;
};

class TNetHTTP : public TNetCustomHTTP {
  TK_CLASS(TNetHTTP)
  TK_PUBLISHED_PROPERTIES
  using TNetCustomHTTP::TNetCustomHTTP;
};

}  // namespace tk
