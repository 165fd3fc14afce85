// The OpenSSL implementations of CryptoHooks' entries, in place while the library is loaded.
#pragma once

namespace tk {

extern const char* const SNetDigestInitError;    // "EVP_DigestInit_ex error"
extern const char* const SNetDigestUpdateError;  // "EVP_DigestUpdate error"
extern const char* const SNetDigestFinalError;   // "EVP_DigestFinal_ex error"
extern const char* const SNetHmacInitError;      // "HMAC_Init_ex error"
extern const char* const SNetHmacUpdateError;    // "HMAC_Update error"
extern const char* const SNetHmacFinalError;     // "HMAC_Final error"

// Called by the loader once the functions are resolved: fetches the algorithms the library's providers
// offer (MD4 only where a provider still has it; MD2 never) and replaces every hook entry.
void InstallOpenSslCryptoHooks();
// Called by the loader before the files go: the inert entries come back and the fetched algorithms go.
void RemoveOpenSslCryptoHooks();

}  // namespace tk
