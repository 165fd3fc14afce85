// TList, TObjectList and TThreadList.
#include "toolkit/rtl/List.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Keeps untyped pointers in a vector and reports non-nil items that enter or leave through the
// virtual Notify. Remove, Clear and shrinking all go through Delete, so TObjectList needs only its
// Notify override to free what it owns. TThreadList wraps a plain TList and takes its recursive
// lock around each operation; LockList leaves the lock held until the matching UnlockList.
const char* const SListIndexError = "List index out of bounds (%d)";
const char* const SListCapacityError = "List capacity out of bounds (%d)";

namespace {
const char* const SListCountError = "List count out of bounds (%d)";
const char* const SDuplicateItem = "List does not allow duplicates ($0%x)";
}  // namespace

TK_IMPLEMENT_CLASS(TList, TObject)
TK_IMPLEMENT_CLASS(TObjectList, TList)
TK_IMPLEMENT_CLASS(TThreadList, TObject)

// ---- TList

TList::~TList() { TList::Clear(); }

void TList::Error(const char* msg, int data) { throw EListError(msg, {data}); }

void TList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) Error(SListIndexError, index);
}

int TList::Add(void* item) {
  int index = Count();
  // Count() is an int, so the list stops at INT_MAX items before the cast could overflow.
  if (index == INT_MAX) Error(SListCountError, index);
  items_.push_back(item);
  if (item) Notify(item, lnAdded);
  return index;
}

void TList::Insert(int index, void* item) {
  // An index equal to Count() is allowed and appends.
  if (index < 0 || index > Count()) Error(SListIndexError, index);
  if (Count() == INT_MAX) Error(SListCountError, Count());
  items_.insert(items_.begin() + index, item);
  if (item) Notify(item, lnAdded);
}

// The item leaves the list before it is reported, so that a notified owner that frees it finds the list
// consistent (an item's destructor may look itself up in the list).
void TList::Delete(int index) {
  CheckIndex(index);
  void* item = items_[index];
  items_.erase(items_.begin() + index);
  if (item) Notify(item, lnDeleted);
}

int TList::Remove(void* item) {
  int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

void* TList::Extract(void* item) {
  int index = IndexOf(item);
  if (index < 0) return nullptr;
  // Erases directly instead of calling Delete, so that the item is reported as lnExtracted and an
  // owning list does not free it.
  items_.erase(items_.begin() + index);
  if (item) Notify(item, lnExtracted);
  return item;
}

int TList::IndexOf(void* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TList::Clear() {
  SetCount(0);
  items_.shrink_to_fit();
}

// Deleting from the end, one item at a time, lets a notified owner change the list while it frees.
void TList::SetCount(int count) {
  if (count < 0) Error(SListCountError, count);
  if (count > Count()) {
    items_.resize(count, nullptr);
    return;
  }
  while (Count() > count) Delete(Count() - 1);
}

void TList::SetCapacity(int capacity) {
  if (capacity < Count()) Error(SListCapacityError, capacity);
  if (capacity > Capacity()) {
    items_.reserve(capacity);
  } else if (capacity < Capacity()) {
    // reserve never shrinks a vector, so the items are copied into a smaller one that is swapped
    // in.
    std::vector<void*> smaller;
    smaller.reserve(capacity);
    smaller.assign(items_.begin(), items_.end());
    items_.swap(smaller);
  }
}

void* TList::Items(int index) const {
  CheckIndex(index);
  return items_[index];
}

// Putting back the item already there is no change; an owning list must not free it.
void TList::SetItems(int index, void* item) {
  CheckIndex(index);
  void* old = items_[index];
  if (old == item) return;
  // The slot holds the new item before the old one is reported, so code run by the old item's
  // destructor does not find a freed pointer here.
  items_[index] = item;
  if (old) Notify(old, lnDeleted);
  if (item) Notify(item, lnAdded);
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(items_[index1], items_[index2]);
}

void TList::Move(int curIndex, int newIndex) {
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  // Rotates just the stretch between the two positions. With A B C D E, moving 1 to 3 gives A C D
  // B E, and moving 3 to 1 gives A D B C E. No item enters or leaves, so nothing is reported.
  auto at = items_.begin();
  if (curIndex < newIndex)
    std::rotate(at + curIndex, at + curIndex + 1, at + newIndex + 1);
  else if (curIndex > newIndex)
    std::rotate(at + newIndex, at + curIndex, at + curIndex + 1);
}

void TList::Pack() { std::erase(items_, nullptr); }

void TList::Sort(TListSortCompare compare) {
  std::stable_sort(items_.begin(), items_.end(), [compare](void* a, void* b) { return compare(a, b) < 0; });
}

// ---- TObjectList

TObjectList::~TObjectList() { Clear(); }

// Frees on lnDeleted only. The destructor of this class has to clear the list itself: once TList's
// destructor runs, this override is no longer reached and the owned objects would leak.
void TObjectList::Notify(void* item, TListNotification action) {
  if (FOwnsObjects && action == lnDeleted) Free(static_cast<TObject*>(item));
}

// ---- TThreadList

void TThreadList::Add(void* item) {
  std::lock_guard guard(lock_);
  // The linear search is skipped when duplicates are accepted. It runs under the same lock as the
  // insertion, so two threads cannot both find the item absent and add it.
  if (FDuplicates == dupAccept || list_.IndexOf(item) < 0)
    list_.Add(item);
  else if (FDuplicates == dupError)
    throw EListError(SDuplicateItem, {reinterpret_cast<std::uintptr_t>(item)});
}

void TThreadList::Remove(void* item) {
  std::lock_guard guard(lock_);
  list_.Remove(item);
}

void TThreadList::Clear() {
  std::lock_guard guard(lock_);
  list_.Clear();
}

// Use the returned pointer only until the matching UnlockList, which must come from the same
// thread; TThreadListLock pairs the two calls even when an exception is raised.
TList* TThreadList::LockList() {
  lock_.lock();
  return &list_;
}

void TThreadList::UnlockList() { lock_.unlock(); }

}  // namespace tk
