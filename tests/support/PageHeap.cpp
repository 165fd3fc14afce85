// The Windows test programs' page heap: with ZELMO_PAGE_HEAP=1 in the environment every C++ allocation
// gets pages of its own, ending at a page that is never committed, and a freed block's pages are
// decommitted and their addresses never handed out again. A read of freed memory, or past a block's end,
// then faults at once, where the heap's checks see only writes into a freed block when it is reused; the
// fault is reported with its stack and ends the program (PageHeapReport.cpp).
//
// The global operators are replaced in every test program (they link the C++ library statically, so its
// own allocations come here too). Without the variable they allocate from the C runtime as the library
// would.
#include "tests/support/PageHeap.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace testsupport {

namespace {

constexpr std::size_t kPage = 4096;
// Address space is reserved in large chunks, carved into blocks and never reused: one reservation per
// block would cost the system's 64 KB reservation granularity for each.
constexpr std::size_t kChunkBytes = std::size_t(4) << 30;
constexpr int kMostChunks = 4096;
// Each live block is a committed run of pages between pages that are not, two of the kernel's memory
// mappings, of which a process may have 65,530 in all (Wine's own included). Past this many live blocks
// allocations come from the C runtime until some are freed.
constexpr long kMostLiveBlocks = 24000;

// Sits right before each block: what to decommit when the block is freed. Reading it for a block freed
// before faults like any other read of freed memory, so a double delete is reported too.
struct TBlockHeader {
  char* Pages;
  std::size_t Bytes;
};
static_assert(sizeof(TBlockHeader) == 16);

struct TPageHeapState {
  SRWLOCK Lock = SRWLOCK_INIT;
  char* Chunks[kMostChunks] = {};
  // Only ever grows, published after its chunk: read without the lock.
  std::atomic<int> ChunkCount = 0;
  std::size_t Used = kChunkBytes;  // of the last chunk: none yet
  long LiveBlocks = 0;
  long ServedBlocks = 0;
  long OverflowBlocks = 0;
};

// Constant-initialised: the operators run before any constructor of the program's own.
constinit TPageHeapState state;
// 0: not decided yet, 1: off, 2: on. Decided at the first allocation, before any static constructor
// of the program allocates.
constinit volatile LONG mode = 0;

bool DecideMode() {
  char value[8];
  const DWORD length = GetEnvironmentVariableA("ZELMO_PAGE_HEAP", value, sizeof value);
  const bool on = length == 1 && value[0] == '1';
  InterlockedCompareExchange(&mode, on ? 2 : 1, 0);
  if (on) InstallPageHeapReport();
  return on;
}

bool PageHeapOn() {
  const LONG m = mode;
  return m == 0 ? DecideMode() : m == 2;
}

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Reserved address space for `bytes` of committed pages and a guard page after them; under the lock.
char* TakeAddresses(std::size_t bytes) {
  const std::size_t span = bytes + kPage;
  if (span > kChunkBytes) return nullptr;
  if (state.Used + span > kChunkBytes) {
    const int count = state.ChunkCount.load(std::memory_order_relaxed);
    if (count == kMostChunks) return nullptr;
    void* chunk = VirtualAlloc(nullptr, kChunkBytes, MEM_RESERVE, PAGE_NOACCESS);
    if (!chunk) return nullptr;
    state.Chunks[count] = static_cast<char*>(chunk);
    state.ChunkCount.store(count + 1, std::memory_order_release);
    state.Used = 0;
  }
  char* pages = state.Chunks[state.ChunkCount.load(std::memory_order_relaxed) - 1] + state.Used;
  state.Used += span;
  return pages;
}

// A block of `size` bytes aligned to `align`, ending as near its last committed page's end as the
// alignment allows; null when the page heap cannot serve it.
void* PageAllocate(std::size_t size, std::size_t align) {
  const std::size_t bytes = RoundUp(size + sizeof(TBlockHeader) + align, kPage);
  AcquireSRWLockExclusive(&state.Lock);
  char* pages = state.LiveBlocks < kMostLiveBlocks ? TakeAddresses(bytes) : nullptr;
  if (pages && !VirtualAlloc(pages, bytes, MEM_COMMIT, PAGE_READWRITE)) pages = nullptr;
  if (pages) {
    ++state.LiveBlocks;
    ++state.ServedBlocks;
  } else {
    ++state.OverflowBlocks;
  }
  ReleaseSRWLockExclusive(&state.Lock);
  if (!pages) return nullptr;
  const auto end = reinterpret_cast<std::uintptr_t>(pages + bytes);
  auto* block = reinterpret_cast<char*>((end - size) / align * align);
  auto* header = reinterpret_cast<TBlockHeader*>(block) - 1;
  header->Pages = pages;
  header->Bytes = bytes;
  return block;
}

void PageFree(void* block) {
  const TBlockHeader header = *(static_cast<TBlockHeader*>(block) - 1);
  VirtualFree(header.Pages, header.Bytes, MEM_DECOMMIT);
  AcquireSRWLockExclusive(&state.Lock);
  --state.LiveBlocks;
  ReleaseSRWLockExclusive(&state.Lock);
}

constexpr std::size_t kDefaultAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

void* RuntimeAllocate(std::size_t size, std::size_t align) {
  return align > kDefaultAlign ? _aligned_malloc(size, align) : std::malloc(size);
}

// One allocation, as the C++ library's operator new makes it: the new-handler is called until the
// memory comes or there is no handler; null then.
void* Allocate(std::size_t size, std::size_t align) {
  if (size == 0) size = 1;
  if (align < kDefaultAlign) align = kDefaultAlign;
  for (;;) {
    void* p = PageHeapOn() ? PageAllocate(size, align) : nullptr;
    if (!p) p = RuntimeAllocate(size, align);
    if (p) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) return nullptr;
    handler();
  }
}

