// The translator's road over HTTPS: the HTTP client with the OpenSSL handler, as the window definition sets
// them up, against a scripted HTTPS stand-in of the translation service (recording each request's bytes as
// they arrive decrypted), directly and through tinyproxy with and without Basic credentials, and against
// nginx serving HTTPS with the test CA's certificate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/tests/BytesText.h"
#include "net/http/HTTP.h"
#include "net/http/ProxyConnectionInfo.h"
#include "net/http/tests/TranslatorRequest.h"
#include "net/http/tests/win32/HttpPeers.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"
#include "net/tls/tests/ApplicationTlsOptions.h"
#include "net/tls/tests/TlsLibraryFixture.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

using nettest::Contents;
using nettest::HttpPeerPort;
using nettest::Reply;
using nettest::Step;
using nettest::TScriptPeer;

// The translator's HTTP client: cookies on, no options, its TLS handler with the definition's options.
struct Translator {
  TNetHTTP* http = new TNetHTTP(nullptr);
  TNetSSLIOHandlerSocketOpenSSL* io = new TNetSSLIOHandlerSocketOpenSSL(http);
  Translator() {
    http->AllowCookies = true;
    http->HTTPOptions = {};
    http->SetIOHandler(io);
    io->MaxLineAction = maException;
    tlstest::ApplyApplicationsTlsOptions(io->SSLOptions());
  }
  ~Translator() { Free(http); }
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  // The user's proxy settings as the options dialog stores them; port 0 for none.
  void UseProxy(Word port, const AnsiString& user = "", const AnsiString& password = "",
                const AnsiString& address = "127.0.0.1") {
    if (port == 0) return;
    http->ProxyParams()->SetProxyServer(address);
    http->ProxyParams()->SetProxyPort(port);
    http->ProxyParams()->ProxyUsername = user;
    http->ProxyParams()->ProxyPassword = password;
  }
};

// The message of what a GET raised (what the translator shows), or "body:" and the body.
std::string Outcome(TNetHTTP* http, const std::string& url) {
  TMemoryStream out;
  try {
    http->GetUrl(url, &out);
  } catch (const Exception& e) {
    return e.Message;
  }
  return "body:" + Contents(out);
}

std::vector<int> Connections(TScriptPeer& peer) {
  std::vector<int> numbers;
  for (const auto& entry : peer.Log()) numbers.push_back(entry.first);
  return numbers;
}

// Replies of the service: JSON in UTF-8, the translation's segments in element 0.
const std::string kReplyOne =
    "[[[\"Gr\xC3\xBC\xC3\x9F"
    "e, \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80\",\"Hello\",null,null,10]],null,\"en\"]";
const std::string kReplyTwo =
    "[[[\"Stra\xC3\x9F"
    "e \xE2\x82\xAC\",\"street\",null,null,3]],null,\"en\"]";

// The same body in chunks of `size` bytes, split inside multi-byte characters.
std::string Chunked(const std::string& body, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t at = 0; at < body.size(); at += size) {
    const std::string part = body.substr(at, size);
    std::string hex;
    for (size_t n = part.size(); n > 0; n /= 16) hex.insert(hex.begin(), digits[n % 16]);
    out += hex + "\r\n" + part + "\r\n";
  }
  return out + "0\r\n\r\n";
}

class NetHttpsRoad : public tlstest::TlsLibraryTest {};

TEST_F(NetHttpsRoad, TheTranslatorsRequestsArriveByteForByteOnOneConnection) {
  struct Row {
    const char* name;
    const char* proxy;  // "" for none
    const char* user;
  } rows[] = {{"directly", "", ""},
              {"through a proxy", "proxy", ""},
              {"through a guarded proxy", "authproxy", "zelmo"}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    const std::string chunkedHead =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=UTF-8\r\n"
        "Transfer-Encoding: chunked\r\n\r\n";
    TScriptPeer service(
        {Step("keep", Reply("200 OK", kReplyOne, "Content-Type: application/json; charset=UTF-8\r\n")),
         Step("keep", chunkedHead + Chunked(kReplyTwo, 7)), Step("keep", Reply("200 OK", kReplyOne))});
    ASSERT_NE(service.Port(), 0);
    Translator t;
    if (*r.proxy) {
      const Word port = HttpPeerPort(r.proxy);
      ASSERT_NE(port, 0) << "tinyproxy did not start";
      t.UseProxy(port, r.user, *r.user ? "s3cret" : "");
    }
    const std::string host = "127.0.0.1:" + std::to_string(service.Port());
    const std::string base = "https://" + host;

    // 1959 encoded characters go as a GET, 1960 as a form post, then a GET again.
    const std::string shortText = nettest::EncodedQueryText(1959);
    nettest::PrepareLikeTheTranslator(t.http, base);
    TMemoryStream first;
    t.http->GetUrl(nettest::TranslatorGetUrl(base, shortText), &first);
    EXPECT_EQ(Contents(first), kReplyOne);

    const std::string longText = nettest::EncodedQueryText(1960);
    nettest::PrepareLikeTheTranslator(t.http, base);
    TStringList lines;
    nettest::TranslatorFormLines(longText, &lines);
    TMemoryStream second;
    t.http->PostForm(base + nettest::kTranslatePath, &lines, &second);
    EXPECT_EQ(Contents(second), kReplyTwo);

    nettest::PrepareLikeTheTranslator(t.http, base);
    TMemoryStream third;
    t.http->GetUrl(nettest::TranslatorGetUrl(base, "again"), &third);
    EXPECT_EQ(Contents(third), kReplyOne);

    const auto log = service.Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].second, nettest::TranslatorRequestBytes("GET", nettest::TranslatorGetUrl("", shortText),
                                                             host, base, "", true));
    EXPECT_EQ(log[1].second, nettest::TranslatorRequestBytes("POST", nettest::kTranslatePath, host, base,
                                                             nettest::TranslatorFormBody(longText), true));
    // One connection at the service: through a proxy, one tunnel (one CONNECT) carried all three.
    EXPECT_EQ(Connections(service), (std::vector<int>{0, 0, 0}));
  });
}

