// Header sets: the request head the application sends, parsing hostile responses, the injection guard,
// content types, dates, ranges, assignment and proxy credentials.
#include "net/http/HeaderInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/http/Authentication.h"
#include "net/http/Cookie.h"
#include "net/http/EntityRange.h"
#include "net/http/HeaderList.h"
#include "net/http/InternetDate.h"
#include "net/http/ProxyConnectionInfo.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

std::vector<AnsiString> Lines(const TStrings* list) {
  std::vector<AnsiString> lines;
  for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Strings(i));
  return lines;
}

constexpr const char* AppUserAgent =
    "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US) AppleWebKit/534.13 (KHTML, like Gecko) "
    "Chrome/9.0.597.67 Safari/534";

// The request fields as the application prepares every translation request, followed by what the client
// sets for the URL: the Host of the URL, the body length and the accepted encoding.
void PrepareAsApplication(TNetRequestHeaderInfo& request, Int64 bodyLength) {
  request.ResetFields();
  request.Connection = "keep-alive";
  request.RawHeaderList()->SetHeaderValue("Keep-Alive", "300");
  request.Host = "https://translate.example.com";
  request.CacheControl = "no-cache";
  request.Pragma = "no-cache";
  request.Accept = "*/*";
  request.UserAgent = AppUserAgent;
  request.Referer = "https://translate.example.com";
  request.AcceptLanguage = "en";
  request.SetContentType("application/x-www-form-urlencoded");

  request.Host = "translate.example.com";
  request.SetContentLength(bodyLength);
  request.AcceptEncoding = "identity";
}

TEST(NetHeaderInfo, ApplicationRequestHead) {
  struct Row {
    const char* name;
    Int64 bodyLength;
    bool proxyBasic;
    std::vector<AnsiString> expected;
  };
  const AnsiString ua = AnsiString("User-Agent: ") + AppUserAgent;
  const Row rows[] = {
      {"GET",
       -1,
       false,
       {"Connection: keep-alive", "Content-Type: application/x-www-form-urlencoded",
        "Cache-control: no-cache", "Pragma: no-cache", "Host: translate.example.com", "Accept: */*",
        "Accept-Encoding: identity", "Accept-Language: en", "Referer: https://translate.example.com", ua}},
      {"POST",
       1960,
       false,
       {"Connection: keep-alive", "Content-Type: application/x-www-form-urlencoded", "Content-Length: 1960",
        "Cache-control: no-cache", "Pragma: no-cache", "Host: translate.example.com", "Accept: */*",
        "Accept-Encoding: identity", "Accept-Language: en", "Referer: https://translate.example.com", ua}},
      {"through a proxy with Basic credentials",
       -1,
       true,
       {"Connection: keep-alive", "Content-Type: application/x-www-form-urlencoded",
        "Cache-control: no-cache", "Pragma: no-cache", "Host: translate.example.com", "Accept: */*",
        "Accept-Encoding: identity", "Accept-Language: en", "Referer: https://translate.example.com", ua,
        "Proxy-Authorization: Basic dXNlcjpwJnc="}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetRequestHeaderInfo request;
    TNetProxyConnectionInfo proxy;
    proxy.SetProxyServer("proxy.local");
    proxy.SetProxyPort(3128);
    proxy.ProxyUsername = "user";
    proxy.ProxyPassword = "p&w";
    proxy.BasicAuthentication = r.proxyBasic;
    // Built twice, as for two requests in a row: the second head equals the first.
    for (int round = 0; round < 2; ++round) {
      PrepareAsApplication(request, r.bodyLength);
      request.BuildRawHeaders();
      proxy.AddAuthorizationHeader(request.RawHeaderList());
      EXPECT_EQ(Lines(request.RawHeaderList()), r.expected);
    }
  });
}

