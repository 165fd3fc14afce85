// NTLM: the negotiate message of a known domain and workstation, the published NTLMv1 vectors, the
// authenticate message's layout, 8-bit passwords through the ANSI code page, and the handshake's steps,
// including a challenge message too short to hold its challenge.
#include "net/http/AuthenticationNTLM.h"

#include <gtest/gtest.h>

#include <string>

#include "net/http/CoderMIME.h"
#include "net/http/HeaderList.h"
#include "net/http/SystemAuthentication.h"
#include "net/tls/SSLContext.h"
#include "tests/support/Table.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// The values of the NTLMv1 examples: password "Password", server challenge 0123456789abcdef.
constexpr Byte Challenge[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

std::string Hex(const TNetBytes& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string s;
  for (Byte b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

TNetBytes Decode(const AnsiString& base64) { return TNetDecoderMIME::DecodeToBytes(base64); }

class NetNTLM : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LoadTlsLibrary()) GTEST_SKIP() << "no TLS library";
  }
};

TEST_F(NetNTLM, NegotiateMessage) {
  EXPECT_EQ(Hex(Decode(BuildNegotiateMessage("dom", "pc1"))),
            "4e544c4d53535000"
            "01000000"
            "07b20000"
            "0300030020000000"
            "0300030023000000"
            "444f4d504331");
  // Empty names still say "supplied", with empty buffers at the end of the head.
  EXPECT_EQ(Hex(Decode(BuildNegotiateMessage("", ""))),
            "4e544c4d535350000100000007b200000000000020000000"
            "0000000020000000");
}

TEST_F(NetNTLM, PublishedVersion1Vectors) {
  EXPECT_EQ(Hex(NtChallengeResponse("Password", Challenge)),
            "67c43011f30298a2ad35ece64f16331c44bdbed927841f94");
  EXPECT_EQ(Hex(LmChallengeResponse("Password", Challenge)),
            "98def7b87f88aa5dafe2df779688a172def11c7d5ccdef13");
  // The LM hash of a password is case-blind and cut at 14 characters; the NT hash is neither.
  EXPECT_EQ(LmChallengeResponse("password", Challenge), LmChallengeResponse("Password", Challenge));
  EXPECT_EQ(LmChallengeResponse("abcdefghijklmnXYZ", Challenge),
            LmChallengeResponse("ABCDEFGHIJKLMN", Challenge));
  EXPECT_NE(NtChallengeResponse("password", Challenge), NtChallengeResponse("Password", Challenge));
  EXPECT_EQ(NtChallengeResponse("", Challenge).size(), 24u);
}

TEST_F(NetNTLM, EightBitPasswordGoesThroughTheAnsiCodePage) {
  // "Pässword" in code page 1252 (the host's ANSI code page): the NT hash is over its UTF-16 form.
  EXPECT_EQ(Hex(WidenAnsiBytes("P\xE4")), "5000e400");
  EXPECT_EQ(Hex(WidenAnsiBytes("\x80")), "ac20");  // the euro sign, not 0x0080
  EXPECT_EQ(Hex(NtChallengeResponse("P\xE4ssword", Challenge)),
            "d4373db44cc09867cf32a548e92fca92ae7645e830e16694");
}

TEST_F(NetNTLM, AuthenticateMessageLayout) {
  const TNetBytes m = Decode(BuildAuthenticateMessage("", "pc1", "joe", Challenge, "Password"));
  ASSERT_EQ(m.size(), 64u + 24 + 24 + 0 + 6 + 6);
  auto word = [&](size_t at) { return LoadU16LE(&m[at]); };
  auto offset = [&](size_t at) { return LoadU32LE(&m[at + 4]); };
  EXPECT_EQ(Hex(TNetBytes(m.begin(), m.begin() + 12)), "4e544c4d5353500003000000");
  EXPECT_EQ(word(12), 24);
  EXPECT_EQ(offset(12), 64u);
  EXPECT_EQ(offset(20), 88u);
  EXPECT_EQ(word(28), 0);  // no domain
  EXPECT_EQ(offset(28), 112u);
  EXPECT_EQ(Hex(TNetBytes(m.begin() + 112, m.begin() + 118)), "6a006f006500");  // joe, as given
  EXPECT_EQ(Hex(TNetBytes(m.begin() + 118, m.begin() + 124)), "500043003100");  // PC1, upper-cased
  EXPECT_EQ(word(52), 0);
  EXPECT_EQ(offset(52), m.size());
  EXPECT_EQ(Hex(TNetBytes(m.begin() + 60, m.begin() + 64)), "05820100");
  EXPECT_EQ(Hex(TNetBytes(m.begin() + 88, m.begin() + 112)),
            "67c43011f30298a2ad35ece64f16331c44bdbed927841f94");
}

