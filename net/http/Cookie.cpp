// TNetCookie and the cookie rules of RFC 6265.
#include "net/http/Cookie.h"

#include <cmath>

#include "net/core/EnglishFormat.h"
#include "net/core/TextRoutines.h"
#include "net/http/InternetDate.h"
#include "net/http/ProtocolUtils.h"
#include "net/http/URI.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Parses Set-Cookie and Cookie header text into cookies, decides which requests a cookie goes
// with, and writes cookies back as text. SplitSetCookie turns a header into a list whose first
// item is the cookie's own pair and whose later items are attributes under upper-case names;
// ParseSetCookie then picks the last of each kind and fills the fields. Expiry times are compared
// with Now(), and an ExpiryTime of 0 means that none is set.
TK_IMPLEMENT_CLASS(TNetCookie, TCollectionItem)

TDateTime MaxCookieExpiry() {
  static const TDateTime max = EncodeDateTime(9999, 12, 31, 23, 59, 59, 999);
  return max;
}

namespace {

// Now plus `seconds`, clamped to the latest expiry. Zero or less means already expired: "now" would
// only pass for expired once the clock has moved on, so a Max-Age=0 meant to delete a cookie would
// still store it.
TDateTime ExpiryAfterSeconds(Int64 seconds) {
  // A date far in the past rather than 0, because Expired and RemainingSeconds take 0 as no
  // expiry.
  if (seconds <= 0) return EncodeDate(1, 1, 1);
  const TDateTime max = MaxCookieExpiry();
  const TDateTime now = Now();
  // TDateTime counts in days, so 43200 seconds become 0.5. Comparing with the room left before
  // adding keeps huge values from passing the latest date.
  const double days = static_cast<double>(seconds) / 86400.0;
  return days >= max - now ? max : now + days;
}

// Only blanks are trimmed around the pair, so a control character at either end is still seen.
AnsiString TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return AnsiString(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

bool HasControlChar(std::string_view text) {
  // The cast matters where char is signed: bytes above 0x7F would otherwise be negative and count
  // as controls.
  for (const char c : text)
    if (static_cast<Byte>(c) < 0x20 || static_cast<Byte>(c) == 0x7F) return true;
  return false;
}

// A value in double quotes loses them; without a closing quote it runs to the end.
AnsiString Unquote(const AnsiString& value) {
  // Text after the closing quote is dropped: "ab"x in the header gives ab, with the closing quote
  // at index 3 and a length of 2.
  if (value.empty() || value[0] != '"') return value;
  return value.substr(1, value.find('"', 1) == AnsiString::npos ? AnsiString::npos : value.find('"', 1) - 1);
}

// Searches backwards so that the last of repeated attributes wins. It stops before index 0, the
// cookie's own pair, so a cookie that is itself named PATH is not taken for the attribute.
const TNetCookieAttribute* LastAttribute(const std::vector<TNetCookieAttribute>& items,
                                         std::string_view name) {
  for (size_t i = items.size(); i > 1; --i)
    if (items[i - 1].Name == name) return &items[i - 1];
  return nullptr;
}

}  // namespace

AnsiString CanonicalHost(std::string_view host) { return AnsiString(host); }

// Cuts the path before its last slash: "/docs/page" gives "/docs", while "/page" gives "/" because
// its last slash is also the first. An empty path or one without a leading slash gives "/".
AnsiString DefaultCookiePath(const TNetURI& uri) {
  const AnsiString& path = uri.Path;
  if (path.size() > 1 && path[0] == '/') return path.substr(0, path.rfind('/') == 0 ? 1 : path.rfind('/'));
  return "/";
}

bool DomainMatches(std::string_view host, std::string_view domain) {
  if (host.empty() || domain.empty()) return false;
  if (SameTextNoCase(host, domain)) return true;
  return host.size() > domain.size() && EndsWithNoCase(host, domain) &&
         host[host.size() - domain.size() - 1] == '.' && IsHostName(host);
}

// The prefix must end at a slash: "/docs" covers "/docs/a" but not "/docsx".
bool PathMatches(std::string_view requestPath, std::string_view cookiePath) {
  if (SameTextNoCase(requestPath, cookiePath)) return true;
  if (!StartsWithNoCase(requestPath, cookiePath)) return false;
  return (!cookiePath.empty() && cookiePath.back() == '/') ||
         (requestPath.size() > cookiePath.size() && requestPath[cookiePath.size()] == '/');
}

bool IsHttpScheme(std::string_view scheme) {
  return SameTextNoCase(scheme, "http") || SameTextNoCase(scheme, "https");
}

void AppendCookieAttribute(AnsiString& text, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  if (!text.empty()) text += "; ";
  text += AnsiString(name) + "=" + AnsiString(value);
}

void AppendCookieFlag(AnsiString& text, std::string_view name) {
  if (!text.empty()) text += "; ";
  text += name;
}

std::vector<TNetCookieAttribute> SplitSetCookie(std::string_view value, const TNetURI& uri) {
  std::vector<TNetCookieAttribute> items;
  const size_t semi = value.find(';');
  const std::string_view pair = value.substr(0, semi);
  // The rest keeps its leading semicolon, which each pass of the loop erases first. From ";
  // Path=/a; Secure" the first pass takes " Path=/a" and leaves "; Secure", so the text shrinks
  // every time and the loop ends.
  AnsiString rest(semi == std::string_view::npos ? std::string_view() : value.substr(semi));
  const size_t eq = pair.find('=');
  if (eq == std::string_view::npos) return items;
  const AnsiString name = TrimBlanks(pair.substr(0, eq));
  const AnsiString cookieValue = Unquote(TrimBlanks(pair.substr(eq + 1)));
  // A name or value with controls could smuggle header lines into later requests.
  if (name.empty() || HasControlChar(name) || HasControlChar(cookieValue)) return items;
  items.push_back({name, cookieValue});

  while (!rest.empty()) {
    rest.erase(0, 1);
    const size_t next = rest.find(';');
    const AnsiString attribute = rest.substr(0, next);
    rest = next == AnsiString::npos ? AnsiString() : rest.substr(next);
    const size_t at = attribute.find('=');
    const AnsiString attrName = Trim(attribute.substr(0, at));
    const AnsiString attrValue =
        at == AnsiString::npos ? AnsiString() : Unquote(Trim(attribute.substr(at + 1)));
    Int64 seconds = 0;
    const bool numeric = TryStrToInt64(attrValue, seconds);
    if (SameTextNoCase(attrName, "Expires")) {
      // A plain number in Expires is taken as seconds from now, like Max-Age. A time of 0 adds no
      // item, so the attribute counts as absent.
      const TDateTime time = numeric ? ExpiryAfterSeconds(seconds) : CookieDateToLocal(attrValue);
      if (time != 0) items.push_back({"EXPIRES", attrValue, time});
    } else if (SameTextNoCase(attrName, "Max-Age")) {
      if (numeric) items.push_back({"MAX-AGE", attrValue, ExpiryAfterSeconds(seconds)});
    } else if (SameTextNoCase(attrName, "Domain")) {
      if (!attrValue.empty()) {
        // ".Example.com:80" becomes "example.com": one leading dot, the port and the letter case
        // go.
        AnsiString domain = attrValue[0] == '.' ? attrValue.substr(1) : attrValue;
        domain = LowerCase(domain.substr(0, domain.find(':')));
        items.push_back({"DOMAIN", domain});
      }
    } else if (SameTextNoCase(attrName, "Path")) {
      // An unusable path still adds an item with the default, so it overrides an earlier Path
      // attribute.
      items.push_back(
          {"PATH", attrValue.empty() || attrValue[0] != '/' ? DefaultCookiePath(uri) : attrValue});
    } else if (SameTextNoCase(attrName, "Secure")) {
      items.push_back({"SECURE", ""});
    } else if (SameTextNoCase(attrName, "HttpOnly")) {
      items.push_back({"HTTPONLY", ""});
    }
  }
  return items;
}

// Reads pairs from left to right, cutting the text after each one. The header a=1; b="x;y"; c
// gives a with 1, b with x;y and c with an empty value.
std::vector<TNetCookieAttribute> SplitCookieHeader(std::string_view value) {
  std::vector<TNetCookieAttribute> items;
  AnsiString text = Trim(value);
  while (!text.empty()) {
    // Whichever comes first decides: "=" starts a value, ";" ends a name that has none.
    const size_t at = text.find_first_of("=;");
    if (at == AnsiString::npos) {
      items.push_back({text, ""});
      break;
    }
    const AnsiString name = TrimRight(text.substr(0, at));
    const bool hasValue = text[at] == '=';
    text = TrimLeft(text.substr(at + 1));
    AnsiString entryValue;
    if (hasValue) {
      if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        entryValue = text.substr(1, close == AnsiString::npos ? AnsiString::npos : close - 1);
        // Looks for the separator from the closing quote on, so semicolons inside the quotes do
        // not split the value.
        const size_t next = close == AnsiString::npos ? AnsiString::npos : text.find(';', close);
        text = next == AnsiString::npos ? AnsiString() : text.substr(next + 1);
      } else {
        const size_t next = text.find(';');
        entryValue = Trim(text.substr(0, next));
        text = next == AnsiString::npos ? AnsiString() : text.substr(next + 1);
      }
      text = TrimLeft(text);
    }
    // An entry without a name is skipped, but its value has already been consumed.
    if (!name.empty()) items.push_back({name, entryValue});
  }
  return items;
}

