// The UTF-8 check sixty-four bytes a step, as Utf8Avx2Check.cpp's thirty-two; compiled for AVX-512 (its
// byte and word operations) function by function and called only where the processor has it.
#include <cstring>

#include "toolkit/rtl/Utf8VectorCheck.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TK_UTF8_AVX512 1
#endif

namespace tk {

#if defined(TK_UTF8_AVX512)

namespace {

using namespace utf8vector;

#define TK_AVX512 __attribute__((target("avx512f,avx512bw")))

TK_AVX512 inline __m512i Load(const Byte* p) { return _mm512_loadu_si512(p); }
// A table in each of the four lanes, which the lookups keep to (loaded whole: GCC's broadcast of a lane
// warns of an undefined value it passes).
TK_AVX512 inline __m512i Table(const Byte (&t)[16]) {
  Byte lanes[64];
  for (size_t lane = 0; lane < 4; ++lane) std::memcpy(lanes + 16 * lane, t, 16);
  return Load(lanes);
}

struct TTables {
  __m512i FirstHigh, FirstLow, SecondHigh, Nibble, ThirdLead, FourthLead, High, Incomplete;
};

TK_AVX512 TTables MakeTables() {
  TTables t;
  t.FirstHigh = Table(kFirstHigh);
  t.FirstLow = Table(kFirstLow);
  t.SecondHigh = Table(kSecondHigh);
  t.Nibble = _mm512_set1_epi8(0x0F);
  t.ThirdLead = _mm512_set1_epi8(char(0xE0 - 0x80));
  t.FourthLead = _mm512_set1_epi8(char(0xF0 - 0x80));
  t.High = _mm512_set1_epi8(char(0x80));
  Byte incomplete[64];
  std::memset(incomplete, 0xFF, sizeof incomplete);
  incomplete[61] = 0xF0 - 1;
  incomplete[62] = 0xE0 - 1;
  incomplete[63] = 0xC0 - 1;
  t.Incomplete = Load(incomplete);
  return t;
}

TK_AVX512 inline __m512i Faults(const TTables& t, const Byte* p) {
  const __m512i input = Load(p), back1 = Load(p - 1);
  const __m512i firstHigh =
      _mm512_shuffle_epi8(t.FirstHigh, _mm512_and_si512(_mm512_srli_epi16(back1, 4), t.Nibble));
  const __m512i firstLow = _mm512_shuffle_epi8(t.FirstLow, _mm512_and_si512(back1, t.Nibble));
  const __m512i secondHigh =
      _mm512_shuffle_epi8(t.SecondHigh, _mm512_and_si512(_mm512_srli_epi16(input, 4), t.Nibble));
  const __m512i expected = _mm512_and_si512(_mm512_or_si512(_mm512_subs_epu8(Load(p - 2), t.ThirdLead),
                                                            _mm512_subs_epu8(Load(p - 3), t.FourthLead)),
                                            t.High);
  // 0x80: the three tables' faults together (a & b & c), in one step.
  return _mm512_xor_si512(_mm512_ternarylogic_epi32(firstHigh, firstLow, secondHigh, 0x80), expected);
}

}  // namespace

bool Utf8Avx512Available() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

TK_AVX512 size_t Utf8Avx512Run(const Byte* data, size_t count, bool& error, bool& wide) {
  const size_t end = count / 64 * 64;
  if (end == 0) return 0;
  const TTables t = MakeTables();
  Byte head[3 + 64] = {};
  std::memcpy(head + 3, data, 64);
  __m512i faults = Faults(t, head + 3);
  bool high = _mm512_movepi8_mask(Load(data)) != 0;
  for (size_t i = 64; i < end; i += 64) {
    if (_mm512_movepi8_mask(Load(data + i)) == 0) {
      faults = _mm512_or_si512(faults, _mm512_subs_epu8(Load(data + i - 64), t.Incomplete));
    } else {
      faults = _mm512_or_si512(faults, Faults(t, data + i));
      high = true;
    }
  }
  error = _mm512_test_epi8_mask(faults, faults) != 0;
  wide = high;
  return WholeCharactersBefore(data, end);
}

#else

bool Utf8Avx512Available() { return false; }
size_t Utf8Avx512Run(const Byte*, size_t, bool&, bool&) { return 0; }

#endif

}  // namespace tk
