// The pooled memory of JSON values, member entries, tables and small item arrays: blocks carved in
// order by the document being made, each freed whole once everything carved from it has been freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace tk {

struct TJsonBlock;
struct TJsonDocumentRecord;

// A parse makes one small object after another and frees them together; the general allocator spends
// more on that than the parse itself. So these objects are carved one after another from blocks of
// 16 KB, taken from the system in runs of a few blocks; a run goes back to the system when the last
// object carved from its blocks is freed, by whichever thread. A value kept after its document is gone
// keeps its block's run alive, no more: nothing else refers to the document.
// Who carves: the document being made on this thread (a TJsonArena, without a lock), or else, for a
// value made on its own, one block shared by the process under a lock. Nothing is left for a thread's
// end to do: a thread-local object with a destructor was freed by mingw-w64's emulated TLS before its
// destructor ran, which then wrote into memory the heap had handed on.
class TJsonPool {
 public:
  // Objects larger than this are not pooled.
  static constexpr std::size_t kMaxPooled = 1024;

  // The room an object of `size` bytes takes in its block: objects carved one after another lie this
  // far apart.
  static constexpr std::size_t CarvedSize(std::size_t size) {
    return size == 0 ? kAlign : (size + kAlign - 1) & ~(kAlign - 1);
  }

  // `size` bytes aligned for any of the library's objects (8 bytes), size at most kMaxPooled; raises
  // std::bad_alloc when memory runs out.
  static void* Allocate(std::size_t size);
  // Frees what Allocate gave, `size` being the size asked for.
  static void Release(void* p, std::size_t size) noexcept;
  // An object too large to pool: from the heap, and kept on the record of the document being made, if
  // any, so that freeing that document whole frees it too.
  static void* AllocateLarge(std::size_t size);
  static void ReleaseLarge(void* p) noexcept;

  // A parsed document that nothing outside refers to and that has not changed since its parse is freed
  // whole, its runs given back to the system without a visit to any of its values: freeing one value
  // after another had cost as much as the parse. So the library tells the pool what ends that state,
  // for any pooled object `p`: a new reference to one of its values other than its root (NoteShared;
  // every object freed on its own counts as one too), and a change to one of its values, arrays, tables
  // or texts (NoteChange, before the change).
  static void NoteShared(const void* p) noexcept;
  static void NoteChange(const void* p) noexcept;
  // Frees the document whose root `root` is, if it can be freed whole (its last reference just went):
  // false when its values must be freed one by one, as any other value's are.
  static bool FreeDocumentWhole(const void* root) noexcept;
  // True while a document's arena is open on this thread: the arrays and tables made meanwhile are the
  // document's, and note their changes (a pooled one only: NoteChange finds the document by address).
  static bool MakingDocument() noexcept;

 private:
  static constexpr std::size_t kAlign = 8;
};

// Where a block is carved: its free room, how many objects were carved from it since it became a
// carver's block, and the blocks taken from the system with it that are still to come. A document
// takes its blocks in runs of one system allocation, each run twice the last up to kMaxRun blocks:
// an aligned allocation per block had cost a large parse a sixth of its time, and a small document
// still takes one block.
struct TJsonCarver {
  static constexpr int kMaxRun = 16;

  TJsonBlock* Block = nullptr;
  char* Next = nullptr;
  char* End = nullptr;
  std::int64_t Carved = 0;
  TJsonBlock* Spare = nullptr;  // the next block of the current run, if SpareBlocks > 0
  int SpareBlocks = 0;
  int NextRun = 1;  // blocks of the next run
  // The document whose blocks these are, borrowed (its runs own it); nil for blocks shared by values.
  TJsonDocumentRecord* Document = nullptr;

  void* Carve(std::size_t size);
  std::size_t Room() const { return std::size_t(End - Next); }
  // Gives the block and the rest of its run up: each block is freed, with its run, once every object
  // carved from it is.
  void Retire() noexcept;
  // Gives up the blocks still to come and starts the next run at one block again.
  void ReleaseSpares() noexcept;

 private:
  void TakeBlock();
  void RetireBlock() noexcept;
};

// The pool of a document being made (a parse, a deep copy), for the scope of one on the stack of the
// thread making it: what that thread takes from the pool meanwhile is carved from the arena's blocks,
// without a lock, one value beside the next. An arena opened inside another adds nothing to it. The
// arena starts with the room left in the process's shared block and leaves the larger room of the two
// there when it closes, so that many small documents share blocks as values made on their own do.
// A document's arena (`document` true, for a parse of a large text) takes blocks of its own and shares
// none, so that the document can be freed whole (TJsonPool::FreeDocumentWhole) once its root is sealed.
class TJsonArena {
 public:
  // Raises std::bad_alloc when a document's record cannot be made.
  explicit TJsonArena(bool document = false);
  ~TJsonArena();
  TJsonArena(const TJsonArena&) = delete;
  TJsonArena& operator=(const TJsonArena&) = delete;

  // The document made in a document's arena is complete and `root` its root: from now on the document
  // is freed whole with its root, unless something shares or changes its values first.
  void Seal(const void* root) noexcept;

 private:
  friend class TJsonPool;
  TJsonCarver FCarver;
  bool FOutermost;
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
    if (n > TJsonPool::kMaxPooled / sizeof(T))
      return static_cast<T*>(TJsonPool::AllocateLarge(n * sizeof(T)));
    return static_cast<T*>(TJsonPool::Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n > TJsonPool::kMaxPooled / sizeof(T))
      TJsonPool::ReleaseLarge(p);
    else
      TJsonPool::Release(p, n * sizeof(T));
  }

  friend bool operator==(const TJsonPoolAllocator&, const TJsonPoolAllocator&) { return true; }
};

}  // namespace tk
