// A keyed hash of byte strings (SipHash-2-4) under a key drawn at random once per process, for the maps
// over names that come from files or the network: without the key nobody can make many names fall on one
// hash value, which turns every lookup of a hashed map into a walk over all of them.
//   std::unordered_map<AnsiString, int, TKeyedHash> byName;
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tk {

// The hash of `bytes`; `tweak` adds a number to the bytes hashed (a record's field beside its name).
std::uint64_t KeyedHash(std::string_view bytes, std::uint64_t tweak = 0);
// The same under a key of the caller's, as the published test vectors give it.
std::uint64_t SipHash24(const std::uint64_t (&key)[2], std::string_view bytes);

// The hash functor of a map over names; looks up by any string form.
struct TKeyedHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view bytes) const { return static_cast<std::size_t>(KeyedHash(bytes)); }
};

}  // namespace tk
