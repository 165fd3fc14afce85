// TNetDigestAuthentication: reading Digest challenges and answering them.
#include "net/http/AuthenticationDigest.h"

#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "net/core/Bytes.h"
#include "net/core/TextRoutines.h"
#include "net/tls/CryptoHooks.h"
#include "net/tls/HashMessageDigest.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

TK_IMPLEMENT_CLASS(ENetInvalidAlgorithm, ENetException)
TK_IMPLEMENT_CLASS(TNetDigestAuthentication, TNetAuthentication)

const char* const SNetInvalidAlgorithm =
    "Unsupported hash algorithm. This implementation supports only MD5 encoding.";

namespace {

constexpr std::string_view QopAuth = "auth";
constexpr std::string_view QopAuthInt = "auth-int";

AnsiString LowerHex(const unsigned char* bytes, size_t count) {
  static constexpr char digits[] = "0123456789abcdef";
  AnsiString hex;
  hex.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

}  // namespace

// A client nonce must not be guessable, which the time of day would be.
AnsiString TNetDigestAuthentication::NewClientNonce() {
  std::random_device source;
  Byte bytes[16];
  for (size_t i = 0; i < sizeof bytes; i += 4) StoreU32LE(bytes + i, source());
  return LowerHex(bytes, sizeof bytes);
}

namespace {

// A quoted-string of RFC 2616: the value between double quotes, with `"` and `\` escaped, so a realm or
// user name holding them cannot end the field early.
AnsiString Quoted(std::string_view value) {
  AnsiString out = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

bool HasOption(TStringList* options, std::string_view value) {
  for (int i = 0; i < options->Count(); ++i)
    if (SameTextNoCase(options->Strings(i), value)) return true;
  return false;
}

using TParamPairs = std::vector<std::pair<AnsiString, AnsiString>>;

// The name=value pairs after the scheme name; values may be quoted and hold commas.
TParamPairs ParseChallenge(AnsiString rest) {
  TParamPairs params;
  rest = TrimLeft(rest);
  while (!rest.empty()) {
    const AnsiString name = Trim(ExtractToken(rest, "="));
    rest = TrimLeft(rest);
    AnsiString value;
    if (!rest.empty() && rest.front() == '"') {
      TNetDigestAuthentication::UnquoteParam(rest, value);
      ExtractToken(rest, ",");
    } else {
      value = Trim(ExtractToken(rest, ","));
    }
    params.emplace_back(name, value);
    rest = TrimLeft(rest);
  }
  return params;
}

AnsiString ParamValue(const TParamPairs& params, std::string_view name) {
  for (const auto& [n, v] : params)
    if (SameTextNoCase(n, name)) return v;
  return {};
}

}  // namespace

TNetDigestAuthentication::TNetDigestAuthentication() { CheckMD5Allowed(); }

TNetDigestAuthentication::~TNetDigestAuthentication() = default;

void TNetDigestAuthentication::SetRequestInfo(const AnsiString& method, const AnsiString& uri) {
  AuthMethod = method;
  AuthUri = uri;
}

AnsiString TNetDigestAuthentication::DigestHash(std::string_view text) {
  // Names and passwords are hashed in the bytes the user gave: a server that stored them in its own
  // 8-bit code page computes with the same bytes.
  TNetHashMessageDigest5 md5;
  const TNetBytes digest = md5.HashByteArray(RawTextToByteArray(text));
  return LowerHex(digest.data(), digest.size());
}

void TNetDigestAuthentication::UnquoteParam(AnsiString& text, AnsiString& value) {
  value.clear();
  size_t i = 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') break;
    if (c == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  text = i < text.size() ? text.substr(i + 1) : AnsiString();
}

AuthNextStep TNetDigestAuthentication::DecideNextStep() {
  if (StepIndex != 0) return ansDoRequest;
  if (!FDomainUris) FDomainUris = std::make_unique<TStringList>();
  if (!FQopOptions) FQopOptions = std::make_unique<TStringList>();
  FDomainUris->Clear();
  FQopOptions->Clear();

  AnsiString rest = ChallengeFor("Digest");
  ExtractToken(rest, " ");
  const TParamPairs params = ParseChallenge(rest);

  Realm = ParamValue(params, "realm");
  if (const AnsiString nonce = ParamValue(params, "nonce"); nonce != Nonce) {
    NonceCount = 1;
    Nonce = nonce;
  }
  AnsiString domain = ParamValue(params, "domain");
  while (!domain.empty())
    if (AnsiString uri = ExtractToken(domain, " "); !uri.empty()) FDomainUris->Add(uri);
  Opaque = ParamValue(params, "opaque");
  Stale = SameTextNoCase(ParamValue(params, "stale"), "True");
  Algorithm = ParamValue(params, "algorithm");
  FQopOptions->SetCommaText(ParamValue(params, "qop"));

  if (Algorithm.empty())
    Algorithm = "MD5";
  else if (!SameTextNoCase(Algorithm, "MD5") && !SameTextNoCase(Algorithm, "MD5-sess"))
    throw ENetInvalidAlgorithm(SNetInvalidAlgorithm);
  StepIndex = 1;
  return Username().empty() ? ansAskProgram : ansDoRequest;
}

AnsiString TNetDigestAuthentication::AuthorizationText() {
  if (StepIndex == 0) return "Digest";
  if (StepIndex != 1) return {};

  const AnsiString cnonce = NewClientNonce();
  AnsiString a1 = Username() + ":" + Realm + ":" + Password();
  if (SameTextNoCase(Algorithm, "MD5-sess")) a1 = DigestHash(a1) + ":" + Nonce + ":" + cnonce;
  AnsiString a2 = AuthMethod + ":" + AuthUri;
  // auth-int hashes a body we do not see here (an empty one breaks every POST), so it serves only a
  // server that offers nothing else.
  std::string_view qop;
  if (FQopOptions && HasOption(FQopOptions.get(), QopAuth))
    qop = QopAuth;
  else if (FQopOptions && HasOption(FQopOptions.get(), QopAuthInt))
    qop = QopAuthInt;
  if (qop == QopAuthInt) a2 += ":" + DigestHash(EntityBody);

  char nc[9];
  std::snprintf(nc, sizeof nc, "%08X", static_cast<unsigned int>(NonceCount));
  AnsiString tail;
  if (!qop.empty()) tail = AnsiString(nc) + ":" + cnonce + ":" + AnsiString(qop) + ":";
  const AnsiString response = DigestHash(DigestHash(a1) + ":" + Nonce + ":" + tail + DigestHash(a2));

  AnsiString text = "Digest username=" + Quoted(Username()) + ", realm=" + Quoted(Realm) +
                    ", nonce=" + Quoted(Nonce) + ", algorithm=" + Quoted(Algorithm) +
                    ", uri=" + Quoted(AuthUri);
  if (!qop.empty()) text += ", qop=" + Quoted(qop) + ", nc=" + AnsiString(nc) + ", cnonce=" + Quoted(cnonce);
  text += ", response=" + Quoted(response);
  if (!Opaque.empty()) text += ", opaque=" + Quoted(Opaque);

  // The count is a 32-bit field on the wire; it wraps rather than overflowing.
  NonceCount = static_cast<int>(static_cast<unsigned int>(NonceCount) + 1u);
  StepIndex = 0;
  return text;
}

}  // namespace tk
