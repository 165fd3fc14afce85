// The UTF-8 check sixty-four bytes a step, by the faults of Utf8Avx2Check.cpp's byte pairs; compiled for
// AVX-512 with its byte permutes, double shifts and bit-matrix products (VBMI, VBMI2, GFNI) function by
// function and called only where the processor has them.
#include "toolkit/rtl/Utf8VectorCheck.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TK_UTF8_AVX512 1
#endif

namespace tk {

#if defined(TK_UTF8_AVX512)

namespace {

using namespace utf8vector;

#define TK_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,gfni")))

// The faults a pair's first byte allows, in one table of 64 by the low six bits of the leads (C0 to FF):
// kFirstHigh's and kFirstLow's together. Every byte below C0 allows kTwoContinuations alone: for a
// continuation that is what the two tables give. For ASCII, where they give kTooLong, an ASCII byte before
// a continuation still faults, but the fault is cancelled where a continuation is expected; then a lead
// one or two bytes before the ASCII byte expects a continuation at the ASCII byte too, which faults there.
struct TLeadFaults {
  Byte Bytes[64] = {};
  constexpr TLeadFaults() {
    for (unsigned lead = 0xC0; lead <= 0xFF; ++lead)
      Bytes[lead & 63] = kFirstHigh[lead >> 4] & kFirstLow[lead & 15];
  }
};
constexpr TLeadFaults kLeadFaults;

// kSecondHigh in each of the four lanes, which byte shuffles keep to.
struct TSecondHighLanes {
  Byte Bytes[64] = {};
  constexpr TSecondHighLanes() {
    for (unsigned i = 0; i < 64; ++i) Bytes[i] = kSecondHigh[i & 15];
  }
};
constexpr TSecondHighLanes kSecondHighLanes;

// The bit matrix that moves each byte's high nibble to its low one, zeros above: one instruction where a
// shift of words needs a mask after it.
constexpr long long kHighNibble = 0x1020408000000000;

TK_AVX512 inline __m512i Load(const void* p) { return _mm512_loadu_si512(p); }

struct TConstants {
  __m512i LeadFaults, SecondHigh, Continuations, FirstLead, ThirdLead, FourthLead, High, HighNibble;
};

TK_AVX512 TConstants MakeConstants() {
  TConstants c;
  c.LeadFaults = Load(kLeadFaults.Bytes);
  c.SecondHigh = Load(kSecondHighLanes.Bytes);
  c.Continuations = _mm512_set1_epi8(char(kTwoContinuations));
  c.FirstLead = _mm512_set1_epi8(char(0xC0));
  // Leads of three and four bytes: above these after a saturating subtraction, by 0x80 or more.
  c.ThirdLead = _mm512_set1_epi8(char(0xE0 - 0x80));
  c.FourthLead = _mm512_set1_epi8(char(0xF0 - 0x80));
  c.High = _mm512_set1_epi8(char(0x80));
  c.HighNibble = _mm512_set1_epi64(kHighNibble);
  return c;
}

// The faults of a step's bytes `input`, the step before's being `before`. The bytes one to three places
// back come from the two registers by double shifts of their 64-bit words (each word after the word
// before it), not from loads a byte or three back, which straddle two cache lines each, nor from byte
// shuffles, which compete with the lookups for the processor's few shuffle units.
TK_AVX512 inline __m512i Faults(const TConstants& c, __m512i input, __m512i before) {
  const __m512i wordsBefore = _mm512_maskz_alignr_epi64(0xFF, input, before, 7);
  const __m512i back1 = _mm512_shldi_epi64(input, wordsBefore, 8);
  const __m512i back2 = _mm512_shldi_epi64(input, wordsBefore, 16);
  const __m512i back3 = _mm512_shldi_epi64(input, wordsBefore, 24);
  const __m512i first = _mm512_mask_permutexvar_epi8(
      c.Continuations, _mm512_cmpge_epu8_mask(back1, c.FirstLead), back1, c.LeadFaults);
  const __m512i second =
      _mm512_shuffle_epi8(c.SecondHigh, _mm512_gf2p8affine_epi64_epi8(input, c.HighNibble, 0));
  // The third and fourth bytes of a character: a continuation after a continuation, as they must be.
  // 0xA8: (a | b) & c.
  const __m512i expected = _mm512_ternarylogic_epi32(_mm512_subs_epu8(back2, c.ThirdLead),
                                                     _mm512_subs_epu8(back3, c.FourthLead), c.High, 0xA8);
  // 0x6A: (a & b) ^ c.
  return _mm512_ternarylogic_epi32(first, second, expected, 0x6A);
}

// Whether a byte of `data` is past 127: the caller's run mostly begins at one, which ends this at once.
TK_AVX512 bool AnyWide(const Byte* data, size_t count) {
  for (size_t i = 0; i < count; i += 64)
    if (_mm512_movepi8_mask(Load(data + i)) != 0) return true;
  return false;
}

}  // namespace

bool Utf8Avx512Available() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
         __builtin_cpu_supports("gfni");
}

TK_AVX512 size_t Utf8Avx512Run(const Byte* data, size_t count, bool& error, bool& wide) {
  const size_t end = count / 64 * 64;
  if (end == 0) return 0;
  const TConstants c = MakeConstants();
  // The first step begins after a character's end, as after ASCII: zeros before it. Every step is judged
  // whole, ASCII or not: telling ASCII steps apart took a sixth more time on text that mixes scripts, and
  // saved it only on text with few letters past ASCII, whose parse takes many times the check's time.
  // Two steps a turn, their faults gathered into the ones before by one three-way OR (0xFE).
  __m512i before = _mm512_setzero_si512(), faults = before;
  size_t i = 0;
  for (; i + 128 <= end; i += 128) {
    const __m512i one = Load(data + i), two = Load(data + i + 64);
    faults = _mm512_ternarylogic_epi32(faults, Faults(c, one, before), Faults(c, two, one), 0xFE);
    before = two;
  }
  if (i < end) faults = _mm512_or_si512(faults, Faults(c, Load(data + i), before));
  error = _mm512_test_epi8_mask(faults, faults) != 0;
  wide = AnyWide(data, end);
  return WholeCharactersBefore(data, end);
}

#else

bool Utf8Avx512Available() { return false; }
size_t Utf8Avx512Run(const Byte*, size_t, bool&, bool&) { return 0; }

#endif

}  // namespace tk
