// TXmlAttributeEntries: the "name=value" attribute entries of one node, kept in one block of memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace tk {

class TStringList;
class TXmlNodePool;

// A parsed element's attributes cost one allocation together, and each entry only its bytes and four for
// where it ends: most of a document heavy with attributes is these entries, and a string object each
// (with a block of its own for any entry past the short-string size) took several times the file's bytes.
// The block holds its count and room, then the entries' bytes from the start of its room and their end
// offsets from its end downwards, so that appending moves neither.
class TXmlAttributeEntries {
 public:
  TXmlAttributeEntries() = default;
  TXmlAttributeEntries(const TXmlAttributeEntries&) = delete;
  TXmlAttributeEntries& operator=(const TXmlAttributeEntries&) = delete;
  ~TXmlAttributeEntries() { clear(); }

  size_t size() const { return FBlock ? FBlock->Count : 0; }
  bool empty() const { return size() == 0; }
  // The entries lie in a heap block of their own, not in a pool.
  bool OnHeap() const { return FBlock && !FBlock->Pooled; }
  // Valid until the entries next change.
  std::string_view operator[](size_t index) const;

  // Room for `count` more entries of `bytes` bytes in all, so that adding them allocates nothing more.
  // With a pool, the room of entries that have none yet comes from it: exactly as much, and no heap block.
  void reserve(size_t count, size_t bytes, TXmlNodePool* pool = nullptr);
  void push_back(std::string_view entry);
  // The `count` entries, of `bytes` bytes in all, in place of none: what reserve and push_back of each
  // come to, in one pass (a parse's start tag gives all its entries at once).
  void assign(const std::string_view* entries, size_t count, size_t bytes, TXmlNodePool* pool = nullptr);
  void replace(size_t index, std::string_view entry);
  void erase(size_t index);
  // Frees the block, or the list.
  void clear();

  // The string list that keeps a node's attributes in place of the entries once the node has one
  // (XmlNode.h), held in the entries' place: a node pays one pointer for both, and most have no list.
  TStringList* List() const { return FBlock && FBlock->HoldsList ? *ListSlot() : nullptr; }
  // Drops the entries and keeps `list`, which these entries own from then on.
  void SetList(std::unique_ptr<TStringList> list);

 private:
  // A parse's block (assign from a pool) has the room its entries take, and no offset for the last
  // entry, which ends where the offsets begin: most elements of a record have one attribute or two, and
  // the offset and the rounding of the room were a tenth of such a document.
  struct TBlock {
    std::uint32_t Count : 30;
    std::uint32_t HoldsList : 1;  // no entries: the room holds the list's pointer
    std::uint32_t Exact : 1;      // the room is full, and the last entry's offset left out
    std::uint32_t Capacity : 31;  // the bytes of the room after the header
    std::uint32_t Pooled : 1;     // the block lies in a pool, which frees it
    char* Room() { return reinterpret_cast<char*>(this + 1); }
  };

  size_t Capacity() const { return FBlock ? FBlock->Capacity : 0; }
  TStringList** ListSlot() const { return reinterpret_cast<TStringList**>(FBlock->Room()); }
  size_t EndOf(size_t index) const;
  void SetEndOf(size_t index, size_t end);
  size_t StartOf(size_t index) const { return index == 0 ? 0 : EndOf(index - 1); }
  size_t Used() const { return StartOf(size()); }
  // Moves the entries into a heap block of `capacity` bytes of room; returns the old block where it is
  // the entries' own to free (not one from a pool).
  std::unique_ptr<char[]> Regrow(size_t capacity);
  // The entries again, with entry `index` replaced by `entry` or, for a nil `entry`, left out.
  void Rebuild(size_t index, const std::string_view* entry);

  // One pointer: every node has one, most elements without attributes.
  TBlock* FBlock = nullptr;
};

}  // namespace tk
