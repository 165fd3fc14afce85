// TNetCookie and the cookie rules of RFC 6265: Set-Cookie and Cookie header splitting, domain and path
// matching, expiry, and the order in which cookies are sent.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Collection.h"

namespace tk {

class TNetURI;

// The latest expiry a cookie can have; also the expiry of a session cookie.
TDateTime MaxCookieExpiry();

AnsiString CanonicalHost(std::string_view host);
// The request path up to its last "/" (exclusive), or "/".
AnsiString DefaultCookiePath(const TNetURI& uri);
// Equal, or the host ends with "." + domain and is a host name (never an IP address).
bool DomainMatches(std::string_view host, std::string_view domain);
bool PathMatches(std::string_view requestPath, std::string_view cookiePath);
bool IsHttpScheme(std::string_view scheme);
void AppendCookieAttribute(AnsiString& text, std::string_view name, std::string_view value);
void AppendCookieFlag(AnsiString& text, std::string_view name);

// One piece of a split Set-Cookie value: the pair first, then attributes with upper-case names. Expires
// and Max-Age carry their expiry in `Time`.
struct TNetCookieAttribute {
  AnsiString Name;
  AnsiString Value;
  TDateTime Time = 0;
};
// Empty when the value is to be ignored: no "=" in the pair, an empty name, or a control character in
// the name or value.
std::vector<TNetCookieAttribute> SplitSetCookie(std::string_view value, const TNetURI& uri);
// name=value entries of a Cookie header, in order.
std::vector<TNetCookieAttribute> SplitCookieHeader(std::string_view value);

class TNetCookie : public TCollectionItem {
  TK_CLASS(TNetCookie)
  explicit TNetCookie(TCollection* collection = nullptr);

  void Assign(TPersistent* source) override;

  virtual AnsiString SetCookieText() const;
  virtual AnsiString CookiePairText() const;
  virtual bool MatchesRequest(const TNetURI& uri, bool secure) const;
  virtual bool ParseCookieHeader(std::string_view value);
  // False rejects the cookie (a foreign domain, or HttpOnly from a scheme that is not HTTP).
  virtual bool ParseSetCookie(std::string_view value, const TNetURI& uri);

  bool Expired() const;
  // -1 without an expiry time; whole seconds until it otherwise (negative once past).
  Int64 RemainingSeconds() const;

  AnsiString Name;
  AnsiString Value;
  AnsiString Domain;
  AnsiString Path;
  TDateTime ExpiryTime = 0;
  TDateTime CreationTime = 0;
  TDateTime LastAccessTime = 0;
  bool PersistentFlag = false;
  bool HostOnlyFlag = false;
  bool SecureOnlyFlag = false;
  bool HttpOnlyFlag = false;
};

// Negative when `a` is sent before `b`: longer paths first, then earlier creation.
int CompareCookiesForSending(const TNetCookie* a, const TNetCookie* b);

}  // namespace tk
