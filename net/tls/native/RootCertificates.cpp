// The host build has no system store of its own: its TLS contexts trust what they are given.
#include "net/tls/RootCertificates.h"

namespace tk {

const std::vector<TNetBytes>& SystemRootCertificates() {
  static const std::vector<TNetBytes> none;
  return none;
}

}  // namespace tk
