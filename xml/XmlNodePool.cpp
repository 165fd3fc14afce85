// TXmlNodePool: blocks that grow with the document, handed out front to back.
#include "xml/XmlNodePool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELMO_XML_POOL_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define ZELMO_XML_POOL_ASAN 1
#endif

namespace tk {

namespace {

constexpr size_t kAlignment = TXmlNodePool::Alignment;
// A small document takes a small block; a large one reaches the largest size after a few blocks. The
// largest stays inside the heap on every target: past about a megabyte (half that on 32-bit Windows)
// the heap maps each block from the system on its own and gives it back when freed.
constexpr size_t kFirstBlockSize = 4096;
constexpr size_t kLargestBlockSize = 256 * 1024;
// Blocks of the largest size that freed pools leave to the pools after them, up to this many bytes: a
// program loads document after document, and a heap gives the memory of a large freed document back to
// the system (glibc trims the top of its heap past a few megabytes, Windows' heap decommits large free
// ranges), so that each load of a large document touched as many fresh pages as its pool took, a fault
// and a zeroed page each: on a document of long texts, most of the time of a load.
// Under the address sanitizer every block goes back to the heap, which then catches a node read after its
// document was freed.
#ifdef ZELMO_XML_POOL_ASAN
constexpr size_t kMostKeptBytes = 0;
#else
constexpr size_t kMostKeptBytes = 32 << 20;
#endif
// References taken for nodes at a time.
constexpr size_t kReferenceBatch = 4096;

// Names shared per document: real documents have tens or hundreds; past this they are not worth a table.
constexpr size_t kMostNames = 4096;
constexpr size_t kFirstNameTableSize = 64;

constexpr size_t AlignUp(size_t bytes) { return (bytes + kAlignment - 1) & ~(kAlignment - 1); }

}  // namespace

// Every block begins with its pool's address, which a block of nodes repeats at the start of each page.
struct TXmlNodePool::TBlock {
  TXmlNodePool* Pool;
  TBlock* Next;
  size_t Size;
};

// Room for the block's header, so that what follows it stays aligned.
constexpr size_t kHeaderSize = AlignUp(sizeof(TXmlNodePool::TBlock));

namespace {

// The kept blocks. Constant-initialised and without a destructor, so that pools freed while the program
// ends still find it as it was.
struct TKeptBlocks {
  std::mutex Lock;
  TXmlNodePool::TBlock* First = nullptr;
  size_t Count = 0;
};
TKeptBlocks kept;
constexpr size_t kMostKeptBlocks = kMostKeptBytes / kLargestBlockSize;

}  // namespace

size_t TXmlNodePool::KeptBytes() {
  std::lock_guard<std::mutex> lock(kept.Lock);
  return kept.Count * kLargestBlockSize;
}

TXmlNodePool::TBlock* TXmlNodePool::NewBlock(size_t size) {
  if (size == kLargestBlockSize) {
    std::lock_guard<std::mutex> lock(kept.Lock);
    if (TBlock* block = kept.First) {
      kept.First = block->Next;
      --kept.Count;
      return block;
    }
  }
  // Aligned to the pages of nodes, which every block of the largest size may hold.
  auto* block = static_cast<TBlock*>(::operator new(size, std::align_val_t(NodePageSize)));
  block->Size = size;
  return block;
}

void TXmlNodePool::FreeBlock(TBlock* block) {
  if (block->Size == kLargestBlockSize) {
    std::lock_guard<std::mutex> lock(kept.Lock);
    if (kept.Count < kMostKeptBlocks) {
      block->Next = kept.First;
      kept.First = block;
      ++kept.Count;
      return;
    }
  }
  ::operator delete(block, std::align_val_t(NodePageSize));
}

void TXmlNodePool::ReleaseNodeReferences(size_t count) {
  if (FReferences.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
}

void TXmlNodePool::Seal() {
  auto building = TState::building;
  FState.compare_exchange_strong(building, TState::sealed, std::memory_order_relaxed);
}

bool TXmlNodePool::FreeWholeOrRelease() {
  if (FState.load(std::memory_order_acquire) != TState::sealed) {
    Release();
    return false;
  }
  delete this;
  return true;
}

void TXmlNodePool::TakeSpareReferences() {
  FReferences.fetch_add(kReferenceBatch, std::memory_order_relaxed);
  FSpareReferences = kReferenceBatch;
}

void TXmlNodePool::ReturnSpareReferences() {
  FReferences.fetch_sub(FSpareReferences, std::memory_order_relaxed);
  FSpareReferences = 0;
}

TXmlNodePool::~TXmlNodePool() {
  for (TBlock* list : {FBlocks, FNodeBlocks}) {
    while (list) {
      TBlock* next = list->Next;
      FreeBlock(list);
      list = next;
    }
  }
}

const std::string* TXmlNodePool::AddName(std::string_view name) {
  if (FNameTable.empty()) FNameTable.assign(kFirstNameTableSize, nullptr);
  if (FNames.size() >= kMostNames) return nullptr;
  // At most half full, so that a search meets an empty slot soon.
  if ((FNames.size() + 1) * 2 > FNameTable.size()) GrowNameTable();
  const std::string* shared = &FNames.emplace_back(name);
  const size_t newMask = FNameTable.size() - 1;
  size_t i = HashName(name) & newMask;
  while (FNameTable[i]) i = (i + 1) & newMask;
  FNameTable[i] = shared;
  return shared;
}

void TXmlNodePool::GrowNameTable() {
  std::vector<const std::string*> table(FNameTable.size() * 2, nullptr);
  const size_t mask = table.size() - 1;
  for (const std::string& name : FNames) {
    size_t i = HashName(name) & mask;
    while (table[i]) i = (i + 1) & mask;
    table[i] = &name;
  }
  FNameTable = std::move(table);
}

void* TXmlNodePool::AllocateInNewBlock(size_t bytes) {
  if (bytes <= static_cast<size_t>(FSpareEnd - FSpare)) {
    // The recycled room serves from now on; what the block had left is kept instead, for a smaller request.
    std::swap(FNext, FSpare);
    std::swap(FEnd, FSpareEnd);
    void* result = FNext;
    FNext += bytes;
    return result;
  }
  const size_t size = std::max({FNextBlockSize, kFirstBlockSize, kHeaderSize + bytes});
  TBlock* block = NewBlock(size);
  block->Pool = this;
  char* data = reinterpret_cast<char*>(block) + kHeaderSize;
  if (FBlocks && size - kHeaderSize - bytes < static_cast<size_t>(FEnd - FNext)) {
    // A request larger than the blocks gets a block of its own behind the newest, whose room stays in use.
    block->Next = FBlocks->Next;
    FBlocks->Next = block;
    return data;
  }
  block->Next = FBlocks;
  FBlocks = block;
  FNext = data + bytes;
  FEnd = reinterpret_cast<char*>(block) + size;
  FNextBlockSize = std::min(size * 2, kLargestBlockSize);
  return data;
}

void TXmlNodePool::NextNodePage() {
  static_assert(NodePageSize % kAlignment == 0 && kFirstBlockSize % NodePageSize == 0);
  char* page = FNodeEnd;
  size_t header = kAlignment;
  if (!page || page == FNodeBlockEnd) {
    const size_t size = std::max(FNextNodeBlockSize, kFirstBlockSize);
    TBlock* block = NewBlock(size);
    block->Next = FNodeBlocks;
    FNodeBlocks = block;
    FNextNodeBlockSize = std::min(size * 2, kLargestBlockSize);
    page = reinterpret_cast<char*>(block);
    FNodeBlockEnd = page + size;
    header = kHeaderSize;
  }
  static_assert(offsetof(TBlock, Pool) == 0);
  *reinterpret_cast<TXmlNodePool**>(page) = this;
  FNodeNext = page + header;
  FNodeEnd = page + NodePageSize;
}

}  // namespace tk

// The file's macros end with it: a unity build compiles other sources after it in one unit.
#undef ZELMO_XML_POOL_ASAN
