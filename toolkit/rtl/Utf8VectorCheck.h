// The UTF-8 check of TUtf8TextCheck many bytes a step, for processors with AVX2 or AVX-512: the kernels
// and the tables they share.
#pragma once

#include <cstddef>

#include "toolkit/base/Types.h"

namespace tk {

// Whether this processor (and its system, which must keep the wide registers) runs the kernel.
bool Utf8Avx2Available();
bool Utf8Avx512Available();

// The check over `count` bytes begun at a character's first byte, in whole steps of 32 (AVX2) or 64
// (AVX-512) bytes: `error` tells of a fault among them, `wide` of a byte past 127. The count returned
// ends before a character the last step cuts (its bytes judged so far were found right), for a check byte
// by byte to go on from there; it is 0 when `count` is below one step.
size_t Utf8Avx2Run(const Byte* data, size_t count, bool& error, bool& wide);
size_t Utf8Avx512Run(const Byte* data, size_t count, bool& error, bool& wide);

namespace utf8vector {

// What a pair of bytes (one, and the byte after it) can be wrong with: each of three tables looked up by
// a nibble of the pair (the first byte's high and low nibble, the second's high nibble) gives the faults
// that nibble allows, and a fault stands where all three allow it. A continuation two or three places
// behind a lead of three or four bytes is expected, not a fault (kTwoContinuations).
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
  kTooLarges = kTooLarge | kTooLarge1000,
  kContinuation = kTooLong | kOverlong2 | kTwoContinuations,
};

// By the first byte's high nibble.
constexpr Byte kFirstHigh[16] = {kTooLong,
                                 kTooLong,
                                 kTooLong,
                                 kTooLong,
                                 kTooLong,
                                 kTooLong,
                                 kTooLong,
                                 kTooLong,
                                 kTwoContinuations,
                                 kTwoContinuations,
                                 kTwoContinuations,
                                 kTwoContinuations,
                                 kTooShort | kOverlong2,
                                 kTooShort,
                                 kTooShort | kOverlong3 | kSurrogate,
                                 kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
// By the first byte's low nibble.
constexpr Byte kFirstLow[16] = {kCarry | kOverlong3 | kOverlong2 | kOverlong4,
                                kCarry | kOverlong2,
                                kCarry,
                                kCarry,
                                kCarry | kTooLarge,
                                kCarry | kTooLarges,
                                kCarry | kTooLarges,
                                kCarry | kTooLarges,
                                kCarry | kTooLarges,
                                kCarry | kTooLarges,
                                kCarry | kTooLarges,
                                kCarry | kTooLarges,
                                kCarry | kTooLarges,
                                kCarry | kTooLarges | kSurrogate,
                                kCarry | kTooLarges,
                                kCarry | kTooLarges};
// By the second byte's high nibble.
constexpr Byte kSecondHigh[16] = {kTooShort,
                                  kTooShort,
                                  kTooShort,
                                  kTooShort,
                                  kTooShort,
                                  kTooShort,
                                  kTooShort,
                                  kTooShort,
                                  kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4,
                                  kContinuation | kOverlong3 | kTooLarge,
                                  kContinuation | kSurrogate | kTooLarge,
                                  kContinuation | kSurrogate | kTooLarge,
                                  kTooShort,
                                  kTooShort,
                                  kTooShort,
                                  kTooShort};

// The bytes of `data` up to `end` that a kernel's steps judged whole: short of the character that the
// last three bytes begin and do not hold.
inline size_t WholeCharactersBefore(const Byte* data, size_t end) {
  for (size_t k = 1; k <= 3 && k <= end; ++k) {
    const Byte b = data[end - k];
    if (b < 0x80) break;
    if (b >= 0xC0) return size_t(b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2) > k ? end - k : end;
  }
  return end;
}

}  // namespace utf8vector

}  // namespace tk
