// XmlCopyBytes: memcpy with no call for the few bytes of most of a parse's values and attribute entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tk {

// The call of the C library's memcpy was a fortieth of a load of small elements. Two overlapping words of
// the largest size that fits cover any count up to twice that size, and two overlapping pairs of eight
// bytes up to 32 (a child list of four).
inline void XmlCopyBytes(char* to, const char* from, size_t count) {
  const auto pair = [&](auto word) {
    decltype(word) head, tail;
    std::memcpy(&head, from, sizeof word);
    std::memcpy(&tail, from + count - sizeof word, sizeof word);
    std::memcpy(to, &head, sizeof word);
    std::memcpy(to + count - sizeof word, &tail, sizeof word);
  };
  if (count > 32) {
    std::memcpy(to, from, count);
  } else if (count > 16) {
    std::uint64_t head[2], tail[2];
    std::memcpy(head, from, 16);
    std::memcpy(tail, from + count - 16, 16);
    std::memcpy(to, head, 16);
    std::memcpy(to + count - 16, tail, 16);
  } else if (count >= 8) {
    pair(std::uint64_t());
  } else if (count >= 4) {
    pair(std::uint32_t());
  } else if (count >= 2) {
    pair(std::uint16_t());
  } else if (count == 1) {
    *to = *from;
  }
}

}  // namespace tk
