// The UTF-8 encoder's steps over UTF-16 units, for the encoder and for writers that encode as they go (the
// JSON writer escapes and encodes a string in one pass with them).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/platform/Utf8.h"

namespace tk::platform::utf8_steps {

constexpr char16_t kReplacement = 0xFFFD;

// Writes the UTF-8 form of `c` at `p` and returns the position after it.
inline char* PutUtf8(char* p, char32_t c) {
  if (c < 0x80) {
    *p++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | (c >> 6));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (c >> 12));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (c >> 18));
    *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return p;
}

// Runs of ASCII are the common case in every text this program codes: they are tested and copied
// eight bytes (or four units) at a time, and in a block that holds other characters too the ASCII ones
// before the first of those.
constexpr std::uint64_t kHighBits8 = 0x8080808080808080u;
constexpr std::uint64_t kNonAscii16 = 0xFF80FF80FF80FF80u;

// The elements of `bits` (elements of `width` bits loaded from memory) before the first with a bit set.
inline unsigned ElementsBeforeFirstSet(std::uint64_t bits, unsigned width) {
  if (bits == 0) return 64 / width;
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<unsigned>(std::countr_zero(bits)) / width;
  else
    return static_cast<unsigned>(std::countl_zero(bits)) / width;
}

// Text that mixes scripts (a word of Cyrillic, a space, a word of Chinese) changes the length of its
// units' forms from one unit to the next, where a branch on that length is mispredicted again and again. So a
// unit that is no half of a pair is stored as a whole little-endian word whatever its length, of which
// its first one to three bytes count and the next form writes over the rest: hence the encoder's slack.
// The forms are chosen by masks, which the compiler keeps (it made a choice by `?:` a branch).
constexpr std::uint32_t BmpForm(std::uint32_t c) {
  const std::uint32_t two = 0x80C0u | c >> 6 | (c & 0x3F) << 8;
  const std::uint32_t three = 0x8080E0u | c >> 12 | (c >> 6 & 0x3F) << 8 | (c & 0x3F) << 16;
  const std::uint32_t fromTwo = 0u - std::uint32_t(c >= 0x80), fromThree = 0u - std::uint32_t(c >= 0x800);
  return (c & ~fromTwo) | (two & fromTwo & ~fromThree) | (three & fromThree);
}
// A form stored as one word (byte by byte, the compiler made four stores of it after the vector work).
inline void StoreForm(char* p, std::uint32_t form) {
  if constexpr (std::endian::native == std::endian::big)
    form = (form >> 24) | ((form >> 8) & 0xFF00) | ((form << 8) & 0xFF0000) | (form << 24);
  std::memcpy(p, &form, sizeof form);
}
inline char* PutBmpForm(char* p, std::uint32_t c) {
  StoreForm(p, BmpForm(c));
  return p + 1 + (c >= 0x80) + (c >= 0x800);
}

// The encoder's steps over blocks of eight units: whether they are all ASCII, how many lead before the
// first half of a pair (8 for none), eight ASCII units as their bytes, and eight units with no half of a
// pair among them as PutBmpForm puts them one after another, but for the first `skip`, whose forms are
// already written. Here without the vector unit...
struct TPortableBlocks {
  static bool IsAscii8(const char16_t* in) {
    std::uint64_t words[2];
    std::memcpy(words, in, sizeof words);
    return ((words[0] | words[1]) & kNonAscii16) == 0;
  }
  static unsigned UnitsBeforeHalf8(const char16_t* in) {
    std::uint64_t words[2];
    std::memcpy(words, in, sizeof words);
    // A lane of a half is zero after this; a borrow starts only in such a lane, so the first lane whose
    // top bit the test sets is the first half.
    constexpr std::uint64_t kEachLane = 0x0001000100010001u, kTops = 0x8000800080008000u;
    unsigned before = 0;
    for (const std::uint64_t w : words) {
      const std::uint64_t x = (w & 0xF800F800F800F800u) ^ 0xD800D800D800D800u;
      const unsigned lanes = ElementsBeforeFirstSet((x - kEachLane) & ~x & kTops, 16);
      before += lanes;
      if (lanes < 4) break;
    }
    return before;
  }
  static void PutAscii8(char* out, const char16_t* in) {
    for (unsigned k = 0; k < 8; ++k) out[k] = static_cast<char>(in[k]);
  }
  static char* PutBmpBlock8(char* o, const char16_t* in, unsigned skip) {
    for (unsigned k = skip; k < 8; ++k) o = PutBmpForm(o, in[k]);
    return o;
  }
};

