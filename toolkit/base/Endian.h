// Little- and big-endian fields of fixed file records, read and written byte by byte: records are never
// copied into structs, whose layout and alignment differ between compilers and targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "toolkit/base/Types.h"

namespace tk {

// Unchecked loads and stores: the caller has tested that the bytes are there (FitsWithin, Checked.h).
template <std::size_t N>
constexpr std::uint64_t LoadLE(const Byte* p) {
  std::uint64_t v = 0;
  for (std::size_t i = N; i-- > 0;) v = (v << 8) | p[i];
  return v;
}
template <std::size_t N>
constexpr std::uint64_t LoadBE(const Byte* p) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < N; ++i) v = (v << 8) | p[i];
  return v;
}
template <std::size_t N>
constexpr void StoreLE(Byte* p, std::uint64_t v) {
  for (std::size_t i = 0; i < N; ++i, v >>= 8) p[i] = static_cast<Byte>(v);
}
template <std::size_t N>
constexpr void StoreBE(Byte* p, std::uint64_t v) {
  for (std::size_t i = N; i-- > 0; v >>= 8) p[i] = static_cast<Byte>(v);
}

constexpr Word LoadU16LE(const Byte* p) { return static_cast<Word>(LoadLE<2>(p)); }
constexpr Word LoadU16BE(const Byte* p) { return static_cast<Word>(LoadBE<2>(p)); }
constexpr Cardinal LoadU32LE(const Byte* p) { return static_cast<Cardinal>(LoadLE<4>(p)); }
constexpr Cardinal LoadU32BE(const Byte* p) { return static_cast<Cardinal>(LoadBE<4>(p)); }
constexpr std::uint64_t LoadU64LE(const Byte* p) { return LoadLE<8>(p); }
constexpr std::uint64_t LoadU64BE(const Byte* p) { return LoadBE<8>(p); }
constexpr void StoreU16LE(Byte* p, Word v) { StoreLE<2>(p, v); }
constexpr void StoreU16BE(Byte* p, Word v) { StoreBE<2>(p, v); }
constexpr void StoreU32LE(Byte* p, Cardinal v) { StoreLE<4>(p, v); }
constexpr void StoreU32BE(Byte* p, Cardinal v) { StoreBE<4>(p, v); }
constexpr void StoreU64LE(Byte* p, std::uint64_t v) { StoreLE<8>(p, v); }
constexpr void StoreU64BE(Byte* p, std::uint64_t v) { StoreBE<8>(p, v); }

// Reads the fields of a record in order. A read beyond the end returns 0 (an empty span for Bytes) and
// marks the reader failed for good, so a caller reads a whole record and tests Failed() once, then maps
// the failure to its own error.
class TByteReader {
 public:
  explicit TByteReader(std::span<const Byte> data) : FData(data) {}

  std::size_t Position() const { return FPos; }
  std::size_t Size() const { return FData.size(); }
  std::size_t Remaining() const { return FData.size() - FPos; }
  bool Failed() const { return FFailed; }
  // True when `count` more bytes can be read.
  bool Has(std::size_t count) const { return !FFailed && count <= Remaining(); }

  void Seek(std::size_t position) {
    if (position > FData.size())
      FFailed = true;
    else
      FPos = position;
  }
  void Skip(std::size_t count) { Take(count); }

  Byte U8() { return static_cast<Byte>(Field<1, false>()); }
  std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
  Word U16LE() { return static_cast<Word>(Field<2, false>()); }
  Word U16BE() { return static_cast<Word>(Field<2, true>()); }
  std::int16_t I16LE() { return static_cast<std::int16_t>(U16LE()); }
  std::int16_t I16BE() { return static_cast<std::int16_t>(U16BE()); }
  Cardinal U32LE() { return static_cast<Cardinal>(Field<4, false>()); }
  Cardinal U32BE() { return static_cast<Cardinal>(Field<4, true>()); }
  Longint I32LE() { return static_cast<Longint>(U32LE()); }
  Longint I32BE() { return static_cast<Longint>(U32BE()); }
  std::uint64_t U64LE() { return Field<8, false>(); }
  std::uint64_t U64BE() { return Field<8, true>(); }
  Int64 I64LE() { return static_cast<Int64>(U64LE()); }
  Int64 I64BE() { return static_cast<Int64>(U64BE()); }

  // The next `count` bytes, without copying.
  std::span<const Byte> Bytes(std::size_t count) {
    const Byte* p = Take(count);
    return p ? std::span<const Byte>(p, count) : std::span<const Byte>();
  }

 private:
  // The next `count` bytes, or nil once the reader has failed.
  const Byte* Take(std::size_t count) {
    if (!Has(count)) {
      FFailed = true;
      return nullptr;
    }
    const Byte* p = FData.data() + FPos;
    FPos += count;
    return p;
  }

  template <std::size_t N, bool BigEndian>
  std::uint64_t Field() {
    const Byte* p = Take(N);
    if (!p) return 0;
    return BigEndian ? LoadBE<N>(p) : LoadLE<N>(p);
  }

  std::span<const Byte> FData;
  std::size_t FPos = 0;
  bool FFailed = false;
};

}  // namespace tk
