// TXmlNodePool: the memory of the nodes a parse makes, and of their attribute entries and child lists,
// carved from large blocks that go back to the heap together.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk {

// A heap block for each node, each attribute block and each child list was most of a load's time and a
// good part of its memory. A parse takes them from its document's pool instead; nothing taken is freed on
// its own. Every node made from a pool holds a reference to it, as the document does, so that a node
// that outlives its document (extracted, or moved into another document) keeps its memory. Only a parse
// takes memory and node references, one at a time per pool; references may go from any thread.
class TXmlNodePool {
 public:
  // The header of a block of the pool's memory (XmlNodePool.cpp).
  struct TBlock;
  // The bytes of the blocks that freed pools keep for the pools after them.
  static size_t KeptBytes();
  // A new pool with one reference, the caller's.
  static TXmlNodePool* Create() { return new TXmlNodePool; }
  TXmlNodePool(const TXmlNodePool&) = delete;
  TXmlNodePool& operator=(const TXmlNodePool&) = delete;

  void AddRef() { FReferences.fetch_add(1, std::memory_order_relaxed); }
  // With the last reference the pool and every block go.
  void Release() { ReleaseNodeReferences(1); }
  // Drops `count` references at once, the nodes of a subtree freed together.
  void ReleaseNodeReferences(size_t count);

  // A reference for a node the parse makes, from a batch counted at once: a locked count for each node
  // made every node wait for its stores to reach memory, which doubled the time of a load.
  void AddNodeReference() {
    if (FSpareReferences == 0) TakeSpareReferences();
    --FSpareReferences;
  }
  // Gives back what the batch has left; the parse does so when it ends, while it holds a reference.
  void ReturnSpareReferences();

  // Freeing a parsed document node by node had cost as much as its parse. So a pool whose parse has
  // made a whole document is sealed, and goes whole with the document, without a visit to any node,
  // while nothing can outlive the document or hold memory it would not free: the library spoils the
  // pool when one of its nodes gets memory outside it (a name or value of its own, an attribute list, a
  // child list on the heap) or leaves its tree (extracted), or when the tree takes a node from elsewhere.
  // Spoiling is for good, and safe from any thread.
  void Seal();
  void Spoil() {
    if (FState.load(std::memory_order_relaxed) != TState::spoiled)
      FState.store(TState::spoiled, std::memory_order_relaxed);
  }
  // Drops the caller's reference, the document's: a sealed pool goes with every node in it, whatever
  // references its nodes hold, and the call returns true; otherwise the nodes are to be freed one by
  // one, as those of any other pool, and it returns false.
  bool FreeWholeOrRelease();

  // What Allocate's memory is aligned to: enough for a node and the fields of its parts.
  static constexpr size_t Alignment = 8;
  // Nodes lie in pages of this size that begin with their pool's address, so that a node finds its pool
  // from its own address (PoolOfNode) instead of a pointer of its own: nodes are most of a document's
  // memory, and the pointer was an eighth of each.
  static constexpr size_t NodePageSize = 4096;
  // Room for one node of `bytes` (at most what a page holds past its header), in a page of nodes.
  void* AllocateNode(size_t bytes) {
    bytes = (bytes + Alignment - 1) & ~(Alignment - 1);
    if (bytes > static_cast<size_t>(FNodeEnd - FNodeNext)) NextNodePage();
    void* result = FNodeNext;
    FNodeNext += bytes;
    return result;
  }
  // The pool of a node that AllocateNode's room holds.
  static TXmlNodePool* PoolOfNode(const void* node) {
    const auto page = reinterpret_cast<std::uintptr_t>(node) & ~std::uintptr_t(NodePageSize - 1);
    return *reinterpret_cast<TXmlNodePool* const*>(page);
  }
  // `bytes`, valid while the pool lives. Inline: a parse asks for every node, value and list.
  void* Allocate(size_t bytes) { return Take<Alignment>(bytes); }
  // What AllocateTight's memory is aligned to: enough for blocks of 32-bit fields and bytes.
  static constexpr size_t TightAlignment = 4;
  // The same for such a block (a value's, an element's attributes): most are short, and rounding each to
  // Alignment cost a document of short attributes a sixteenth of its memory.
  void* AllocateTight(size_t bytes) { return Take<TightAlignment>(bytes); }

  // Memory the pool gave that is no longer used (the block of a child list that grew): a later request
  // takes it before a new block, so that a long list's growth does not leave the blocks it outgrew unused,
  // about twice the list's own size. A small block waits for a request of its size (AllocateRecycled),
  // as the lists of a document's many small parents outgrow blocks of a few sizes again and again; of the
  // larger ones the largest is kept.
  void Recycle(void* data, size_t bytes) {
    bytes = (bytes + Alignment - 1) & ~(Alignment - 1);
    if (bytes / Alignment < kRecycledSizes) {
      auto* block = static_cast<TRecycled*>(data);
      block->Next = FRecycled[bytes / Alignment];
      FRecycled[bytes / Alignment] = block;
      return;
    }
    if (bytes > static_cast<size_t>(FSpareEnd - FSpare)) {
      FSpare = static_cast<char*>(data);
      FSpareEnd = FSpare + bytes;
    }
  }
  // Allocate, from a small block given back of the size when there is one.
  void* AllocateRecycled(size_t bytes) {
    const size_t slot = (bytes + Alignment - 1) / Alignment;
    if (slot < kRecycledSizes && FRecycled[slot]) {
      TRecycled* block = FRecycled[slot];
      FRecycled[slot] = block->Next;
      return block;
    }
    return Allocate(bytes);
  }
  // The one string of the pool with the text `name`, valid while the pool lives, so that the nodes of a
  // name share it; nil once the pool holds as many names as it keeps (a document of names that do not
  // repeat gains nothing from sharing them).
  // Inline: a parse asks for every element's name, and nearly every name is one met before.
  const std::string* ShareName(std::string_view name) {
    if (!FNameTable.empty()) {
      const size_t mask = FNameTable.size() - 1;
      for (size_t i = HashName(name) & mask;; i = (i + 1) & mask) {
        const std::string* entry = FNameTable[i];
        if (!entry) break;
        if (entry->size() == name.size() && std::memcmp(entry->data(), name.data(), name.size()) == 0)
          return entry;
      }
    }
    return AddName(name);
  }

