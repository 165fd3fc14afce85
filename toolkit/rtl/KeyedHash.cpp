// A keyed hash of byte strings.
#include "toolkit/rtl/KeyedHash.h"

#include <random>

#include "toolkit/base/Endian.h"

namespace tk {

namespace {

// Computes SipHash-2-4 over a byte string: the key seeds four words of state, each 8-byte
// little-endian block is absorbed with two rounds, and four more rounds finish. SipHash24 uses the
// caller's key, KeyedHash one drawn once per process, so its values must not be stored or compared
// across runs.
constexpr std::uint64_t Rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct TSipState {
  std::uint64_t v0, v1, v2, v3;

  void Round() {
    v0 += v1, v1 = Rotl(v1, 13), v1 ^= v0, v0 = Rotl(v0, 32);
    v2 += v3, v3 = Rotl(v3, 16), v3 ^= v2;
    v0 += v3, v3 = Rotl(v3, 21), v3 ^= v0;
    v2 += v1, v1 = Rotl(v1, 17), v1 ^= v2, v2 = Rotl(v2, 32);
  }
  void Absorb(std::uint64_t m) {
    v3 ^= m;
    Round(), Round();
    v0 ^= m;
  }
};

std::uint64_t SipHash(const std::uint64_t (&key)[2], std::uint64_t tweak, bool tweaked,
                      std::string_view bytes) {
  TSipState s{key[0] ^ 0x736f6d6570736575u, key[1] ^ 0x646f72616e646f6du, key[0] ^ 0x6c7967656e657261u,
              key[1] ^ 0x7465646279746573u};
  // The tweak goes in as a block of its own ahead of the bytes and is not counted in the length
  // below.
  if (tweaked) s.Absorb(tweak);
  const auto* p = reinterpret_cast<const Byte*>(bytes.data());
  const size_t n = bytes.size(), whole = n & ~size_t{7};
  for (size_t i = 0; i < whole; i += 8) s.Absorb(LoadU64LE(p + i));
  // The last block holds the length modulo 256 in its top byte and the leftover bytes beneath. For
  // 11 bytes, bytes 8 to 10 land at shifts 0, 8 and 16, under a top byte of 11.
  std::uint64_t last = std::uint64_t(n & 0xFF) << 56;
  for (size_t i = whole; i < n; ++i) last |= std::uint64_t(p[i]) << (8 * (i - whole));
  s.Absorb(last);
  s.v2 ^= 0xFF;
  s.Round(), s.Round(), s.Round(), s.Round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

struct TProcessKey {
  std::uint64_t Key[2];
  TProcessKey() {
    std::random_device random;
    for (std::uint64_t& k : Key) k = (std::uint64_t(random()) << 32) ^ random();
  }
};

}  // namespace

std::uint64_t SipHash24(const std::uint64_t (&key)[2], std::string_view bytes) {
  return SipHash(key, 0, false, bytes);
}

std::uint64_t KeyedHash(std::string_view bytes, std::uint64_t tweak) {
  static const TProcessKey key;
  return SipHash(key.Key, tweak, tweak != 0, bytes);
}

}  // namespace tk
