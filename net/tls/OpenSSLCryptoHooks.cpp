// CryptoHooks over OpenSSL 3's digest and HMAC layers, with algorithms fetched from its providers.
#include "net/tls/OpenSSLCryptoHooks.h"

#include <array>
#include <utility>

#include "net/tls/CryptoHooks.h"
#include "net/tls/OpenSSLErrors.h"

namespace tk {

// Serves digests and HMACs to the rest of the library by filling the CryptoHooks table with
// functions that call OpenSSL. Installing fetches the algorithms into the shared Algorithms array,
// and the per-algorithm entries look there on every call. A context is created by a New entry, fed
// by Update and ended by Finish, which frees it and returns the digest; between these calls it
// travels as an opaque handle. A failed OpenSSL call becomes an exception carrying the queued
// error. Installation needs the resolved functions, and removal must come before they are cleared.
const char* const SNetDigestInitError = "EVP_DigestInit_ex error";
const char* const SNetDigestUpdateError = "EVP_DigestUpdate error";
const char* const SNetDigestFinalError = "EVP_DigestFinal_ex error";
const char* const SNetHmacInitError = "HMAC_Init_ex error";
const char* const SNetHmacUpdateError = "HMAC_Update error";
const char* const SNetHmacFinalError = "HMAC_Final error";

bool IsOpenSsl1x() {
  if (!OpenSsl.OpenSSL_version_num) return false;
  const unsigned long v = OpenSsl.OpenSSL_version_num();
  return v >= 0x10000000UL && v <= 0x1FFFFFFFUL;
}

int HmacInitCompat(openssl::HMAC_CTX* ctx, const void* key, int length, const openssl::EVP_MD* md,
                   openssl::ENGINE* engine) {
  return OpenSsl.HMAC_Init_ex ? OpenSsl.HMAC_Init_ex(ctx, key, length, md, engine) : 0;
}

int HmacUpdateCompat(openssl::HMAC_CTX* ctx, const unsigned char* data, std::size_t length) {
  return OpenSsl.HMAC_Update ? OpenSsl.HMAC_Update(ctx, data, length) : 0;
}

int HmacFinalCompat(openssl::HMAC_CTX* ctx, unsigned char* digest, unsigned* length) {
  return OpenSsl.HMAC_Final ? OpenSsl.HMAC_Final(ctx, digest, length) : 0;
}

namespace {

// Provider names in the order of TNetDigestAlgorithm; MD2 has none in OpenSSL 3.
constexpr std::array<const char*, NetDigestAlgorithmCount> AlgorithmNames = {
    nullptr, "MD4", "MD5", "SHA1", "SHA224", "SHA256", "SHA384", "SHA512"};
// The size of a SHA-512 result, the longest in the table above. The final calls write straight
// into a buffer of this size, so a longer digest would need a larger value.
constexpr unsigned kMaxDigestSize = 64;

// Fetched once per load: an algorithm that no loaded provider implements stays nil (MD4 lives in the
// legacy provider, which a default installation does not load), and the hash classes then use their own
// code for it.
std::array<openssl::EVP_MD*, NetDigestAlgorithmCount> Algorithms{};

bool DigestLayerAvailable() {
  return OpenSsl.EVP_MD_CTX_new && OpenSsl.EVP_MD_CTX_free && OpenSsl.EVP_DigestInit_ex &&
         OpenSsl.EVP_DigestUpdate && OpenSsl.EVP_DigestFinal_ex;
}

// These functions are optional in the binding, so a load can succeed without them. The layer
// counts as present only when all five were resolved.
bool HmacLayerAvailable() {
  return OpenSsl.HMAC_CTX_new && OpenSsl.HMAC_CTX_free && OpenSsl.HMAC_Init_ex && OpenSsl.HMAC_Update &&
         OpenSsl.HMAC_Final;
}

bool FipsMode() {
  return OpenSsl.EVP_default_properties_is_fips_enabled &&
         OpenSsl.EVP_default_properties_is_fips_enabled(nullptr) != 0;
}

// The null argument selects OpenSSL's default library context. The result is false both when the
// function is absent and when OpenSSL refuses the change.
bool SetFipsMode(bool mode) {
  return OpenSsl.EVP_default_properties_enable_fips &&
         OpenSsl.EVP_default_properties_enable_fips(nullptr, mode ? 1 : 0) == 1;
}

openssl::EVP_MD_CTX* AsDigest(TNetDigestContext c) { return reinterpret_cast<openssl::EVP_MD_CTX*>(c); }
openssl::HMAC_CTX* AsHmac(TNetHmacContext c) { return reinterpret_cast<openssl::HMAC_CTX*>(c); }

// `md` must not be null; NewDigest<I> checks that first. On failure the context is freed before
// the raise, which does not return, and freeing a null context does nothing in OpenSSL.
TNetDigestContext NewDigestContext(const openssl::EVP_MD* md) {
  openssl::EVP_MD_CTX* ctx = OpenSsl.EVP_MD_CTX_new();
  if (!ctx || OpenSsl.EVP_DigestInit_ex(ctx, md, nullptr) != 1) {
    OpenSsl.EVP_MD_CTX_free(ctx);
    RaiseCryptoError(&ENetDigestInitEx::ClassInfo, SNetDigestInitError);
  }
  return reinterpret_cast<TNetDigestContext>(ctx);
}

// A failure raises but leaves the context allocated, so its holder still has to pass it to
// FinishDigest.
void UpdateDigest(TNetDigestContext c, const TNetBytes& bytes) {
  if (OpenSsl.EVP_DigestUpdate(AsDigest(c), bytes.data(), bytes.size()) != 1)
    RaiseCryptoError(&ENetDigestInitEx::ClassInfo, SNetDigestUpdateError);
}

// Releases the context whatever happens: callers finish a context exactly once.
TNetBytes FinishDigest(TNetDigestContext c) {
  // NewDigest<I> gives a null context for an algorithm that was not fetched, and finishing that
  // yields an empty digest.
  if (!c) return {};
  TNetBytes digest(kMaxDigestSize);
  unsigned size = 0;
  const int ok = OpenSsl.EVP_DigestFinal_ex(AsDigest(c), digest.data(), &size);
  // The outcome is kept in `ok` so that the context is freed before a possible raise.
  OpenSsl.EVP_MD_CTX_free(AsDigest(c));
  if (ok != 1) RaiseCryptoError(&ENetDigestFinalEx::ClassInfo, SNetDigestFinalError);
  // Cuts the 64-byte buffer to what OpenSSL wrote, for example 16 bytes for MD5.
  digest.resize(size);
  return digest;
}

TNetHmacContext NewHmacContext(const openssl::EVP_MD* md, const TNetBytes& key) {
  openssl::HMAC_CTX* ctx = OpenSsl.HMAC_CTX_new();
  if (!ctx || HmacInitCompat(ctx, key.data(), int(key.size()), md, nullptr) != 1) {
    OpenSsl.HMAC_CTX_free(ctx);
    RaiseCryptoError(&ENetDigestInitEx::ClassInfo, SNetHmacInitError);
  }
  return reinterpret_cast<TNetHmacContext>(ctx);
}

void UpdateHmac(TNetHmacContext c, const TNetBytes& bytes) {
  if (HmacUpdateCompat(AsHmac(c), bytes.data(), bytes.size()) != 1)
    RaiseCryptoError(&ENetDigestInitEx::ClassInfo, SNetHmacUpdateError);
}

// Follows FinishDigest: null gives an empty result, and the context is freed on success and
// failure alike.
TNetBytes FinishHmac(TNetHmacContext c) {
  if (!c) return {};
  TNetBytes digest(kMaxDigestSize);
  unsigned size = 0;
  const int ok = HmacFinalCompat(AsHmac(c), digest.data(), &size);
  OpenSsl.HMAC_CTX_free(AsHmac(c));
  if (ok != 1) RaiseCryptoError(&ENetDigestFinalEx::ClassInfo, SNetHmacFinalError);
  digest.resize(size);
  return digest;
}

// One entry per algorithm; each knows its index at compile time, as plain function pointers must.
template <int I>
bool DigestAvailable() {
  // Reads the array at call time, so the answer turns false as soon as removal has cleared the
  // entry.
  return Algorithms[I] != nullptr;
}
template <int I>
TNetDigestContext NewDigest() {
  return Algorithms[I] ? NewDigestContext(Algorithms[I]) : nullptr;
}
template <int I>
bool HmacAvailable() {
  return Algorithms[I] != nullptr;
}
template <int I>
TNetHmacContext NewHmac(const TNetBytes& key) {
  return Algorithms[I] ? NewHmacContext(Algorithms[I], key) : nullptr;
}

// Expands once per index: for I = 2 it stores &NewDigest<2> in NewDigestHook[2], which serves the
// MD5 fetched under AlgorithmNames[2]. Names and hook slots must therefore keep the same order.
template <size_t... I>
void FillPerAlgorithm(TNetCryptoHooks& hooks, std::index_sequence<I...>) {
  ((hooks.DigestAvailableHook[I] = &DigestAvailable<I>), ...);
  ((hooks.NewDigestHook[I] = &NewDigest<I>), ...);
  ((hooks.HmacAvailableHook[I] = &HmacAvailable<I>), ...);
  ((hooks.NewHmacHook[I] = &NewHmac<I>), ...);
}

}  // namespace

void InstallOpenSslCryptoHooks() {
  // EVP_MD_fetch is called unchecked because the binding makes it mandatory. Each fetched
  // algorithm is a reference that RemoveOpenSslCryptoHooks gives back.
  for (size_t i = 0; i < Algorithms.size(); ++i)
    Algorithms[i] = AlgorithmNames[i] ? OpenSsl.EVP_MD_fetch(nullptr, AlgorithmNames[i], nullptr) : nullptr;
  // A refused fetch queues an error that is no one's failure.
  ClearOpenSslErrors();

  // Building on the defaults leaves a valid entry in any slot not set here, and CryptoHooks is
  // assigned only once the table is complete.
  TNetCryptoHooks hooks = DefaultCryptoHooks();
  hooks.GetFipsModeHook = &FipsMode;
  hooks.SetFipsModeHook = &SetFipsMode;
  hooks.DigestLayerAvailableHook = &DigestLayerAvailable;
  hooks.UpdateDigestHook = &UpdateDigest;
  hooks.FinishDigestHook = &FinishDigest;
  hooks.HmacLayerAvailableHook = &HmacLayerAvailable;
  hooks.UpdateHmacHook = &UpdateHmac;
  hooks.FinishHmacHook = &FinishHmac;
  FillPerAlgorithm(hooks, std::make_index_sequence<NetDigestAlgorithmCount>());
  CryptoHooks = hooks;
}

void RemoveOpenSslCryptoHooks() {
  // The default hooks return first, so that no entry still leads to an algorithm being freed.
  // EVP_MD_free itself is reached through the OpenSsl table, which must still be filled.
  CryptoHooks = DefaultCryptoHooks();
  for (openssl::EVP_MD*& md : Algorithms) {
    if (md) OpenSsl.EVP_MD_free(md);
    md = nullptr;
  }
}

}  // namespace tk