TEST(NetHeaderInfo, RejectsLineBreaksAndNulInTheRequestHead) {
  struct Row {
    const char* name;
    void (*set)(TNetRequestHeaderInfo&);
  };
  const Row rows[] = {
      {"CR LF in a field value", [](TNetRequestHeaderInfo& r) { r.UserAgent = "a\r\nX-Injected: 1"; }},
      {"bare LF in a field value", [](TNetRequestHeaderInfo& r) { r.Referer = "http://h/\nX: 1"; }},
      {"bare CR in the host", [](TNetRequestHeaderInfo& r) { r.Host = "h\rX: 1"; }},
      {"NUL in an entity value", [](TNetRequestHeaderInfo& r) { r.CacheControl = AnsiString("a\0b", 3); }},
      {"CR LF in a custom header value",
       [](TNetRequestHeaderInfo& r) { r.CustomHeaders()->Add("X-A: 1\r\nX-B: 2"); }},
      {"LF in a custom header name", [](TNetRequestHeaderInfo& r) { r.CustomHeaders()->Add("X\nY: 1"); }},
      {"CR LF in the method override", [](TNetRequestHeaderInfo& r) { r.MethodOverride = "GET\r\n"; }},
      {"LF in the content type", [](TNetRequestHeaderInfo& r) { r.SetContentType("text/plain\nX: 1"); }},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetRequestHeaderInfo request;
    r.set(request);
    try {
      request.BuildRawHeaders();
      ADD_FAILURE() << "no exception";
    } catch (const ENetException& e) {
      EXPECT_EQ(e.Message, SNetRequestHeadInjection);
    }
  });

  // Tabs and 8-bit characters are no line breaks; credentials go out encoded.
  TNetRequestHeaderInfo request;
  request.UserAgent = "a\tb \xE9";
  request.BasicAuthentication = true;
  request.Username = "u\r\n";
  EXPECT_NO_THROW(request.BuildRawHeaders());
}

TEST(NetHeaderInfo, OutgoingHeadersAreNeverFolded) {
  TNetRequestHeaderInfo request;
  AnsiString longValue;
  for (int i = 0; i < 60; ++i) longValue += "word, ";
  longValue += "end";
  request.UserAgent = longValue;
  request.CustomHeaders()->SetHeaderValue("X-Long", longValue);  // folded at 78 in the custom list
  ASSERT_GT(request.CustomHeaders()->Count(), 1);
  request.CustomHeaders()->Insert(0, " orphan continuation");
  request.CustomHeaders()->Add("");
  request.CustomHeaders()->Add("X-After: 1");
  request.BuildRawHeaders();

  const TNetHeaderList* raw = request.RawHeaderList();
  for (int i = 0; i < raw->Count(); ++i) {
    const AnsiString line = raw->Strings(i);
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line[0], ' ');
    EXPECT_NE(line[0], '\t');
  }
  EXPECT_EQ(raw->GetHeaderValue("X-Long"), longValue);
  EXPECT_EQ(raw->GetHeaderValue("User-Agent"), longValue);
  EXPECT_EQ(raw->GetHeaderValue("X-After"), "1");
}

TEST(NetHeaderInfo, CustomHeadersKeepTheirPlaceAndDirectLinesAreLost) {
  TNetRequestHeaderInfo request;
  request.CustomHeaders()->SetText("X-First: 1\r\nUser-Agent: X\r\nX-Last: 2");
  request.RawHeaderList()->Add("Keep-Alive: 300");
  request.UserAgent = "Field";
  request.BuildRawHeaders();
  const std::vector<AnsiString> expected = {"X-First: 1", "User-Agent: Field", "X-Last: 2",
                                            "Accept: text/html, */*"};
  EXPECT_EQ(Lines(request.RawHeaderList()), expected);
}

