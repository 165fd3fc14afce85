// The walk along a section's PARENTCLASS chain, shared by every inherited read and lookup of a skin.
#pragma once

#include <array>

namespace tk {

// How many parents a chain may climb; a deeper chain, like a cycle, counts as having no further value.
constexpr int MaxParentDepth = 64;

// Calls `found(index)` for `start` and then for each parent that `parentOf(index)` names (-1: none),
// until `found` answers true; returns whether it did. A loop and a walk, never a recursion, so the stack
// does not grow with the chain; a section met twice ends the walk, as does the depth limit.
template <class ParentOf, class Found>
bool SearchParentChain(int start, ParentOf parentOf, Found found) {
  std::array<int, MaxParentDepth + 1> visited{};
  int depth = 0;
  for (int index = start; index >= 0 && depth <= MaxParentDepth; index = parentOf(index)) {
    for (int i = 0; i < depth; ++i)
      if (visited[static_cast<size_t>(i)] == index) return false;
    visited[static_cast<size_t>(depth++)] = index;
    if (found(index)) return true;
  }
  return false;
}

}  // namespace tk
