// The OpenSSL implementations of CryptoHooks' entries, in place while the library is loaded.
#pragma once

#include "net/tls/OpenSSLLibrary.h"

namespace tk {

extern const char* const SNetDigestInitError;    // "EVP_DigestInit_ex error"
extern const char* const SNetDigestUpdateError;  // "EVP_DigestUpdate error"
extern const char* const SNetDigestFinalError;   // "EVP_DigestFinal_ex error"
extern const char* const SNetHmacInitError;      // "HMAC_Init_ex error"
extern const char* const SNetHmacUpdateError;    // "HMAC_Update error"
extern const char* const SNetHmacFinalError;     // "HMAC_Final error"

// True when the loaded library is of the 1.x generation (its version number in 0x10000000..0x1FFFFFFF);
// false for OpenSSL 3 and when nothing is loaded.
bool IsOpenSsl1x();
// HMAC_Init_ex, HMAC_Update and HMAC_Final where the library has them; 0 (failure) where it has not.
// (The generations before 1.0 named other forms, which no library we load still has.)
int HmacInitCompat(openssl::HMAC_CTX* ctx, const void* key, int length, const openssl::EVP_MD* md,
                   openssl::ENGINE* engine);
int HmacUpdateCompat(openssl::HMAC_CTX* ctx, const unsigned char* data, std::size_t length);
int HmacFinalCompat(openssl::HMAC_CTX* ctx, unsigned char* digest, unsigned* length);

// Called by the loader once the functions are resolved: fetches the algorithms the library's providers
// offer (MD4 only where a provider still has it; MD2 never) and replaces every hook entry.
void InstallOpenSslCryptoHooks();
// Called by the loader before the files go: the inert entries come back and the fetched algorithms go.
void RemoveOpenSslCryptoHooks();

}  // namespace tk
