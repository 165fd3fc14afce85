// The client's Digest authentication against the Digest server of the HTTP peers (auth_peers.py), which
// checks every answer: response, uri, opaque and a growing nonce count.
#include <gtest/gtest.h>

#include <string>

#include "net/http/HTTP.h"
#include "net/http/HTTPProtocol.h"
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

}  // namespace
}  // namespace tk
