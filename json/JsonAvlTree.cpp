// The AVL member table: insertion and removal with single and double rotations, lookups with the
// nearest-neighbour modes, in-order iteration, and the value-holding TJsonTableString.
#include "json/JsonAvlTree.h"

#include <vector>

#include "json/JsonGuard.h"

namespace tk {

namespace {

// Repairs a node whose lesser side is two higher; true when the subtree's height went down by one.
bool RotateFromLesser(TJsonAvlEntry*& node) {
  TJsonAvlEntry* l = node->Lesser;
  if (l->Balance <= 0) {
    node->Lesser = l->Greater;
    l->Greater = node;
    const bool shrank = l->Balance != 0;  // a balanced child (only after a removal) keeps the height
    node->Balance = shrank ? 0 : -1;
    l->Balance = shrank ? 0 : 1;
    node = l;
    return shrank;
  }
  TJsonAvlEntry* lg = l->Greater;
  l->Greater = lg->Lesser;
  node->Lesser = lg->Greater;
  lg->Lesser = l;
  lg->Greater = node;
  node->Balance = lg->Balance == -1 ? 1 : 0;
  l->Balance = lg->Balance == 1 ? -1 : 0;
  lg->Balance = 0;
  node = lg;
  return true;
}

// The mirror image of RotateFromLesser.
bool RotateFromGreater(TJsonAvlEntry*& node) {
  TJsonAvlEntry* g = node->Greater;
  if (g->Balance >= 0) {
    node->Greater = g->Lesser;
    g->Lesser = node;
    const bool shrank = g->Balance != 0;
    node->Balance = shrank ? 0 : 1;
    g->Balance = shrank ? 0 : -1;
    node = g;
    return shrank;
  }
  TJsonAvlEntry* gl = g->Lesser;
  g->Lesser = gl->Greater;
  node->Greater = gl->Lesser;
  gl->Greater = g;
  gl->Lesser = node;
  node->Balance = gl->Balance == 1 ? -1 : 0;
  g->Balance = gl->Balance == -1 ? 1 : 0;
  gl->Balance = 0;
  node = gl;
  return true;
}

// After the lesser subtree of `node` lost one level of height: true when `node`'s subtree did too.
bool LesserShrank(TJsonAvlEntry*& node) {
  if (++node->Balance == 2) return RotateFromGreater(node);
  return node->Balance == 0;
}

bool GreaterShrank(TJsonAvlEntry*& node) {
  if (--node->Balance == -2) return RotateFromLesser(node);
  return node->Balance == 0;
}

// Unlinks the first entry in order below `node` into `out`; true when the height went down.
bool UnlinkFirst(TJsonAvlEntry*& node, TJsonAvlEntry*& out) {
  if (!node->Lesser) {
    out = node;
    node = node->Greater;
    return true;
  }
  return UnlinkFirst(node->Lesser, out) && LesserShrank(node);
}

bool UnlinkLast(TJsonAvlEntry*& node, TJsonAvlEntry*& out) {
  if (!node->Greater) {
    out = node;
    node = node->Lesser;
    return true;
  }
  return UnlinkLast(node->Greater, out) && GreaterShrank(node);
}

int CompareNames(std::u16string_view a, std::u16string_view b) {
  // char16_t compares as unsigned code units, the first differing unit deciding, a prefix first.
  return a.compare(b);
}

}  // namespace

TJsonAvlEntry::TJsonAvlEntry(std::u16string_view name, IJsonObjectPtr value)
    : Hash(HashName(name)), Name(name), Value(std::move(value)) {}

Cardinal TJsonAvlEntry::HashName(std::u16string_view name) {
  // Four units at a time, h * 129^4 plus the four units' own sum, the same in wrapping arithmetic: one
  // multiplication and addition to wait for per four units where each unit waited for the last.
  constexpr Cardinal kStep = 0x9E370001u, k2 = 129u * 129u, k3 = k2 * 129u, k4 = k3 * 129u;
  constexpr Cardinal kSteps4 = kStep * (k3 + k2 + 129u + 1u);
  Cardinal h = 0;
  size_t i = 0;
  for (; i + 4 <= name.size(); i += 4)
    h = h * k4 + (Cardinal(name[i]) * k3 + Cardinal(name[i + 1]) * k2 + Cardinal(name[i + 2]) * 129u +
                  Cardinal(name[i + 3]) + kSteps4);
  for (; i < name.size(); ++i) h = h * 129u + Cardinal(name[i]) + kStep;
  return h;
}

TJsonAvlTree::~TJsonAvlTree() { RemoveEntries(false); }

void TJsonAvlTree::DisposeEntry(TJsonAvlEntry* entry, bool all) { delete entry; }

int TJsonAvlTree::CompareEntries(const TJsonAvlEntry& a, const TJsonAvlEntry& b) const {
  return CompareKeyToEntry(a.Name, a.Hash, b);
}

int TJsonAvlTree::CompareKeyToEntry(std::u16string_view name, Cardinal hash,
                                    const TJsonAvlEntry& entry) const {
  if (hash != entry.Hash) return hash > entry.Hash ? -1 : 1;
  return CompareNames(name, entry.Name);
}

bool TJsonAvlTree::InsertBelow(TJsonAvlEntry*& node, TJsonAvlEntry* entry, TJsonAvlEntry*& existing) {
  if (!node) {
    node = entry;
    return true;
  }
  const int c = CompareEntries(*entry, *node);
  if (c == 0) {
    existing = node;
    return false;
  }
  if (c < 0) {
    if (!InsertBelow(node->Lesser, entry, existing)) return false;
    if (--node->Balance == -2) {
      RotateFromLesser(node);
      return false;
    }
    return node->Balance == -1;
  }
  if (!InsertBelow(node->Greater, entry, existing)) return false;
  if (++node->Balance == 2) {
    RotateFromGreater(node);
    return false;
  }
  return node->Balance == 1;
}

bool TJsonAvlTree::InsertEntry(TJsonAvlEntry* entry) {
  WillChange();
  entry->Greater = entry->Lesser = nullptr;
  entry->Balance = 0;
  TJsonAvlEntry* existing = nullptr;
  InsertBelow(root_, entry, existing);
  if (existing) {
    std::swap(existing->Value, entry->Value);
    DisposeEntry(entry, false);
    return false;
  }
  ++count_;
  return true;
}

TJsonAvlEntry* TJsonAvlTree::FindEntry(std::u16string_view name, int mode) const {
  const Cardinal hash = TJsonAvlEntry::HashName(name);
  TJsonAvlEntry* lesser = nullptr;   // the last entry passed on its greater side: before the name
  TJsonAvlEntry* greater = nullptr;  // the last entry passed on its lesser side: after the name
  TJsonAvlEntry* node = root_;
  while (node) {
    const int c = CompareKeyToEntry(name, hash, *node);
    if (c == 0) {
      if (mode & jfmExact) return node;
      // The neighbours of an exact match are the extremes of its subtrees, else the ancestors found.
      for (TJsonAvlEntry* n = node->Lesser; n; n = n->Greater) lesser = n;
      for (TJsonAvlEntry* n = node->Greater; n; n = n->Lesser) greater = n;
      break;
    }
    if (c < 0) {
      greater = node;
      node = node->Lesser;
    } else {
      lesser = node;
      node = node->Greater;
    }
  }
  if ((mode & jfmLesser) && lesser) return lesser;
  if (mode & jfmGreater) return greater;
  return nullptr;
}

bool TJsonAvlTree::RemoveBelow(TJsonAvlEntry*& node, std::u16string_view name, Cardinal hash,
                               TJsonAvlEntry*& removed) {
  if (!node) return false;
  const int c = CompareKeyToEntry(name, hash, *node);
  if (c < 0) return RemoveBelow(node->Lesser, name, hash, removed) && LesserShrank(node);
  if (c > 0) return RemoveBelow(node->Greater, name, hash, removed) && GreaterShrank(node);
  removed = node;
  if (!node->Lesser || !node->Greater) {
    node = node->Lesser ? node->Lesser : node->Greater;
    return true;
  }
  // Two children: the in-order neighbour from the higher side takes the entry's place (the greater
  // side when both are equally high).
  TJsonAvlEntry* next = nullptr;
  bool shrank;
  if (node->Balance >= 0) {
    shrank = UnlinkFirst(node->Greater, next);
  } else {
    shrank = UnlinkLast(node->Lesser, next);
  }
  next->Lesser = node->Lesser;
  next->Greater = node->Greater;
  next->Balance = node->Balance;
  const bool fromGreater = removed->Balance >= 0;
  node = next;
  if (!shrank) return false;
  return fromGreater ? GreaterShrank(node) : LesserShrank(node);
}

TJsonAvlEntry* TJsonAvlTree::RemoveEntry(std::u16string_view name) {
  WillChange();
  TJsonAvlEntry* removed = nullptr;
  RemoveBelow(root_, name, TJsonAvlEntry::HashName(name), removed);
  if (removed) {
    removed->Lesser = removed->Greater = nullptr;
    --count_;
  }
  return removed;
}

void TJsonAvlTree::DisposeSubtree(TJsonAvlEntry* node, bool all) {
  if (!node) return;
  DisposeSubtree(node->Lesser, all);
  DisposeSubtree(node->Greater, all);
  DisposeEntry(node, all);
}

void TJsonAvlTree::RemoveEntries(bool all) {
  WillChange();
  // The tree is empty before any value goes, so that a value's destruction sees a consistent table.
  TJsonAvlEntry* root = root_;
  root_ = nullptr;
  count_ = 0;
  DisposeSubtree(root, all);
}

std::unique_ptr<TJsonAvlIterator> TJsonAvlTree::NewIterator() const {
  return std::make_unique<TJsonAvlIterator>(this);
}

void TJsonAvlTree::EntriesInOrder(std::vector<TJsonAvlEntry*>& out) const {
  out.clear();
  if (!root_) return;
  // The tree level by level, each entry with the places of its sides in the list (0 for none: the root
  // is no one's side).
  struct TPlaced {
    TJsonAvlEntry* Entry;
    Cardinal Lesser;
    Cardinal Greater;
  };
  std::vector<TPlaced> levels;
  levels.reserve(count_);
  levels.push_back({root_, 0, 0});
  // Far enough ahead that an entry has come from memory when its turn comes, and within the list
  // already made: a level holds about as many entries as all the levels above it.
  constexpr size_t kAhead = 16;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (i + kAhead < levels.size()) __builtin_prefetch(levels[i + kAhead].Entry);
    const TJsonAvlEntry* e = levels[i].Entry;
    if (e->Lesser) {
      levels[i].Lesser = static_cast<Cardinal>(levels.size());
      levels.push_back({e->Lesser, 0, 0});
    }
    if (e->Greater) {
      levels[i].Greater = static_cast<Cardinal>(levels.size());
      levels.push_back({e->Greater, 0, 0});
    }
  }
  // In order over the list, as the iterator walks the tree.
  out.reserve(levels.size());
  std::array<Cardinal, 64> path;
  int depth = -1;
  auto descendLesser = [&](Cardinal at) {
    for (;; at = levels[at].Lesser) {
      path[static_cast<size_t>(++depth)] = at;
      if (!levels[at].Lesser) return;
    }
  };
  descendLesser(0);
  while (depth >= 0) {
    const TPlaced& placed = levels[path[static_cast<size_t>(depth--)]];
    out.push_back(placed.Entry);
    if (placed.Greater) descendLesser(placed.Greater);
  }
}

