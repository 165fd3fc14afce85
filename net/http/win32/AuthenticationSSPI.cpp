// The SSPI NTLM client and the authentication scheme over it.
#include "net/http/win32/AuthenticationSSPI.h"

#include "net/core/TextRoutines.h"
#include "net/http/CoderMIME.h"
#include "net/http/HeaderList.h"
#include "net/http/ProtocolUtils.h"

namespace tk {

// Runs an NTLM handshake as a cycle of steps kept in StepIndex. DecideNextStep moves it from 0 to
// 1 and then to 2, and AuthorizationText builds the header for the step it finds: the first token
// at 1, the answer to the server's challenge at 2. Both tokens come from the one context inside
// the client object, so credentials must be chosen first, then the first token built, then the
// reply.
TK_IMPLEMENT_CLASS(TNetSSPINTLMClient, TObject)
TK_IMPLEMENT_CLASS(TNetSSPINTLMAuthentication, TNetAuthentication)

namespace {
constexpr std::string_view DomainParam = "Domain";
}  // namespace

TNetSSPINTLMClient::TNetSSPINTLMClient()
    : FPackage(Own(Create<TSSPINTLMPackage>())),
      FCredentials(Own(Create<TSSPIWinNTCredentials>(FPackage.get()))),
      FContext(Own(Create<TSSPIClientConnectionContext>(FCredentials.get()))) {}

TNetSSPINTLMClient::~TNetSSPINTLMClient() {
  // The context borrows the credentials and the credentials borrow the package, so each goes
  // before the object it points to.
  FContext.reset();
  FCredentials.reset();
  FPackage.reset();
}

void TNetSSPINTLMClient::UseCredentials(const AnsiString& domain, const AnsiString& user,
                                        const AnsiString& password) {
  FCredentials->AcquireAs(cuOutbound, domain, user, password);
}

void TNetSSPINTLMClient::UseCurrentUser() { FCredentials->Acquire(cuOutbound); }

bool TNetSSPINTLMClient::BuildFirstToken(TNetBytes& token) { return FContext->StartHandshake("", token); }

bool TNetSSPINTLMClient::BuildReplyToken(const TNetBytes& serverToken, TNetBytes& token) {
  return FContext->UpdateAndReply(serverToken, token);
}

TNetSSPINTLMAuthentication::TNetSSPINTLMAuthentication() : FClient(Own(Create<TNetSSPINTLMClient>())) {
  // AcquireAs takes the logged-on user when the domain is empty, so a user name given without a
  // domain needs this default to take effect.
  SetDomain(LocalComputerName());
}

TNetSSPINTLMAuthentication::~TNetSSPINTLMAuthentication() = default;

AnsiString TNetSSPINTLMAuthentication::Domain() const { return ParamList()->GetHeaderValue(DomainParam); }
void TNetSSPINTLMAuthentication::SetDomain(const AnsiString& value) {
  ParamList()->SetHeaderValue(DomainParam, value);
}

void TNetSSPINTLMAuthentication::SetUsername(const AnsiString& value) {
  AnsiString user = value;
  // The first backslash splits the name: "A\B\c" gives the domain "A" and the user "B\c". Without
  // one, Domain keeps its value.
  const size_t slash = user.find('\\');
  if (slash != AnsiString::npos) {
    SetDomain(user.substr(0, slash));
    user.erase(0, slash + 1);
  }
  TNetAuthentication::SetUsername(user);
}

AuthNextStep TNetSSPINTLMAuthentication::DecideNextStep() {
  switch (StepIndex) {
    case 0:
      StepIndex = 1;
      return ansDoRequest;
    case 1:
      StepIndex = 2;
      return ansDoRequest;
    case 3:
      StepIndex = 4;
      return ansDoRequest;
    case 4:
      // The steps are used up, so the next attempt starts from 0 again.
      StepIndex = 0;
      if (Username().empty()) return ansAskProgram;
      SetUsername("");
      SetPassword("");
      SetDomain(LocalComputerName());
      return ansFail;
    default:
      return ansDoRequest;
  }
}

AnsiString TNetSSPINTLMAuthentication::AuthorizationText() {
  switch (StepIndex) {
    case 1: {
      if (Username().empty())
        FClient->UseCurrentUser();
      else
        FClient->UseCredentials(Domain(), Username(), Password());
      TNetBytes token;
      FClient->BuildFirstToken(token);
      // A challenge kept from an earlier handshake would otherwise be answered at step 2 in place
      // of the new one.
      NtlmChallenge.clear();
      return "NTLM " + TNetEncoderMIME::EncodeBytesToText(token);
    }
    case 2: {
      if (NtlmChallenge.empty()) {
        NtlmChallenge = ChallengeFor("NTLM");
        ExtractToken(NtlmChallenge, " ");
      }
      if (NtlmChallenge.empty()) {
        ResetSteps();
        throw EAbort("");
      }
      TNetBytes reply;
      FClient->BuildReplyToken(TNetDecoderMIME::DecodeToBytes(NtlmChallenge), reply);
      // Set after the reply is built, so an exception from the package leaves the step at 2.
      StepIndex = 3;
      return "NTLM " + TNetEncoderMIME::EncodeBytesToText(reply);
    }
    case 3:
      StepIndex = 4;
      return {};
    default:
      return {};
  }
}

}  // namespace tk
