// Digest authentication: the RFC 2617 example, the choice of qop, nonce counts, quoted values, 8-bit
// passwords and the refused algorithms.
#include "net/http/AuthenticationDigest.h"

#include <gtest/gtest.h>

#include "net/http/HeaderList.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

// The client nonce of the RFC's example, so its printed response can be checked.
class TFixedNonceDigest : public TNetDigestAuthentication {
 protected:
  AnsiString NewClientNonce() override { return "0a4f113b"; }
};

constexpr const char* RfcNonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";

// Both arguments are spliced in as raw text: `qop` needs its own trailing comma and space, `extra`
// its leading ones. An empty `qop` gives a challenge that offers none.
AnsiString RfcChallenge(const char* qop, const char* extra = "") {
  return AnsiString("Digest realm=\"testrealm@host.com\", ") + qop + "nonce=\"" + RfcNonce +
         "\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"" + extra;
}

// Answers `challenge` for Mufasa's GET of /dir/index.html.
AnsiString Answer(TNetDigestAuthentication& auth, const AnsiString& challenge,
                  const char* password = "Circle Of Life") {
  // The nonce tests answer several challenges with one object, so the previous challenge line is
  // removed first.
  auth.ChallengeLines()->Clear();
  auth.ChallengeLines()->Add(challenge);
  auth.SetUsername("Mufasa");
  auth.SetPassword(password);
  auth.SetRequestInfo("GET", "/dir/index.html");
  // A gtest ASSERT cannot stand here, because it returns void from the function; after a mismatch
  // the helper still returns the header text.
  EXPECT_EQ(auth.NextStep(), ansDoRequest);
  return auth.AuthorizationText();
}

// Returns the value as written, quotes included, up to the next comma and space. The leading space
// in the search keeps "nonce" from matching inside "cnonce", and the 2 added to the name's length
// skips that space and the equals sign: 7 characters for "nonce".
AnsiString Field(const AnsiString& text, const AnsiString& name) {
  const size_t at = text.find(" " + name + "=");
  if (at == AnsiString::npos) return "(none)";
  const size_t start = at + name.size() + 2;
  const size_t end = text.find(", ", start);
  return text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
}

