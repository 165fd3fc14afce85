// TXmlNodeChildren: growth on the heap or in a parse's pool.
#include "xml/XmlNodeChildren.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "xml/XmlNodePool.h"

namespace tk {

namespace {
// A first list on the heap: the allocator's smallest block holds three pointers anyway.
constexpr size_t kFirstHeapCapacity = 3;
// In a pool a list costs what it holds: most parents have a few children.
constexpr size_t kFirstPoolCapacity = 4;
}  // namespace

void TXmlNodeChildren::push_back(TXmlNode* node, TXmlNodePool* pool) {
  if (FCount == FCapacity) Grow(pool);
  FItems[FCount++] = node;
}

void TXmlNodeChildren::insert(size_t index, TXmlNode* node) {
  if (FCount == FCapacity) Grow(nullptr);
  std::memmove(FItems + index + 1, FItems + index, (FCount - index) * sizeof(TXmlNode*));
  FItems[index] = node;
  ++FCount;
}

TXmlNode* TXmlNodeChildren::take(size_t index) {
  TXmlNode* node = FItems[index];
  std::memmove(FItems + index, FItems + index + 1, (FCount - index - 1) * sizeof(TXmlNode*));
  --FCount;
  return node;
}

void TXmlNodeChildren::clear() {
  if (!FPooled) delete[] FItems;
  FItems = nullptr;
  FCount = FCapacity = 0;
  FPooled = 0;
}

void TXmlNodeChildren::Grow(TXmlNodePool* pool) {
  if (FCapacity >= std::numeric_limits<std::uint32_t>::max() / 4)
    throw std::length_error("XML child list too long");
  const size_t capacity = FCapacity ? size_t{FCapacity} * 2 : pool ? kFirstPoolCapacity : kFirstHeapCapacity;
  TXmlNode** items =
      pool ? static_cast<TXmlNode**>(pool->Allocate(capacity * sizeof(TXmlNode*))) : new TXmlNode*[capacity];
  if (FCount) std::memcpy(items, FItems, FCount * sizeof(TXmlNode*));
  if (!FPooled) delete[] FItems;
  FItems = items;
  FCapacity = static_cast<std::uint32_t>(capacity);
  FPooled = pool != nullptr ? 1 : 0;
}

}  // namespace tk
