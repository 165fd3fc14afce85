// TXmlStoredValue: the stored value of a node, in one pointer: nothing, bytes a parse's pool keeps, or a
// string of the node's own.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TXmlNodePool;

// Every node has a value and most of them have none, or a short one: a string object in each node was a
// quarter of a node's bytes, and a heap block besides for every value past the short-string size. A
// parse keeps a value's bytes in its pool behind their length instead, and only a caller that asks for
// the value as a string (TXmlNode::Value) gets one, made once and kept from then on.
class TXmlStoredValue {
 public:
  TXmlStoredValue() = default;
  TXmlStoredValue(const TXmlStoredValue&) = delete;
  TXmlStoredValue& operator=(const TXmlStoredValue&) = delete;
  // Freeing a value has it to itself: a plain read where clear() exchanges, a locked instruction that
  // was a good part of freeing a document of small elements.
  ~TXmlStoredValue() { FreeOwned(FBits.load(std::memory_order_acquire)); }

  bool empty() const { return FBits.load(std::memory_order_acquire) == 0; }
  // The value is a string of its own, not bytes in a pool.
  bool Owned() const {
    const std::uintptr_t bits = FBits.load(std::memory_order_acquire);
    return bits != 0 && !(bits & kPooledBit);
  }
  // Valid until the value next changes.
  std::string_view View() const;
  // The value as a string, valid until the value next changes. The first call on bytes in a pool makes
  // the string: safe from several threads at once, like any other reading.
  const AnsiString& String() const;

  // A string of the value's own.
  void Assign(std::string_view text);
  void Assign(AnsiString&& text);
  // The bytes in `pool`, which must live as long as this value: the node's own pool.
  void AssignPooled(std::string_view text, TXmlNodePool* pool);
  // Keeps the first `size` bytes.
  void Truncate(size_t size);
  // Takes over the value of `other`, which is left empty; both must belong to nodes of the same pool.
  void MoveFrom(TXmlStoredValue& other);
  void clear();

 private:
  // The bytes of a pooled value, after their length.
  struct TPooled;
  // The low bit marks a value in a pool; the rest is a pointer to its TPooled, or to the AnsiString of a
  // value of its own. 0 is the empty value.
  static constexpr std::uintptr_t kPooledBit = 1;

  static const TPooled* PooledOf(std::uintptr_t bits) {
    return reinterpret_cast<const TPooled*>(bits & ~kPooledBit);
  }
  static AnsiString* OwnedOf(std::uintptr_t bits) { return reinterpret_cast<AnsiString*>(bits); }
  // Frees the string of a value of its own, which `bits` stood for.
  static void FreeOwned(std::uintptr_t bits) {
    if (bits != 0 && !(bits & kPooledBit)) delete OwnedOf(bits);
  }
  static const AnsiString& Empty();

  mutable std::atomic<std::uintptr_t> FBits{0};
};

}  // namespace tk
