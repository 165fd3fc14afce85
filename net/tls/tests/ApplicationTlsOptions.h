// The TLS options the translator's window definition gives its TLS handler (SSL 3.0 named, no mode, no
// verification flags), with the test CA as the trusted root.
#pragma once

#include "net/tls/SSLOptions.h"
#include "net/tls/tests/TlsTestFiles.h"

namespace tk::tlstest {

inline void ApplyApplicationsTlsOptions(TNetSSLOptions* o) {
  o->SetMethod(sslvSSLv3);
  o->SetSSLVersions({sslvSSLv3});
  o->Mode = sslmUnassigned;
  o->VerifyMode = {};
  o->VerifyDepth = 0;
  o->RootCertFile = CertPath("ca.pem");
}

}  // namespace tk::tlstest
