// The cookie store and manager: what is stored, replaced and removed, what each request is sent and in
// which order, copies of a store, and readers sharing the store with a writer.
#include "net/http/CookieManager.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "net/core/EnglishFormat.h"
#include "net/http/Cookie.h"
#include "net/http/Cookies.h"
#include "net/http/HeaderList.h"
#include "net/http/URI.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/DateUtils.h"

namespace tk {
namespace {

// A manager and the requests made through it.
class CookieManagerTest : public ::testing::Test {
 protected:
  // Feeds each string to the manager as one Set-Cookie value answered by `url`. Refusals are not
  // reported here; tests see them through Sent and Accepted.
  void Receive(const char* url, std::initializer_list<const char*> setCookies) {
    const TNetURI uri(url);
    for (const char* value : setCookies) manager.AcceptSetCookie(value, uri);
  }
  // The Cookie header a request to `url` gets; "-" when it gets none.
  AnsiString Sent(const char* url, bool secure = false) {
    TNetHeaderList headers(hqHTTP);
    manager.AddCookieHeader(TNetURI(url), secure, &headers);
    // No header at all is kept apart from a header with an empty value.
    if (headers.Count() == 0) return "-";
    EXPECT_EQ(headers.Count(), 1);
    return headers.GetHeaderValue("Cookie");
  }
  // Counts the accepted cookies. CookieStore()->Count() counts the cookie objects in the
  // collection instead, and tests compare the two to find refused objects that were left behind.
  int Accepted() {
    const int count = static_cast<int>(manager.CookieStore()->LockCookies(skRead).size());
    manager.CookieStore()->UnlockCookies(skRead);
    return count;
  }
  // The pointer is used after the read lock is given back, so it holds only until the cookie is
  // replaced, purged or freed. The tests that call this work on a single thread.
  TNetCookie* AcceptedAt(int index) {
    TNetCookie* cookie = manager.CookieStore()->LockCookies(skRead).at(static_cast<size_t>(index));
    manager.CookieStore()->UnlockCookies(skRead);
    return cookie;
  }

