// NTLM through the security interface, with the interface's function table replaced by a scripted one:
// the status texts, the registration rule, and the handshake's messages and credentials.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/http/AuthenticationNTLM.h"
#include "net/http/CoderMIME.h"
#include "net/http/HeaderList.h"
#include "net/http/SystemAuthentication.h"
#include "net/http/win32/AuthenticationSSPI.h"

namespace tk {
namespace {

// --- a scripted security package -------------------------------------------------------------------------

struct TFakeSecurity {
  // Read by FakeQueryPackage on each call; a change shows in the registered schemes only after
  // RestoreAuthSchemes has run again.
  bool HasNtlm = true;
  // Filled by FakeAcquire only when credentials are passed; a call without them leaves the earlier
  // values, so Identity has to be looked at first.
  std::string User, Domain, Password;
  bool Identity = false;
  // The bytes the client handed over from the server's challenge, already decoded from Base64.
  std::string ServerToken;
  int Contexts = 0;
  // FakeQueryPackage hands out a pointer to this member, so it must outlast the call; that is also
  // why FakeFreeBuffer has nothing to release.
  SecPkgInfoA Info{};
};
// The table's entries are plain function pointers with no room for an object, so the script and
// what it records live in a global that SetUp resets for each test.
TFakeSecurity Fake;

const std::string kFirstToken = "NEGOTIATE";

SECURITY_STATUS SEC_ENTRY FakeQueryPackage(SEC_CHAR* name, PSecPkgInfoA* info) {
  if (!Fake.HasNtlm || std::strcmp(name, "NTLM") != 0) return static_cast<SECURITY_STATUS>(0x80090305);
  // The announced upper limit for a token; the longest one scripted here,
  // "AUTHENTICATE:CHALLENGE", takes 22 bytes.
  Fake.Info.cbMaxToken = 256;
  Fake.Info.Name = const_cast<SEC_CHAR*>("NTLM");
  *info = &Fake.Info;
  return 0;
}
SECURITY_STATUS SEC_ENTRY FakeFreeBuffer(void*) { return 0; }
SECURITY_STATUS SEC_ENTRY FakeAcquire(SEC_CHAR*, SEC_CHAR*, unsigned long, void*, void* data, SEC_GET_KEY_FN,
                                      void*, PCredHandle handle, PTimeStamp) {
  // Null data is how a caller asks for the logged-on user's credentials instead of explicit ones.
  Fake.Identity = data != nullptr;
  if (data) {
    auto* id = static_cast<SEC_WINNT_AUTH_IDENTITY_A*>(data);
    // The lengths in the structure decide how much is copied, so a wrong length from the client
    // shows up as a wrong string in the test.
    Fake.User.assign(reinterpret_cast<char*>(id->User), id->UserLength);
    Fake.Domain.assign(reinterpret_cast<char*>(id->Domain), id->DomainLength);
    Fake.Password.assign(reinterpret_cast<char*>(id->Password), id->PasswordLength);
  }
  handle->dwLower = handle->dwUpper = 1;
  return 0;
}
SECURITY_STATUS SEC_ENTRY FakeFreeCredentials(PCredHandle) { return 0; }
// Plays both legs of the handshake and tells them apart by the context alone: null opens one and
// yields the first token, anything else answers the challenge in the input buffer.
SECURITY_STATUS SEC_ENTRY FakeInitialize(PCredHandle, PCtxtHandle context, SEC_CHAR*, unsigned long,
                                         unsigned long, unsigned long, PSecBufferDesc input, unsigned long,
                                         PCtxtHandle newContext, PSecBufferDesc output,
                                         unsigned long* attributes, PTimeStamp) {
  std::string token;
  SECURITY_STATUS status;
  if (!context) {
    ++Fake.Contexts;
    token = kFirstToken;
    status = 0x00090312;  // continue needed
  } else {
    const SecBuffer& in = input->pBuffers[0];
    Fake.ServerToken.assign(static_cast<const char*>(in.pvBuffer), in.cbBuffer);
    // The password "bad" is refused only on this second leg, so the first message still succeeds.
    // The return comes before any output parameter is written.
    if (Fake.Password == "bad") return static_cast<SECURITY_STATUS>(0x8009030C);
    token = "AUTHENTICATE:" + Fake.ServerToken;
    status = 0;
  }
  // The token goes into memory the caller supplied, and cbBuffer changes from the room available
  // to the length used, which is how the client learns the token's size.
  SecBuffer& out = output->pBuffers[0];
  std::memcpy(out.pvBuffer, token.data(), token.size());
  out.cbBuffer = static_cast<unsigned long>(token.size());
  newContext->dwLower = newContext->dwUpper = 2;
  *attributes = 0;
  return status;
}
SECURITY_STATUS SEC_ENTRY FakeDelete(PCtxtHandle) { return 0; }
SECURITY_STATUS SEC_ENTRY Unsupported() { return static_cast<SECURITY_STATUS>(0x80090302); }

// Value-initialisation leaves every entry not set here null. The table is returned by value, so a
// test can blank an entry in its own copy.
SecurityFunctionTableA FakeTable() {
  SecurityFunctionTableA t{};
  t.QuerySecurityPackageInfoA = FakeQueryPackage;
  t.FreeContextBuffer = FakeFreeBuffer;
  t.AcquireCredentialsHandleA = FakeAcquire;
  t.FreeCredentialHandle = FakeFreeCredentials;
  t.InitializeSecurityContextA = FakeInitialize;
  t.DeleteSecurityContext = FakeDelete;
  // Entries that must be there but that the client never calls.
  t.AcceptSecurityContext =
      reinterpret_cast<ACCEPT_SECURITY_CONTEXT_FN>(reinterpret_cast<void*>(Unsupported));
  t.QueryContextAttributesA =
      reinterpret_cast<QUERY_CONTEXT_ATTRIBUTES_FN_A>(reinterpret_cast<void*>(Unsupported));
  t.ImpersonateSecurityContext =
      reinterpret_cast<IMPERSONATE_SECURITY_CONTEXT_FN>(reinterpret_cast<void*>(Unsupported));
  t.RevertSecurityContext =
      reinterpret_cast<REVERT_SECURITY_CONTEXT_FN>(reinterpret_cast<void*>(Unsupported));
  t.MakeSignature = reinterpret_cast<MAKE_SIGNATURE_FN>(reinterpret_cast<void*>(Unsupported));
  t.VerifySignature = reinterpret_cast<VERIFY_SIGNATURE_FN>(reinterpret_cast<void*>(Unsupported));
  return t;
}

std::string Base64(const std::string& text) {
  return TNetEncoderMIME::EncodeBytesToText(TNetBytes(text.begin(), text.end()));
}

// The scripted table for the life of the test; the system's own and the start-up registrations after it.
class NetSSPI : public testing::Test {
 protected:
  // The order matters: the script is reset first so that HasNtlm is true again, then the table
  // goes in, and only then are the schemes registered, since registration asks the current
  // interface for the package.
  void SetUp() override {
    Fake = TFakeSecurity();
    SspiInterface().UseFunctionTable(&table_);
    RestoreAuthSchemes();
  }
  // A null table brings back the system's own interface. This has to happen while table_ still
  // exists, and the schemes are then registered anew so that later tests don't see the scripted
  // outcome.
  void TearDown() override {
    SspiInterface().UseFunctionTable(nullptr);
    RestoreAuthSchemes();
  }
  // A member and not a local of SetUp, because the interface is given its address and uses it
  // throughout the test.
  SecurityFunctionTableA table_ = FakeTable();
};

TEST_F(NetSSPI, StatusTexts) {
  // The status appears as a signed 32-bit number and in hex: 0x8009030C is 2148074252, less
  // 4294967296 gives -2146893044.
  EXPECT_EQ(
      SspiExceptionForStatus(static_cast<Longint>(0x8009030C), "InitializeSecurityContextA").Message,
      "SSPI InitializeSecurityContextA returns error #-2146893044(0x8009030C): The logon attempt failed");
  // Status 0 is no error, so the message is the bare call name without number or text.
  EXPECT_EQ(SspiExceptionForStatus(0, "DeleteSecurityContext").Message, "DeleteSecurityContext");
  EXPECT_EQ(SspiExceptionForStatus(static_cast<Longint>(0x8009FFFF), "X").Message,
            "SSPI X returns error #-2146828289(0x8009FFFF): Unknown error");
  EXPECT_EQ(SspiStatusText(0), "Successfull API call");
  // Two different statuses share one text, so the text alone does not identify the status.
  EXPECT_EQ(SspiStatusText(static_cast<Longint>(0x80090316)),
            SspiStatusText(static_cast<Longint>(0x80090305)));
}

TEST_F(NetSSPI, AnInterfaceWithoutItsEntriesIsNotAvailable) {
  SecurityFunctionTableA partial = FakeTable();
  // One missing entry is enough to reject the whole table, even one the handshake has no use for.
  partial.MakeSignature = nullptr;
  SspiInterface().UseFunctionTable(&partial);
  EXPECT_FALSE(SspiInterface().IsAvailable());
  try {
    SspiInterface().RequireAvailable();
    FAIL() << "no exception";
  } catch (const ESSPIInterfaceInitFailed& e) {
    EXPECT_EQ(e.Message, "SSPI interface has failed to initialise properly");
  }
  // Asking for the class gives null here and does not throw, so registration can fall back to the
  // library's own NTLM.
  EXPECT_EQ(SystemNTLMAuthenticationClass(), nullptr);
}

TEST_F(NetSSPI, RegistrationFollowsTheNTLMPackage) {
  EXPECT_EQ(AuthSchemeNames(), (std::vector<AnsiString>{"Basic", "NTLM", "Negotiate", "Digest"}));
  // The lookup ignores case: "ntlm" finds the entry listed as "NTLM".
  EXPECT_EQ(FindAuthScheme("ntlm"), &TNetSSPINTLMAuthentication::ClassInfo);
  EXPECT_EQ(FindAuthScheme("Negotiate"), &TNetSSPINTLMAuthentication::ClassInfo);

  // An interface without the package leaves the library's own NTLM, and no Negotiate.
  Fake.HasNtlm = false;
  RestoreAuthSchemes();
  EXPECT_EQ(AuthSchemeNames(), (std::vector<AnsiString>{"Basic", "NTLM", "Digest"}));
  EXPECT_EQ(FindAuthScheme("NTLM"), &TNetNTLMAuthentication::ClassInfo);
  EXPECT_EQ(FindAuthScheme("Negotiate"), nullptr);

  // The system's own interface (Wine's, here): whichever answers, the order is the start-up one.
  SspiInterface().UseFunctionTable(nullptr);
  RestoreAuthSchemes();
  const std::vector<AnsiString> names = AuthSchemeNames();
  if (SystemNTLMAuthenticationClass())
    EXPECT_EQ(names, (std::vector<AnsiString>{"Basic", "NTLM", "Negotiate", "Digest"}));
  else
    EXPECT_EQ(names, (std::vector<AnsiString>{"Basic", "NTLM", "Digest"}));
}

// Sets the server's challenge lines.
void Challenge(TNetAuthentication& auth, const std::string& line) {
  // Clearing first leaves exactly one challenge line, so a line from an earlier step can't be
  // picked up instead.
  auth.ChallengeLines()->Clear();
  auth.ChallengeLines()->Add(line);
}

TEST_F(NetSSPI, TheHandshakeCarriesThePackagesTokens) {
  TNetSSPINTLMAuthentication auth;
  // NTLM authenticates a connection and not a single request, so keep-alive is demanded once the
  // first message has been produced, but not before.
  EXPECT_FALSE(auth.NeedsKeepAlive());
  auth.SetUsername("DOM\\joe");
  auth.SetPassword("pw");
  // The name is split at the backslash, and the two parts reach the package as separate fields.
  EXPECT_EQ(auth.Username(), "joe");
  EXPECT_EQ(auth.Domain(), "DOM");

  EXPECT_EQ(auth.NextStep(), ansDoRequest);
  EXPECT_EQ(auth.AuthorizationText(), "NTLM " + Base64(kFirstToken));
  EXPECT_TRUE(auth.NeedsKeepAlive());
  EXPECT_TRUE(Fake.Identity);
  EXPECT_EQ(Fake.User, "joe");
  EXPECT_EQ(Fake.Domain, "DOM");
  EXPECT_EQ(Fake.Password, "pw");

  // The token makes a full round trip: "CHALLENGE" is encoded here, decoded by the client,
  // prefixed by FakeInitialize with "AUTHENTICATE:" and encoded again for the header.
  Challenge(auth, "NTLM " + Base64("CHALLENGE"));
  EXPECT_EQ(auth.NextStep(), ansDoRequest);
  EXPECT_EQ(auth.AuthorizationText(), "NTLM " + Base64("AUTHENTICATE:CHALLENGE"));
  EXPECT_EQ(auth.StepIndex, 3);
  // Reading the text moves the handshake on, so it must be read once per step: this further read
  // gives an empty string and takes StepIndex from 3 to 4.
  EXPECT_EQ(auth.AuthorizationText(), "");
  EXPECT_EQ(auth.StepIndex, 4);
  // Refused once more: the credentials go, and the exchange fails.
  EXPECT_EQ(auth.NextStep(), ansFail);
  EXPECT_EQ(auth.Username(), "");
  EXPECT_EQ(auth.Password(), "");
}

TEST_F(NetSSPI, TheLoggedOnUserAndRefusals) {
  struct Row {
    const char* name;
    const char* user;
  } rows[] = {{"no user name", ""}, {"no domain", "\\joe"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TNetSSPINTLMAuthentication auth;
    auth.SetUsername(row.user);
    EXPECT_EQ(auth.NextStep(), ansDoRequest) << "no question to the program before step 4";
    auth.AuthorizationText();
    // The name "\joe" with its empty domain part is expected to be treated like no name at all: no
    // identity is passed to the package.
    EXPECT_FALSE(Fake.Identity) << "the logged-on user's credentials";
  }

  // A challenge under another scheme's name ends the request silently.
  TNetSSPINTLMAuthentication negotiate;
  negotiate.NextStep();
  negotiate.AuthorizationText();
  Challenge(negotiate, "Negotiate " + Base64("CHALLENGE"));
  // This call is outside the expectation on purpose: the mismatched scheme name must surface in
  // AuthorizationText, not in NextStep.
  negotiate.NextStep();
  EXPECT_THROW(negotiate.AuthorizationText(), EAbort);

  // A refusal of the package names the call and the status.
  TNetSSPINTLMAuthentication refused;
  refused.SetUsername("DOM\\joe");
  // This value makes FakeInitialize refuse the second leg, so the first NextStep and
  // AuthorizationText pass as usual.
  refused.SetPassword("bad");
  refused.NextStep();
  refused.AuthorizationText();
  Challenge(refused, "NTLM " + Base64("CHALLENGE"));
  refused.NextStep();
  try {
    refused.AuthorizationText();
    FAIL() << "no exception";
  } catch (const ESSPIException& e) {
    EXPECT_EQ(
        e.Message,
        "SSPI InitializeSecurityContextA returns error #-2146893044(0x8009030C): The logon attempt failed");
  }
}

}  // namespace
}  // namespace tk
