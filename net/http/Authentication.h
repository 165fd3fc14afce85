// TNetAuthentication, the base of the HTTP authentication schemes; the Basic scheme; and the registry that
// finds a scheme's class by its name.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TNetHeaderList;
class TStrings;

// What a scheme wants next: credentials from the program, the request sent again with
// AuthorizationText, or an end to the exchange.
enum AuthNextStep { ansAskProgram, ansDoRequest, ansFail };

// One authentication exchange with a server or proxy. The client hands it the challenge lines and the
// credentials, asks NextStep, and sends AuthorizationText in the next request.
class TNetAuthentication : public TPersistent {
 public:
  // Schemes are created by class reference from the registry, without arguments.
  using MetaClass = TMetaClass<TNetAuthentication>;
  TK_CLASS(TNetAuthentication)

  TNetAuthentication();
  ~TNetAuthentication() override;

  virtual AuthNextStep DecideNextStep() = 0;
  // The steps of a complete handshake; the client counts the exchange complete at that step.
  virtual int StepCount() const { return 0; }
  virtual void SetPassword(const AnsiString& value);
  virtual void SetUsername(const AnsiString& value);
  virtual void ResetSteps();
  // The request the answer is for; schemes that sign the request keep them.
  virtual void SetRequestInfo(const AnsiString& method, const AnsiString& uri) {}
  // The header value to send.
  virtual AnsiString AuthorizationText() = 0;
  // The handshake is bound to one connection.
  virtual bool NeedsKeepAlive() const { return false; }

  // DecideNextStep, except that a scheme asking the program again while the credentials are still those
  // it asked with gives ansFail: nothing will change them, and asking once more would never end.
  AuthNextStep NextStep();

  // The first challenge line whose first word is `scheme` (ASCII case folded), whole; empty when none.
  AnsiString ChallengeFor(std::string_view scheme) const;

  TNetHeaderList* ChallengeLines() const { return FChallengeLines.get(); }
  // Copies the lines.
  void SetChallengeLines(TStrings* value);
  // "Username", "Password" and what a scheme reads from the challenge.
  TNetHeaderList* ParamList() const { return FParamList.get(); }
  AnsiString Username() const;
  AnsiString Password() const;

  int StepIndex = 0;

 private:
  std::unique_ptr<TNetHeaderList> FChallengeLines;
  std::unique_ptr<TNetHeaderList> FParamList;
  // The credentials of the last ansAskProgram, while the asks follow one another.
  bool FAsked = false;
  AnsiString FAskedUsername;
  AnsiString FAskedPassword;
};
using TNetAuthenticationClass = const TNetAuthentication::MetaClass*;

class TNetBasicAuthentication : public TNetAuthentication {
  TK_CLASS(TNetBasicAuthentication)
  TNetBasicAuthentication() = default;

  AuthNextStep DecideNextStep() override;
  int StepCount() const override { return 1; }
  // "Basic " and the Base64 code of user name, ":" and password, one byte per character.
  AnsiString AuthorizationText() override;

  AnsiString Realm;
};

// The scheme registry. Names compare with ASCII case folding; "Basic", "NTLM" and "Digest" are there from
// the first use on, in that order, with "NTLM" answered by the system and "Negotiate" after it where the
// system offers NTLM (SystemAuthentication.h). Registering a name again replaces its class.
void RegisterAuthScheme(std::string_view name, TNetAuthenticationClass cls);
void UnregisterAuthScheme(std::string_view name);
// The registrations of the first use again, in their order, whatever was registered since.
void RestoreAuthSchemes();
// The registered names in registration order.
std::vector<AnsiString> AuthSchemeNames();
// The class registered for `name`, or nil.
TNetAuthenticationClass FindAuthScheme(std::string_view name);

}  // namespace tk
