// TNetDigestAuthentication, the HTTP Digest scheme with MD5 and MD5-sess, qop auth and auth-int.
#pragma once

#include <memory>

#include "net/core/Exceptions.h"
#include "net/http/Authentication.h"

namespace tk {

class TStringList;

TK_DECLARE_EXCEPTION(ENetInvalidAlgorithm, ENetException)
// "Unsupported hash algorithm. This implementation supports only MD5 encoding."
extern const char* const SNetInvalidAlgorithm;

// Each challenge is read anew; each answer carries a fresh client nonce and the next nonce count.
class TNetDigestAuthentication : public TNetAuthentication {
  TK_CLASS(TNetDigestAuthentication)
  // Refuses to exist in FIPS mode, where MD5 is not allowed.
  TNetDigestAuthentication();
  ~TNetDigestAuthentication() override;

  AuthNextStep DecideNextStep() override;
  int StepCount() const override { return 1; }
  void SetRequestInfo(const AnsiString& method, const AnsiString& uri) override;
  AnsiString AuthorizationText() override;

  // MD5 of the text's bytes as they stand, as 32 lower-case hexadecimal digits.
  static AnsiString DigestHash(std::string_view text);
  // `text` starts with a double quote: `value` gets what stands up to the closing quote, with its
  // backslash escapes resolved, and `text` keeps what follows that quote (nothing without one).
  static void UnquoteParam(AnsiString& text, AnsiString& value);

  AnsiString Realm;
  bool Stale = false;
  AnsiString Opaque;
  AnsiString Nonce;
  // Restarts at 1 with every new nonce and counts the answers to it.
  int NonceCount = 0;
  AnsiString Algorithm;
  AnsiString AuthMethod;
  AnsiString AuthUri;
  // Hashed for auth-int.
  AnsiString EntityBody;
  // Made by the first challenge.
  TStringList* DomainUris() const { return FDomainUris.get(); }
  TStringList* QopOptions() const { return FQopOptions.get(); }

 protected:
  // A fresh client nonce for each answer: sixteen bytes of the system's random source in hex.
  virtual AnsiString NewClientNonce();

 private:
  std::unique_ptr<TStringList> FDomainUris;
  std::unique_ptr<TStringList> FQopOptions;
};

}  // namespace tk