#if defined(__SSE2__)
// ... and with it (every x86-64 processor): eight units tested and packed at once, and their forms and
// lengths made together, so that only the stores of mixed text go one by one.
struct TVectorBlocks {
  static __m128i Load(const char16_t* in) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)); }
  static __m128i Each(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static bool IsAscii8(const char16_t* in) {
    const __m128i high = _mm_and_si128(Load(in), Each(0xFF80));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
  }
  static unsigned UnitsBeforeHalf8(const char16_t* in) {
    const __m128i top = _mm_and_si128(Load(in), Each(0xF800));
    const unsigned halves = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(top, Each(0xD800))));
    return halves ? static_cast<unsigned>(std::countr_zero(halves)) / 2 : 8;
  }
  static void PutAscii8(char* out, const char16_t* in) {
    const __m128i units = Load(in);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
  }
  static char* PutBmpBlock8(char* o, const char16_t* in, unsigned skip) {
    // In the units' own lanes, each form's first two bytes and its third; interleaved, they are the forms.
    const __m128i c = Load(in);
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_cmpeq_epi16(zero, zero);
    const __m128i upper = _mm_srli_epi16(c, 6);
    const __m128i two =
        _mm_or_si128(_mm_or_si128(Each(0x80C0), upper), _mm_slli_epi16(_mm_and_si128(c, Each(0x3F)), 8));
    const __m128i threeLead = _mm_or_si128(_mm_or_si128(Each(0x80E0), _mm_srli_epi16(c, 12)),
                                           _mm_slli_epi16(_mm_and_si128(upper, Each(0x3F)), 8));
    // -1 in the lanes of units from 0x80, and of those from 0x800.
    const __m128i fromTwo = _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(c, Each(0xFF80)), zero), ones);
    const __m128i fromThree = _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(c, Each(0xF800)), zero), ones);
    const __m128i lead = _mm_or_si128(
        _mm_or_si128(_mm_andnot_si128(fromTwo, c), _mm_andnot_si128(fromThree, _mm_and_si128(fromTwo, two))),
        _mm_and_si128(fromThree, threeLead));
    const __m128i third = _mm_and_si128(fromThree, _mm_or_si128(Each(0x80), _mm_and_si128(c, Each(0x3F))));
    alignas(16) std::uint32_t forms[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(forms), _mm_unpacklo_epi16(lead, third));
    _mm_store_si128(reinterpret_cast<__m128i*>(forms + 4), _mm_unpackhi_epi16(lead, third));
    // The masks are -1 where true: a length is 1 less each. The skipped forms are stored where the first
    // one after them goes, which writes over them.
    const __m128i lengths = _mm_sub_epi16(_mm_sub_epi16(Each(1), fromTwo), fromThree);
    std::uint64_t each;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&each), _mm_packus_epi16(lengths, zero));
    each &= ~std::uint64_t(0) << (8 * skip);
    for (int k = 0; k < 8; ++k, each >>= 8) {
      StoreForm(o, forms[k]);
      o += each & 0xFF;
    }
    return o;
  }
};
using TNativeBlocks = TVectorBlocks;
#else
using TNativeBlocks = TPortableBlocks;
#endif

// The half of a pair at `in[i]`: with the low half after it, the pair's 4-byte form; alone, U+FFFD, or its
// own 3-byte form when `keep`. Moves `i` past what it took.
inline char* PutSurrogate(char* o, const char16_t* in, size_t& i, size_t n, bool keep, bool* lone) {
  const char16_t c = in[i++];
  if (IsHighSurrogate(c) && i < n && IsLowSurrogate(in[i]))
    return PutUtf8(o, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (in[i++] - 0xDC00));
  if (lone) *lone = true;
  return PutBmpForm(o, keep ? c : kReplacement);
}

}  // namespace tk::platform::utf8_steps