void* AllocateOrThrow(std::size_t size, std::size_t align) {
  void* p = Allocate(size, align);
  if (!p) throw std::bad_alloc();
  return p;
}

void Deallocate(void* p, std::size_t align) {
  if (!p) return;
  if (PageHeapOwns(p))
    PageFree(p);
  else if (align > kDefaultAlign)
    _aligned_free(p);
  else
    std::free(p);
}

}  // namespace

bool PageHeapOwns(const void* address) {
  const auto* p = static_cast<const char*>(address);
  const int count = state.ChunkCount.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i)
    if (p >= state.Chunks[i] && p < state.Chunks[i] + kChunkBytes) return true;
  return false;
}

TPageHeapCounts PageHeapCounts() {
  AcquireSRWLockShared(&state.Lock);
  const TPageHeapCounts counts{mode == 2, state.ServedBlocks, state.OverflowBlocks, state.LiveBlocks};
  ReleaseSRWLockShared(&state.Lock);
  return counts;
}

}  // namespace testsupport

using testsupport::Allocate;
using testsupport::AllocateOrThrow;
using testsupport::Deallocate;
using testsupport::kDefaultAlign;

void* operator new(std::size_t size) { return AllocateOrThrow(size, kDefaultAlign); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, kDefaultAlign); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kDefaultAlign); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kDefaultAlign);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(align));
}

void operator delete(void* p) noexcept { Deallocate(p, kDefaultAlign); }
void operator delete[](void* p) noexcept { Deallocate(p, kDefaultAlign); }
void operator delete(void* p, std::size_t) noexcept { Deallocate(p, kDefaultAlign); }
void operator delete[](void* p, std::size_t) noexcept { Deallocate(p, kDefaultAlign); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Deallocate(p, kDefaultAlign); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Deallocate(p, kDefaultAlign); }
void operator delete(void* p, std::align_val_t align) noexcept {
  Deallocate(p, static_cast<std::size_t>(align));
}
void operator delete[](void* p, std::align_val_t align) noexcept {
  Deallocate(p, static_cast<std::size_t>(align));
}
void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
  Deallocate(p, static_cast<std::size_t>(align));
}
void operator delete[](void* p, std::size_t, std::align_val_t align) noexcept {
  Deallocate(p, static_cast<std::size_t>(align));
}
void operator delete(void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
  Deallocate(p, static_cast<std::size_t>(align));
}
void operator delete[](void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
  Deallocate(p, static_cast<std::size_t>(align));
}
