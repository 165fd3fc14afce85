// NTLM version 1 for HTTP: negotiate and authenticate messages, LM and NT responses, and the handshake.
#include "net/http/AuthenticationNTLM.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "net/core/TextEncoding.h"
#include "net/core/TextRoutines.h"
#include "net/http/CoderMIME.h"
#include "net/http/ProtocolUtils.h"
#include "net/tls/CryptoHooks.h"
#include "net/tls/HashMessageDigest.h"
#include "net/tls/OpenSSLExceptions.h"
#include "net/tls/OpenSSLLibrary.h"
#include "net/tls/SSLContext.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Proves knowledge of a password by encrypting the server's eight challenge bytes with keys made
// from it, and packs the results into Base64 messages. DecideNextStep advances StepIndex and
// AuthorizationText acts on the new value: step 1 sends the negotiate message, step 2 reads the
// challenge and sends the authenticate message. Step 1 also stores the workstation name that step
// 2 sends, so both must run in order on the same object. The DES work goes through OpenSSL entry
// points that the constructor checks.
TK_IMPLEMENT_CLASS(ENetNTLMChallengeError, ENetException)
TK_IMPLEMENT_CLASS(TNetNTLMAuthentication, TNetAuthentication)

const char* const SNetNTLMChallengeTooShort = "NTLM challenge message is too short.";

