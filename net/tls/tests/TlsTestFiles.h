// Where the TLS tests find the certificates of the test CA that their CTest fixture makes.
#pragma once

#include <cstdlib>
#include <string>

#include "toolkit/base/Types.h"

namespace tk::tlstest {

// A file of the certificate folder (ZELMO_TLS_CERT_DIR); under Wine the Unix path gets its drive.
inline AnsiString CertPath(const std::string& name) {
  const char* base = std::getenv("ZELMO_TLS_CERT_DIR");
  std::string path = std::string(base ? base : ".") + "/" + name;
#ifdef _WIN32
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
  return path;
}

}  // namespace tk::tlstest
