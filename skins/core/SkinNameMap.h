// The one map type of the skin engine over names a skin's files give (sections, keys, items, packed
// entries, image files): hashed with the process's keyed hash, so that no skin can hold names that all
// share one hash value and make every lookup walk them, and counting the names it compares and the bytes it
// hashes, which tell the work of a load or a paint from its names alone.
//   TSkinNameMap<AnsiString, int> sections;
//   sections.try_emplace(name, index);
#pragma once

#include <atomic>
#include <string_view>
#include <unordered_map>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/KeyedHash.h"

namespace tk {

// Names compared by the skin engine's name maps in this process so far, and the bytes of names they hashed.
inline std::atomic<Int64> SkinNameComparisons{0};
inline std::atomic<Int64> SkinNameHashedBytes{0};

inline void CountSkinNameComparison() { SkinNameComparisons.fetch_add(1, std::memory_order_relaxed); }

struct TSkinNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    SkinNameHashedBytes.fetch_add(Int64(name.size()), std::memory_order_relaxed);
    return TKeyedHash()(name);
  }
};

struct TSkinNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    CountSkinNameComparison();
    return a == b;
  }
};

template <class Key, class Value>
using TSkinNameMap = std::unordered_map<Key, Value, TSkinNameHash, TSkinNameEqual>;

}  // namespace tk
