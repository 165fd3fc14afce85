// TXmlAttributeEntries: attribute entries in one block.
#include "xml/XmlAttributeEntries.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "xml/XmlNodePool.h"

namespace tk {

namespace {

constexpr size_t kOffsetSize = sizeof(std::uint32_t);
// The smallest block: an element's first attribute usually has company.
constexpr size_t kMinimumCapacity = 64;

// `a` + `b`, refused past what the offsets and the 31-bit capacity address.
size_t CheckedSum(size_t a, size_t b) {
  size_t sum;
  if (__builtin_add_overflow(a, b, &sum) || sum > std::numeric_limits<std::uint32_t>::max() / 2)
    throw std::length_error("XML attribute entries too long");
  return sum;
}

}  // namespace

size_t TXmlAttributeEntries::EndOf(size_t index) const {
  std::uint32_t end;
  std::memcpy(&end, FBlock + FCapacity - kOffsetSize * (index + 1), kOffsetSize);
  return end;
}

void TXmlAttributeEntries::SetEndOf(size_t index, size_t end) {
  const auto value = static_cast<std::uint32_t>(end);
  std::memcpy(FBlock + FCapacity - kOffsetSize * (index + 1), &value, kOffsetSize);
}

std::string_view TXmlAttributeEntries::operator[](size_t index) const {
  const size_t start = StartOf(index);
  return std::string_view(FBlock + start, EndOf(index) - start);
}

void TXmlAttributeEntries::reserve(size_t count, size_t bytes, TXmlNodePool* pool) {
  const size_t needed = CheckedSum(CheckedSum(Used(), bytes), CheckedSum(FCount, count) * kOffsetSize);
  if (needed <= FCapacity) return;
  if (!pool || FBlock) {
    Regrow(needed);
    return;
  }
  const size_t capacity = CheckedSum((needed + kOffsetSize - 1) / kOffsetSize * kOffsetSize, 0);
  FBlock = static_cast<char*>(pool->Allocate(capacity));
  FCapacity = static_cast<std::uint32_t>(capacity);
  FPooled = 1;
}

void TXmlAttributeEntries::push_back(std::string_view entry) {
  const size_t used = Used();
  const size_t needed = CheckedSum(CheckedSum(used, entry.size()), (size_t{FCount} + 1) * kOffsetSize);
  // The old block outlives the copy: `entry` may lie in it.
  std::unique_ptr<char[]> old;
  if (needed > FCapacity) old = Regrow(std::max({needed, size_t{FCapacity} * 2, kMinimumCapacity}));
  std::memcpy(FBlock + used, entry.data(), entry.size());
  SetEndOf(FCount, used + entry.size());
  ++FCount;
}

std::unique_ptr<char[]> TXmlAttributeEntries::Regrow(size_t capacity) {
  capacity = CheckedSum((capacity + kOffsetSize - 1) / kOffsetSize * kOffsetSize, 0);
  char* block = new char[capacity];
  if (FBlock) {
    std::memcpy(block, FBlock, Used());
    const size_t offsets = kOffsetSize * FCount;
    std::memcpy(block + capacity - offsets, FBlock + FCapacity - offsets, offsets);
  }
  std::unique_ptr<char[]> old(FPooled ? nullptr : FBlock);
  FBlock = block;
  FCapacity = static_cast<std::uint32_t>(capacity);
  FPooled = 0;
  return old;
}

void TXmlAttributeEntries::Swap(TXmlAttributeEntries& other) {
  std::swap(FBlock, other.FBlock);
  std::swap(FCount, other.FCount);
  const std::uint32_t capacity = FCapacity, pooled = FPooled;
  FCapacity = other.FCapacity;
  FPooled = other.FPooled;
  other.FCapacity = capacity;
  other.FPooled = pooled;
}

void TXmlAttributeEntries::Rebuild(size_t index, const std::string_view* entry) {
  TXmlAttributeEntries rebuilt;
  rebuilt.reserve(FCount, Used() + (entry ? entry->size() : 0));
  for (size_t i = 0; i < FCount; ++i) {
    if (i != index) {
      rebuilt.push_back((*this)[i]);
    } else if (entry) {
      rebuilt.push_back(*entry);
    }
  }
  Swap(rebuilt);
}

void TXmlAttributeEntries::replace(size_t index, std::string_view entry) { Rebuild(index, &entry); }

void TXmlAttributeEntries::erase(size_t index) { Rebuild(index, nullptr); }

void TXmlAttributeEntries::clear() {
  if (!FPooled) delete[] FBlock;
  FBlock = nullptr;
  FCount = FCapacity = 0;
  FPooled = 0;
}

}  // namespace tk
