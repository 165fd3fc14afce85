// The pool's blocks: carving, the arenas of documents being made and the shared block of values made
// on their own, and freeing a block with its last object.
#include "json/JsonPool.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <utility>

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

struct TJsonBlock {
  // The objects freed so far, negated, plus all those carved once the block is no longer any carver's
  // block: zero when the last one goes. Only the retiring carver adds, so the block stays until then
  // however many of its objects are freed before.
  std::atomic<std::int64_t> Live{0};
  // The first block of the run this one was allocated with. In the first block only: the run's blocks
  // not yet freed, the run freed whole when none is left, and its length.
  TJsonBlock* First = this;
  std::atomic<std::int32_t> RunLive{0};
  std::int32_t RunBlocks = 0;
};

namespace {

// Blocks are aligned to their size, so that an object finds its block from its own address. A value
// kept from a document holds its block's run, at most 256 KB.
constexpr std::size_t kBlockSize = 16 * 1024;
constexpr std::size_t kHeader = (sizeof(TJsonBlock) + 15) / 16 * 16;
static_assert(TJsonPool::kMaxPooled * 4 <= kBlockSize - kHeader);

// `count` blocks of a run are done with: the run goes once all of them are.
void ReleaseRunBlocks(TJsonBlock* first, std::int32_t count) {
  if (first->RunLive.fetch_sub(count, std::memory_order_acq_rel) != count) return;
  const std::size_t bytes = std::size_t(first->RunBlocks) * kBlockSize;
  UNPOISON(first, bytes);
  first->~TJsonBlock();
  ::operator delete(static_cast<void*>(first), std::align_val_t(kBlockSize));
}

void FreeBlock(TJsonBlock* block) { ReleaseRunBlocks(block->First, 1); }

// The block of values made outside any arena. Constant-initialised and without a destructor, so that
// values freed while the program ends still find it as it was.
struct TShared {
  std::mutex Lock;
  TJsonCarver Carver;
};
TShared shared;

// The arena open on this thread, borrowed: a plain pointer, so the thread's end has nothing to run.
thread_local TJsonArena* current = nullptr;

}  // namespace

void TJsonCarver::TakeBlock() {
  if (SpareBlocks == 0) {
    // Allocated before anything changes, so that running out of memory leaves the carver as it was.
    const int run = NextRun;
    void* memory = ::operator new(std::size_t(run) * kBlockSize, std::align_val_t(kBlockSize));
    auto* first = new (memory) TJsonBlock;
    first->RunLive.store(run, std::memory_order_relaxed);
    first->RunBlocks = run;
    RetireBlock();
    Spare = first;
    SpareBlocks = run;
    NextRun = std::min(run * 2, kMaxRun);
  } else {
    RetireBlock();
  }
  char* memory = reinterpret_cast<char*>(Spare);
  Block = Spare;
  Next = memory + kHeader;
  End = memory + kBlockSize;
  POISON(Next, Room());
  if (--SpareBlocks > 0) {
    // The next block's header is made now, so that giving the spares up finds their run.
    auto* next = new (memory + kBlockSize) TJsonBlock;
    next->First = Block->First;
    Spare = next;
  } else {
    Spare = nullptr;
  }
}

void* TJsonCarver::Carve(std::size_t size) {
  if (Room() < size) TakeBlock();
  void* p = Next;
  Next += size;
  ++Carved;
  UNPOISON(p, size);
  return p;
}

void TJsonCarver::RetireBlock() noexcept {
  if (!Block) return;
  if (Block->Live.fetch_add(Carved, std::memory_order_acq_rel) + Carved == 0) FreeBlock(Block);
  Block = nullptr;
  Next = End = nullptr;
  Carved = 0;
}

void TJsonCarver::ReleaseSpares() noexcept {
  if (SpareBlocks > 0) ReleaseRunBlocks(Spare->First, SpareBlocks);
  Spare = nullptr;
  SpareBlocks = 0;
  NextRun = 1;
}

void TJsonCarver::Retire() noexcept {
  RetireBlock();
  ReleaseSpares();
}

TJsonArena::TJsonArena() : FOutermost(current == nullptr) {
  if (!FOutermost) return;
  {
    std::lock_guard<std::mutex> lock(shared.Lock);
    FCarver = std::exchange(shared.Carver, TJsonCarver());
  }
  current = this;
}

TJsonArena::~TJsonArena() {
  if (!FOutermost) return;
  current = nullptr;
  // The document's blocks still to come go with it.
  FCarver.ReleaseSpares();
  std::lock_guard<std::mutex> lock(shared.Lock);
  if (shared.Carver.Room() < FCarver.Room()) std::swap(shared.Carver, FCarver);
  FCarver.Retire();
}

void* TJsonPool::Allocate(std::size_t size) {
  assert(size <= kMaxPooled);
  size = CarvedSize(size);
  if (TJsonArena* arena = current) return arena->FCarver.Carve(size);
  std::lock_guard<std::mutex> lock(shared.Lock);
  // Values made on their own are few at a time: they take their blocks one by one.
  shared.Carver.NextRun = 1;
  return shared.Carver.Carve(size);
}

void TJsonPool::Release(void* p, std::size_t size) noexcept {
  if (!p) return;
  POISON(p, CarvedSize(size));
  auto* block = reinterpret_cast<TJsonBlock*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockSize - 1));
  if (block->Live.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeBlock(block);
}

}  // namespace tk
