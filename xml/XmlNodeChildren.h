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

  size_t size() const { return FBlock ? FBlock->Count : 0; }
  bool empty() const { return size() == 0; }
  TXmlNode* operator[](size_t index) const { return FBlock->Items()[index]; }
  TXmlNode* front() const { return FBlock->Items()[0]; }
  TXmlNode* const* begin() const { return FBlock ? FBlock->Items() : nullptr; }
  TXmlNode* const* end() const { return FBlock ? FBlock->Items() + FBlock->Count : nullptr; }

  // Appends, growing from `pool` when one is given.
  void push_back(TXmlNode* node, TXmlNodePool* pool = nullptr);
  // Makes the list, empty until then, the `count` nodes at `nodes`, in a block of `pool` that holds them
  // exactly (a parse's list, complete).
  void AssignParsed(TXmlNode* const* nodes, size_t count, TXmlNodePool* pool);
  // Inserts at `index` in 0..size().
  void insert(size_t index, TXmlNode* node);
  // Removes the pointer at `index` and returns it.
  TXmlNode* take(size_t index);
  // Forgets every pointer and gives up the room.
  void clear();

 private:
  // The count and room before the pointers, in the block itself: a node's list costs it one pointer,
  // and most nodes have no children.
  struct TBlock {
    std::uint32_t Count;
    std::uint32_t Capacity : 31;
    std::uint32_t Pooled : 1;  // the block lies in a pool, which frees it
    TXmlNode** Items() { return reinterpret_cast<TXmlNode**>(this + 1); }
  };

  void Grow(TXmlNodePool* pool);

  TBlock* FBlock = nullptr;
};

}  // namespace tk
