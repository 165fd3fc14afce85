// The client's NTLM handshake against the NTLM server of the HTTP peers (auth_peers.py), which checks the
// NT response against its own computation and keeps each challenge to the connection that received it.
#include <gtest/gtest.h>

#include <string>

#include "net/http/AuthenticationNTLM.h"
#include "net/http/HTTP.h"
#include "net/http/HTTPProtocol.h"
#include "net/http/SystemAuthentication.h"
#include "net/http/tests/win32/HttpPeers.h"
#include "net/tls/SSLContext.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

// Answers every NTLM challenge with the scheme class it was made with.
struct TSchemePicker : TObject {
  TNetAuthenticationClass Scheme = nullptr;
  void Pick(TObject*, TNetAuthenticationClass& cls, TNetHeaderList*) { cls = Scheme; }
};

std::string Fetch(TNetAuthenticationClass scheme, const char* user, const char* password) {
  TNetHTTP* http = new TNetHTTP(nullptr);
  ScopeGuard free([&] { Free(http); });
  TSchemePicker picker;
  picker.Scheme = scheme;
  http->OnSelectAuthorization = TNetOnSelectAuthorization(&picker, &TSchemePicker::Pick);
  http->SetReadTimeout(10000);
  http->HTTPOptions = {hoInProcessAuth};
  http->Request()->Username = user;
  http->Request()->Password = password;
  TMemoryStream out;
  http->GetUrl("http://127.0.0.1:" + std::to_string(nettest::HttpPeerPort("ntlm")) + "/private", &out);
  return std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
}

const TNetAuthenticationClass kOwnNTLM = &TNetNTLMAuthentication::ClassInfo;

TEST(NetHTTPNTLM, TheThreeStepsOnOneConnection) {
  ASSERT_NE(nettest::HttpPeerPort("ntlm"), 0);
  ASSERT_TRUE(LoadTlsLibrary());
  // The server answers the authenticate message only on the connection that got its challenge.
  EXPECT_EQ(Fetch(kOwnNTLM, "dom\\zelmo", "s3cret"), "ok NTLM DOM\\zelmo");
  EXPECT_THROW(Fetch(kOwnNTLM, "zelmo", "wrong"), ENetHTTPProtocolException);
}

TEST(NetHTTPNTLM, AnEightBitPasswordInTheAnsiCodePage) {
  if (platform::GetAnsiCodePage() != 1252) GTEST_SKIP() << "the password is written in code page 1252";
  EXPECT_EQ(Fetch(kOwnNTLM, "anna", "p\xE4sswort"), "ok NTLM \\anna");
}

// The system's NTLM package (Wine's answers through winbind's ntlm_auth, which the set-up installs), with
// explicit credentials: its answer (version 2 there) checks out at the same server.
TEST(NetHTTPNTLM, TheSystemsPackageAnswersTheSameServer) {
  const TNetAuthenticationClass system = SystemNTLMAuthenticationClass();
  ASSERT_NE(system, nullptr) << "the system reports no NTLM package";
  EXPECT_EQ(FindAuthScheme("NTLM"), system);
  EXPECT_EQ(Fetch(system, "dom\\zelmo", "s3cret"), "ok NTLM DOM\\zelmo");
  EXPECT_THROW(Fetch(system, "dom\\zelmo", "wrong"), ENetHTTPProtocolException);
}

}  // namespace
}  // namespace tk
