// The member table of a JSON object: an AVL tree of named entries ordered by a hash of the name
// (TJsonAvlTree, TJsonAvlEntry), its in-order iterator, and TJsonTableString, which holds the values.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "json/JsonObject.h"

namespace tk {

struct TJsonAvlEntry : TJsonPooled {
  // Raises std::bad_alloc.
  TJsonAvlEntry(std::u16string_view name, IJsonObjectPtr value);
  // Under a name already made, whose hash is `hash`.
  TJsonAvlEntry(TJsonName name, Cardinal hash, IJsonObjectPtr value) noexcept
      : Hash(hash), Name(std::move(name)), Value(std::move(value)) {}

  // h := h * 129 + unit + 0x9E370001 over the UTF-16 units, in wrapping 32-bit arithmetic.
  static Cardinal HashName(std::u16string_view name);

  TJsonAvlEntry* Greater = nullptr;
  TJsonAvlEntry* Lesser = nullptr;
  Longint Balance = 0;  // height of the greater side minus that of the lesser side
  Cardinal Hash;
  TJsonName Name;
  IJsonObjectPtr Value;
};

// FindEntry modes; they add up (3: the exact entry, or else the nearest on the lesser side).
constexpr int jfmExact = 1;
constexpr int jfmLesser = 2;
constexpr int jfmGreater = 4;

class TJsonAvlIterator;

// Entries in order: a greater hash comes first; equal hashes order by the names' UTF-16 units. The tree
// owns its entries.
class TJsonAvlTree {
 public:
  TJsonAvlTree() = default;
  TJsonAvlTree(const TJsonAvlTree&) = delete;
  TJsonAvlTree& operator=(const TJsonAvlTree&) = delete;
  virtual ~TJsonAvlTree();

  // Frees an entry that has left the tree.
  virtual void DisposeEntry(TJsonAvlEntry* entry, bool all);
  // Negative when `a` comes before `b`, 0 when equal, positive after.
  virtual int CompareEntries(const TJsonAvlEntry& a, const TJsonAvlEntry& b) const;
  virtual int CompareKeyToEntry(std::u16string_view name, Cardinal hash, const TJsonAvlEntry& entry) const;
  // Links `entry` in. When an equal entry exists it takes the new entry's value, the new entry (now
  // holding the old value) is disposed, and the result is false.
  virtual bool InsertEntry(TJsonAvlEntry* entry);
  // The entry of exactly `name` (jfmExact), or the nearest one before (jfmLesser) or after (jfmGreater)
  // it in tree order; nil when there is none.
  virtual TJsonAvlEntry* FindEntry(std::u16string_view name, int mode) const;
  // Disposes every entry and leaves the tree empty.
  virtual void RemoveEntries(bool all);

  // Unlinks the entry of `name` and hands it over (the caller disposes it); nil when there is none.
  TJsonAvlEntry* RemoveEntry(std::u16string_view name);

 protected:
  // Called before the tree gains or loses an entry.
  virtual void WillChange() {}

 public:
  TJsonAvlEntry* Root() const { return root_; }
  Cardinal Count() const { return count_; }
  std::unique_ptr<TJsonAvlIterator> NewIterator() const;
  // Every entry in order into `out` (which is emptied first); raises std::bad_alloc. For a large tree, whose
  // entries lie all over the memory of its document: the tree is read a level at a time, so that memory
  // is asked for a level's entries together, where a walk in order waits for each entry in turn.
  void EntriesInOrder(std::vector<TJsonAvlEntry*>& out) const;

 private:
  bool InsertBelow(TJsonAvlEntry*& node, TJsonAvlEntry* entry, TJsonAvlEntry*& existing);
  bool RemoveBelow(TJsonAvlEntry*& node, std::u16string_view name, Cardinal hash, TJsonAvlEntry*& removed);
  void DisposeSubtree(TJsonAvlEntry* node, bool all);

  TJsonAvlEntry* root_ = nullptr;
  Cardinal count_ = 0;
};

// In-order traversal. The path holds the deepest tree that 2^32 entries can form (an AVL tree of n
// entries is at most 1.44 log2(n + 2) high), so it never overruns.
class TJsonAvlIterator {
 public:
  explicit TJsonAvlIterator(const TJsonAvlTree* tree) : tree_(tree) { GoFirst(); }

  void GoFirst();
  // Nil when finished.
  TJsonAvlEntry* Current() const { return depth_ < 0 ? nullptr : path_[static_cast<size_t>(depth_)]; }
  void Advance();

 private:
  void DescendLesser(TJsonAvlEntry* node);

  const TJsonAvlTree* tree_;
  int depth_ = -1;
  std::array<TJsonAvlEntry*, 64> path_;  // entries 0..depth_ only
};

// Member name to value; holds one reference per value (a value may be nil).
class TJsonTableString : public TJsonAvlTree, public TJsonPooled {
 public:
  ~TJsonTableString() override;

  // Releases the entry's value (clearing it first when `all` is set) and frees the entry.
  void DisposeEntry(TJsonAvlEntry* entry, bool all) override;

  // A new member, or a new value for an existing one. False when memory runs out.
  bool StoreMember(std::u16string_view name, IJsonObjectPtr value);
  // The same under a name already made, whose hash (TJsonAvlEntry::HashName) is `hash`.
  bool StoreMember(TJsonName name, Cardinal hash, IJsonObjectPtr value);
  // The value of exactly `name`, or nil.
  IJsonObjectPtr MemberValue(std::u16string_view name) const;
  // Removes the member and hands its value back.
  IJsonObjectPtr TakeMember(std::u16string_view name);
  // Removes the members whose value is nil; with `all` packs every other value.
  void PackMembers(bool all);

 protected:
  void WillChange() override {
    if (document_) TJsonPool::NoteChange(this);
  }

 private:
  // Made for a parsed document, whose pool is told of every change (TJsonPool::NoteChange).
  bool document_ = TJsonPool::MakingDocument();
};

}  // namespace tk
