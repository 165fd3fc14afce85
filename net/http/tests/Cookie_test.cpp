// Cookie rules: Set-Cookie parsing, domain and path matching, expiry, sending order and Cookie headers.
#include "net/http/Cookie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/http/URI.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/DateUtils.h"

namespace tk {
namespace {

// Tests the rules of a single cookie without a store. Most tests go through Parse, which reads a
// Set-Cookie value as if it came from `url` and returns null when it is refused; `accepted`, if
// given, receives the parser's own verdict. The resulting cookie is then inspected field by field
// or asked whether it matches a request. Domain and path matching, the sending order and the
// splitting of Cookie headers are free functions and are called directly.
std::unique_ptr<TNetCookie> Parse(std::string_view setCookie, std::string_view url,
                                  bool* accepted = nullptr) {
  auto cookie = std::make_unique<TNetCookie>();
  const bool ok = cookie->ParseSetCookie(setCookie, TNetURI(url));
  if (accepted) *accepted = ok;
  return ok ? std::move(cookie) : nullptr;
}

TEST(NetCookie, SessionHostOnlyCookie) {
  auto c = Parse("SID=abc; Path=/; HttpOnly", "http://h/x/y.html");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Name, "SID");
  EXPECT_EQ(c->Value, "abc");
  // Without a Domain attribute the cookie takes the host of the URL and is bound to it, which is
  // why sub.h is turned down below.
  EXPECT_TRUE(c->HostOnlyFlag);
  EXPECT_EQ(c->Domain, "h");
  EXPECT_EQ(c->Path, "/");
  EXPECT_FALSE(c->PersistentFlag);
  // A session cookie carries the latest possible date, and PersistentFlag is what tells it from
  // one with a real expiry.
  EXPECT_EQ(c->ExpiryTime, MaxCookieExpiry());
  EXPECT_TRUE(c->HttpOnlyFlag);
  EXPECT_TRUE(c->MatchesRequest(TNetURI("http://h/any"), false));
  EXPECT_FALSE(c->MatchesRequest(TNetURI("http://sub.h/"), false));
  EXPECT_FALSE(c->MatchesRequest(TNetURI("ftp://h/"), false));
}

TEST(NetCookie, SplitRejectsBadPairs) {
  struct Row {
    const char* name;
    const char* value;
  };
  // White space around a name is trimmed first, so " =v" has an empty name. A control character is
  // not trimmed away: a carriage return at the very end still refuses the cookie.
  const Row rows[] = {
      {"no equals", "justtext; Path=/"},
      {"empty name", " =v"},
      {"control in name", "a\x01=v"},
      {"control at the end of the value", "a=v\r"},
      {"control in value", "a=v\x7F"},
      {"line feed in value", "a=x\ny"},
      {"empty", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // Starts as true, so the check below also proves that Parse wrote its result.
    bool accepted = true;
    EXPECT_FALSE(Parse(r.value, "http://h/", &accepted));
    EXPECT_FALSE(accepted);
  });
}

TEST(NetCookie, AttributesAndQuotes) {
  auto c = Parse(" n = \"quoted v\" ; Domain=.Example.COM:8080 ; path=/a ; secure; unknown=1",
                 "http://www.example.com/");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Name, "n");
  EXPECT_EQ(c->Value, "quoted v");
  // The leading dot and the port are removed and the letters folded to lower case. Having a Domain
  // attribute at all is what clears HostOnlyFlag, even if it names the host itself.
  EXPECT_EQ(c->Domain, "example.com");
  EXPECT_FALSE(c->HostOnlyFlag);
  EXPECT_EQ(c->Path, "/a");
  EXPECT_TRUE(c->SecureOnlyFlag);
  EXPECT_FALSE(c->HttpOnlyFlag);

  auto relative = Parse("n=v; Path=rel", "http://h/a/b/c.html");
  ASSERT_TRUE(relative);
  // A path that does not begin with a slash is replaced by the default: the request path up to,
  // but without, its last slash. "/a/b/c.html" gives "/a/b", and "/doc", where nothing would
  // remain, gives "/".
  EXPECT_EQ(relative->Path, "/a/b");
  EXPECT_EQ(Parse("n=v", "http://h/doc")->Path, "/");
}

