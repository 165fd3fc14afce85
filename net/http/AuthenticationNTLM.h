// The NTLM scheme of HTTP authentication (NTLM version 1: DES responses, no session security): the
// messages and responses, and TNetNTLMAuthentication, which drives the three steps on one connection.
#pragma once

#include <string_view>

#include "net/core/Bytes.h"
#include "net/core/Exceptions.h"
#include "net/http/Authentication.h"

namespace tk {

namespace openssl {
struct DES_key_schedule;
}

TK_DECLARE_EXCEPTION(ENetNTLMChallengeError, ENetException)
// "NTLM challenge message is too short."
extern const char* const SNetNTLMChallengeTooShort;

// "DOM\joe" gives domain "DOM" and user "joe"; without a backslash the domain is empty.
void SplitUserDomain(std::string_view text, AnsiString& user, AnsiString& domain);
// Spreads 7 key bytes over the 8 bytes of a DES key with odd parity and sets up its schedule.
void ExpandDesKey(const Byte* key7, openssl::DES_key_schedule& schedule);
// The challenge encrypted under the three 7-byte thirds of a 21-byte key: 24 bytes.
void DesChallengeResponse(const Byte* key21, const Byte* challenge8, Byte* response24);
TNetBytes LmChallengeResponse(std::string_view password, const Byte* challenge8);
// The text, read in the ANSI code page, as UTF-16LE: what NTLM hashes and sends as names.
TNetBytes WidenAnsiBytes(std::string_view text);
TNetBytes NtChallengeResponse(std::string_view password, const Byte* challenge8);
// The Base64 text of the negotiate (type 1) and authenticate (type 3) messages.
AnsiString BuildNegotiateMessage(std::string_view domain, std::string_view workstation);
AnsiString BuildAuthenticateMessage(std::string_view domain, std::string_view workstation,
                                    std::string_view user, const Byte* challenge8, std::string_view password);

class TNetNTLMAuthentication : public TNetAuthentication {
  TK_CLASS(TNetNTLMAuthentication)
  // Raises ENetOSSLCouldNotLoadSSLLibrary when the TLS library (DES) cannot be loaded.
  TNetNTLMAuthentication();

  AuthNextStep DecideNextStep() override;
  int StepCount() const override { return 3; }
  void SetUsername(const AnsiString& value) override;
  AnsiString AuthorizationText() override;
  bool NeedsKeepAlive() const override { return true; }

  // The Base64 part of the server's challenge, kept once read.
  AnsiString NtlmChallenge;
  AnsiString NtlmWorkstation;
  AnsiString NtlmDomain;
  AnsiString NtlmUser;
};

}  // namespace tk