 private:
  // A block of `size` bytes, and its end: the largest blocks come from those freed pools left.
  static TBlock* NewBlock(size_t size);
  static void FreeBlock(TBlock* block);

  template <size_t Align>
  void* Take(size_t bytes) {
    // Past half the address space a request is refused rather than let the sizes below overflow.
    if (bytes > SIZE_MAX / 2) throw std::bad_alloc();
    bytes = (std::max<size_t>(bytes, 1) + Align - 1) & ~(Align - 1);
    // The room's end is aligned to Alignment, so that aligning its start never passes it.
    char* next =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(FNext) + Align - 1) & ~(Align - 1));
    if (bytes > static_cast<size_t>(FEnd - next))
      return AllocateInNewBlock((bytes + Alignment - 1) & ~(Alignment - 1));
    FNext = next + bytes;
    return next;
  }

  // Eight bytes a step, the last step over the name's last eight (or its few bytes): names are short,
  // and most take a step or two.
  static size_t HashName(std::string_view name) {
    const auto mix = [](std::uint64_t h) {
      h *= 0x9E3779B97F4A7C15ull;
      return h ^ (h >> 32);
    };
    const auto word = [](const char* p) {
      std::uint64_t w;
      std::memcpy(&w, p, sizeof w);
      return w;
    };
    std::uint64_t hash = mix(name.size());
    const char* p = name.data();
    size_t left = name.size();
    if (left < 8) {
      std::uint64_t w = 0;
      for (size_t k = 0; k < left; ++k) w |= std::uint64_t(static_cast<unsigned char>(p[k])) << (8 * k);
      return static_cast<size_t>(mix(hash ^ w));
    }
    for (; left > 8; p += 8, left -= 8) hash = mix(hash ^ word(p));
    return static_cast<size_t>(mix(hash ^ word(name.data() + name.size() - 8)));
  }
  // A name not in the table yet: kept and entered, unless the pool holds as many as it keeps.
  const std::string* AddName(std::string_view name);

  TXmlNodePool() = default;
  ~TXmlNodePool();
  void* AllocateInNewBlock(size_t bytes);
  // Starts the next page of nodes: the current node block's next, or the first of a new block.
  void NextNodePage();
  void TakeSpareReferences();
  void GrowNameTable();

  enum class TState : std::uint8_t { building, sealed, spoiled };
  // A small block given back, in the list of its size.
  struct TRecycled {
    TRecycled* Next;
  };
  // The sizes of small blocks given back, in steps of Alignment: those of child lists of up to thirty.
  static constexpr size_t kRecycledSizes = 32;

  std::atomic<size_t> FReferences{1};
  std::atomic<TState> FState{TState::building};
  TBlock* FBlocks = nullptr;  // the newest first
  char* FNext = nullptr;      // free room of the newest block
  char* FEnd = nullptr;
  char* FSpare = nullptr;  // recycled room (Recycle), aligned
  char* FSpareEnd = nullptr;
  TRecycled* FRecycled[kRecycledSizes] = {};  // by size, in steps of Alignment
  size_t FNextBlockSize = 0;
  // The blocks of nodes, the newest first, apart from the other blocks, and the room of the current page
  // of nodes and the end of its block.
  TBlock* FNodeBlocks = nullptr;
  char* FNodeNext = nullptr;
  char* FNodeEnd = nullptr;
  char* FNodeBlockEnd = nullptr;
  size_t FNextNodeBlockSize = 0;
  size_t FSpareReferences = 0;                 // counted in FReferences, not yet taken by a node
  std::deque<std::string> FNames;              // the shared names, which never move
  std::vector<const std::string*> FNameTable;  // open addressing by the names' hashes, a power of two
};

// A counted reference to a pool; empty by default.
class TXmlNodePoolRef {
 public:
  TXmlNodePoolRef() = default;
  // Takes over the caller's reference.
  explicit TXmlNodePoolRef(TXmlNodePool* pool) : FPool(pool) {}
  TXmlNodePoolRef(const TXmlNodePoolRef&) = delete;
  TXmlNodePoolRef& operator=(const TXmlNodePoolRef&) = delete;
  ~TXmlNodePoolRef() { Reset(); }

  TXmlNodePool* Get() const { return FPool; }
  // Gives the reference up to the caller, leaving this one empty.
  TXmlNodePool* Release() { return std::exchange(FPool, nullptr); }
  // Drops the reference held and takes over the caller's to `pool`.
  void Reset(TXmlNodePool* pool = nullptr) {
    if (FPool) FPool->Release();
    FPool = pool;
  }

 private:
  TXmlNodePool* FPool = nullptr;
};

}  // namespace tk
