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

}  // namespace tk::xmlutf8