TEST(NetCookie, DomainRules) {
  struct Row {
    const char* name;
    const char* host;
    const char* domain;
    bool matches;
  };
  // A longer host matches only if a dot stands right before the domain part, so "badexample.com"
  // fails against "example.com". IP addresses must be equal, and an empty side does not match.
  const Row rows[] = {
      {"equal", "example.com", "example.com", true},
      {"equal folded", "Example.com", "example.COM", true},
      {"sub host", "www.example.com", "example.com", true},
      {"letters without dot", "badexample.com", "example.com", false},
      {"IP exact", "10.0.0.1", "10.0.0.1", true},
      {"IP suffix", "10.0.0.1", "0.0.1", false},
      {"empty domain", "h", "", false},
      {"empty host", "", "h", false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(DomainMatches(r.host, r.domain), r.matches); });

  bool accepted = true;
  // A domain that does not cover the responding host refuses the whole cookie; the attribute is
  // not merely ignored.
  EXPECT_FALSE(Parse("n=v; Domain=other.com", "http://www.example.com/", &accepted));
  EXPECT_FALSE(accepted);
  auto dotted = Parse("n=v; Domain=.EXAMPLE.com", "http://example.com/");
  ASSERT_TRUE(dotted);
  EXPECT_TRUE(dotted->MatchesRequest(TNetURI("http://a.example.com/"), false));
  EXPECT_FALSE(dotted->MatchesRequest(TNetURI("http://aexample.com/"), false));
}

TEST(NetCookie, PathRules) {
  struct Row {
    const char* name;
    const char* request;
    const char* cookie;
    bool matches;
  };
  // The cookie path has to be a prefix that ends at a segment border: either it ends in a slash
  // itself or a slash follows in the request. "/a" thus covers "/a/b" but not "/ab".
  const Row rows[] = {
      {"equal", "/a", "/a", true},           {"cookie ends with slash", "/a/b", "/a/", true},
      {"slash follows", "/a/b", "/a", true}, {"letters follow", "/ab", "/a", false},
      {"shorter request", "/", "/a", false}, {"root", "/x/y", "/", true},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(PathMatches(r.request, r.cookie), r.matches); });
}

TEST(NetCookie, Expiry) {
  const TDateTime before = Now();
  auto maxAge = Parse("n=v; Max-Age=3600", "http://h/");
  ASSERT_TRUE(maxAge);
  EXPECT_TRUE(maxAge->PersistentFlag);
  // Dates count in days, so one hour is 1/24 and the tolerance 2/86400 is two seconds, room for
  // the time that passes after `before` was taken.
  EXPECT_NEAR(maxAge->ExpiryTime, before + 1.0 / 24, 2.0 / 86400);
  EXPECT_NEAR(static_cast<double>(maxAge->RemainingSeconds()), 3600, 2);

  // Max-Age wins over Expires whatever the order; Expires as a number acts like Max-Age.
  auto order = Parse("n=v; Max-Age=60; Expires=Wed, 09 Jun 2021 10:18:14 GMT", "http://h/");
  EXPECT_NEAR(order->ExpiryTime, before + 60.0 / 86400, 2.0 / 86400);
  auto order2 = Parse("n=v; Expires=Wed, 09 Jun 2021 10:18:14 GMT; Max-Age=60", "http://h/");
  EXPECT_NEAR(order2->ExpiryTime, before + 60.0 / 86400, 2.0 / 86400);
  auto numeric = Parse("n=v; Expires=120", "http://h/");
  EXPECT_NEAR(numeric->ExpiryTime, before + 120.0 / 86400, 2.0 / 86400);

  EXPECT_TRUE(Parse("n=v; Max-Age=-5", "http://h/")->Expired());
  EXPECT_TRUE(Parse("n=v; Expires=Wed, 09 Jun 2021 10:18:14 GMT", "http://h/")->Expired());
  // A lifetime that cannot be read is ignored and leaves a session cookie; it does not refuse the
  // cookie.
  EXPECT_FALSE(Parse("n=v; Max-Age=soon", "http://h/")->PersistentFlag);
  EXPECT_FALSE(Parse("n=v; Expires=not a date", "http://h/")->PersistentFlag);

  // A huge lifetime clamps to the last representable instant instead of raising.
  auto huge = Parse("n=v; Max-Age=9223372036854775807", "http://h/");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->ExpiryTime, MaxCookieExpiry());
  EXPECT_FALSE(huge->Expired());

  TNetCookie none;
  // -1 stands for no expiry, not for one that has passed, as the next check shows.
  EXPECT_EQ(none.RemainingSeconds(), -1);
  EXPECT_FALSE(none.Expired());
}

