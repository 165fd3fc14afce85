// The certificates of the system's trusted root store, for the TLS layer's own certificate store.
#pragma once

#include <vector>

#include "net/core/Bytes.h"

namespace tk {

// Each certificate's DER bytes; read from the system once per process (the host build has no such
// store and gives none).
const std::vector<TNetBytes>& SystemRootCertificates();

}  // namespace tk
