// The pooled memory of JSON values, member entries, tables and small item arrays: blocks carved in
// order by each thread, each freed whole once everything carved from it has been freed.
#pragma once

#include <cstddef>
#include <new>

namespace tk {

// A parse makes one small object after another and frees them together; the general allocator spends
// more on that than the parse itself. So these objects are carved one after another from blocks that
// belong to the thread making them (no lock, and a document's values lie together in the order they
// were read), and a block goes back to the system when its last object is freed, by whichever thread.
// A value kept after its document is gone keeps its block alive, no more: nothing else refers to the
// document.
class TJsonPool {
 public:
  // Objects larger than this are not pooled.
  static constexpr std::size_t kMaxPooled = 1024;

  // `size` bytes aligned for any of the library's objects (8 bytes), size at most kMaxPooled; raises
  // std::bad_alloc when memory runs out.
  static void* Allocate(std::size_t size);
  // Frees what Allocate gave, `size` being the size asked for.
  static void Release(void* p, std::size_t size) noexcept;
};

// The base of the library's pooled classes: their `new` and `delete` go to the pool.
class TJsonPooled {
 public:
  static void* operator new(std::size_t size) { return TJsonPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { TJsonPool::Release(p, size); }
};

// A standard allocator for the item arrays: small storage from the pool, large from the heap.
template <class T>
struct TJsonPoolAllocator {
  using value_type = T;

  TJsonPoolAllocator() = default;
  template <class U>
  TJsonPoolAllocator(const TJsonPoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > TJsonPool::kMaxPooled / sizeof(T)) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(TJsonPool::Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n > TJsonPool::kMaxPooled / sizeof(T))
      ::operator delete(p);
    else
      TJsonPool::Release(p, n * sizeof(T));
  }

  friend bool operator==(const TJsonPoolAllocator&, const TJsonPoolAllocator&) { return true; }
};

}  // namespace tk
