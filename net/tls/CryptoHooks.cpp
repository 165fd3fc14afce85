// CryptoHooks and its inert defaults.
#include "net/tls/CryptoHooks.h"

#include "net/tls/OpenSSLExceptions.h"

namespace tk {

namespace {
// Supplies a hook table whose entries can be called before any binding has filled it. The inert
// routines report nothing available, return null contexts and empty digests, and ignore updates.
// The FIPS checks read the same table, so MD4 and MD5 are allowed until a hook reports FIPS mode.
bool NotAvailable() { return false; }
bool NoFipsMode(bool) { return false; }
TNetDigestContext NoContext() { return nullptr; }
void NoUpdate(TNetDigestContext, const TNetBytes&) {}
TNetBytes NoDigest(TNetDigestContext) { return {}; }
TNetHmacContext NoHmac(const TNetBytes&) { return nullptr; }
void NoHmacUpdate(TNetHmacContext, const TNetBytes&) {}
TNetBytes NoHmacDigest(TNetHmacContext) { return {}; }
}  // namespace

TNetCryptoHooks DefaultCryptoHooks() {
  // Every entry is assigned below, because callers invoke the hooks without testing them for null.
  // A hook added to the structure needs a default here too.
  TNetCryptoHooks hooks{};
  hooks.GetFipsModeHook = &NotAvailable;
  hooks.SetFipsModeHook = &NoFipsMode;
  hooks.DigestLayerAvailableHook = &NotAvailable;
  // The index is the numeric value of TNetDigestAlgorithm, 0 for MD2 to 7 for SHA512, so the count
  // must grow with the enumeration.
  for (int i = 0; i < NetDigestAlgorithmCount; ++i) {
    hooks.DigestAvailableHook[i] = &NotAvailable;
    hooks.NewDigestHook[i] = &NoContext;
    hooks.HmacAvailableHook[i] = &NotAvailable;
    hooks.NewHmacHook[i] = &NoHmac;
  }
  hooks.UpdateDigestHook = &NoUpdate;
  hooks.FinishDigestHook = &NoDigest;
  hooks.HmacLayerAvailableHook = &NotAvailable;
  hooks.UpdateHmacHook = &NoHmacUpdate;
  hooks.FinishHmacHook = &NoHmacDigest;
  return hooks;
}

TNetCryptoHooks CryptoHooks = DefaultCryptoHooks();

const char* const SFIPSAlgorithmNotAllowed = "Algorithm %s not permitted in FIPS mode";

namespace {
void CheckAllowed(const char* algorithm) {
  if (CryptoHooks.GetFipsModeHook()) throw ENetFIPSAlgorithmNotAllowed(SFIPSAlgorithmNotAllowed, {algorithm});
}
}  // namespace

void CheckMD4Allowed() { CheckAllowed("MD4"); }
void CheckMD5Allowed() { CheckAllowed("MD5"); }

}  // namespace tk
