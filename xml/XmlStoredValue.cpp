// TXmlStoredValue: a node's value in a pool or a string of its own.
#include "xml/XmlStoredValue.h"

#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "xml/XmlCopyBytes.h"
#include "xml/XmlNodePool.h"

namespace tk {

// Packs a node's value into one atomic word: 0 for empty, a tagged pointer to pool bytes, or a
// plain pointer to a heap string this object must delete. Readers load the word and branch on its
// tag; writers swap it and free the old string if there was one. Pool bytes are never freed here,
// so replacing them just drops the pointer.
struct TXmlStoredValue::TPooled {
  std::uint32_t Length;
  const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
  char* Bytes() { return reinterpret_cast<char*>(this + 1); }
};

const AnsiString& TXmlStoredValue::Empty() {
  static const AnsiString empty;
  return empty;
}

std::string_view TXmlStoredValue::View() const {
  const std::uintptr_t bits = FBits.load(std::memory_order_acquire);
  if (bits == 0) return std::string_view();
  if (bits & kPooledBit) {
    const TPooled* pooled = PooledOf(bits);
    return std::string_view(pooled->Bytes(), pooled->Length);
  }
  return *OwnedOf(bits);
}

const AnsiString& TXmlStoredValue::String() const {
  std::uintptr_t bits = FBits.load(std::memory_order_acquire);
  if (bits == 0) return Empty();
  if (!(bits & kPooledBit)) return *OwnedOf(bits);
  // Copies the pooled bytes into a string and publishes it by compare-exchange. On failure `bits`
  // receives the winner's pointer, which the last line returns, while `made` deletes the losing
  // copy. Views of the pooled bytes stay readable, as the pool still holds them.
  auto made = std::make_unique<AnsiString>(View());
  // A reader in another thread may have made the string first: then that one stays.
  if (FBits.compare_exchange_strong(bits, reinterpret_cast<std::uintptr_t>(made.get()),
                                    std::memory_order_acq_rel, std::memory_order_acquire))
    return *made.release();
  return *OwnedOf(bits);
}

void TXmlStoredValue::Assign(std::string_view text) {
  const std::uintptr_t bits = FBits.load(std::memory_order_acquire);
  if (bits != 0 && !(bits & kPooledBit)) {
    OwnedOf(bits)->assign(text);  // `text` may be the string itself, which assign allows
    return;
  }
  if (text.empty()) {
    FBits.store(0, std::memory_order_release);
    return;
  }
  // The new string is built before the store, so `text` may view this value's own pooled bytes.
  FBits.store(reinterpret_cast<std::uintptr_t>(new AnsiString(text)), std::memory_order_release);
}

void TXmlStoredValue::Assign(AnsiString&& text) {
  const std::uintptr_t bits = FBits.load(std::memory_order_acquire);
  if (bits != 0 && !(bits & kPooledBit)) {
    *OwnedOf(bits) = std::move(text);
    return;
  }
  if (text.empty()) {
    FBits.store(0, std::memory_order_release);
    return;
  }
  FBits.store(reinterpret_cast<std::uintptr_t>(new AnsiString(std::move(text))), std::memory_order_release);
}

void TXmlStoredValue::AssignPooled(std::string_view text, TXmlNodePool* pool) {
  // Alignment above 1 keeps the low bit of every pooled address clear for the tag: 0x1000 is
  // stored as 0x1001 and masked back.
  static_assert(alignof(TPooled) <= TXmlNodePool::TightAlignment &&
                TXmlNodePool::TightAlignment > kPooledBit);
  // Length has 32 bits, so longer text goes to a heap string instead.
  if (text.empty() || text.size() > std::numeric_limits<std::uint32_t>::max()) {
    Assign(text);
    return;
  }
  auto* pooled = static_cast<TPooled*>(pool->AllocateTight(sizeof(TPooled) + text.size()));
  pooled->Length = static_cast<std::uint32_t>(text.size());
  // Copied before the old string is freed, since `text` may point into it.
  XmlCopyBytes(pooled->Bytes(), text.data(), text.size());
  // Whoever writes a value has it to itself, as a parse has each node it makes.
  FreeOwned(FBits.load(std::memory_order_acquire));
  FBits.store(reinterpret_cast<std::uintptr_t>(pooled) | kPooledBit, std::memory_order_release);
}

void TXmlStoredValue::Truncate(size_t size) {
  const std::uintptr_t bits = FBits.load(std::memory_order_acquire);
  // Never lengthens: size 3 cuts "abcdef" to "abc", size 9 leaves it alone.
  if (bits == 0 || size >= View().size()) return;
  if (size == 0) {
    clear();
  } else if (bits & kPooledBit) {
    // The bytes are this value's alone: it shortens them in place.
    const_cast<TPooled*>(PooledOf(bits))->Length = static_cast<std::uint32_t>(size);
  } else {
    OwnedOf(bits)->resize(size);
  }
}

void TXmlStoredValue::MoveFrom(TXmlStoredValue& other) {
  // Without this check, clear() would destroy the value about to be moved.
  if (&other == this) return;
  clear();
  FBits.store(other.FBits.exchange(0, std::memory_order_acq_rel), std::memory_order_release);
}

void TXmlStoredValue::clear() { FreeOwned(FBits.exchange(0, std::memory_order_acq_rel)); }

}  // namespace tk
