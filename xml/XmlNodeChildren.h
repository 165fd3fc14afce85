// TXmlNodeChildren: the child list of a node, whose room a parse takes from its pool.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tk {

class TXmlNode;
class TXmlNodePool;

// A list of node pointers; it does not free the nodes, which their parent does (TXmlNode::FreeChildren).
// A parse grows a list from its pool, where a heap block of its own per parent was a good part of a
// load; any other growth, and any list a parse did not grow, is on the heap.
class TXmlNodeChildren {
 public:
  TXmlNodeChildren() = default;
  TXmlNodeChildren(const TXmlNodeChildren&) = delete;
  TXmlNodeChildren& operator=(const TXmlNodeChildren&) = delete;
  ~TXmlNodeChildren() { clear(); }

  size_t size() const { return FCount; }
  bool empty() const { return FCount == 0; }
  TXmlNode* operator[](size_t index) const { return FItems[index]; }
  TXmlNode* front() const { return FItems[0]; }
  TXmlNode* const* begin() const { return FItems; }
  TXmlNode* const* end() const { return FItems + FCount; }

  // Appends, growing from `pool` when one is given.
  void push_back(TXmlNode* node, TXmlNodePool* pool = nullptr);
  // Inserts at `index` in 0..size().
  void insert(size_t index, TXmlNode* node);
  // Removes the pointer at `index` and returns it.
  TXmlNode* take(size_t index);
  // Forgets every pointer and gives up the room.
  void clear();

 private:
  void Grow(TXmlNodePool* pool);

  // Sixteen bytes in all: every node has a list, most of them empty.
  TXmlNode** FItems = nullptr;
  std::uint32_t FCount = 0;
  std::uint32_t FCapacity : 31 = 0;
  std::uint32_t FPooled : 1 = 0;  // FItems lies in a pool, which frees it
};

}  // namespace tk