void TJsonAvlIterator::DescendLesser(TJsonAvlEntry* node) {
  // Each entry put on the path is left later for its greater side: ask memory for that now, so that a
  // walk over a large tree (whose entries lie all over its document) waits for fewer of them in turn.
  for (; node; node = node->Lesser) {
    __builtin_prefetch(node->Greater);
    path_[static_cast<size_t>(++depth_)] = node;
  }
}

void TJsonAvlIterator::GoFirst() {
  depth_ = -1;
  DescendLesser(tree_->Root());
}

void TJsonAvlIterator::Advance() {
  if (depth_ < 0) return;
  TJsonAvlEntry* node = path_[static_cast<size_t>(depth_--)];
  // The path keeps only the ancestors still to be visited: those reached from their lesser side.
  DescendLesser(node->Greater);
}

TJsonTableString::~TJsonTableString() { RemoveEntries(false); }

void TJsonTableString::DisposeEntry(TJsonAvlEntry* entry, bool all) {
  IJsonObjectPtr value = std::move(entry->Value);
  delete entry;
  if (value && all) value->ClearValue(true);
}

bool TJsonTableString::StoreMember(std::u16string_view name, IJsonObjectPtr value) {
  return JsonNoThrow(
      false, [&] { return StoreMember(TJsonName(name), TJsonAvlEntry::HashName(name), std::move(value)); });
}

bool TJsonTableString::StoreMember(TJsonName name, Cardinal hash, IJsonObjectPtr value) {
  return JsonNoThrow(false, [&] {
    InsertEntry(new TJsonAvlEntry(std::move(name), hash, std::move(value)));
    return true;
  });
}

IJsonObjectPtr TJsonTableString::MemberValue(std::u16string_view name) const {
  TJsonAvlEntry* entry = FindEntry(name, jfmExact);
  return entry ? entry->Value : nullptr;
}

IJsonObjectPtr TJsonTableString::TakeMember(std::u16string_view name) {
  TJsonAvlEntry* entry = RemoveEntry(name);
  if (!entry) return nullptr;
  IJsonObjectPtr value = std::move(entry->Value);
  DisposeEntry(entry, false);
  return value;
}

void TJsonTableString::PackMembers(bool all) {
  JsonNoThrow([&] {
    std::vector<WideString> empty;
    for (TJsonAvlIterator it(this); TJsonAvlEntry* e = it.Current(); it.Advance()) {
      if (!e->Value)
        empty.push_back(e->Name);
      else if (all)
        e->Value->PackValue(true);
    }
    for (const WideString& name : empty) DisposeEntry(RemoveEntry(name), false);
  });
}

}  // namespace tk