TEST(NetHeaderInfo, ParsesHostileResponseValues) {
  struct Row {
    const char* name;
    const char* head;
    Int64 length;
    Int64 rangeStart, rangeEnd, rangeLength;
    const char* units;
  };
  const Row rows[] = {
      {"plain length", "Content-Length: 1234", 1234, -1, -1, -1, ""},
      {"blanks and lower-case name", "content-length:   77  ", 77, -1, -1, -1, ""},
      {"letters", "Content-Length: abc", -1, -1, -1, -1, ""},
      {"hexadecimal prefix", "Content-Length: 0x10", -1, -1, -1, -1, ""},
      {"dollar prefix", "Content-Length: $10", -1, -1, -1, -1, ""},
      {"sign", "Content-Length: +5", -1, -1, -1, -1, ""},
      {"negative", "Content-Length: -5", -1, -1, -1, -1, ""},
      {"overflow", "Content-Length: 99999999999999999999", -1, -1, -1, -1, ""},
      {"a list", "Content-Length: 5, 5", -1, -1, -1, -1, ""},
      {"10^12", "Content-Length: 1000000000000", 1000000000000LL, -1, -1, -1, ""},
      {"first of two", "Content-Length: 5\r\nContent-Length: 6", 5, -1, -1, -1, ""},
      {"empty", "Content-Length:", -1, -1, -1, -1, ""},
      {"full range", "Content-Range: bytes 0-499/1234", -1, 0, 499, 1234, "bytes"},
      {"unsatisfied range", "Content-Range: bytes */1234", -1, -1, -1, 1234, "bytes"},
      {"unknown length", "Content-Range: bytes 5-9/*", -1, 5, 9, -1, "bytes"},
      {"no space", "Content-Range: garbage", -1, -1, -1, -1, "garbage"},
      {"letters in range", "Content-Range: bytes a-b/c", -1, -1, -1, -1, "bytes"},
      {"overflowing range", "Content-Range: bytes 0-99999999999999999999/1", -1, 0, -1, 1, "bytes"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetResponseHeaderInfo response;
    response.RawHeaderList()->SetText(r.head);
    response.ParseRawHeaders();
    EXPECT_EQ(response.ContentLength(), r.length);
    EXPECT_EQ(response.ContentLengthKnown(), r.length >= 0);
    EXPECT_EQ(response.ContentRangeStart, r.rangeStart);
    EXPECT_EQ(response.ContentRangeEnd, r.rangeEnd);
    EXPECT_EQ(response.ContentRangeInstanceLength, r.rangeLength);
    EXPECT_EQ(response.ContentRangeUnits, r.units);
  });

  // NUL, controls and a 64 KB value pass through parsing without harm.
  TNetResponseHeaderInfo response;
  response.RawHeaderList()->Add(
      AnsiString("Content-Length: 5\x00"
                 "6",
                 19));
  response.RawHeaderList()->Add("Location: " + AnsiString(1 << 16, 'a'));
  response.RawHeaderList()->Add("Expires: \x01\x02");
  response.ParseRawHeaders();
  EXPECT_EQ(response.ContentLength(), -1);
  EXPECT_EQ(response.Location.size(), size_t{1} << 16);
  EXPECT_EQ(response.Expires, 0);
}

// A kept-alive connection's responses are read into the same object one after another: each head gives
// every field afresh, with nothing of the head before, whether it has more headers or fewer.
TEST(NetHeaderInfo, EachResponseHeadReplacesTheFieldsOfTheLast) {
  TNetResponseHeaderInfo response;
  const auto read = [&](const char* head) {
    response.RawHeaderList()->SetText(head);
    response.ParseRawHeaders();
  };
  read(
      "Server: a much longer server name than the next\r\nCache-Control: no-store, no-transform\r\n"
      "Connection: close\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 12345\r\n"
      "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\nLast-Modified: Sat, 05 Nov 1994 08:49:37 GMT\r\n"
      "ETag: \"0123456789abcdef0123\"\r\nLocation: http://example.com/a/long/place\r\n"
      "WWW-Authenticate: Basic realm=\"x\"\r\nAccept-Ranges: bytes\r\nTransfer-Encoding: chunked");
  EXPECT_EQ(response.Server, "a much longer server name than the next");
  EXPECT_EQ(response.CharSet, "utf-8");
  EXPECT_EQ(response.ContentLength(), 12345);
  EXPECT_EQ(response.WWWAuthenticate()->Count(), 1);
  EXPECT_GT(response.LastModified, 0);

  read("Server: nginx\r\nContent-Type: application/octet-stream\r\nDate: Sun, 06 Nov 1994 09:49:37 GMT");
  EXPECT_EQ(response.Server, "nginx");
  EXPECT_EQ(response.ContentType(), "application/octet-stream");
  const AnsiString* emptied[] = {&response.CacheControl, &response.Connection,   &response.ETag,
                                 &response.Location,     &response.AcceptRanges, &response.TransferEncoding};
  for (const AnsiString* field : emptied) EXPECT_EQ(*field, "");
  EXPECT_EQ(response.ContentLength(), -1);
  EXPECT_FALSE(response.ContentLengthKnown());
  EXPECT_EQ(response.WWWAuthenticate()->Count(), 0);
  EXPECT_EQ(response.LastModified, 0);
  EXPECT_NEAR(response.Date, InternetDateToLocal("Sun, 06 Nov 1994 09:49:37 GMT"), 1e-9);

  read("Content-Type:  text/plain  ");
  EXPECT_EQ(response.ContentType(), "text/plain");
  EXPECT_EQ(response.CharSet, "ISO-8859-1");
  EXPECT_EQ(response.Server, "");
}

