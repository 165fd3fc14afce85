// Adds a PEM certificate to the machine's "ROOT" store, as a Windows user trusts a certificate
// authority: the program's tests trust their CA this way in the Wine prefix, since the program verifies
// the service's certificate against the system's roots.
//   TrustCertificate <certificate.pem>
#include <windows.h>
// After the Windows header it needs.
#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: TrustCertificate <certificate.pem>\n");
    return 2;
  }
  // CTest gives the host's path; under Wine the host's root is drive Z:.
  const std::string path = argv[1][0] == '/' ? std::string("Z:") + argv[1] : std::string(argv[1]);
  std::ifstream in(path, std::ios::binary);
  const std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DWORD size = 0;
  if (pem.empty() || !CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()),
                                           CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
    std::fprintf(stderr, "TrustCertificate: %s holds no PEM certificate\n", argv[1]);
    return 1;
  }
  std::vector<BYTE> der(size);
  CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(),
                       &size, nullptr, nullptr);
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"ROOT");
  if (!store) {
    std::fprintf(stderr, "TrustCertificate: cannot open the ROOT store (error %lu)\n", GetLastError());
    return 1;
  }
  const BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size,
                                                      CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
  const DWORD error = GetLastError();
  CertCloseStore(store, 0);
  if (!added) {
    std::fprintf(stderr, "TrustCertificate: cannot add the certificate (error %lu)\n", error);
    return 1;
  }
  return 0;
}
