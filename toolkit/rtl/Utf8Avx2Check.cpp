// The UTF-8 check thirty-two bytes a step, by table lookups of each byte pair's nibbles; compiled for
// AVX2 function by function and called only where the processor has it.
#include "toolkit/rtl/Utf8Avx2Check.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TK_UTF8_AVX2 1
#endif

namespace tk {

#if defined(TK_UTF8_AVX2)

namespace {

// What a pair of bytes (one, the first, and the byte after it) can be wrong with: each of three tables
// looked up by a nibble of the pair (the first byte's high and low nibble, the second's high nibble)
// gives the faults that nibble allows, and a fault stands where all three allow it. A continuation two
// or three places behind a lead of three or four bytes is expected, not a fault (kTwoContinuations).
enum : Byte {
  kTooShort = 1 << 0,          // a lead, then no continuation
  kTooLong = 1 << 1,           // ASCII, then a continuation
  kOverlong3 = 1 << 2,         // E0 80..9F
  kTooLarge = 1 << 3,          // F4 90..BF, F5 and up
  kSurrogate = 1 << 4,         // ED A0..BF
  kOverlong2 = 1 << 5,         // C0, C1
  kTooLarge1000 = 1 << 6,      // F5 and up, then 80..8F
  kOverlong4 = 1 << 6,         // F0 80..8F
  kTwoContinuations = 1 << 7,  // a continuation after a continuation
  kCarry = kTooShort | kTooLong | kTwoContinuations,
};

#define TK_AVX2 __attribute__((target("avx2")))

TK_AVX2 inline __m256i Table(Byte b0, Byte b1, Byte b2, Byte b3, Byte b4, Byte b5, Byte b6, Byte b7, Byte b8,
                             Byte b9, Byte b10, Byte b11, Byte b12, Byte b13, Byte b14, Byte b15) {
  const __m128i t =
      _mm_setr_epi8(char(b0), char(b1), char(b2), char(b3), char(b4), char(b5), char(b6), char(b7), char(b8),
                    char(b9), char(b10), char(b11), char(b12), char(b13), char(b14), char(b15));
  return _mm256_broadcastsi128_si256(t);
}

struct TTables {
  __m256i FirstHigh, FirstLow, SecondHigh, Nibble, ThirdLead, FourthLead, Incomplete;
};

TK_AVX2 TTables MakeTables() {
  constexpr Byte kTooLarges = kTooLarge | kTooLarge1000;
  TTables t;
  t.FirstHigh =
      Table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoContinuations,
            kTwoContinuations, kTwoContinuations, kTwoContinuations, kTooShort | kOverlong2, kTooShort,
            kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
  t.FirstLow =
      Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
            kCarry | kTooLarge, kCarry | kTooLarges, kCarry | kTooLarges, kCarry | kTooLarges,
            kCarry | kTooLarges, kCarry | kTooLarges, kCarry | kTooLarges, kCarry | kTooLarges,
            kCarry | kTooLarges, kCarry | kTooLarges | kSurrogate, kCarry | kTooLarges, kCarry | kTooLarges);
  constexpr Byte kContinuation = kTooLong | kOverlong2 | kTwoContinuations;
  t.SecondHigh = Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                       kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4,
                       kContinuation | kOverlong3 | kTooLarge, kContinuation | kSurrogate | kTooLarge,
                       kContinuation | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort);
  t.Nibble = _mm256_set1_epi8(0x0F);
  // Leads of three and four bytes: above these after a saturating subtraction, by 0x80 or more.
  t.ThirdLead = _mm256_set1_epi8(char(0xE0 - 0x80));
  t.FourthLead = _mm256_set1_epi8(char(0xF0 - 0x80));
  // A step whose last bytes begin a character it does not hold whole: above these.
  t.Incomplete =
      _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                       -1, -1, -1, -1, -1, -1, -1, char(0xF0 - 1), char(0xE0 - 1), char(0xC0 - 1));
  return t;
}

// The faults of the 32 bytes of `input`, given the bytes one, two and three places back of each.
TK_AVX2 inline __m256i Faults(const TTables& t, __m256i input, __m256i back1, __m256i back2, __m256i back3) {
  const __m256i firstHigh =
      _mm256_shuffle_epi8(t.FirstHigh, _mm256_and_si256(_mm256_srli_epi16(back1, 4), t.Nibble));
  const __m256i firstLow = _mm256_shuffle_epi8(t.FirstLow, _mm256_and_si256(back1, t.Nibble));
  const __m256i secondHigh =
      _mm256_shuffle_epi8(t.SecondHigh, _mm256_and_si256(_mm256_srli_epi16(input, 4), t.Nibble));
  const __m256i pairs = _mm256_and_si256(_mm256_and_si256(firstHigh, firstLow), secondHigh);
  // The third and fourth bytes of a character: a continuation after a continuation, as they must be.
  const __m256i expected = _mm256_and_si256(
      _mm256_or_si256(_mm256_subs_epu8(back2, t.ThirdLead), _mm256_subs_epu8(back3, t.FourthLead)),
      _mm256_set1_epi8(char(0x80)));
  return _mm256_xor_si256(pairs, expected);
}

TK_AVX2 inline __m256i Load(const Byte* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

}  // namespace

bool Utf8Avx2Available() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

TK_AVX2 size_t Utf8Avx2Run(const Byte* data, size_t count, bool& error, bool& wide) {
  const size_t end = count / 32 * 32;
  if (end == 0) return 0;
  const TTables t = MakeTables();
  // The first step begins after a character's end, as after ASCII; the bytes before the others are
  // loaded again from where they stand (cheaper than shifting them in from the step before).
  __m256i input = Load(data), faults = _mm256_setzero_si256();
  bool high = _mm256_movemask_epi8(input) != 0;
  if (high) {
    const __m256i zero = _mm256_setzero_si256(), head = _mm256_permute2x128_si256(zero, input, 0x21);
    faults = Faults(t, input, _mm256_alignr_epi8(input, head, 15), _mm256_alignr_epi8(input, head, 14),
                    _mm256_alignr_epi8(input, head, 13));
  }
  for (size_t i = 32; i < end; i += 32) {
    input = Load(data + i);
    if (_mm256_movemask_epi8(input) == 0) {
      // ASCII throughout: wrong only if the step before left a character open.
      faults = _mm256_or_si256(faults, _mm256_subs_epu8(Load(data + i - 32), t.Incomplete));
    } else {
      faults = _mm256_or_si256(faults,
                               Faults(t, input, Load(data + i - 1), Load(data + i - 2), Load(data + i - 3)));
      high = true;
    }
  }
  error = !_mm256_testz_si256(faults, faults);
  wide = high;
  // A character the last step begins and does not hold whole is judged again from its first byte on.
  for (size_t k = 1; k <= 3 && k <= end; ++k) {
    const Byte b = data[end - k];
    if (b < 0x80) break;
    if (b >= 0xC0) return size_t(b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2) > k ? end - k : end;
  }
  return end;
}

#else

bool Utf8Avx2Available() { return false; }
size_t Utf8Avx2Run(const Byte*, size_t, bool&, bool&) { return 0; }

#endif

}  // namespace tk
