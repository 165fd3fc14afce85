// How the codec streams cut UTF-8 into characters: by the lead byte's pattern, never splitting one.
#pragma once

#include <cstddef>

#include "toolkit/base/Types.h"

namespace tk::xmlutf8 {

constexpr bool IsContinuation(Byte b) { return (b & 0xC0) == 0x80; }

// The length a lead byte announces: C0-DF two bytes, E0-EF three, F0-F7 four, any other byte one.
constexpr size_t GroupLength(Byte lead) {
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  return 1;
}

// The length of the character that starts at p[0], of the `count` bytes there: the lead byte and the
// continuation bytes it announces, up to the first byte that is not one.
inline size_t GroupLengthAt(const Byte* p, size_t count) {
  const size_t want = GroupLength(p[0]);
  size_t n = 1;
  while (n < want && n < count && IsContinuation(p[n])) ++n;
  return n;
}

// The start of the character holding byte end - 1, where data[0] starts a character. A byte that is
// not a continuation always starts one; a character is at most four bytes long.
inline size_t LastGroupStart(const Byte* data, size_t end) {
  size_t q = end - 1;
  for (int steps = 0; q > 0 && IsContinuation(data[q]) && steps < 3; ++steps) --q;
  if ((q == 0 || !IsContinuation(data[q])) && q + GroupLengthAt(data + q, end - q) >= end) return q;
  return end - 1;
}

// The length of the well-formed UTF-8 character at p[0] of the `count` bytes there (no overlong form, no
// surrogate, nothing above U+10FFFF); 0 when the bytes are not one, or when the character runs past them.
inline size_t WellFormedLengthAt(const Byte* p, size_t count) {
  const Byte b = p[0];
  if (b < 0x80) return 1;
  size_t n;
  Byte low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (count < n || p[1] < low || p[1] > high) return 0;
  for (size_t i = 2; i < n; ++i)
    if (!IsContinuation(p[i])) return 0;
  return n;
}

}  // namespace tk::xmlutf8