TEST_F(NetNTLM, SplitUserDomain) {
  struct Row {
    const char* name;
    const char* text;
    const char* user;
    const char* domain;
  };
  const Row rows[] = {
      {"domain and user", "DOM\\joe", "joe", "DOM"},
      {"no backslash", "joe", "joe", ""},
      {"leading backslash", "\\joe", "joe", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    AnsiString user, domain;
    SplitUserDomain(r.text, user, domain);
    EXPECT_EQ(user, r.user);
    EXPECT_EQ(domain, r.domain);
  });
}

// A type 2 message of `size` bytes with the example challenge at 24.
AnsiString ChallengeLine(size_t size) {
  TNetBytes msg(size);
  const char sig[] = "NTLMSSP";
  std::copy(sig, sig + 8, msg.begin());
  msg[8] = 2;
  for (size_t i = 0; i < 8 && 24 + i < size; ++i) msg[24 + i] = Challenge[i];
  return "NTLM " + TNetEncoderMIME::EncodeBytesToText(msg);
}

TEST_F(NetNTLM, HandshakeSteps) {
  TNetNTLMAuthentication auth;
  EXPECT_EQ(auth.StepCount(), 3);
  EXPECT_TRUE(auth.NeedsKeepAlive());
  auth.SetUsername("dom\\joe");
  auth.SetPassword("Password");
  EXPECT_EQ(auth.NtlmDomain, "dom");
  EXPECT_EQ(auth.NtlmUser, "joe");
  EXPECT_EQ(auth.NextStep(), ansDoRequest);
  EXPECT_EQ(auth.AuthorizationText().substr(0, 5), "NTLM ");
  // The minimal challenge message of 32 bytes is enough.
  auth.ChallengeLines()->Add(ChallengeLine(32));
  EXPECT_EQ(auth.NextStep(), ansDoRequest);
  const TNetBytes m = Decode(auth.AuthorizationText().substr(5));
  ASSERT_GE(m.size(), 112u);
  EXPECT_EQ(Hex(TNetBytes(m.begin() + 88, m.begin() + 112)),
            "67c43011f30298a2ad35ece64f16331c44bdbed927841f94");
  EXPECT_EQ(auth.NextStep(), ansDoRequest);
  EXPECT_EQ(auth.AuthorizationText(), "");
  EXPECT_EQ(auth.NextStep(), ansFail);
  EXPECT_EQ(auth.StepIndex, 0);
}

TEST_F(NetNTLM, UnusableChallengesAreRefused) {
  struct Row {
    const char* name;
    AnsiString line;
    bool silent;
  };
  const Row rows[] = {
      {"bare scheme name", "NTLM", true},
      {"31 bytes", ChallengeLine(31), false},
      {"challenge cut off", ChallengeLine(28), false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetNTLMAuthentication auth;
    auth.SetUsername("joe");
    auth.NextStep();
    auth.ChallengeLines()->Add(r.line);
    auth.NextStep();
    if (r.silent)
      EXPECT_THROW(auth.AuthorizationText(), EAbort);
    else
      EXPECT_THROW(auth.AuthorizationText(), ENetNTLMChallengeError);
    EXPECT_EQ(auth.StepIndex, 0);
  });
}

// The library's own NTLM answers unless the system offers its package.
TEST(NetNTLMRegistry, SchemesInOrder) {
  const TNetAuthenticationClass system = SystemNTLMAuthenticationClass();
  EXPECT_EQ(FindAuthScheme("ntlm"), system ? system : &TNetNTLMAuthentication::ClassInfo);
}

}  // namespace
}  // namespace tk
