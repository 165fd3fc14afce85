// The walk along a section's PARENTCLASS chain, shared by every inherited read and lookup of a skin.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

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

// For every index below `count` at once, the first of its chain (itself, then each parent that
// `parentOf` names) for which `holds` answers true, or -1: the answers SearchParentChain gives one index at
// a time, in time linear in `count` however long the chains. Each index is walked up to the first index
// already answered, so every index is walked once; its distance to its holder is one more than its
// parent's, and past the depth limit, as in a loop of indexes none of which holds, there is no holder.
template <class ParentOf, class Holds>
std::vector<int> NearestHolders(size_t count, ParentOf parentOf, Holds holds) {
  constexpr int Unknown = -2, OnPath = -3, Far = MaxParentDepth + 1;
  std::vector<int> holder(count, Unknown), distance(count, Far);
  std::vector<int> path;
  for (size_t start = 0; start < count; ++start) {
    int x = static_cast<int>(start), found = -1, d = Far;
    path.clear();
    while (x >= 0) {
      int& h = holder[static_cast<size_t>(x)];
      if (h == OnPath) break;
      if (h != Unknown) {
        found = h;
        d = distance[static_cast<size_t>(x)];
        break;
      }
      if (holds(x)) {
        found = h = x;
        d = distance[static_cast<size_t>(x)] = 0;
        break;
      }
      h = OnPath;
      path.push_back(x);
      x = parentOf(x);
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      d = d < Far ? d + 1 : Far;
      holder[static_cast<size_t>(*it)] = d < Far ? found : -1;
      distance[static_cast<size_t>(*it)] = d;
    }
  }
  return holder;
}

}  // namespace tk
