// Names that all share one value of the standard library's string hash (libstdc++'s, MurmurHash64A), made
// without its seed: two 8-byte blocks whose mixed words differ in the top bit only leave states that differ
// in the top bit, which the multiplication by an odd number keeps, and the second such block cancels it.
// So "aa" and "a'a'" leave the same state from any state, and k such pairs in a row give 2^k names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tk::colliding_names {

constexpr std::uint64_t kMul = 0xC6A4A7935BD1E995u;

inline std::uint64_t Mix(std::uint64_t k) {
  k *= kMul;
  k ^= k >> 47;
  return k * kMul;
}

inline std::uint64_t Unmix(std::uint64_t k) {
  std::uint64_t inverse = kMul;  // Newton's steps: each doubles the bits of the inverse that are right
  for (int i = 0; i < 6; ++i) inverse *= 2 - kMul * inverse;
  k *= inverse;
  k ^= k >> 47;
  return k * inverse;
}

inline std::string Block(std::uint64_t k) {
  std::string b(8, '\0');
  for (int i = 0; i < 8; ++i) b[size_t(i)] = char((k >> (8 * i)) & 0xFF);
  return b;
}

// Bytes a name may hold anywhere in a section line or a key: no blank or line end, none of the INI's own
// marks. (The second block of a pair differs from the first in its high bytes, which the top bit's flip
// leaves at 0x80 and above: names of printable ASCII alone collide otherwise.)
inline bool Plain(const std::string& block) {
  for (const char c : block)
    if (static_cast<unsigned char>(c) <= ' ' || c == '=' || c == '[' || c == ']' || c == ';') return false;
  return true;
}

// `count` distinct names of one length, `prefix` first, that share one hash value.
inline std::vector<std::string> Names(const std::string& prefix, size_t count) {
  std::string a, b;
  for (std::uint64_t seed = 0x4141414141414141u;; ++seed) {
    a = Block(seed), b = Block(Unmix(Mix(seed) ^ (std::uint64_t{1} << 63)));
    if (Plain(a) && Plain(b)) break;
  }
  // Blocks after the prefix start on a block boundary.
  const std::string start = prefix + std::string((8 - prefix.size() % 8) % 8, '_');
  int pairs = 0;
  while ((size_t{1} << pairs) < count) ++pairs;
  std::vector<std::string> names;
  for (size_t n = 0; n < count; ++n) {
    std::string name = start;
    for (int p = 0; p < pairs; ++p) name += (n >> p) & 1 ? b + b : a + a;
    names.push_back(name);
  }
  return names;
}

}  // namespace tk::colliding_names