namespace {

constexpr Byte NtlmSignature[8] = {'N', 'T', 'L', 'M', 'S', 'S', 'P', 0};
constexpr Cardinal NegotiateFlags = 0x0000B207;
constexpr Cardinal AuthenticateFlags = 0x00018205;
// The smallest challenge message: signature, type, target name buffer, flags and the challenge.
constexpr size_t MinChallengeSize = 32;
// The signature takes 8 bytes, the type 4, the target name buffer 8 and the flags 4, which makes
// 24; the challenge then ends at 32.
constexpr size_t ChallengeOffset = 24;

// Changes only a to z, so bytes above 127 and the length stay as they are.
AnsiString UpperAscii(std::string_view text) {
  AnsiString out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

// A security buffer at `at` describing `length` bytes at `offset`. Message fields are 16-bit: names
// longer than that cannot be sent.
void PutBuffer(TNetBytes& out, size_t at, size_t length, size_t offset) {
  // Without this test a length of 65536 would be stored as 0. The length goes out twice, as used
  // and as allocated size: 24 bytes at offset 64 become 18 00 18 00 40 00 00 00.
  if (length > 0xFFFF) throw ENetException("NTLM field too long");
  StoreU16LE(&out[at], Word(length));
  StoreU16LE(&out[at + 2], Word(length));
  StoreU32LE(&out[at + 4], Cardinal(offset));
}

void Append(TNetBytes& out, const TNetBytes& data) { out.insert(out.end(), data.begin(), data.end()); }

TNetBytes AsciiBytes(std::string_view text) {
  // Upper-cases as well as encodes. The authenticate message does not use this, as its names
  // travel in UTF-16LE.
  return TextToByteArray(UpperAscii(text), -1, 1, GetASCIIEncoding(), GetOSDefaultEncoding());
}

void DesEncrypt(const Byte* key7, const Byte* block8, Byte* out8) {
  openssl::DES_key_schedule schedule{};
  ExpandDesKey(key7, schedule);
  OpenSsl.DES_ecb_encrypt(reinterpret_cast<const unsigned char(*)[8]>(block8),
                          reinterpret_cast<unsigned char(*)[8]>(out8), &schedule, openssl::DES_ENCRYPT);
}

}  // namespace

void SplitUserDomain(std::string_view text, AnsiString& user, AnsiString& domain) {
  // Splits at the first backslash: CORP\ann gives domain CORP and user ann, and any later
  // backslash stays in the user name.
  const size_t p = text.find('\\');
  if (p == std::string_view::npos) {
    domain.clear();
    user = AnsiString(text);
    return;
  }
  domain = AnsiString(text.substr(0, p));
  user = AnsiString(text.substr(p + 1));
}

void ExpandDesKey(const Byte* k, openssl::DES_key_schedule& schedule) {
  // Spreads 56 key bits over eight bytes, seven in the upper bits of each. A first byte of FF
  // followed by zeros gives FF, 80, 00: seven of its bits land in the first byte and the eighth on
  // top of the second.
  unsigned char key[8] = {
      k[0],
      Byte((k[0] << 7) | (k[1] >> 1)),
      Byte((k[1] << 6) | (k[2] >> 2)),
      Byte((k[2] << 5) | (k[3] >> 3)),
      Byte((k[3] << 4) | (k[4] >> 4)),
      Byte((k[4] << 3) | (k[5] >> 5)),
      Byte((k[5] << 2) | (k[6] >> 6)),
      Byte(k[6] << 1),
  };
  // The lowest bit of each byte is no key bit, and is overwritten with parity: FF becomes FE and
  // 00 becomes 01.
  OpenSsl.DES_set_odd_parity(&key);
  OpenSsl.DES_set_key(&key, &schedule);
}

void DesChallengeResponse(const Byte* key21, const Byte* challenge8, Byte* response24) {
  // The 21 bytes serve as three 7-byte keys, at 0, 7 and 14, each encrypting the same challenge.
  // Callers pass a 16-byte hash padded with zeros, so the third key holds two hash bytes and five
  // zeros.
  for (int i = 0; i < 3; ++i) DesEncrypt(key21 + 7 * i, challenge8, response24 + 8 * i);
}

TNetBytes LmChallengeResponse(std::string_view password, const Byte* challenge8) {
  static constexpr Byte Magic[8] = {'K', 'G', 'S', '!', '@', '#', '$', '%'};
  // Passwords are cut at 14 bytes or filled up with zeros: "Secret" becomes "SECRET" and eight
  // zero bytes. The password then acts as the two DES keys, and the constant as the data.
  std::array<Byte, 14> p{};
  const AnsiString upper = UpperAscii(password.substr(0, 14));
  std::memcpy(p.data(), upper.data(), upper.size());
  std::array<Byte, 21> hash{};
  DesEncrypt(p.data(), Magic, hash.data());
  DesEncrypt(p.data() + 7, Magic, hash.data() + 8);
  TNetBytes response(24);
  DesChallengeResponse(hash.data(), challenge8, response.data());
  return response;
}

TNetBytes WidenAnsiBytes(std::string_view text) {
  // Through the ANSI code page to UTF-16LE: a byte above 127 is a character of that code page, whose
  // UTF-16 value is what the server hashes and compares.
  return TextToByteArray(text, -1, 1, GetUTF16LEEncoding(), GetOSDefaultEncoding());
}

TNetBytes NtChallengeResponse(std::string_view password, const Byte* challenge8) {
  CheckMD4Allowed();
  TNetHashMessageDigest4 md4;
  // Unlike the LM hash, this one takes the password at full length and in its own case.
  const TNetBytes digest = md4.HashByteArray(WidenAnsiBytes(password));
  std::array<Byte, 21> hash{};
  // Sixteen digest bytes are copied; the remaining five stay zero to fill the third DES key.
  std::copy_n(digest.begin(), std::min<size_t>(digest.size(), 16), hash.begin());
  TNetBytes response(24);
  DesChallengeResponse(hash.data(), challenge8, response.data());
  return response;
}

AnsiString BuildNegotiateMessage(std::string_view domain, std::string_view workstation) {
  const TNetBytes dom = AsciiBytes(domain);
  const TNetBytes ws = AsciiBytes(workstation);
  TNetBytes msg(32);
  std::copy(std::begin(NtlmSignature), std::end(NtlmSignature), msg.begin());
  StoreU32LE(&msg[8], 1);
  StoreU32LE(&msg[12], NegotiateFlags);
  // The fixed part is 32 bytes, so the domain starts there and the workstation follows it: with
  // CORP as domain, at 36. The appends below must keep this order.
  PutBuffer(msg, 16, dom.size(), 32);
  PutBuffer(msg, 24, ws.size(), 32 + dom.size());
  Append(msg, dom);
  Append(msg, ws);
  return TNetEncoderMIME::EncodeBytesToText(msg);
}

AnsiString BuildAuthenticateMessage(std::string_view domain, std::string_view workstation,
                                    std::string_view user, const Byte* challenge8,
                                    std::string_view password) {
  const TNetBytes lm = LmChallengeResponse(password, challenge8);
  const TNetBytes nt = NtChallengeResponse(password, challenge8);
  const TNetBytes dom = WidenAnsiBytes(UpperAscii(domain));
  const TNetBytes usr = WidenAnsiBytes(user);
  const TNetBytes ws = WidenAnsiBytes(UpperAscii(workstation));
  TNetBytes msg(64);
  std::copy(std::begin(NtlmSignature), std::end(NtlmSignature), msg.begin());
  StoreU32LE(&msg[8], 3);
  // The two responses are 24 bytes each, which places them at 64 and 88 and the names from 112 on.
  PutBuffer(msg, 12, lm.size(), 64);
  PutBuffer(msg, 20, nt.size(), 88);
  // Offsets count encoded bytes, two for each of these letters: domain CORP takes 8 and puts the
  // user at 120, and user ann takes 6 and puts the workstation at 126.
  const size_t userOffset = 112 + dom.size();
  const size_t wsOffset = userOffset + usr.size();
  PutBuffer(msg, 28, dom.size(), 112);
  PutBuffer(msg, 36, usr.size(), userOffset);
  PutBuffer(msg, 44, ws.size(), wsOffset);
  // The session key field is empty and points at the end of the message.
  PutBuffer(msg, 52, 0, wsOffset + ws.size());
  StoreU32LE(&msg[60], AuthenticateFlags);
  // Must follow the order in which the offsets were given out, or the fields would point at each
  // other's data.
  for (const TNetBytes* part : {&lm, &nt, &dom, &usr, &ws}) Append(msg, *part);
  return TNetEncoderMIME::EncodeBytesToText(msg);
}

TNetNTLMAuthentication::TNetNTLMAuthentication() {
  // DesEncrypt calls these pointers untested, so an object is refused when one of them is null.
  if (!LoadTlsLibrary() || !OpenSsl.DES_ecb_encrypt || !OpenSsl.DES_set_key || !OpenSsl.DES_set_odd_parity)
    throw ENetOSSLCouldNotLoadSSLLibrary(SNetOSSLCouldNotLoadSSLLibrary);
}

void TNetNTLMAuthentication::SetUsername(const AnsiString& value) {
  if (value == Username()) return;
  TNetAuthentication::SetUsername(value);
  // The messages use the split names, not Username, so a name written straight into ParamList
  // would not reach them.
  SplitUserDomain(Username(), NtlmUser, NtlmDomain);
}

AuthNextStep TNetNTLMAuthentication::DecideNextStep() {
  // StepIndex is advanced before returning, so the following AuthorizationText sees the new step.
  // Four calls from 0 lead to 1, 2, 3 and then back to 0 with ansFail; at 3 the header text is
  // empty.
  switch (StepIndex) {
    case 0:
      StepIndex = 1;
      return Username().empty() ? ansAskProgram : ansDoRequest;
    case 1:
      StepIndex = 2;
      return ansDoRequest;
    case 2:
      StepIndex = 3;
      return ansDoRequest;
    case 3:
      ResetSteps();
      return ansFail;
    default:
      return ansDoRequest;
  }
}

AnsiString TNetNTLMAuthentication::AuthorizationText() {
  if (StepIndex == 1) {
    NtlmWorkstation = LocalComputerName();
    return "NTLM " + BuildNegotiateMessage(NtlmDomain, NtlmWorkstation);
  }
  if (StepIndex != 2) return {};
  if (NtlmChallenge.empty()) {
    NtlmChallenge = ChallengeFor("NTLM");
    // A bare "NTLM" has no space, and leaves nothing.
    ExtractToken(NtlmChallenge, " ");
  }
  // Without a challenge there is nothing to encrypt, so the handshake goes back to its start and
  // the call throws.
  if (NtlmChallenge.empty()) {
    ResetSteps();
    throw EAbort("");
  }
  const TNetBytes message = TNetDecoderMIME::DecodeToBytes(NtlmChallenge);
  // Only the challenge is read, at bytes 24 to 31; a message that ends before them is refused rather
  // than read past its end.
  if (message.size() < MinChallengeSize) {
    ResetSteps();
    // The refused text must not stay, since a non-empty NtlmChallenge would keep the next attempt
    // from reading the challenge lines.
    NtlmChallenge.clear();
    throw ENetNTLMChallengeError(SNetNTLMChallengeTooShort);
  }
  return "NTLM " + BuildAuthenticateMessage(NtlmDomain, NtlmWorkstation, NtlmUser,
                                            message.data() + ChallengeOffset, Password());
}

}  // namespace tk
