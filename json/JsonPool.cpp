// The pool's blocks: each thread's current block, carving, and freeing a block with its last object.
#include "json/JsonPool.h"

#include <atomic>
#include <cassert>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELMO_JSON_POOL_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define ZELMO_JSON_POOL_ASAN 1
#endif
#ifdef ZELMO_JSON_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace tk {

namespace {

// Blocks are aligned to their size, so that an object finds its block from its own address. Small
// enough that a value kept from a document does not hold much of it.
constexpr std::size_t kBlockSize = 16 * 1024;
constexpr std::size_t kAlign = 8;

struct TBlock {
  // The objects freed so far, negated, plus all those carved once the block is no longer any thread's
  // current block: zero when the last one goes. Only the retiring thread adds, so the block stays
  // until then however many of its objects are freed before.
  std::atomic<std::int64_t> Live{0};
};
constexpr std::size_t kHeader = (sizeof(TBlock) + 15) / 16 * 16;
static_assert(TJsonPool::kMaxPooled * 4 <= kBlockSize - kHeader);

void FreeBlock(TBlock* block) {
  UNPOISON(block, kBlockSize);
  block->~TBlock();
  ::operator delete(static_cast<void*>(block), std::align_val_t(kBlockSize));
}

// The block a thread carves from. Thread-exit gives it up like a full block.
struct TCursor {
  TBlock* Block = nullptr;
  char* Next = nullptr;
  char* End = nullptr;
  std::int64_t Carved = 0;

  ~TCursor() { Retire(); }

  void Retire() noexcept {
    if (!Block) return;
    if (Block->Live.fetch_add(Carved, std::memory_order_acq_rel) + Carved == 0) FreeBlock(Block);
    Block = nullptr;
    Next = End = nullptr;
    Carved = 0;
  }

  void Start() {
    void* memory = ::operator new(kBlockSize, std::align_val_t(kBlockSize));
    Retire();
    Block = new (memory) TBlock;
    Next = static_cast<char*>(memory) + kHeader;
    End = static_cast<char*>(memory) + kBlockSize;
    POISON(Next, std::size_t(End - Next));
  }
};

thread_local TCursor cursor;

}  // namespace

void* TJsonPool::Allocate(std::size_t size) {
  assert(size <= kMaxPooled);
  size = (size + kAlign - 1) & ~(kAlign - 1);
  if (size == 0) size = kAlign;
  TCursor& c = cursor;
  if (std::size_t(c.End - c.Next) < size) c.Start();
  void* p = c.Next;
  c.Next += size;
  ++c.Carved;
  UNPOISON(p, size);
  return p;
}

void TJsonPool::Release(void* p, std::size_t size) noexcept {
  if (!p) return;
  POISON(p, (size + kAlign - 1) & ~(kAlign - 1));
  auto* block = reinterpret_cast<TBlock*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockSize - 1));
  if (block->Live.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeBlock(block);
}

}  // namespace tk
