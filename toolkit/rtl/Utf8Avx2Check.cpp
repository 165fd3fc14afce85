// The UTF-8 check thirty-two bytes a step, by table lookups of each byte pair's nibbles; compiled for
// AVX2 function by function and called only where the processor has it.
#include <cstring>

#include "toolkit/rtl/Utf8VectorCheck.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TK_UTF8_AVX2 1
#endif

namespace tk {

#if defined(TK_UTF8_AVX2)

namespace {

using namespace utf8vector;

#define TK_AVX2 __attribute__((target("avx2")))

TK_AVX2 inline __m256i Load(const Byte* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
TK_AVX2 inline __m256i Table(const Byte (&t)[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

struct TTables {
  __m256i FirstHigh, FirstLow, SecondHigh, Nibble, ThirdLead, FourthLead, High, Incomplete;
};

TK_AVX2 TTables MakeTables() {
  TTables t;
  t.FirstHigh = Table(kFirstHigh);
  t.FirstLow = Table(kFirstLow);
  t.SecondHigh = Table(kSecondHigh);
  t.Nibble = _mm256_set1_epi8(0x0F);
  // Leads of three and four bytes: above these after a saturating subtraction, by 0x80 or more.
  t.ThirdLead = _mm256_set1_epi8(char(0xE0 - 0x80));
  t.FourthLead = _mm256_set1_epi8(char(0xF0 - 0x80));
  t.High = _mm256_set1_epi8(char(0x80));
  // A step whose last bytes begin a character it does not hold whole: above these.
  Byte incomplete[32];
  std::memset(incomplete, 0xFF, sizeof incomplete);
  incomplete[29] = 0xF0 - 1;
  incomplete[30] = 0xE0 - 1;
  incomplete[31] = 0xC0 - 1;
  t.Incomplete = Load(incomplete);
  return t;
}

// The faults of the 32 bytes at `p`, whose three bytes before may be read.
TK_AVX2 inline __m256i Faults(const TTables& t, const Byte* p) {
  const __m256i input = Load(p), back1 = Load(p - 1);
  const __m256i firstHigh =
      _mm256_shuffle_epi8(t.FirstHigh, _mm256_and_si256(_mm256_srli_epi16(back1, 4), t.Nibble));
  const __m256i firstLow = _mm256_shuffle_epi8(t.FirstLow, _mm256_and_si256(back1, t.Nibble));
  const __m256i secondHigh =
      _mm256_shuffle_epi8(t.SecondHigh, _mm256_and_si256(_mm256_srli_epi16(input, 4), t.Nibble));
  const __m256i pairs = _mm256_and_si256(_mm256_and_si256(firstHigh, firstLow), secondHigh);
  // The third and fourth bytes of a character: a continuation after a continuation, as they must be.
  const __m256i expected = _mm256_and_si256(_mm256_or_si256(_mm256_subs_epu8(Load(p - 2), t.ThirdLead),
                                                            _mm256_subs_epu8(Load(p - 3), t.FourthLead)),
                                            t.High);
  return _mm256_xor_si256(pairs, expected);
}

}  // namespace

bool Utf8Avx2Available() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

TK_AVX2 size_t Utf8Avx2Run(const Byte* data, size_t count, bool& error, bool& wide) {
  const size_t end = count / 32 * 32;
  if (end == 0) return 0;
  const TTables t = MakeTables();
  // The first step begins after a character's end, as after ASCII: judged in a copy behind three zeros.
  // The bytes before the others are loaded again from where they stand: a step of 32 bytes straddles cache
  // lines half as often as one of 64, and taking them from the registers, as the AVX-512 kernel does,
  // costs more shuffles than the loads cost.
  Byte head[3 + 32] = {};
  std::memcpy(head + 3, data, 32);
  __m256i faults = Faults(t, head + 3);
  bool high = _mm256_movemask_epi8(Load(data)) != 0;
  for (size_t i = 32; i < end; i += 32) {
    if (_mm256_movemask_epi8(Load(data + i)) == 0) {
      // ASCII throughout: wrong only if the step before left a character open.
      faults = _mm256_or_si256(faults, _mm256_subs_epu8(Load(data + i - 32), t.Incomplete));
    } else {
      faults = _mm256_or_si256(faults, Faults(t, data + i));
      high = true;
    }
  }
  error = !_mm256_testz_si256(faults, faults);
  wide = high;
  return WholeCharactersBefore(data, end);
}

#else

bool Utf8Avx2Available() { return false; }
size_t Utf8Avx2Run(const Byte*, size_t, bool&, bool&) { return 0; }

#endif

}  // namespace tk
