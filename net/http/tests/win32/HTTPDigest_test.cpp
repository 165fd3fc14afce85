// The client's Digest authentication against the Digest server of the HTTP peers (auth_peers.py), which
// checks every answer: response, uri, opaque and a growing nonce count; and as a proxy's client, against
// squid.
#include <gtest/gtest.h>

#include <string>

#include "net/http/HTTP.h"
#include "net/http/HTTPProtocol.h"
#include "net/http/ProxyConnectionInfo.h"
#include "net/http/tests/win32/HttpPeers.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/StringStream.h"

namespace tk {
namespace {

struct DigestClient {
  TNetHTTP* http = new TNetHTTP(nullptr);
  DigestClient() {
    http->SetReadTimeout(10000);
    http->HTTPOptions = {hoInProcessAuth};
    http->Request()->Username = "zelmo";
    http->Request()->Password = "s3cret";
  }
  ~DigestClient() { Free(http); }
};

std::string Url(const char* path) {
  return "http://127.0.0.1:" + std::to_string(nettest::HttpPeerPort("digest")) + path;
}

std::string Post(TNetHTTP* http, const std::string& url, const std::string& body) {
  TStringStream sent(body);
  TMemoryStream out;
  http->PostUrl(url, &sent, &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
}

TEST(NetHTTPDigest, APostIsAnsweredAndAccepted) {
  ASSERT_NE(nettest::HttpPeerPort("digest"), 0);
  DigestClient c;
  // The server offers auth and auth-int: the answer uses auth, which does not hash the body.
  EXPECT_EQ(Post(c.http, Url("/post"), "hello digest"),
            "ok POST /post nc=00000001 qop=auth body=hello digest");
  EXPECT_EQ(c.http->CurrentResponse()->StatusCode(), 200);
}

TEST(NetHTTPDigest, AStaleNonceRestartsTheCount) {
  DigestClient c;
  // The server takes the answer to its first nonce as stale and sends another: the client answers again
  // within the same request, counting from 1 under the new nonce. The server closes after every 401 (it
  // does not keep a 1.0 connection alive), so the answer also survives that.
  EXPECT_EQ(Post(c.http, Url("/stale"), "one"), "ok POST /stale nc=00000001 qop=auth body=one");
  EXPECT_EQ(Post(c.http, Url("/stale"), "two"), "ok POST /stale nc=00000001 qop=auth body=two");
}

TEST(NetHTTPDigest, AWrongPasswordEndsInTheServersRefusal) {
  DigestClient c;
  c.http->Request()->Password = "wrong";
  EXPECT_THROW(Post(c.http, Url("/post"), "x"), ENetHTTPProtocolException);
  EXPECT_EQ(c.http->CurrentResponse()->StatusCode(), 401);
}

// squid asking for Digest proxy credentials: the answer, a second request under the same nonce (squid
// checks that the count grows), a tunnel, and a wrong password refused.
TEST(NetHTTPDigest, SquidAcceptsTheProxyAnswers) {
  const unsigned short proxy = nettest::HttpPeerPort("digestproxy");
  const unsigned short nginx = nettest::HttpPeerPort("nginx");
  ASSERT_TRUE(proxy && nginx) << "a peer did not start";
  const std::string url = "http://127.0.0.1:" + std::to_string(nginx) + "/hello.txt";
  const auto through = [&](const char* password, TNetHTTPOptions options) {
    DigestClient c;
    c.http->HTTPOptions = options;
    c.http->ProxyParams()->SetProxyServer("127.0.0.1");
    c.http->ProxyParams()->SetProxyPort(proxy);
    c.http->ProxyParams()->ProxyUsername = "zelmo";
    c.http->ProxyParams()->ProxyPassword = password;
    std::string bodies;
    for (int i = 0; i < 2; ++i) {
      TMemoryStream out;
      c.http->GetUrl(url, &out);
      bodies.append(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
    }
    return bodies;
  };
  EXPECT_EQ(through("s3cret", {hoInProcessAuth}), "hello from nginx\nhello from nginx\n");
  EXPECT_EQ(through("s3cret", {hoInProcessAuth, hoNonSSLProxyUseConnectVerb}),
            "hello from nginx\nhello from nginx\n");
  try {
    through("wrong", {hoInProcessAuth});
    FAIL() << "no exception";
  } catch (const ENetHTTPProtocolException& e) {
    EXPECT_EQ(e.ReplyCode, 407);
  }
}

}  // namespace
}  // namespace tk
