// XmlCopyBytes: memcpy with no call for the few bytes of most of a parse's values and attribute entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tk {

// Sixteen bytes, copied as one.
struct TXmlSixteenBytes {
  std::uint64_t Words[2];
};

// The call of the C library's memcpy was a fortieth of a load of small elements. Two overlapping words of
// the largest size that fits cover any count up to twice that size, those of sixteen bytes up to 32 (a
// child list of four).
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
    pair(TXmlSixteenBytes());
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
