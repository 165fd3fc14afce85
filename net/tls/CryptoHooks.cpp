// CryptoHooks and its inert defaults.
#include "net/tls/CryptoHooks.h"

namespace tk {

namespace {
bool NotAvailable() { return false; }
bool NoFipsMode(bool) { return false; }
TNetDigestContext NoContext() { return nullptr; }
void NoUpdate(TNetDigestContext, const TNetBytes&) {}
TNetBytes NoDigest(TNetDigestContext) { return {}; }
}  // namespace

TNetCryptoHooks DefaultCryptoHooks() {
  TNetCryptoHooks hooks{};
  hooks.GetFipsModeHook = &NotAvailable;
  hooks.SetFipsModeHook = &NoFipsMode;
  hooks.DigestLayerAvailableHook = &NotAvailable;
  for (int i = 0; i < NetDigestAlgorithmCount; ++i) {
    hooks.DigestAvailableHook[i] = &NotAvailable;
    hooks.NewDigestHook[i] = &NoContext;
  }
  hooks.UpdateDigestHook = &NoUpdate;
  hooks.FinishDigestHook = &NoDigest;
  return hooks;
}

TNetCryptoHooks CryptoHooks = DefaultCryptoHooks();

}  // namespace tk
