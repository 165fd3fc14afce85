// MD4 and MD5: padding and length field shared, each with its own compression function.
#include "net/tls/HashMessageDigest.h"

#include <bit>
#include <cstdint>

#include "toolkit/base/Endian.h"

namespace tk {

// Computes MD4 and MD5 digests, either through the digest layer of the hooks or with the code
// here. IsDigestLayerAvailable answers for the class's own algorithm and NewDigest opens a hook
// context for it, while NativeDigestBytes is the route without the layer. That route pulls the
// stream into BlockBytes one 64-byte block at a time and calls the virtual CompressBlock, which
// folds the block into StateWords. MD5 replaces the compression and the choice of algorithm and
// inherits the rest. Block and state belong to the object, so it can run one native digest at a
// time.
TK_IMPLEMENT_CLASS(TNetHashMessageDigest4, TNetHashMessageDigest)
TK_IMPLEMENT_CLASS(TNetHashMessageDigest5, TNetHashMessageDigest4)

namespace {

constexpr int BlockSize = 64;
constexpr int LengthOffset = 56;  // where the 64-bit bit count starts in the last block

// Fills the range even from a stream that delivers in pieces; only a stream that runs dry raises (the
// toolkit's EReadError, through ReadBuffer).
void ReadFully(TStream* stream, Byte* p, Longint count) {
  while (count > 0) {
    const Longint got = stream->Read(p, count);
    if (got <= 0) {
      // Asking for the bytes still missing turns a dry stream into an exception, where carrying on
      // would digest stale block contents.
      stream->ReadBuffer(p, count);
      return;
    }
    p += got;
    count -= got;
  }
}

std::array<Cardinal, 16> BlockWords(const TNetBytes& block) {
  std::array<Cardinal, 16> x{};
  for (int i = 0; i < 16; ++i) x[i] = ReadUInt32At(block, i * 4);
  return x;
}

// The sine-derived constants of MD5: floor(abs(sin(i + 1)) * 2^32).
constexpr Cardinal MD5Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int MD5Shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

// The buffer gets its full 64 bytes here because NativeDigestBytes writes into it by pointer and
// index and never grows it.
TNetHashMessageDigest4::TNetHashMessageDigest4() { BlockBytes.assign(BlockSize, 0); }

AnsiString TNetHashMessageDigest4::DigestToHex(const TNetBytes& digest) { return WordsToHex(digest, 4); }

bool TNetHashMessageDigest4::IsDigestLayerAvailable() {
  return CryptoHooks.DigestLayerAvailableHook() && CryptoHooks.DigestAvailable(TNetDigestAlgorithm::MD4);
}

TNetDigestContext TNetHashMessageDigest4::NewDigest() {
  return CryptoHooks.NewDigest(TNetDigestAlgorithm::MD4);
}

// `size` must be the exact number of bytes to digest, zero or more: it goes into the length field,
// and a stream that ends sooner raises.
TNetBytes TNetHashMessageDigest4::NativeDigestBytes(TStream* stream, Int64 size) {
  // Starting from the fixed initial state keeps a digest independent of any this object computed
  // before.
  StateWords = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  const std::uint64_t bits =
      std::uint64_t(size) * 8;  // sizes here are far below 2^61; the field keeps the low 64 bits
  while (size >= BlockSize) {
    ReadFully(stream, BlockBytes.data(), BlockSize);
    CompressBlock();
    size -= BlockSize;
  }
  // At most 63 bytes remain. An exact multiple of 64 leaves 0, and the last block then holds
  // padding and length alone.
  const int n = int(size);
  ReadFully(stream, BlockBytes.data(), n);
  BlockBytes[n] = 0x80;
  int zeroFrom = n + 1;
  // The 0x80 marker must lie before the length field. With n = 55 it lands at 55 and the length
  // follows at 56, so one block is enough. With n = 56 it sits where the length belongs, so this
  // block is zero-filled and compressed, and a further block carries zeros and the length.
  if (n + 1 > LengthOffset) {
    std::fill(BlockBytes.begin() + n + 1, BlockBytes.end(), Byte{0});
    CompressBlock();
    zeroFrom = 0;
  }
  std::fill(BlockBytes.begin() + zeroFrom, BlockBytes.begin() + LengthOffset, Byte{0});
  StoreU64LE(&BlockBytes[LengthOffset], bits);
  CompressBlock();

  TNetBytes digest(16);
  for (int i = 0; i < 4; ++i) StoreUInt32At(LittleEndian32(StateWords[i]), digest, i * 4);
  return digest;
}

void TNetHashMessageDigest4::CompressBlock() {
  const auto x = BlockWords(BlockBytes);
  Cardinal a = StateWords[0], b = StateWords[1], c = StateWords[2], d = StateWords[3];
  const auto f = [](Cardinal x, Cardinal y, Cardinal z) { return (x & y) | (~x & z); };
  const auto g = [](Cardinal x, Cardinal y, Cardinal z) { return (x & y) | (x & z) | (y & z); };
  const auto h = [](Cardinal x, Cardinal y, Cardinal z) { return x ^ y ^ z; };
  // Each round walks the words in its own order with its own four shifts, rotating the roles of a..d.
  static constexpr int order2[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
  static constexpr int order3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  static constexpr int s1[4] = {3, 7, 11, 19}, s2[4] = {3, 5, 9, 13}, s3[4] = {3, 9, 11, 15};
  // A null `order` takes the words as they lie. Each step puts its result in b and moves the
  // others one place, so the roles come round again after four steps, the same period as `shifts`.
  const auto step = [&](auto fn, const int* order, const int* shifts, Cardinal add) {
    for (int i = 0; i < 16; ++i) {
      const Cardinal t = std::rotl(Cardinal(a + fn(b, c, d) + x[order ? order[i] : i] + add), shifts[i % 4]);
      a = d;
      d = c;
      c = b;
      b = t;
    }
  };
  step(f, nullptr, s1, 0);
  step(g, order2, s2, 0x5A827999);
  step(h, order3, s3, 0x6ED9EBA1);
  // Adding to the old state, modulo 2^32, chains this block to the ones before it.
  StateWords[0] += a;
  StateWords[1] += b;
  StateWords[2] += c;
  StateWords[3] += d;
}

bool TNetHashMessageDigest5::IsDigestLayerAvailable() {
  return CryptoHooks.DigestLayerAvailableHook() && CryptoHooks.DigestAvailable(TNetDigestAlgorithm::MD5);
}

TNetDigestContext TNetHashMessageDigest5::NewDigest() {
  return CryptoHooks.NewDigest(TNetDigestAlgorithm::MD5);
}

// Called by the inherited NativeDigestBytes. Each group of 16 steps has its own mixing function
// and word order: step 17 takes word (5 * 17 + 1) % 16 = 6, step 33 word (3 * 33 + 5) % 16 = 8 and
// step 49 word (7 * 49) % 16 = 7.
void TNetHashMessageDigest5::CompressBlock() {
  const auto x = BlockWords(BlockBytes);
  Cardinal a = StateWords[0], b = StateWords[1], c = StateWords[2], d = StateWords[3];
  for (int i = 0; i < 64; ++i) {
    Cardinal f;
    int k;
    switch (i / 16) {
      case 0:
        f = (b & c) | (~b & d);
        k = i;
        break;
      case 1:
        f = (d & b) | (~d & c);
        k = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        k = (3 * i + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        k = (7 * i) % 16;
        break;
    }
    const Cardinal t = b + std::rotl(Cardinal(a + f + MD5Sines[i] + x[k]), MD5Shifts[i / 16][i % 4]);
    a = d;
    d = c;
    c = b;
    b = t;
  }
  StateWords[0] += a;
  StateWords[1] += b;
  StateWords[2] += c;
  StateWords[3] += d;
}

}  // namespace tk