TEST(NetCookie, SendingOrderLongerPathFirstThenOlder) {
  std::vector<std::unique_ptr<TNetCookie>> cookies;
  cookies.push_back(Parse("root=1; Path=/", "http://h/"));
  cookies.push_back(Parse("deep=2; Path=/a/", "http://h/"));
  cookies.push_back(Parse("root2=3; Path=/", "http://h/"));
  // Cookies parsed this quickly could share a creation time, so the two with equal paths get fixed
  // ones. "deep" keeps the current time and is by far the youngest, yet comes first because path
  // length is compared before age.
  cookies[0]->CreationTime = 1;
  cookies[2]->CreationTime = 2;
  std::vector<const TNetCookie*> sorted;
  // The pointers are borrowed; `cookies` keeps ownership and must stay alive and unchanged while
  // they are in use.
  for (auto& c : cookies) sorted.push_back(c.get());
  std::stable_sort(sorted.begin(), sorted.end(), [](const TNetCookie* a, const TNetCookie* b) {
    return CompareCookiesForSending(a, b) < 0;
  });
  EXPECT_EQ(sorted[0]->Name, "deep");
  EXPECT_EQ(sorted[1]->Name, "root");
  EXPECT_EQ(sorted[2]->Name, "root2");
}

TEST(NetCookie, SecureAndHttpOnlyGateSending) {
  auto secure = Parse("s=1; Secure", "https://h/");
  // Secure depends on the second argument, the state of the channel. Both values are tried with a
  // fitting URL.
  EXPECT_FALSE(secure->MatchesRequest(TNetURI("http://h/"), false));
  EXPECT_TRUE(secure->MatchesRequest(TNetURI("https://h/"), true));
  bool accepted = true;
  // HttpOnly is refused already on receipt when the URL is not HTTP, in addition to being withheld
  // when sending.
  EXPECT_FALSE(Parse("h=1; HttpOnly", "ftp://h/", &accepted));
  EXPECT_FALSE(accepted);
}

TEST(NetCookie, CookieHeaderSplitting) {
  struct Row {
    const char* name;
    const char* header;
    const char* entries;
  };
  // A semicolon inside quotes does not end the pair, and text between the closing quote and the
  // next semicolon is dropped. A name without an equals sign is kept with an empty value, whereas
  // a pair without a name disappears.
  const Row rows[] = {
      {"two pairs", "a=1; b=2", "a=1|b=2"},
      {"quoted value", "a=\"x; y\" junk; b=2", "a=x; y|b=2"},
      {"name without value", "flag; b = 2 ", "flag=|b=2"},
      {"trailing name", "a=1; last", "a=1|last="},
      {"empty name dropped", "=1; b=2", "b=2"},
      {"blank", "   ", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    AnsiString joined;
    for (const auto& e : SplitCookieHeader(r.header))
      joined += (joined.empty() ? "" : "|") + e.Name + "=" + e.Value;
    EXPECT_EQ(joined, r.entries);
  });
  TNetCookie cookie;
  EXPECT_TRUE(cookie.ParseCookieHeader("x=1; y=2"));
  // A cookie object holds one pair, so of several in the header it takes the first.
  EXPECT_EQ(cookie.CookiePairText(), "x=1");
  EXPECT_FALSE(cookie.ParseCookieHeader(""));
}

TEST(NetCookie, SetCookieTextAndAssign) {
  TNetCookie cookie;
  cookie.Name = "n";
  cookie.Value = "v";
  cookie.Path = "/p";
  cookie.Domain = "d.com";
  cookie.SecureOnlyFlag = true;
  cookie.HttpOnlyFlag = true;
  // No expiry has been set yet, so neither Max-Age nor Expires is written.
  EXPECT_EQ(cookie.SetCookieText(), "n=v; Path=/p; Domain=d.com; Secure; HttpOnly");
  cookie.ExpiryTime = IncSecond(Now(), 100);
  const AnsiString text = cookie.SetCookieText();
  const size_t maxAge = text.find("; Max-Age=");
  ASSERT_NE(maxAge, AnsiString::npos) << text;
  // 10 is the length of "; Max-Age=", so the number starts right there, and stoi stops at the
  // first character that is not a digit.
  const int seconds = std::stoi(text.substr(maxAge + 10));
  // The text gives the seconds left at the time of writing, so a little less than 100 is expected
  // too.
  EXPECT_TRUE(seconds >= 98 && seconds <= 100) << text;
  EXPECT_NE(text.find(" GMT"), AnsiString::npos);

  TNetCookie copy;
  copy.Assign(&cookie);
  EXPECT_EQ(copy.SetCookieText().substr(0, 40), text.substr(0, 40));
  EXPECT_EQ(copy.CreationTime, cookie.CreationTime);
  EXPECT_TRUE(copy.HttpOnlyFlag);
}

}  // namespace
}  // namespace tk
