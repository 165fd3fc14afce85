// TXmlAttributeEntries: attribute entries in one block.
#include "xml/XmlAttributeEntries.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "toolkit/rtl/Strings.h"
#include "xml/XmlCopyBytes.h"
#include "xml/XmlNodePool.h"

namespace tk {

namespace {

// Packs a node's attribute entries into a single block: their bytes grow up from the start of the
// room, their 32-bit end offsets grow down from its end, and an entry starts where the one before
// it ends. assign can build an exact pool block with the last offset left out; push_back and
// reserve go through Regrow when room is short, which turns such a block into an ordinary heap
// block. replace and erase build a second object and swap blocks with it.
constexpr size_t kOffsetSize = sizeof(std::uint32_t);
// The smallest block: an element's first attribute usually has company.
constexpr size_t kMinimumCapacity = 64;
// What the 30-bit count holds.
constexpr size_t kMostEntries = (size_t(1) << 30) - 1;

// `a` + `b`, refused past what the offsets and the 31-bit capacity address.
size_t CheckedSum(size_t a, size_t b) {
  size_t sum;
  // Half of the 32-bit maximum is 2147483647, the largest value the 31-bit Capacity holds.
  if (__builtin_add_overflow(a, b, &sum) || sum > std::numeric_limits<std::uint32_t>::max() / 2)
    throw std::length_error("XML attribute entries too long");
  return sum;
}

}  // namespace

size_t TXmlAttributeEntries::EndOf(size_t index) const {
  // With entries of 3 and 4 bytes an exact block has 7 + 4 = 11 bytes of room, so entry 1 ends at
  // 11 - 4 * 1 = 7.
  if (FBlock->Exact && index + 1 == FBlock->Count) return FBlock->Capacity - kOffsetSize * index;
  std::uint32_t end;
  // An exact block's room need not be a multiple of four, so an offset may be unaligned and is
  // copied, not dereferenced.
  std::memcpy(&end, FBlock->Room() + FBlock->Capacity - kOffsetSize * (index + 1), kOffsetSize);
  return end;
}

void TXmlAttributeEntries::SetEndOf(size_t index, size_t end) {
  const auto value = static_cast<std::uint32_t>(end);
  std::memcpy(FBlock->Room() + FBlock->Capacity - kOffsetSize * (index + 1), &value, kOffsetSize);
}

std::string_view TXmlAttributeEntries::operator[](size_t index) const {
  const size_t start = StartOf(index);
  return std::string_view(FBlock->Room() + start, EndOf(index) - start);
}

void TXmlAttributeEntries::reserve(size_t count, size_t bytes, TXmlNodePool* pool) {
  const size_t needed = CheckedSum(CheckedSum(Used(), bytes), CheckedSum(size(), count) * kOffsetSize);
  if (needed <= Capacity()) return;
  if (!pool || FBlock) {
    Regrow(needed);
    return;
  }
  // Rounds up to a multiple of four, 13 to 16 for instance; the added 0 only has the limit checked
  // again after rounding.
  const size_t capacity = CheckedSum((needed + kOffsetSize - 1) / kOffsetSize * kOffsetSize, 0);
  static_assert(alignof(TBlock) <= TXmlNodePool::TightAlignment);
  FBlock = static_cast<TBlock*>(pool->AllocateTight(sizeof(TBlock) + capacity));
  FBlock->Count = 0;
  FBlock->HoldsList = 0;
  FBlock->Exact = 0;
  FBlock->Capacity = static_cast<std::uint32_t>(capacity);
  FBlock->Pooled = 1;
}

void TXmlAttributeEntries::push_back(std::string_view entry) {
  const size_t used = Used(), count = size();
  const size_t needed = CheckedSum(CheckedSum(used, entry.size()), (count + 1) * kOffsetSize);
  // The old block outlives the copy: `entry` may lie in it.
  std::unique_ptr<char[]> old;
  // An exact block is too small for one more entry in any case, so it is regrown here and SetEndOf
  // below finds a slot for every offset. Doubling keeps repeated appends cheap.
  if (needed > Capacity()) old = Regrow(std::max({needed, Capacity() * 2, kMinimumCapacity}));
  std::memcpy(FBlock->Room() + used, entry.data(), entry.size());
  SetEndOf(count, used + entry.size());
  ++FBlock->Count;
}

void TXmlAttributeEntries::assign(const std::string_view* entries, size_t count, size_t bytes,
                                  TXmlNodePool* pool) {
  // The old block goes first, so `entries` must not point into it.
  clear();
  if (count == 0) return;
  if (pool) {
    // `bytes` must be the exact sum of the entry sizes, since EndOf derives the last entry's end
    // from this capacity.
    const size_t capacity = CheckedSum(bytes, CheckedSum(count - 1, 0) * kOffsetSize);
    if (count > kMostEntries) throw std::length_error("XML attribute entries too long");
    // The header written whole: a field of a word left as it was is read first, from memory new to the
    // processor, which every element of attributes waited for.
    FBlock = ::new (pool->AllocateTight(sizeof(TBlock) + capacity))
        TBlock{static_cast<std::uint32_t>(count), 0, 1, static_cast<std::uint32_t>(capacity), 1};
  } else {
    reserve(count, bytes);
  }
  char* room = FBlock->Room();
  size_t end = 0;
  for (size_t k = 0; k < count; ++k) {
    XmlCopyBytes(room + end, entries[k].data(), entries[k].size());
    end += entries[k].size();
    // In an exact block the last offset would land on the entries' own bytes.
    if (!FBlock->Exact || k + 1 < count) SetEndOf(k, end);
  }
  FBlock->Count = static_cast<std::uint32_t>(count);
}

std::unique_ptr<char[]> TXmlAttributeEntries::Regrow(size_t capacity) {
  capacity = CheckedSum((capacity + kOffsetSize - 1) / kOffsetSize * kOffsetSize, 0);
  auto* block = reinterpret_cast<TBlock*>(new char[sizeof(TBlock) + capacity]);
  const size_t count = size();
  if (FBlock) {
    std::memcpy(block->Room(), FBlock->Room(), Used());
    // The offsets stored, and the last one where the old block leaves it out.
    const size_t stored = FBlock->Exact ? count - 1 : count;
    const size_t offsets = kOffsetSize * stored;
    // Offsets count from the start of the room, so their values stay right in the larger block;
    // only their place, measured from the end, moves.
    std::memcpy(block->Room() + capacity - offsets, FBlock->Room() + FBlock->Capacity - offsets, offsets);
    if (stored < count) {
      const auto end = static_cast<std::uint32_t>(Used());
      std::memcpy(block->Room() + capacity - kOffsetSize * count, &end, kOffsetSize);
    }
  }
  // Taken before FBlock changes; a pool block yields null because the pool frees it.
  std::unique_ptr<char[]> old(FBlock && !FBlock->Pooled ? reinterpret_cast<char*>(FBlock) : nullptr);
  block->Count = static_cast<std::uint32_t>(count);
  block->HoldsList = 0;
  block->Exact = 0;
  block->Capacity = static_cast<std::uint32_t>(capacity);
  block->Pooled = 0;
  FBlock = block;
  return old;
}

void TXmlAttributeEntries::Rebuild(size_t index, const std::string_view* entry) {
  TXmlAttributeEntries rebuilt;
  // Room for everything at once, so the push_back calls below do not regrow.
  rebuilt.reserve(size(), Used() + (entry ? entry->size() : 0));
  for (size_t i = 0; i < size(); ++i) {
    if (i != index) {
      rebuilt.push_back((*this)[i]);
    } else if (entry) {
      rebuilt.push_back(*entry);
    }
  }
  // The old block, where `entry` may lie, is freed only when `rebuilt` goes out of scope.
  std::swap(FBlock, rebuilt.FBlock);
}

void TXmlAttributeEntries::replace(size_t index, std::string_view entry) { Rebuild(index, &entry); }

void TXmlAttributeEntries::erase(size_t index) { Rebuild(index, nullptr); }

void TXmlAttributeEntries::clear() {
  // The list pointer lies inside the block, so the list is deleted before it.
  if (FBlock && FBlock->HoldsList) delete *ListSlot();
  if (FBlock && !FBlock->Pooled) delete[] reinterpret_cast<char*>(FBlock);
  FBlock = nullptr;
}

void TXmlAttributeEntries::SetList(std::unique_ptr<TStringList> list) {
  clear();
  auto* block = reinterpret_cast<TBlock*>(new char[sizeof(TBlock) + sizeof(TStringList*)]);
  block->Count = 0;
  block->HoldsList = 1;
  block->Exact = 0;
  block->Capacity = 0;
  block->Pooled = 0;
  FBlock = block;
  *ListSlot() = list.release();
}

}  // namespace tk
