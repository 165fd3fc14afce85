// Lists of pointers: TList, the owning TObjectList, and TThreadList guarded by a recursive lock.
#pragma once

#include <mutex>
#include <vector>

#include "toolkit/rtl/Object.h"

namespace tk {

// The index and capacity errors of every list, collection and string list.
extern const char* const SListIndexError;     // "List index out of bounds (%d)"
extern const char* const SListCapacityError;  // "List capacity out of bounds (%d)"

// How a list treats an item equal to one it holds (TThreadList, TStringList).
enum TDuplicates { dupIgnore, dupAccept, dupError };

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Orders two items: below zero when `a` comes first, zero when equal.
using TListSortCompare = int (*)(void* a, void* b);

// A list of untyped pointers, indexed from 0. Index errors raise EListError "List index out of bounds
// (%d)" and leave the list unchanged. Descendants learn of every item that enters or leaves through
// Notify (nil items are not reported).
class TList : public TObject {
  TK_CLASS(TList)

  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() override;

  int Add(void* item);
  void Insert(int index, void* item);
  void Delete(int index);
  // Deletes the first occurrence of `item`; returns its former index, or -1.
  int Remove(void* item);
  // Takes the first occurrence of `item` out of the list without deleting it; returns it, or nil.
  void* Extract(void* item);
  int IndexOf(void* item) const;
  virtual void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  // Shrinking deletes the items past the new count; growing adds nil items.
  void SetCount(int count);
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  // A capacity below Count raises EListError "List capacity out of bounds (%d)".
  void SetCapacity(int capacity);

  void* Items(int index) const;
  void SetItems(int index, void* item);
  void* operator[](int index) const { return Items(index); }
  void* First() const { return Items(0); }
  void* Last() const { return Items(Count() - 1); }

  void Exchange(int index1, int index2);
  // Moves the item at `curIndex` so that it ends up at `newIndex`.
  void Move(int curIndex, int newIndex);
  // Removes every nil item.
  void Pack();
  // Sorts with `compare`. The sort is stable: equal items keep their order.
  void Sort(TListSortCompare compare);

  // The items, for range loops and algorithms that only read.
  const std::vector<void*>& List() const { return items_; }

 protected:
  virtual void Notify(void* item, TListNotification action) {}
  [[noreturn]] static void Error(const char* msg, int data);
  void CheckIndex(int index) const;

 private:
  std::vector<void*> items_;
};

// A list of objects that frees the objects it owns when they leave it (Delete, Remove, Clear, a replaced
// item, the list's destruction), unless they leave through Extract.
class TObjectList : public TList {
  TK_CLASS(TObjectList)

  explicit TObjectList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  ~TObjectList() override;

  int Add(TObject* obj) { return TList::Add(obj); }
  void Insert(int index, TObject* obj) { TList::Insert(index, obj); }
  int Remove(TObject* obj) { return TList::Remove(obj); }
  TObject* Extract(TObject* obj) { return static_cast<TObject*>(TList::Extract(obj)); }
  int IndexOf(TObject* obj) const { return TList::IndexOf(obj); }

  TObject* Items(int index) const { return static_cast<TObject*>(TList::Items(index)); }
  void SetItems(int index, TObject* obj) { TList::SetItems(index, obj); }
  TObject* operator[](int index) const { return Items(index); }
  TObject* First() const { return Items(0); }
  TObject* Last() const { return Items(Count() - 1); }

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

 protected:
  void Notify(void* item, TListNotification action) override;

 private:
  bool FOwnsObjects;
};

// A list shared between threads. LockList hands out the list with the lock held; the same thread may
// lock again while it holds the lock (each LockList needs its UnlockList).
class TThreadList : public TObject {
  TK_CLASS(TThreadList)

  TThreadList() = default;
  TThreadList(const TThreadList&) = delete;
  TThreadList& operator=(const TThreadList&) = delete;

  // Adds `item` under the lock; an item already present is dropped (dupIgnore, the default), added
  // again (dupAccept) or refused with EListError (dupError).
  void Add(void* item);
  void Remove(void* item);
  void Clear();

  TList* LockList();
  void UnlockList();

  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }

 private:
  std::recursive_mutex lock_;
  TList list_;
  TDuplicates FDuplicates = dupIgnore;
};

// Holds a thread list locked for a scope.
class TThreadListLock {
 public:
  explicit TThreadListLock(TThreadList& list) : list_(list), items_(list.LockList()) {}
  ~TThreadListLock() { list_.UnlockList(); }
  TThreadListLock(const TThreadListLock&) = delete;
  TThreadListLock& operator=(const TThreadListLock&) = delete;

  TList* operator->() const { return items_; }
  TList& operator*() const { return *items_; }

 private:
  TThreadList& list_;
  TList* items_;
};

}  // namespace tk