TNetCookie::TNetCookie(TCollection* collection) : TCollectionItem(collection) {
  // The clock is read once so that both times start out equal.
  CreationTime = Now();
  LastAccessTime = CreationTime;
}

void TNetCookie::Assign(TPersistent* source) {
  if (!Is<TNetCookie>(source)) {
    TCollectionItem::Assign(source);
    return;
  }
  const auto* other = static_cast<const TNetCookie*>(source);
  Name = other->Name;
  Value = other->Value;
  Domain = other->Domain;
  Path = other->Path;
  ExpiryTime = other->ExpiryTime;
  CreationTime = other->CreationTime;
  // The times are copied rather than renewed, which keeps the copy's place in
  // CompareCookiesForSending.
  LastAccessTime = other->LastAccessTime;
  PersistentFlag = other->PersistentFlag;
  HostOnlyFlag = other->HostOnlyFlag;
  SecureOnlyFlag = other->SecureOnlyFlag;
  HttpOnlyFlag = other->HttpOnlyFlag;
}

AnsiString TNetCookie::CookiePairText() const { return Name + "=" + Value; }

AnsiString TNetCookie::SetCookieText() const {
  AnsiString text = CookiePairText();
  AppendCookieAttribute(text, "Path", Path);
  AppendCookieAttribute(text, "Domain", Domain);
  if (SecureOnlyFlag) AppendCookieFlag(text, "Secure");
  if (HttpOnlyFlag) AppendCookieFlag(text, "HttpOnly");
  const Int64 remaining = RemainingSeconds();
  // Negative covers both no expiry and a cookie that expired a second or more ago; the latter
  // still gets its Expires date.
  if (remaining >= 0) AppendCookieAttribute(text, "Max-Age", std::to_string(remaining));
  if (ExpiryTime != 0) AppendCookieAttribute(text, "Expires", FormatLocalCookieDate(ExpiryTime, true));
  return text;
}