TEST_F(NetHttpsRoad, FailuresEndInTheTextsTheTranslatorCompares) {
  struct Row {
    const char* name;
    std::string step;
    std::string message;
    bool keptOpen;  // a status error's body was read whole: the connection serves the next request
  } rows[] = {
      {"the service refuses", Step("keep", Reply("403 Forbidden", "<html>blocked</html>")),
       "HTTP/1.1 403 Forbidden", true},
      {"closed mid-body", Step("close", "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n[[[\"Gr\xC3\xBC"),
       "Connection Closed Gracefully.", false},
      {"stalled mid-body", Step("stall", "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n[[[\"Gr\xC3\xBC"),
       "Socket Error # 10060\r\nConnection timed out.", false},
  };
  for (const char* proxy : {"", "proxy"}) {
    testsupport::ForEachRow(rows, [&](const Row& r) {
      SCOPED_TRACE(*proxy ? "through a proxy" : "directly");
      TScriptPeer service({r.step});
      Translator t;
      t.UseProxy(*proxy ? HttpPeerPort(proxy) : 0);
      t.http->SetReadTimeout(1500);  // the stall's socket time-out; the translator keeps the default
      const std::string base = "https://127.0.0.1:" + std::to_string(service.Port());
      nettest::PrepareLikeTheTranslator(t.http, base);
      EXPECT_EQ(Outcome(t.http, nettest::TranslatorGetUrl(base, "Hallo")), r.message);
      EXPECT_EQ(t.http->IsConnected(), r.keptOpen);
    });
  }
}

// The certificate must name the service's host, whichever way the connection runs: through a proxy it is
// still the host of the URL that is checked, never the proxy's.
TEST_F(NetHttpsRoad, TheServicesNameIsCheckedNotTheProxys) {
  struct Row {
    const char* name;
    const char* serviceHost;
    const char* proxyAddress;
    std::string begins, ends;  // of the outcome: OpenSSL's reason stands between them
  } rows[] = {
      {"service by name, proxy by address", "localhost", "127.0.0.1", "body:ok", "body:ok"},
      {"service by address, proxy by name", "127.0.0.1", "localhost",
       "Error connecting with SSL.\r\nerror:", "\r\nIP address mismatch"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // A certificate for the name "localhost" alone.
    TScriptPeer service({"cert=nameonly", Step("keep", Reply("200 OK", "ok"))});
    Translator t;
    t.UseProxy(HttpPeerPort("proxy"), "", "", r.proxyAddress);
    const std::string url =
        "https://" + std::string(r.serviceHost) + ":" + std::to_string(service.Port()) + "/x";
    const std::string outcome = Outcome(t.http, url);
    EXPECT_EQ(outcome.substr(0, r.begins.size()), r.begins) << outcome;
    EXPECT_TRUE(outcome.size() >= r.ends.size() &&
                outcome.compare(outcome.size() - r.ends.size(), r.ends.size(), r.ends) == 0)
        << outcome;
  });
}

TEST_F(NetHttpsRoad, ARealHttpsServer) {
  const Word nginx = HttpPeerPort("nginx");
  ASSERT_NE(nginx, 0) << "nginx did not start";
  std::string expected;
  for (int i = 0; i < 10240; ++i) expected += static_cast<char>(i % 251);
  for (const char* proxy : {"", "proxy"}) {
    SCOPED_TRACE(*proxy ? "through a proxy" : "directly");
    Translator t;
    t.UseProxy(*proxy ? HttpPeerPort(proxy) : 0);
    const std::string base = "https://localhost:" + std::to_string(nginx);
    EXPECT_EQ(Outcome(t.http, base + "/hello.txt"), "body:hello from nginx\n");
    EXPECT_EQ(Outcome(t.http, base + "/10k.bin"), "body:" + expected);
    EXPECT_EQ(Outcome(t.http, base + "/forbidden"), "HTTP/1.1 403 Forbidden");
  }
}

}  // namespace
}  // namespace tk