TEST(NetHeaderInfo, ContentTypeAndCharset) {
  struct Row {
    const char* name;
    const char* value;
    const char* contentType;
    const char* charset;
  };
  // Each row starts from a response set after ResetFields (charset ISO-8859-1).
  const Row rows[] = {
      {"charset parameter", "text/html; charset=UTF-8", "text/html", "UTF-8"},
      {"quoted charset", "text/html; charset=\"utf-8\"", "text/html", "utf-8"},
      {"other parameters stay", "text/plain; format=flowed; charset=koi8-r", "text/plain; format=flowed",
       "koi8-r"},
      {"text without charset", "text/plain", "text/plain", "ISO-8859-1"},
      {"upper-case text type", "TEXT/HTML", "TEXT/HTML", "ISO-8859-1"},
      {"xml text", "text/xml", "text/xml", "us-ascii"},
      {"xml entity", "text/xml-external-parsed-entity", "text/xml-external-parsed-entity", "us-ascii"},
      {"+xml text", "text/vnd.x+XML", "text/vnd.x+XML", "us-ascii"},
      {"non-text keeps the charset", "application/rss+xml", "application/rss+xml", "ISO-8859-1"},
      {"empty clears both", "", "", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetResponseHeaderInfo response;
    response.SetContentType("application/json; charset=windows-1252");
    response.ResetFields();
    EXPECT_EQ(response.ContentType(), "text/html");
    EXPECT_EQ(response.CharSet, "ISO-8859-1");
    response.RawHeaderList()->Add(AnsiString("Content-Type: ") + r.value);
    response.ParseRawHeaders();
    EXPECT_EQ(response.ContentType(), r.contentType);
    EXPECT_EQ(response.CharSet, r.charset);
  });

  // Building writes the charset back as a parameter, or removes a stale one.
  TNetEntityHeaderInfo entity;
  entity.SetContentType("application/json");
  EXPECT_EQ(entity.CharSet, "");
  entity.CharSet = "utf-8";
  entity.BuildRawHeaders();
  EXPECT_EQ(entity.RawHeaderList()->GetHeaderValue("Content-Type"), "application/json; charset=utf-8");
}

