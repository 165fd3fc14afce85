// TXmlNodeChildren: growth on the heap or in a parse's pool.
#include "xml/XmlNodeChildren.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "xml/XmlCopyBytes.h"
#include "xml/XmlNodePool.h"

namespace tk {

namespace {
// A first list on the heap: the allocator's smallest block holds the count and two pointers anyway.
constexpr size_t kFirstHeapCapacity = 2;
// In a pool a list costs what it holds, and grows in small steps while it is short (the blocks it
// outgrows serve other lists, TXmlNodePool::Recycle): most parents have a few children, and a first list
// of four was a tenth of a document of small records. A long list doubles, as the large blocks it
// outgrows mostly stay unused.
constexpr size_t kFirstPoolCapacity = 2;
constexpr size_t kSmallPoolList = 8;
size_t PoolCapacityAfter(size_t count) {
  if (count == 0) return kFirstPoolCapacity;
  return count < kSmallPoolList ? count + 2 : count * 2;
}
}  // namespace

void TXmlNodeChildren::push_back(TXmlNode* node, TXmlNodePool* pool) {
  if (!FBlock || FBlock->Count == FBlock->Capacity) Grow(pool);
  FBlock->Items()[FBlock->Count++] = node;
}

void TXmlNodeChildren::AssignParsed(TXmlNode* const* nodes, size_t count, TXmlNodePool* pool) {
  if (count >= std::numeric_limits<std::uint32_t>::max() / 4)
    throw std::length_error("XML child list too long");
  auto* block = static_cast<TBlock*>(pool->AllocateRecycled(sizeof(TBlock) + count * sizeof(TXmlNode*)));
  block->Count = static_cast<std::uint32_t>(count);
  block->Capacity = static_cast<std::uint32_t>(count);
  block->Pooled = 1;
  XmlCopyBytes(reinterpret_cast<char*>(block->Items()), reinterpret_cast<const char*>(nodes),
               count * sizeof(TXmlNode*));
  FBlock = block;
}

void TXmlNodeChildren::insert(size_t index, TXmlNode* node) {
  if (!FBlock || FBlock->Count == FBlock->Capacity) Grow(nullptr);
  TXmlNode** items = FBlock->Items();
  std::memmove(items + index + 1, items + index, (FBlock->Count - index) * sizeof(TXmlNode*));
  items[index] = node;
  ++FBlock->Count;
}

TXmlNode* TXmlNodeChildren::take(size_t index) {
  TXmlNode** items = FBlock->Items();
  TXmlNode* node = items[index];
  std::memmove(items + index, items + index + 1, (FBlock->Count - index - 1) * sizeof(TXmlNode*));
  --FBlock->Count;
  return node;
}

void TXmlNodeChildren::clear() {
  if (FBlock && !FBlock->Pooled) ::operator delete(FBlock);
  FBlock = nullptr;
}

void TXmlNodeChildren::Grow(TXmlNodePool* pool) {
  const size_t count = FBlock ? FBlock->Count : 0;
  if (count >= std::numeric_limits<std::uint32_t>::max() / 4)
    throw std::length_error("XML child list too long");
  const size_t capacity = pool ? PoolCapacityAfter(count) : count ? count * 2 : kFirstHeapCapacity;
  static_assert(alignof(TBlock) <= TXmlNodePool::Alignment && sizeof(TBlock) % alignof(TXmlNode*) == 0);
  const size_t bytes = sizeof(TBlock) + capacity * sizeof(TXmlNode*);
  auto* block = static_cast<TBlock*>(pool ? pool->AllocateRecycled(bytes) : ::operator new(bytes));
  block->Count = static_cast<std::uint32_t>(count);
  block->Capacity = static_cast<std::uint32_t>(capacity);
  block->Pooled = pool != nullptr ? 1 : 0;
  if (count) std::memcpy(block->Items(), FBlock->Items(), count * sizeof(TXmlNode*));
  // The block outgrown goes back to the pool it came from, which the list's new block comes from too.
  if (pool && FBlock && FBlock->Pooled) {
    pool->Recycle(FBlock, sizeof(TBlock) + FBlock->Capacity * sizeof(TXmlNode*));
    FBlock = nullptr;
  }
  clear();
  FBlock = block;
}

}  // namespace tk
