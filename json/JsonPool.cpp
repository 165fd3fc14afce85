// The pool's blocks: carving, the arenas of documents being made and the shared block of values made
// on their own, and freeing a block with its last object.
#include "json/JsonPool.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <utility>
#include <vector>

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
  // The document whose arena took the run, borrowed: nil for blocks that values share.
  TJsonDocumentRecord* Document = nullptr;
};

// What freeing a document whole needs: every run its arena took and every large object it made, and
// whether it may still be freed so. Owned by the document's runs: freed with the last of them, or with
// the document when that is freed whole.
struct TJsonDocumentRecord {
  enum class TState { building, sealed, spoiled };
  std::atomic<TState> State{TState::building};
  const void* Root = nullptr;     // once sealed
  std::vector<TJsonBlock*> Runs;  // the first block of each
  std::vector<void*> Large;
  std::atomic<std::size_t> LiveRuns{0};

  void Spoil() noexcept {
    if (State.load(std::memory_order_relaxed) != TState::spoiled)
      State.store(TState::spoiled, std::memory_order_relaxed);
  }
};

namespace {

// Blocks are aligned to their size, so that an object finds its block from its own address. A value
// kept from a document holds its block's run, at most 256 KB.
constexpr std::size_t kBlockSize = 16 * 1024;
constexpr std::size_t kHeader = (sizeof(TJsonBlock) + 15) / 16 * 16;
static_assert(TJsonPool::kMaxPooled * 4 <= kBlockSize - kHeader);

// Room for one more item in `list`, made before what the item stands for, so that running out of memory
// leaves nothing unrecorded; the room grows by doubling, as a document may make many large objects.
template <class T>
void ReserveOneMore(std::vector<T>& list) {
  if (list.size() == list.capacity()) list.reserve(std::max<std::size_t>(16, list.capacity() * 2));
}

TJsonBlock* BlockOf(const void* p) {
  return reinterpret_cast<TJsonBlock*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockSize - 1));
}

void FreeRun(TJsonBlock* first) noexcept {
  const std::size_t bytes = std::size_t(first->RunBlocks) * kBlockSize;
  UNPOISON(first, bytes);
  first->~TJsonBlock();
  ::operator delete(static_cast<void*>(first), std::align_val_t(kBlockSize));
}

// `count` blocks of a run are done with: the run goes once all of them are, and a document's record
// with its last run.
void ReleaseRunBlocks(TJsonBlock* first, std::int32_t count) {
  if (first->RunLive.fetch_sub(count, std::memory_order_acq_rel) != count) return;
  TJsonDocumentRecord* document = first->Document;
  FreeRun(first);
  if (document && document->LiveRuns.fetch_sub(1, std::memory_order_acq_rel) == 1) delete document;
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
    if (Document) ReserveOneMore(Document->Runs);
    void* memory = ::operator new(std::size_t(run) * kBlockSize, std::align_val_t(kBlockSize));
    auto* first = new (memory) TJsonBlock;
    first->RunLive.store(run, std::memory_order_relaxed);
    first->RunBlocks = run;
    if (Document) {
      first->Document = Document;
      Document->Runs.push_back(first);
      Document->LiveRuns.fetch_add(1, std::memory_order_relaxed);
    }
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
    next->Document = Block->Document;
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

TJsonArena::TJsonArena(bool document) : FOutermost(current == nullptr) {
  if (!FOutermost) return;
  if (document) {
    FCarver.Document = new TJsonDocumentRecord;
    current = this;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(shared.Lock);
    FCarver = std::exchange(shared.Carver, TJsonCarver());
  }
  current = this;
}

TJsonArena::~TJsonArena() {
  if (!FOutermost) return;
  current = nullptr;
  if (TJsonDocumentRecord* document = FCarver.Document) {
    // A document's blocks are its own to the end; a record without runs has nothing to own it.
    if (document->Runs.empty())
      delete document;
    else
      FCarver.Retire();
    return;
  }
  // The document's blocks still to come go with it.
  FCarver.ReleaseSpares();
  std::lock_guard<std::mutex> lock(shared.Lock);
  if (shared.Carver.Room() < FCarver.Room()) std::swap(shared.Carver, FCarver);
  FCarver.Retire();
}

void TJsonArena::Seal(const void* root) noexcept {
  TJsonDocumentRecord* document = FCarver.Document;
  if (!document || !root || BlockOf(root)->Document != document) return;
  document->Root = root;
  auto building = TJsonDocumentRecord::TState::building;
  document->State.compare_exchange_strong(building, TJsonDocumentRecord::TState::sealed,
                                          std::memory_order_relaxed);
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
  TJsonBlock* block = BlockOf(p);
  // Before the count: the last object's release may free the record with the block.
  if (TJsonDocumentRecord* document = block->Document) document->Spoil();
  if (block->Live.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeBlock(block);
}

void* TJsonPool::AllocateLarge(std::size_t size) {
  TJsonArena* arena = current;
  TJsonDocumentRecord* document = arena ? arena->FCarver.Document : nullptr;
  if (!document) return ::operator new(size);
  ReserveOneMore(document->Large);
  void* p = ::operator new(size);
  document->Large.push_back(p);
  return p;
}

void TJsonPool::ReleaseLarge(void* p) noexcept {
  // Large objects are freed on their own only after a change to their document, or while it is being
  // made, which its record then no longer describes.
  if (TJsonArena* arena = current; arena && arena->FCarver.Document) arena->FCarver.Document->Spoil();
  ::operator delete(p);
}

bool TJsonPool::MakingDocument() noexcept {
  const TJsonArena* arena = current;
  return arena && arena->FCarver.Document;
}

void TJsonPool::NoteShared(const void* p) noexcept {
  TJsonDocumentRecord* document = BlockOf(p)->Document;
  if (!document) return;
  if (p == document->Root &&
      document->State.load(std::memory_order_relaxed) == TJsonDocumentRecord::TState::sealed)
    return;
  document->Spoil();
}

void TJsonPool::NoteChange(const void* p) noexcept {
  TJsonDocumentRecord* document = BlockOf(p)->Document;
  // While the document is being made, its parse is what changes it.
  if (document && document->State.load(std::memory_order_relaxed) == TJsonDocumentRecord::TState::sealed)
    document->Spoil();
}

bool TJsonPool::FreeDocumentWhole(const void* root) noexcept {
  TJsonDocumentRecord* document = BlockOf(root)->Document;
  if (!document || document->Root != root ||
      document->State.load(std::memory_order_acquire) != TJsonDocumentRecord::TState::sealed)
    return false;
  for (void* p : document->Large) ::operator delete(p);
  for (TJsonBlock* first : document->Runs) FreeRun(first);
  delete document;
  return true;
}

}  // namespace tk

// The file's macros end with it: a unity build compiles other sources after it in one unit.
#undef ZELMO_JSON_POOL_ASAN
#undef POISON
#undef UNPOISON
