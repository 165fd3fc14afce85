// CryptoHooks: the replaceable routines through which the hash classes reach OpenSSL's digest and HMAC
// layers.
#pragma once

#include "net/core/Bytes.h"

namespace tk {

// An opaque digest context made by a NewDigestHook and ended by FinishDigestHook.
struct TNetDigestContextRec;
using TNetDigestContext = TNetDigestContextRec*;

// An opaque HMAC context made by a NewHmacHook and ended by FinishHmacHook.
struct TNetHmacContextRec;
using TNetHmacContext = TNetHmacContextRec*;

enum class TNetDigestAlgorithm { MD2, MD4, MD5, SHA1, SHA224, SHA256, SHA384, SHA512 };
constexpr int NetDigestAlgorithmCount = 8;

// One process-wide table. It starts with inert entries (nothing available, no contexts), so the hash
// classes use their own code until the OpenSSL binding fills it at start-up; it is written only then.
struct TNetCryptoHooks {
  bool (*GetFipsModeHook)();
  bool (*SetFipsModeHook)(bool mode);
  bool (*DigestLayerAvailableHook)();
  bool (*DigestAvailableHook[NetDigestAlgorithmCount])();
  TNetDigestContext (*NewDigestHook[NetDigestAlgorithmCount])();
  void (*UpdateDigestHook)(TNetDigestContext context, const TNetBytes& bytes);
  TNetBytes (*FinishDigestHook)(TNetDigestContext context);
  bool (*HmacLayerAvailableHook)();
  bool (*HmacAvailableHook[NetDigestAlgorithmCount])();
  TNetHmacContext (*NewHmacHook[NetDigestAlgorithmCount])(const TNetBytes& key);
  void (*UpdateHmacHook)(TNetHmacContext context, const TNetBytes& bytes);
  TNetBytes (*FinishHmacHook)(TNetHmacContext context);

  bool DigestAvailable(TNetDigestAlgorithm a) const { return DigestAvailableHook[int(a)](); }
  TNetDigestContext NewDigest(TNetDigestAlgorithm a) const { return NewDigestHook[int(a)](); }
  bool HmacAvailable(TNetDigestAlgorithm a) const { return HmacAvailableHook[int(a)](); }
  TNetHmacContext NewHmac(TNetDigestAlgorithm a, const TNetBytes& key) const {
    return NewHmacHook[int(a)](key);
  }
};

extern TNetCryptoHooks CryptoHooks;

// Raise ENetFIPSAlgorithmNotAllowed while FIPS mode is on: callers that need MD4 or MD5 ask first.
void CheckMD4Allowed();
void CheckMD5Allowed();
extern const char* const SFIPSAlgorithmNotAllowed;  // "Algorithm %s not permitted in FIPS mode"

// The inert table, for a binding's shut-down and for tests that replace entries and put them back.
TNetCryptoHooks DefaultCryptoHooks();

}  // namespace tk