TEST(NetHeaderInfo, Dates) {
  const TDateTime before = Now();
  TNetResponseHeaderInfo response;
  response.RawHeaderList()->SetText("Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\nExpires: 0");
  response.ParseRawHeaders();
  const TDateTime after = Now();
  EXPECT_GE(response.Date, before);  // no Date header: now
  EXPECT_LE(response.Date, after);
  EXPECT_GE(response.Expires, before);
  EXPECT_LE(response.Expires, after);
  EXPECT_EQ(response.LastModified, InternetDateToLocal("Sun, 06 Nov 1994 08:49:37 GMT"));

  struct Row {
    const char* name;
    const char* head;
    TDateTime date, expires;
  };
  const Row rows[] = {
      {"negative Expires", "Date: nonsense\r\nExpires: -1", 0, 0},
      {"Expires beyond any date", "Date: \r\nExpires: 99999999999999999999999", 0, MaxCookieExpiry()},
      {"Expires of 10^15 seconds", "Expires: 1000000000000000", -1, MaxCookieExpiry()},
      {"bad Expires date", "Expires: soon", -1, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetResponseHeaderInfo response;
    response.RawHeaderList()->SetText(r.head);
    response.ParseRawHeaders();
    if (r.date >= 0) {
      EXPECT_EQ(response.Date, r.date);
    }
    EXPECT_EQ(response.Expires, r.expires);
  });

  // Dates go out as GMT HTTP dates; a request asks If-Modified-Since.
  TNetRequestHeaderInfo request;
  request.LastModified = InternetDateToLocal("Sun, 06 Nov 1994 08:49:37 GMT");
  request.BuildRawHeaders();
  EXPECT_EQ(request.RawHeaderList()->GetHeaderValue("If-Modified-Since"), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(request.RawHeaderList()->GetHeaderValue("Last-Modified"), "");
}

TEST(NetHeaderInfo, BasicAuthorization) {
  TNetRequestHeaderInfo request;
  request.BuildRawHeaders();
  EXPECT_EQ(request.RawHeaderList()->IndexOfHeader("Authorization"), -1);
  EXPECT_EQ(request.AuthObject(), nullptr);

  request.BasicAuthentication = true;
  request.BuildRawHeaders();
  EXPECT_EQ(request.RawHeaderList()->GetHeaderValue("Authorization"), "Basic Og==");

  // The object made for the first request is kept, with the credentials it was made with.
  TNetAuthentication* kept = request.AuthObject();
  ASSERT_TRUE(Is<TNetBasicAuthentication>(kept));
  request.Username = "Aladdin";
  request.BuildRawHeaders();
  EXPECT_EQ(request.AuthObject(), kept);
  request.SetAuthObject(nullptr);
  request.Password = "open sesame";
  request.BuildRawHeaders();
  EXPECT_EQ(request.RawHeaderList()->GetHeaderValue("Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

TEST(NetHeaderInfo, Ranges) {
  struct Row {
    const char* name;
    const char* text;
    const char* written;
    int count;
  };
  const Row rows[] = {
      {"open end", "500-", "bytes=500-", 1},
      {"suffix", "-500", "bytes=-500", 1},
      {"list with units", "bytes=0-499,1000-", "bytes=0-499,1000-", 2},
      {"blanks and empty pieces", " items = 1-2 , ,3- ", "items=1-2,3-", 2},
      {"blank units", " =1-2", "bytes=1-2", 1},
      {"numbers that do not convert", "a-b", "", 1},
      {"start only, no dash", "7", "bytes=7-", 1},
      {"empty", "", "", 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetRequestHeaderInfo request;
    request.SetRange(r.text);
    EXPECT_EQ(request.Range(), r.written);
    EXPECT_EQ(request.Ranges()->Count(), r.count);
  });

  TNetEntityRanges ranges;
  TNetEntityRange* range = ranges.AddRange();
  range->EndPos = 5;
  EXPECT_EQ(ranges.Text(), "bytes=-1-5");  // the start is written as it is
  range->SetText("-20");
  EXPECT_EQ(range->StartPos, -1);
  EXPECT_EQ(range->SuffixLength, 20);

  TNetRequestHeaderInfo request;
  request.RawHeaderList()->SetText("Range: bytes=0-9\r\nX-HTTP-Method-Override: PUT");
  request.ParseRawHeaders();
  EXPECT_EQ(request.Ranges()->RangeAt(0)->EndPos, 9);
  EXPECT_EQ(request.MethodOverride, "PUT");
  request.ResetFields();
  EXPECT_EQ(request.Ranges()->Count(), 0);
  EXPECT_EQ(request.MethodOverride, "");
}

TEST(NetHeaderInfo, ResponseChallengesAndContentRange) {
  TNetResponseHeaderInfo response;
  response.RawHeaderList()->SetText(
      "WWW-Authenticate: Basic realm=\"a\"\r\nwww-authenticate: Digest realm=\"b\",\r\n nonce=\"n\"\r\n"
      "Proxy-Authenticate: Basic realm=\"p\"\r\nLocation: /next\r\nProxy-Connection: close");
  response.ParseRawHeaders();
  const std::vector<AnsiString> www = {"Basic realm=\"a\"", "Digest realm=\"b\", nonce=\"n\""};
  EXPECT_EQ(Lines(response.WWWAuthenticate()), www);
  EXPECT_EQ(Lines(response.ProxyAuthenticate()), std::vector<AnsiString>{"Basic realm=\"p\""});
  EXPECT_EQ(response.Location, "/next");
  EXPECT_EQ(response.ProxyConnection, "close");

  // A second response replaces the challenges of the first.
  response.RawHeaderList()->SetText("Server: s");
  response.ParseRawHeaders();
  EXPECT_EQ(response.WWWAuthenticate()->Count(), 0);

  response.ResetFields();
  response.SetContentType("");
  response.ContentRangeInstanceLength = 1234;
  response.BuildRawHeaders();
  EXPECT_EQ(response.RawHeaderList()->GetHeaderValue("Content-Range"), "bytes */1234");
  response.ContentRangeStart = 0;
  response.ContentRangeEnd = 499;
  response.ContentRangeUnits = "items";
  response.BuildRawHeaders();
  EXPECT_EQ(response.RawHeaderList()->GetHeaderValue("Content-Range"), "items 0-499/1234");
}

TEST(NetHeaderInfo, Assignment) {
  TNetRequestHeaderInfo source;
  source.Connection = "close";
  source.CacheControl = "no-cache";
  source.SetContentType("text/plain; charset=utf-8");
  source.SetContentLength(10);
  source.Host = "h";
  source.Accept = "a/b";
  source.Username = "u";
  source.SetRange("1-2");
  source.RawHeaderList()->Add("X: 1");

  // Between request sets only the request fields travel.
  TNetRequestHeaderInfo request;
  request.Assign(&source);
  EXPECT_EQ(request.Accept, "a/b");
  EXPECT_EQ(request.Username, "u");
  EXPECT_EQ(request.Range(), "bytes=1-2");
  EXPECT_EQ(request.Host, "");
  EXPECT_EQ(request.ContentType(), "");
  EXPECT_EQ(request.RawHeaderList()->Count(), 0);

  // Into another kind of set the entity fields travel, without Connection and the known flag.
  TNetResponseHeaderInfo response;
  response.Assign(&source);
  EXPECT_EQ(response.CacheControl, "no-cache");
  EXPECT_EQ(response.ContentType(), "text/plain");
  EXPECT_EQ(response.CharSet, "utf-8");
  EXPECT_EQ(response.ContentLength(), 10);
  EXPECT_FALSE(response.ContentLengthKnown());
  EXPECT_EQ(response.Connection, "");
  EXPECT_EQ(Lines(response.RawHeaderList()), std::vector<AnsiString>{"X: 1"});

  TNetProxyConnectionInfo proxy;
  EXPECT_THROW(response.Assign(&proxy), EConvertError);
  EXPECT_THROW(proxy.Assign(&response), EConvertError);
}

TEST(NetHeaderInfo, ProxyAuthenticationObjectFollowsTheProxy) {
  TNetProxyConnectionInfo proxy;
  proxy.SetProxyServer("Proxy.Local");
  proxy.SetProxyPort(8080);
  proxy.ProxyUsername = "u";
  proxy.BasicAuthentication = true;
  TNetHeaderList headers(hqHTTP);
  proxy.AddAuthorizationHeader(&headers);
  EXPECT_EQ(headers.GetHeaderValue("Proxy-Authorization"), "Basic dTo=");
  ASSERT_NE(proxy.AuthObject(), nullptr);

  proxy.SetProxyServer("proxy.local");  // the same server in other letters
  proxy.SetProxyPort(8080);
  EXPECT_NE(proxy.AuthObject(), nullptr);
  proxy.ClearProxy();  // keeps the object and the flag
  EXPECT_NE(proxy.AuthObject(), nullptr);
  EXPECT_TRUE(proxy.BasicAuthentication);
  EXPECT_EQ(proxy.ProxyUsername, "");

  proxy.SetProxyServer("other");
  EXPECT_EQ(proxy.AuthObject(), nullptr);
  proxy.AddAuthorizationHeader(&headers);
  proxy.SetProxyPort(1);
  EXPECT_EQ(proxy.AuthObject(), nullptr);
  // One header, replaced rather than repeated.
  proxy.AddAuthorizationHeader(&headers);
  EXPECT_EQ(headers.Count(), 1);

  TNetProxyConnectionInfo copy;
  copy.Assign(&proxy);
  EXPECT_EQ(copy.ProxyServer(), "other");
  EXPECT_EQ(copy.ProxyPort(), 1);
  EXPECT_TRUE(copy.BasicAuthentication);
}

TEST(NetHeaderInfo, MetaHeadersFromHtml) {
  const AnsiString html =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">"
      "<meta http-equiv=\"Expires\" content=\"-1\"></head></html>";
  TMemoryStream stream;
  stream.WriteBuffer(html.data(), static_cast<Longint>(html.size()));
  TNetMetaHTTPEquiv meta;
  meta.ReadMetaHeaders(&stream);
  EXPECT_EQ(meta.ContentType(), "text/html");
  EXPECT_EQ(meta.CharSet, "koi8-r");
  EXPECT_EQ(meta.Expires, 0);

  TMemoryStream empty;
  TNetMetaHTTPEquiv none;
  none.ReadMetaHeaders(&empty);
  EXPECT_EQ(none.Date, 0);  // nothing parsed
}

}  // namespace
}  // namespace tk
