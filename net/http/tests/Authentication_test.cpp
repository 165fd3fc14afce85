// Authentication: the scheme registry, challenge lookup, the Basic scheme and its end when nothing changes.
#include "net/http/Authentication.h"

#include <gtest/gtest.h>

#include <memory>

#include "net/core/Bytes.h"
#include "net/http/AuthenticationManager.h"
#include "net/http/CoderMIME.h"
#include "net/http/HeaderList.h"
#include "net/http/URI.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

// A scheme of the tests' own, registered under a name no real scheme has.
class TTestAuthentication : public TNetAuthentication {
  TK_CLASS(TTestAuthentication)
  AuthNextStep DecideNextStep() override { return ansFail; }
  AnsiString AuthorizationText() override { return "Test"; }
};
TK_IMPLEMENT_CLASS(TTestAuthentication, TNetAuthentication)

std::unique_ptr<TNetAuthentication> Basic(const char* challenge) {
  // Returned through the base class pointer, so tests that need Realm, a member of the Basic
  // class, cast the object back.
  auto auth = std::make_unique<TNetBasicAuthentication>();
  // The challenge goes in as a raw line. The tests call NextStep or DecideNextStep before they
  // look at Realm or ParamList, because the parameters are read from the line during that call.
  auth->ChallengeLines()->Add(challenge);
  return auth;
}

TEST(NetAuthentication, Registry) {
  EXPECT_EQ(FindAuthScheme("Basic"), &TNetBasicAuthentication::ClassInfo);
  EXPECT_EQ(FindAuthScheme("basic"), &TNetBasicAuthentication::ClassInfo);
  EXPECT_EQ(FindAuthScheme("Never-Registered"), nullptr);

  RegisterAuthScheme("X-Test", &TNetBasicAuthentication::ClassInfo);
  // Names are compared without case, so this replaces the entry made one line earlier instead of
  // adding a second. The lookup below therefore finds the test class and not the Basic one.
  RegisterAuthScheme("x-TEST", &TTestAuthentication::ClassInfo);
  EXPECT_EQ(FindAuthScheme("X-Test"), &TTestAuthentication::ClassInfo);
  // Create hands a new object to its caller, and the unique_ptr frees it.
  std::unique_ptr<TNetAuthentication> made(FindAuthScheme("X-Test")->Create());
  EXPECT_EQ(made->AuthorizationText(), "Test");
  // The registry outlives this test, so the entry has to go or later lookups in the same process
  // would still find it.
  UnregisterAuthScheme("X-TEST");
  EXPECT_EQ(FindAuthScheme("X-Test"), nullptr);
  UnregisterAuthScheme("X-Test");  // absent: nothing happens
}

TEST(NetAuthentication, ChallengeForMatchesTheWholeFirstWord) {
  TTestAuthentication auth;
  // The returned text is the whole line in its own spelling, and the first match wins. "Basicx"
  // shares five letters with "Basic" but is a different word, so the search passes it and stops at
  // the third line; the fourth is not reached.
  auth.ChallengeLines()->SetText(
      "Basicx realm=\"no\"\r\nNegotiate\r\nBASIC realm=\"x\"\r\nBasic realm=\"y\"");
  EXPECT_EQ(auth.ChallengeFor("Basic"), "BASIC realm=\"x\"");
  EXPECT_EQ(auth.ChallengeFor("negotiate"), "Negotiate");
  // A scheme without a line gives an empty string, not an error.
  EXPECT_EQ(auth.ChallengeFor("Digest"), "");
}

TEST(NetAuthentication, BasicChallengeParameters) {
  auto auth = Basic("Basic realm=\"Our Site\", charset=\"UTF-8\"");
  // The challenge carries no user name and none has been set, so the program has to be asked.
  EXPECT_EQ(auth->NextStep(), ansAskProgram);
  auto* basic = static_cast<TNetBasicAuthentication*>(auth.get());
  EXPECT_EQ(basic->Realm, "Our Site");
  // The list keeps a value as it was written, quotes included, and shows it in header form with a
  // colon. Realm holds the same value with the quotes removed.
  EXPECT_EQ(auth->ParamList()->Strings(0), "realm: \"Our Site\"");
  EXPECT_EQ(auth->ParamList()->GetHeaderValue("charset"), "\"UTF-8\"");

  // The challenge cannot supply credentials of its own.
  auto hostile = Basic("Basic realm=x, Username=evil, password=pw");
  // DecideNextStep reads the challenge by itself: Realm is filled below although NextStep has not
  // been called on this object.
  EXPECT_EQ(hostile->DecideNextStep(), ansAskProgram);
  EXPECT_EQ(hostile->Username(), "");
  EXPECT_EQ(hostile->Password(), "");
  EXPECT_EQ(static_cast<TNetBasicAuthentication*>(hostile.get())->Realm, "x");
}