bool TNetCookie::MatchesRequest(const TNetURI& uri, bool secure) const {
  // A host-only cookie needs the very host that set it; the others also match hosts below their
  // domain.
  const bool hostMatches = HostOnlyFlag ? SameTextNoCase(uri.Host, Domain) : DomainMatches(uri.Host, Domain);
  return hostMatches && PathMatches(uri.Path, Path) && (!SecureOnlyFlag || secure) &&
         (!HttpOnlyFlag || IsHttpScheme(uri.Protocol));
}

// Takes the first pair alone and leaves the other fields as they were.
bool TNetCookie::ParseCookieHeader(std::string_view value) {
  const auto items = SplitCookieHeader(value);
  if (items.empty()) return false;
  Name = items[0].Name;
  Value = items[0].Value;
  return true;
}

// Returns false for an unusable pair, a domain that does not cover the host, or HttpOnly under a
// scheme other than http and https. Fields may already have changed by then, so use the cookie
// only after true.
bool TNetCookie::ParseSetCookie(std::string_view value, const TNetURI& uri) {
  const auto items = SplitSetCookie(value, uri);
  if (items.empty()) return false;
  Name = items[0].Name;
  Value = items[0].Value;
  CreationTime = Now();
  LastAccessTime = CreationTime;

  // Max-Age wins over Expires, whatever their order in the header.
  const TNetCookieAttribute* expiry = LastAttribute(items, "MAX-AGE");
  if (!expiry) expiry = LastAttribute(items, "EXPIRES");
  PersistentFlag = expiry != nullptr;
  // Without either attribute the cookie is not persistent and gets the latest date, so it does not
  // run out by time.
  ExpiryTime = expiry ? expiry->Time : MaxCookieExpiry();

  const TNetCookieAttribute* domain = LastAttribute(items, "DOMAIN");
  if (domain && !domain->Value.empty()) {
    if (!DomainMatches(uri.Host, domain->Value)) return false;
    HostOnlyFlag = false;
    Domain = domain->Value;
  } else {
    HostOnlyFlag = true;
    Domain = uri.Host;
  }
  const TNetCookieAttribute* path = LastAttribute(items, "PATH");
  Path = path ? path->Value : DefaultCookiePath(uri);
  SecureOnlyFlag = LastAttribute(items, "SECURE") != nullptr;
  HttpOnlyFlag = LastAttribute(items, "HTTPONLY") != nullptr;
  return !HttpOnlyFlag || IsHttpScheme(uri.Protocol);
}

bool TNetCookie::Expired() const { return ExpiryTime != 0 && Now() > ExpiryTime; }

Int64 TNetCookie::RemainingSeconds() const {
  if (ExpiryTime == 0) return -1;
  // Truncation drops part seconds: 1.9 seconds left count as 1.
  return static_cast<Int64>(std::trunc((ExpiryTime - Now()) * 86400.0));
}

// Puts longer paths first and, among equal lengths, the older cookie first.
int CompareCookiesForSending(const TNetCookie* a, const TNetCookie* b) {
  if (a->Path.size() != b->Path.size()) return a->Path.size() > b->Path.size() ? -1 : 1;
  if (a->CreationTime != b->CreationTime) return a->CreationTime < b->CreationTime ? -1 : 1;
  return 0;
}

}  // namespace tk
