// The Windows "ROOT" certificate store, read through the crypto API.
#include "net/tls/RootCertificates.h"

// clang-format off
#include "toolkit/platform/win32/Win32.h"
#include <wincrypt.h>
// clang-format on

namespace tk {

namespace {
std::vector<TNetBytes> ReadRootStore() {
  std::vector<TNetBytes> certificates;
  HCERTSTORE store = CertOpenSystemStoreA(0, "ROOT");
  if (!store) return certificates;
  PCCERT_CONTEXT cert = nullptr;
  while ((cert = CertEnumCertificatesInStore(store, cert)) != nullptr)
    certificates.emplace_back(cert->pbCertEncoded, cert->pbCertEncoded + cert->cbCertEncoded);
  CertCloseStore(store, 0);
  return certificates;
}
}  // namespace

const std::vector<TNetBytes>& SystemRootCertificates() {
  static const std::vector<TNetBytes> certificates = ReadRootStore();
  return certificates;
}

}  // namespace tk