  // GoogleTest builds a new fixture for each test, so each starts with an empty store.
  TNetCookieManager manager;
};

TEST_F(CookieManagerTest, SendOrderLongerPathsThenOlderCookies) {
  Receive("http://h/a/page", {"root1=1; Path=/", "deep=2; Path=/a/", "root2=3; Path=/", "mid=4; Path=/a"});
  // The paths are 3, 2, 1 and 1 characters long, which puts deep before mid. The two with equal
  // length follow by age, root1 having arrived first.
  EXPECT_EQ(Sent("http://h/a/b"), "deep=2; mid=4; root1=1; root2=3");
  EXPECT_EQ(Sent("http://h/ab"), "root1=1; root2=3");  // /a does not cover /ab
  EXPECT_EQ(Sent("http://other/a/b"), "-");

  // The header is added as a line of its own, even beside one already there.
  TNetHeaderList headers(hqHTTP);
  headers.Add("Cookie: x=y");
  manager.AddCookieHeader(TNetURI("http://h/"), false, &headers);
  EXPECT_EQ(headers.Count(), 2);
}

TEST_F(CookieManagerTest, WhereCookiesAreSent) {
  Receive("http://www.example.com/",
          {"dom=1; Domain=.Example.COM", "host=2", "sec=3; Secure", "http=4; HttpOnly"});
  Receive("http://192.168.0.1/", {"ip=5", "ipdom=6; Domain=168.0.1"});
  struct Row {
    const char* name;
    const char* url;
    // Passed separately from the URL, as the manager takes the state of the channel as its own
    // argument.
    bool secure;
    const char* expected;
  };
  const Row rows[] = {
      {"the setting host", "http://www.example.com/", false, "dom=1; host=2; http=4"},
      {"a secure channel adds Secure cookies", "https://www.example.com/", true,
       "dom=1; host=2; sec=3; http=4"},
      {"the domain itself", "http://example.com/", false, "dom=1"},
      {"a sub-host of the domain", "http://a.b.example.com/", false, "dom=1"},
      {"letters without the dot", "http://badexample.com/", false, "-"},
      {"HttpOnly stays off other schemes", "ftp://www.example.com/", false, "dom=1; host=2"},
      {"an IP address matches only itself", "http://192.168.0.1/", false, "ip=5"},
      {"another IP address", "http://10.168.0.1/", false, "-"},
  };
  testsupport::ForEachRow(rows, [this](const Row& r) { EXPECT_EQ(Sent(r.url, r.secure), r.expected); });
}

TEST_F(CookieManagerTest, ReplacementAndRemoval) {
  Receive("http://h/", {"a=1", "b=1"});
  TNetCookie* first = AcceptedAt(0);
  // Set 50 seconds back, so that an inherited creation time cannot be confused with the time of
  // the replacement.
  const TDateTime created = IncSecond(Now(), -50);
  first->CreationTime = created;

  // Same name, domain and path: the new cookie takes the old one's creation time and place in order.
  Receive("http://h/", {"A=2"});
  ASSERT_EQ(Accepted(), 2);
  // Names match without case, and the new spelling "A" is kept. The replacement stands last in the
  // accepted list, yet it is sent first, because sending goes by the inherited creation time and
  // not by list position.
  EXPECT_EQ(AcceptedAt(1)->Value, "2");
  EXPECT_EQ(AcceptedAt(1)->CreationTime, created);
  EXPECT_EQ(Sent("http://h/"), "A=2; b=1");

  // Another path is another cookie.
  Receive("http://h/", {"a=3; Path=/x"});
  // The cookie for /x counts here but does not show up in the requests for "/" below.
  EXPECT_EQ(Accepted(), 3);

  struct Row {
    const char* name;
    const char* value;
  };
  // A cookie that arrives already expired is the way a server deletes one: each row removes the
  // stored b and puts nothing in its place.
  const Row rows[] = {
      {"Max-Age=0", "b=0; Max-Age=0"},
      {"negative Max-Age", "b=0; Max-Age=-5"},
      {"Expires in the past", "b=0; Expires=Sun, 06 Nov 1994 08:49:37 GMT"},
      {"negative Expires seconds", "b=0; Expires=-1"},
      {"Max-Age decides over a later Expires", "b=0; Expires=Fri, 31 Dec 9998 23:59:59 GMT; Max-Age=0"},
  };
  testsupport::ForEachRow(rows, [this](const Row& r) {
    // The previous row removed b, so it is put back first. The assertion after it keeps a row from
    // passing merely because b was never there.
    Receive("http://h/", {"b=1"});
    ASSERT_EQ(Sent("http://h/"), "A=2; b=1");
    Receive("http://h/", {r.value});
    EXPECT_EQ(Sent("http://h/"), "A=2");
    // The refused cookie objects are freed, not left in the collection.
    EXPECT_EQ(manager.CookieStore()->Count(), Accepted());
  });

  // Max-Age keeps a cookie whose Expires has passed.
  Receive("http://h/", {"c=1; Max-Age=100; Expires=Sun, 06 Nov 1994 08:49:37 GMT"});
  EXPECT_EQ(Sent("http://h/"), "A=2; c=1");
}

TEST_F(CookieManagerTest, HttpOnlyCookieIsKeptFromOtherSchemes) {
  Receive("http://h/", {"s=1; HttpOnly"});
  TNetCookie* cookie = manager.CookieStore()->NewCookie();
  // Parsing succeeds because "s=2" has no HttpOnly of its own. The refusal comes from StoreCookie,
  // which finds an HttpOnly cookie of the same name and a URL that is not HTTP.
  ASSERT_TRUE(cookie->ParseSetCookie("s=2", TNetURI("ftp://h/")));
  const TNetURI ftp("ftp://h/");
  EXPECT_FALSE(manager.CookieStore()->StoreCookie(cookie, &ftp, true));
  // After a refusal the cookie still belongs to the caller, who has to free it.
  Free(cookie);
  EXPECT_EQ(Sent("http://h/"), "s=1");
}

TEST_F(CookieManagerTest, CookiesWithLineBreaksAreNeverSent) {
  Receive("http://h/", {"a=1", "b=2", "c=3"});
  // Written straight into the stored cookies, since parsing refuses control characters and would
  // not let such values in.
  AcceptedAt(0)->Value = "1\r\nX-Injected: 1";
  // The length is given so that the zero byte becomes part of the name.
  AcceptedAt(1)->Name = AnsiString("b\0", 2);
  // Just the affected cookies are left out; the others still go out in the same header.
  EXPECT_EQ(Sent("http://h/"), "c=3");
}

TEST_F(CookieManagerTest, ExpiredCookiesArePurged) {
  Receive("http://h/", {"old=1; Max-Age=100", "new=2"});
  // Moves the expiry into the past so the test need not wait 100 seconds. The request below then
  // leaves the cookie out, and it is gone from both the accepted list and the collection.
  AcceptedAt(0)->ExpiryTime = IncSecond(Now(), -1);
  EXPECT_EQ(Sent("http://h/"), "new=2");
  EXPECT_EQ(Accepted(), 1);
  EXPECT_EQ(manager.CookieStore()->Count(), 1);
}

TEST_F(CookieManagerTest, HostileValuesNeverRaise) {
  struct Row {
    const char* name;
    const char* value;
    const char* sent;
  };
  // Lifetimes too large for the date range keep the cookie, and the smallest one expires it at
  // once. The last two rows are refused as cookies, also without an exception.
  const Row rows[] = {
      {"Max-Age past 64 bits", "a=1; Max-Age=99999999999999999999", "a=1"},
      {"largest Max-Age", "b=1; Max-Age=9223372036854775807", "b=1"},
      {"largest Expires seconds", "c=1; Expires=9223372036854775807", "c=1"},
      {"smallest Max-Age", "d=1; Max-Age=-9223372036854775808", "-"},
      {"year past 9999", "e=1; Expires=Fri, 31 Dec 99999 23:59:59 GMT", "e=1"},
      {"controls in the value", "f=\x01\x02", "-"},
      {"no name", "=1", "-"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // A manager per row, so that cookies kept by one row do not turn up in the next.
    TNetCookieManager manager;
    EXPECT_NO_THROW(manager.AcceptSetCookie(r.value, TNetURI("http://h/")));
    TNetHeaderList headers(hqHTTP);
    manager.AddCookieHeader(TNetURI("http://h/"), false, &headers);
    EXPECT_EQ(headers.Count() ? headers.GetHeaderValue("Cookie") : AnsiString("-"), r.sent);
  });

  // A cookie that lives until the latest date still writes its Set-Cookie text in the local zone's GMT.
  TNetCookieManager manager;
  manager.AcceptSetCookie("b=1; Max-Age=9223372036854775807", TNetURI("http://h/"));
  TNetCookie* cookie = manager.CookieStore()->LockCookies(skRead).at(0);
  manager.CookieStore()->UnlockCookies(skRead);
  // The lifetime is far beyond the date range, so it is cut to the latest date, and the text below
  // has to be able to format that date.
  EXPECT_EQ(cookie->ExpiryTime, MaxCookieExpiry());
  EXPECT_NE(cookie->SetCookieText().find("; Expires=" + FormatLocalCookieDate(MaxCookieExpiry(), true)),
            AnsiString::npos);
}

TEST_F(CookieManagerTest, NewCookieEventDecides) {
  struct Handler {
    void OnNewCookie(TObject*, TNetCookie* cookie, bool& accept) {
      seen.push_back(cookie->Name);
      accept = cookie->Name != "refused";
    }
    std::vector<AnsiString> seen;
  } handler;
  // The event points at the local handler, so no cookie may be received through this manager once
  // the test body has ended.
  manager.OnNewCookie = {&handler, &Handler::OnNewCookie};
  Receive("http://h/", {"kept=1", "refused=2", "bad"});
  // "bad" has no equals sign and fails to parse, so the handler is not asked about it.
  EXPECT_EQ(handler.seen, (std::vector<AnsiString>{"kept", "refused"}));
  EXPECT_EQ(Sent("http://h/"), "kept=1");
  EXPECT_EQ(manager.CookieStore()->Count(), 1);

  TStringList lines;
  lines.SetText("x=1\r\ny=2");
  // One cookie per line. The handler is still attached and accepts both names; a null list, as in
  // the next call, adds nothing.
  manager.AcceptSetCookies(&lines, TNetURI("http://h/"));
  manager.AcceptSetCookies(nullptr, TNetURI("http://h/"));
  EXPECT_EQ(Sent("http://h/"), "kept=1; x=1; y=2");
}

TEST_F(CookieManagerTest, CopiesAndClearing) {
  Receive("http://h/", {"a=1; Secure; HttpOnly; Max-Age=100", "b=2; Path=/p"});
  TNetCookies copy;
  copy.Assign(manager.CookieStore());
  ASSERT_EQ(copy.Count(), 2);
  // A reference into the store, to be used only until UnlockCookies below. The lock has to be
  // returned before Assign and CopyCookies change the same store.
  const TNetCookieList& list = copy.LockCookies(skRead);
  ASSERT_EQ(list.size(), 2u);
  const TNetCookie* a = list[0];
  const TNetCookie* original = AcceptedAt(0);
  EXPECT_NE(a, original);
  // Compares only the beginning, because the remaining lifetime in the text counts down with the
  // clock and may differ between the two calls.
  EXPECT_EQ(a->SetCookieText().substr(0, 30), original->SetCookieText().substr(0, 30));
  EXPECT_EQ(a->CreationTime, original->CreationTime);
  EXPECT_TRUE(a->SecureOnlyFlag && a->HttpOnlyFlag && a->PersistentFlag);
  EXPECT_EQ(list[1]->Path, "/p");
  copy.UnlockCookies(skRead);

  copy.Assign(&copy);  // itself: unchanged
  EXPECT_EQ(copy.Count(), 2);
  copy.CopyCookies(manager.CookieStore());  // appends
  // Copying adds to the collection without merging equal names: 2 + 2.
  EXPECT_EQ(copy.Count(), 4);

  // A cookie freed by its owner leaves the accepted list too.
  Free(AcceptedAt(0));
  EXPECT_EQ(Accepted(), 1);
  // The path /p/ and the secure channel would let the freed cookie through as well, so its absence
  // is due to the removal alone.
  EXPECT_EQ(Sent("http://h/p/", true), "b=2");

  copy.Assign(nullptr);
  EXPECT_EQ(copy.Count(), 0);
  manager.CookieStore()->ClearCookies();
  EXPECT_EQ(Accepted(), 0);
  EXPECT_EQ(manager.CookieStore()->Count(), 0);
}

TEST(NetCookieManager, ReadersShareTheStoreWithAWriter) {
  TNetCookieManager manager;
  const TNetURI uri("http://h/");
  constexpr int Writes = 300;
  constexpr int Reads = 300;
  std::vector<std::thread> readers;
  // One slot per reader, sized before the threads start, so that no two threads write the same
  // element and the vector does not move under them.
  std::vector<int> sent(4, 0);
  for (size_t t = 0; t < sent.size(); ++t)
    readers.emplace_back([&, t] {
      for (int i = 0; i < Reads; ++i) {
        TNetHeaderList headers(hqHTTP);
        manager.AddCookieHeader(uri, false, &headers);
        sent[t] += headers.Count();
      }
    });
  // The main thread is the writer. Names repeat every ten rounds, so the last round, 290 to 299,
  // leaves the values expected at the end.
  for (int i = 0; i < Writes; ++i)
    manager.AcceptSetCookie("n" + std::to_string(i % 10) + "=" + std::to_string(i), uri);
  // The threads use the manager, the URI and `sent` by reference, so they must finish before those
  // go out of scope and before the result is checked.
  for (auto& reader : readers) reader.join();

  // Ten names, each replaced until its last value.
  TNetHeaderList headers(hqHTTP);
  manager.AddCookieHeader(uri, false, &headers);
  // The order stays n0 to n9 because each replacement inherits the creation time of the first
  // cookie with that name.
  EXPECT_EQ(headers.GetHeaderValue("Cookie"),
            "n0=290; n1=291; n2=292; n3=293; n4=294; n5=295; n6=296; n7=297; n8=298; n9=299");
  EXPECT_EQ(manager.CookieStore()->Count(), 10);
}

}  // namespace
}  // namespace tk
