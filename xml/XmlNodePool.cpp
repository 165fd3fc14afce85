// TXmlNodePool: blocks that grow with the document, handed out front to back.
#include "xml/XmlNodePool.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace tk {

namespace {

constexpr size_t kAlignment = TXmlNodePool::Alignment;
// A small document takes a small block; a large one reaches the largest size after a few blocks.
constexpr size_t kFirstBlockSize = 4096;
constexpr size_t kLargestBlockSize = 1 << 20;
// References taken for nodes at a time.
constexpr size_t kReferenceBatch = 4096;

// Names shared per document: real documents have tens or hundreds; past this they are not worth a table.
constexpr size_t kMostNames = 4096;
constexpr size_t kFirstNameTableSize = 64;

constexpr size_t AlignUp(size_t bytes) { return (bytes + kAlignment - 1) & ~(kAlignment - 1); }

}  // namespace

struct TXmlNodePool::TBlock {
  TBlock* Next;
};

// Room for the block's header, so that what follows it stays aligned.
constexpr size_t kHeaderSize = AlignUp(sizeof(void*));

void TXmlNodePool::ReleaseNodeReferences(size_t count) {
  if (FReferences.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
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
  while (FBlocks) {
    TBlock* next = FBlocks->Next;
    ::operator delete(FBlocks);
    FBlocks = next;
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
  const size_t size = std::max({FNextBlockSize, kFirstBlockSize, kHeaderSize + bytes});
  auto* block = static_cast<TBlock*>(::operator new(size));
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

}  // namespace tk
