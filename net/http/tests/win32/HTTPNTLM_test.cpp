// The client's NTLM handshake against the NTLM server of the HTTP peers (auth_peers.py), which checks the
// NT response against its own computation and keeps each challenge to the connection that received it.
#include <gtest/gtest.h>

#include <string>

#include "net/http/HTTP.h"
#include "net/http/HTTPProtocol.h"
#include "net/http/tests/win32/HttpPeers.h"
#include "net/tls/SSLContext.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

std::string Fetch(const char* user, const char* password) {
  TNetHTTP* http = new TNetHTTP(nullptr);
  ScopeGuard free([&] { Free(http); });
  http->SetReadTimeout(10000);
  http->HTTPOptions = {hoInProcessAuth};
  http->Request()->Username = user;
  http->Request()->Password = password;
  TMemoryStream out;
  http->GetUrl("http://127.0.0.1:" + std::to_string(nettest::HttpPeerPort("ntlm")) + "/private", &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
}

TEST(NetHTTPNTLM, TheThreeStepsOnOneConnection) {
  ASSERT_NE(nettest::HttpPeerPort("ntlm"), 0);
  ASSERT_TRUE(LoadTlsLibrary());
  // The server answers the authenticate message only on the connection that got its challenge.
  EXPECT_EQ(Fetch("dom\\zelmo", "s3cret"), "ok NTLM DOM\\zelmo");
  EXPECT_THROW(Fetch("zelmo", "wrong"), ENetHTTPProtocolException);
}

TEST(NetHTTPNTLM, AnEightBitPasswordInTheAnsiCodePage) {
  if (platform::GetAnsiCodePage() != 1252) GTEST_SKIP() << "the password is written in code page 1252";
  EXPECT_EQ(Fetch("anna", "p\xE4sswort"), "ok NTLM \\anna");
}

}  // namespace
}  // namespace tk
