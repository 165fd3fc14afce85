// The UTF-8 check sixty-four bytes a step, by the lookups of Utf8Avx2Check.cpp's thirty-two; compiled for
// AVX-512 (its byte and word operations) function by function and called only where the processor has it.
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

// One step's bytes and the bytes before them, each taken from the step's own register and the step
// before's by lane rotations: loads at one to three bytes before a step each straddle two cache lines,
// which made the check read its input at half the speed of memory.
struct TStep {
  __m512i Input, Back1, Back2, Back3;
};

TK_AVX512 inline TStep StepAt(const Byte* p, __m512i before) {
  TStep s;
  s.Input = Load(p);
  // The step before's last lane, then the step's first three (all eight words kept: the plain form
  // passes GCC an undefined value it warns of).
  const __m512i shifted = _mm512_maskz_alignr_epi64(0xFF, s.Input, before, 6);
  s.Back1 = _mm512_alignr_epi8(s.Input, shifted, 15);
  s.Back2 = _mm512_alignr_epi8(s.Input, shifted, 14);
  s.Back3 = _mm512_alignr_epi8(s.Input, shifted, 13);
  return s;
}

struct TTables {
  __m512i FirstHigh, FirstLow, SecondHigh, Nibble, ThirdLead, FourthLead, High;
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
  return t;
}

TK_AVX512 inline __m512i Faults(const TTables& t, const TStep& s) {
  const __m512i firstHigh =
      _mm512_shuffle_epi8(t.FirstHigh, _mm512_and_si512(_mm512_srli_epi16(s.Back1, 4), t.Nibble));
  const __m512i firstLow = _mm512_shuffle_epi8(t.FirstLow, _mm512_and_si512(s.Back1, t.Nibble));
  const __m512i secondHigh =
      _mm512_shuffle_epi8(t.SecondHigh, _mm512_and_si512(_mm512_srli_epi16(s.Input, 4), t.Nibble));
  const __m512i expected = _mm512_and_si512(
      _mm512_or_si512(_mm512_subs_epu8(s.Back2, t.ThirdLead), _mm512_subs_epu8(s.Back3, t.FourthLead)),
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
  // The first step begins after a character's end, as after ASCII: zeros before it. Every step is judged
  // whole, ASCII or not: telling ASCII steps apart took a sixth more time on text that mixes scripts, and
  // saved it only on text with few letters past ASCII, whose parse takes many times the check's time.
  __m512i before = _mm512_setzero_si512(), faults = before, high = before;
  for (size_t i = 0; i < end; i += 64) {
    const TStep s = StepAt(data + i, before);
    faults = _mm512_or_si512(faults, Faults(t, s));
    high = _mm512_or_si512(high, s.Input);
    before = s.Input;
  }
  error = _mm512_test_epi8_mask(faults, faults) != 0;
  wide = _mm512_movepi8_mask(high) != 0;
  return WholeCharactersBefore(data, end);
}

#else

bool Utf8Avx512Available() { return false; }
size_t Utf8Avx512Run(const Byte*, size_t, bool&, bool&) { return 0; }

#endif

}  // namespace tk