// Comparing the whole header fixes the order and quoting of its fields: nc stands bare, and
// algorithm is written as MD5 although the challenge names none.
TEST(NetDigest, RfcExample) {
  TFixedNonceDigest auth;
  const AnsiString text = Answer(auth, RfcChallenge("qop=\"auth\", "));
  EXPECT_EQ(text,
            "Digest username=\"Mufasa\", realm=\"testrealm@host.com\", "
            "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", algorithm=\"MD5\", uri=\"/dir/index.html\", "
            "qop=\"auth\", nc=00000001, cnonce=\"0a4f113b\", response=\"6629fae49393a05397450978507c4ef1\", "
            "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"");
}

TEST(NetDigest, QopChoiceAndResponses) {
  struct Row {
    const char* name;
    const char* qop;
    const char* extra;
    const char* password;
    const char* wantQop;
    const char* wantResponse;
  };
  const Row rows[] = {
      // auth-int would hash a body this scheme never sees: auth wins wherever it is offered.
      {"both offered, auth chosen", "qop=\"auth,auth-int\", ", "", "Circle Of Life", "\"auth\"",
       "\"6629fae49393a05397450978507c4ef1\""},
      {"auth-int alone", "qop=\"auth-int\", ", "", "Circle Of Life", "\"auth-int\"",
       "\"5e6610ecf9ba3017a4870ad48e3ad30b\""},
      {"no qop: H(A1):nonce:H(A2)", "", "", "Circle Of Life", "(none)",
       "\"670fd8c2df070c60b045671b8b24ff02\""},
      {"MD5-sess", "qop=\"auth\", ", ", algorithm=MD5-sess", "Circle Of Life", "\"auth\"",
       "\"8e3825c57e897f5a0dec6c2d4e5059d0\""},
      // The password's 8-bit bytes are hashed as they stand, not turned into "?".
      {"8-bit password", "", "", "Kreis\xE4", "(none)", "\"7c9e4ccf05971508622730cee9288fd5\""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // A new object for each row keeps the nonce count at 00000001, which goes into the expected
    // hashes of the rows with a qop.
    TFixedNonceDigest auth;
    const AnsiString text = Answer(auth, RfcChallenge(r.qop, r.extra), r.password);
    EXPECT_EQ(Field(text, "qop"), r.wantQop);
    EXPECT_EQ(Field(text, "response"), r.wantResponse);
    // The response without a qop covers neither a count nor a client nonce, so neither field may
    // be sent.
    if (*r.qop == 0) {
      EXPECT_EQ(Field(text, "nc"), "(none)");
      EXPECT_EQ(Field(text, "cnonce"), "(none)");
    }
  });
}

// One object answers throughout, since the count lives in it: the same nonce counts 1, 2, 3, a new
// nonce starts again at 1, and repeating that one gives 2.
TEST(NetDigest, NonceCountPerNonce) {
  TNetDigestAuthentication auth;
  EXPECT_EQ(Field(Answer(auth, RfcChallenge("qop=\"auth\", ")), "nc"), "00000001");
  EXPECT_EQ(Field(Answer(auth, RfcChallenge("qop=\"auth\", ")), "nc"), "00000002");
  EXPECT_EQ(Field(Answer(auth, RfcChallenge("qop=\"auth\", ")), "nc"), "00000003");
  const AnsiString fresh = "Digest realm=\"r\", qop=\"auth\", nonce=\"another\", stale=TRUE";
  const AnsiString text = Answer(auth, fresh);
  EXPECT_EQ(Field(text, "nc"), "00000001");
  EXPECT_TRUE(auth.Stale);
  EXPECT_EQ(Field(Answer(auth, fresh), "nc"), "00000002");
}

TEST(NetDigest, ClientNonceIsFreshRandomHex) {
  TNetDigestAuthentication auth;
  const AnsiString first = Field(Answer(auth, RfcChallenge("qop=\"auth\", ")), "cnonce");
  const AnsiString second = Field(Answer(auth, RfcChallenge("qop=\"auth\", ")), "cnonce");
  ASSERT_EQ(first.size(), 34u);  // 16 bytes in hex, in quotes
  EXPECT_EQ(first.find_first_not_of("\"0123456789abcdef"), AnsiString::npos);
  // Both answers are to the same server nonce, so the client nonce has to change with each answer,
  // not just with each challenge.
  EXPECT_NE(first, second);
}

TEST(NetDigest, QuotedValuesAreUnescapedAndWrittenEscaped) {
  TNetDigestAuthentication auth;
  const AnsiString text =
      Answer(auth, "Digest realm=\"say \\\"hi\\\", \\\\o/\", nonce=\"n1\", domain=\"/a /b\", qop=\"auth\"");
  // The realm contains a comma, quotes and a backslash: the challenge must not be split at a comma
  // inside quotes, and each escaped pair becomes one character.
  EXPECT_EQ(auth.Realm, "say \"hi\", \\o/");
  EXPECT_EQ(auth.Nonce, "n1");
  // The domain value is separated by spaces; the commas come from CommaText.
  EXPECT_EQ(auth.DomainUris()->CommaText(), "/a,/b");
  EXPECT_EQ(Field(text, "realm"), "\"say \\\"hi\\\"");  // the field reader stops at the comma inside
  EXPECT_NE(text.find("realm=\"say \\\"hi\\\", \\\\o/\", nonce="), AnsiString::npos);
  // The response is computed over the unescaped realm.
  const AnsiString user = "Mufasa";
  const AnsiString ha1 = TNetDigestAuthentication::DigestHash(user + ":say \"hi\", \\o/:Circle Of Life");
  const AnsiString ha2 = TNetDigestAuthentication::DigestHash("GET:/dir/index.html");
  const AnsiString cnonce = Field(text, "cnonce");
  // The hash takes the client nonce without its quotes, so substr drops the first and last
  // character, leaving 32 of 34. The count is 00000001 as this is the object's first answer.
  const AnsiString expected = TNetDigestAuthentication::DigestHash(
      ha1 + ":n1:00000001:" + cnonce.substr(1, cnonce.size() - 2) + ":auth:" + ha2);
  EXPECT_EQ(Field(text, "response"), "\"" + expected + "\"");
}

// The call consumes the quoted value from the front of `text` and leaves the rest, starting at the
// comma. With no closing quote, the value runs to the end and nothing is left.
TEST(NetDigest, UnquoteParam) {
  AnsiString text = "\"a\\\"b\", next=1";
  AnsiString value;
  TNetDigestAuthentication::UnquoteParam(text, value);
  EXPECT_EQ(value, "a\"b");
  EXPECT_EQ(text, ", next=1");
  text = "\"open";
  TNetDigestAuthentication::UnquoteParam(text, value);
  EXPECT_EQ(value, "open");
  EXPECT_EQ(text, "");
}

TEST(NetDigest, RefusedAlgorithmAndDefaults) {
  TNetDigestAuthentication auth;
  auth.ChallengeLines()->Add("Digest realm=\"r\", nonce=\"n\", algorithm=SHA-256, qop=\"auth\"");
  auth.SetUsername("u");
  try {
    auth.NextStep();
    // Reached only when NextStep does not throw; without it an accepted algorithm would pass
    // unnoticed.
    FAIL() << "SHA-256 was accepted";
  } catch (const ENetInvalidAlgorithm& e) {
    EXPECT_STREQ(e.Message.c_str(),
                 "Unsupported hash algorithm. This implementation supports only MD5 encoding.");
  }

  TNetDigestAuthentication plain;
  // Before any challenge has been read, the header text is the bare scheme name.
  EXPECT_EQ(plain.AuthorizationText(), "Digest");
  plain.ChallengeLines()->Add("Digest realm=\"r\", nonce=\"n\"");
  // No user name is set here, so the step asks the program for one, where Answer gets
  // ansDoRequest. The challenge is parsed all the same, which fills in the default algorithm.
  EXPECT_EQ(plain.NextStep(), ansAskProgram);
  EXPECT_EQ(plain.Algorithm, "MD5");
  EXPECT_EQ(plain.StepCount(), 1);
  EXPECT_FALSE(plain.NeedsKeepAlive());
}

// The lookup uses the lower-case name although challenges spell it "Digest"; the result is
// compared by address with the class's own ClassInfo.
TEST(NetDigest, Registered) { EXPECT_EQ(FindAuthScheme("digest"), &TNetDigestAuthentication::ClassInfo); }

}  // namespace
}  // namespace tk