TEST(NetAuthentication, BasicAuthorizationText) {
  struct Row {
    const char* name;
    const char* user;
    const char* password;
    const char* expected;
  };
  // The encoded text is user, colon, password. With both empty only the colon 0x3A is left, which
  // gives "Og==". In the last row the bytes E9 3A FF make exactly one group, "6Tr/"; a conversion
  // to UTF-8 on the way would lengthen it.
  const Row rows[] = {
      {"RFC 7617 example", "Aladdin", "open sesame", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
      {"empty credentials", "", "", "Basic Og=="},
      {"colon in the password", "u", "a:b", "Basic dTphOmI="},
      {"8-bit characters one byte each", "\xE9", "\xFF", "Basic 6Tr/"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetBasicAuthentication auth;
    auth.SetUsername(r.user);
    auth.SetPassword(r.password);
    EXPECT_EQ(auth.AuthorizationText(), r.expected);
  });

  // A long password survives storage unchanged and goes out on one line.
  TNetBasicAuthentication auth;
  const AnsiString user = "user";
  AnsiString password;
  // Forty times 11 characters plus "end" is 443, and "user:" brings it to 448 bytes or 600 Base64
  // characters, far beyond the 76 at which MIME breaks lines. The commas and spaces would also
  // expose a store that splits or trims values.
  for (int i = 0; i < 40; ++i) password += "pass word, ";
  password += "end";
  auth.SetUsername(user);
  auth.SetPassword(password);
  EXPECT_EQ(auth.Password(), password);
  const AnsiString text = auth.AuthorizationText();
  // An assertion, because substr(6) below throws when the text is shorter than six characters.
  ASSERT_EQ(text.substr(0, 6), "Basic ");
  EXPECT_EQ(text.find_first_of("\r\n"), AnsiString::npos);
  EXPECT_EQ(ByteArrayToRawText(TNetDecoderMIME::DecodeToBytes(text.substr(6))), user + ":" + password);
}

TEST(NetAuthentication, BasicSteps) {
  auto auth = Basic("Basic realm=\"r\"");
  EXPECT_EQ(auth->NextStep(), ansAskProgram);
  auth->SetUsername("u");
  // A user name alone is enough for a request; the password is still empty here.
  EXPECT_EQ(auth->NextStep(), ansDoRequest);
  // NextStep does not advance StepIndex. The test does that itself below, and once the index
  // reaches StepCount (1 of 1) the answer is ansFail.
  EXPECT_EQ(auth->StepIndex, 0);
  EXPECT_EQ(auth->StepCount(), 1);
  auth->StepIndex = 1;
  EXPECT_EQ(auth->NextStep(), ansFail);
  // Resetting goes back to the first step but keeps the user name, so the next answer is a request
  // and not another question.
  auth->ResetSteps();
  EXPECT_EQ(auth->NextStep(), ansDoRequest);
}

TEST(NetAuthentication, AskingAgainWithUnchangedCredentialsFails) {
  // A password without a user name: Basic keeps asking for the program's help. Without anyone to give
  // it, the second ask ends the exchange.
  auto auth = Basic("Basic realm=\"r\"");
  auth->SetPassword("secret");
  EXPECT_EQ(auth->NextStep(), ansAskProgram);
  EXPECT_EQ(auth->NextStep(), ansFail);

  // A program that answers with new credentials is asked again as often as it changes them.
  auth->ResetSteps();
  EXPECT_EQ(auth->NextStep(), ansAskProgram);
  auth->SetPassword("other");
  // Still no user name, but the password differs from the one at the last ask, so this does not
  // count as a repeat.
  EXPECT_EQ(auth->NextStep(), ansAskProgram);
  auth->SetUsername("u");
  EXPECT_EQ(auth->NextStep(), ansDoRequest);

  // Another answer in between starts the count again.
  auth->SetUsername("");
  // The credentials equal those of the last ask (no user, "other"). Only the ansDoRequest in
  // between makes this a first ask again.
  EXPECT_EQ(auth->NextStep(), ansAskProgram);
  EXPECT_EQ(auth->NextStep(), ansFail);
  // The failure ended the count as well, so the same credentials lead to a new question.
  EXPECT_EQ(auth->NextStep(), ansAskProgram);
}

TEST(NetAuthentication, ManagerRemembersParametersUnderTheBareURI) {
  TNetAuthenticationManager manager;
  auto auth = Basic("Basic realm=\"r\"");
  auth->SetUsername("u");
  auth->SetPassword("p");
  // Reads the challenge, so that the realm is among the parameters the manager is about to
  // remember.
  auth->NextStep();
  manager.RememberAuthentication(*auth, TNetURI("http://user:pw@h:8080/a/b.html#top"));
  // Changed after the manager was told: the entry must still hold "p", which shows that it keeps
  // its own copy.
  auth->SetPassword("changed");

  ASSERT_EQ(manager.Authentications()->Count(), 1);
  const TNetAuthenticationEntry* entry = manager.Entry(0);
  // User info and fragment are dropped from the address, while the port and the path stay.
  EXPECT_EQ(entry->URI()->StoredURI(), "http://h:8080/a/b.html");
  EXPECT_EQ(entry->Params()->GetHeaderValue("Username"), "u");
  EXPECT_EQ(entry->Params()->GetHeaderValue("Password"), "p");
  EXPECT_EQ(entry->Params()->GetHeaderValue("realm"), "\"r\"");
}

}  // namespace
}  // namespace tk
