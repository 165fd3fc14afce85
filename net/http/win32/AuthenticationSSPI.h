// NTLM through the system's security interface: TNetSSPINTLMClient drives the "NTLM" package, and
// TNetSSPINTLMAuthentication answers "NTLM" and "Negotiate" challenges with it, with explicit credentials
// or the logged-on user's.
#pragma once

#include <memory>

#include "net/http/Authentication.h"
#include "net/http/win32/SSPI.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TNetSSPINTLMClient : public TObject {
  TK_CLASS(TNetSSPINTLMClient)
  TNetSSPINTLMClient();
  ~TNetSSPINTLMClient() override;

  void UseCredentials(const AnsiString& domain, const AnsiString& user, const AnsiString& password);
  void UseCurrentUser();
  bool BuildFirstToken(TNetBytes& token);
  bool BuildReplyToken(const TNetBytes& serverToken, TNetBytes& token);

 private:
  // Made in this order and freed in the reverse one.
  TOwned<TSSPINTLMPackage> FPackage;
  TOwned<TSSPIWinNTCredentials> FCredentials;
  TOwned<TSSPIClientConnectionContext> FContext;
};

class TNetSSPINTLMAuthentication : public TNetAuthentication {
  TK_CLASS(TNetSSPINTLMAuthentication)
  TNetSSPINTLMAuthentication();
  ~TNetSSPINTLMAuthentication() override;

  AuthNextStep DecideNextStep() override;
  int StepCount() const override { return 3; }
  // "DOM\joe" sets Domain to "DOM" and stores "joe".
  void SetUsername(const AnsiString& value) override;
  AnsiString AuthorizationText() override;
  bool NeedsKeepAlive() const override { return StepIndex > 0; }

  // The "Domain" parameter: the computer's name until a user name brings one.
  AnsiString Domain() const;
  void SetDomain(const AnsiString& value);

  AnsiString NtlmChallenge;

 private:
  TOwned<TNetSSPINTLMClient> FClient;
};

}  // namespace tk
