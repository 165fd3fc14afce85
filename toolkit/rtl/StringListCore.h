// TStringListCore: the string list that stores its items, written once for the toolkit's 8-bit TStringList
// and the Unicode controls' wide TUniStringList.
#pragma once

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/List.h"

namespace tk {

extern const char* const SDuplicateString;  // "String list does not allow duplicates"
extern const char* const SSortedListError;  // "Operation not allowed on sorted list"

// The items (a string and a borrowed object each) over an abstract list `Base` (TStrings, TUniStrings)
// whose strings are `Base::TString`: insertion, replacement, deletion, exchange, the binary search of a
// Sorted list with its Duplicates rule, sorting, capacity and the change events. Index errors raise
// EStringListError "List index out of bounds (%d)". Changes fire OnChanging before and OnChange after,
// except inside an update. `Derived`, the concrete list, supplies what the two lists do differently:
//   static int LocaleCompare(a, b, bool caseSensitive)  the comparison of CompareStrings;
//   static constexpr bool kStableSort                   CustomSort keeps equal items in order (else it is
//                                                       a quicksort);
//   static constexpr bool kAnnouncesUpdateStart         BeginUpdate fires OnChanging.
template <class Derived, class Base>
class TStringListCore : public Base {
 public:
  using TString = typename Base::TString;
  // Orders the items at two indices of `list`: below zero when the first comes first.
  using TSortCompare = int (*)(Derived* list, int index1, int index2);

  // No event fires while the list is torn down.
  ~TStringListCore() override {
    OnChange = nullptr;
    OnChanging = nullptr;
  }

  int Add(const TString& s) override { return AddObject(s, nullptr); }
  // Unsorted: appends. Sorted: inserts at the string's place; an equal string already there is kept
  // alone (dupIgnore, returning its index), joined (dupAccept) or refused with EStringListError
  // "String list does not allow duplicates" (dupError).
  int AddObject(const TString& s, TObject* obj) override {
    int index = this->Count();
    if (FSorted && Find(s, index)) {
      if (FDuplicates == dupIgnore) return index;
      if (FDuplicates == dupError) this->Error(SDuplicateString);
    }
    InsertItem(index, s, obj);
    return index;
  }
  // On a sorted list EStringListError "Operation not allowed on sorted list".
  void Insert(int index, const TString& s) override { InsertObject(index, s, nullptr); }
  void InsertObject(int index, const TString& s, TObject* obj) override {
    if (FSorted) this->Error(SSortedListError);
    if (index < 0 || index > this->Count()) this->Error(SListIndexError, index);
    InsertItem(index, s, obj);
  }
  void Delete(int index) override {
    CheckIndex(index);
    Changing();
    FList.erase(FList.begin() + index);
    Changed();
  }
  void Clear() override {
    if (FList.empty()) return;
    Changing();
    FList.clear();
    FList.shrink_to_fit();
    FCapacity = 0;
    Changed();
  }
  // Both indices are checked before anything moves.
  void Exchange(int index1, int index2) override {
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(FList[index1], FList[index2]);
    Changed();
  }
  int IndexOf(const TString& s) const override {
    if (!FSorted) return Base::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
  }

  // Binary search of a sorted list: true when a string equal to `s` is present, with `index` at it (the
  // first of a run of equal strings with dupAccept); else false with `index` where `s` belongs.
  virtual bool Find(const TString& s, int& index) const {
    bool found = false;
    int low = 0, high = this->Count() - 1;
    while (low <= high) {
      const int mid = (low + high) / 2;
      const int c = CompareStrings(FList[mid].FString, s);
      if (c < 0) {
        low = mid + 1;
      } else {
        high = mid - 1;
        if (c == 0) {
          found = true;
          if (FDuplicates != dupAccept) low = mid;
        }
      }
    }
    index = low;
    return found;
  }
  // Sorts with CompareStrings; nothing on a list that is already Sorted or has fewer than two items.
  virtual void Sort() {
    CustomSort([](Derived* list, int a, int b) {
      const TStringListCore& core = *list;
      return core.CompareStrings(core.FList[a].FString, core.FList[b].FString);
    });
  }
  virtual void CustomSort(TSortCompare compare) {
    if (FSorted || this->Count() < 2) return;
    Changing();
    if constexpr (Derived::kStableSort)
      StableSort(compare);
    else
      QuickSort(0, this->Count() - 1, compare);
    Changed();
  }

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value) {
    if (FSorted == value) return;
    if (value) Sort();
    FSorted = value;
  }
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value) {
    if (FCaseSensitive == value) return;
    FCaseSensitive = value;
    if (FSorted) {
      FSorted = false;
      Sort();
      FSorted = true;
    }
  }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void Changed() {
    if (!FUpdating && OnChange) OnChange(this);
  }
  virtual void Changing() {
    if (!FUpdating && OnChanging) OnChanging(this);
  }
  virtual void InsertItem(int index, const TString& s, TObject* obj) {
    Changing();
    if (this->Count() == FCapacity) Grow();
    FList.insert(FList.begin() + index, TItem{s, obj});
    Changed();
  }

  TString Get(int index) const override { return StringAt(index); }
  // The stored string itself, for descendants that scan many lines without copying each.
  const TString& StringAt(int index) const {
    CheckIndex(index);
    return FList[index].FString;
  }
  int GetCount() const override { return static_cast<int>(FList.size()); }
  TObject* GetObject(int index) const override {
    CheckIndex(index);
    return FList[index].FObject;
  }
  // On a sorted list EStringListError "Operation not allowed on sorted list".
  void Put(int index, const TString& s) override {
    if (FSorted) this->Error(SSortedListError);
    CheckIndex(index);
    Changing();
    FList[index].FString = s;
    Changed();
  }
  void PutObject(int index, TObject* obj) override {
    CheckIndex(index);
    Changing();
    FList[index].FObject = obj;
    Changed();
  }
  int GetCapacity() const override { return FCapacity; }
  // Never below the count: only Clear, after emptying the list, brings it to 0.
  void SetCapacity(int capacity) override {
    capacity = std::max(capacity, this->Count());
    if (capacity > FCapacity) FList.reserve(static_cast<std::size_t>(capacity));
    FCapacity = capacity;
  }
  void SetUpdateState(bool updating) override {
    if (updating) {
      FUpdating = !Derived::kAnnouncesUpdateStart;
      Changing();
      FUpdating = true;
    } else {
      FUpdating = false;
      Changed();
    }
  }
  int CompareStrings(const TString& a, const TString& b) const override {
    return Derived::LocaleCompare(a, b, FCaseSensitive);
  }

  void CheckIndex(int index) const {
    if (index < 0 || index >= this->Count()) this->Error(SListIndexError, index);
  }
  // Moves the item at `from` to `to`, the items between stepping aside; the caller checks both.
  void MoveItem(int from, int to) {
    auto at = FList.begin();
    if (from < to)
      std::rotate(at + from, at + from + 1, at + to + 1);
    else
      std::rotate(at + to, at + from, at + from + 1);
  }

 private:
  struct TItem {
    TString FString;
    TObject* FObject;  // not owned
  };

  // Grows by a quarter above 64 items, by 16 from 9 to 64 and by 4 up to 8.
  void Grow() {
    const int delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
    SetCapacity(FCapacity + delta);
  }
  // Sorts a permutation of the indices, so that `compare` always sees the list as it was.
  void StableSort(TSortCompare compare) {
    auto* self = static_cast<Derived*>(this);
    std::vector<int> order(FList.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(self, a, b) < 0; });
    std::vector<TItem> sorted;
    sorted.reserve(static_cast<std::size_t>(FCapacity));
    for (int i : order) sorted.push_back(std::move(FList[i]));
    FList.swap(sorted);
  }
  // The middle item is the pivot, whose position is followed while it is swapped; the right part is
  // sorted in the same invocation.
  void QuickSort(int low, int high, TSortCompare compare) {
    auto* self = static_cast<Derived*>(this);
    for (;;) {
      int i = low, j = high;
      int pivot = (low + high) / 2;
      do {
        while (compare(self, i, pivot) < 0) ++i;
        while (compare(self, j, pivot) > 0) --j;
        if (i <= j) {
          std::swap(FList[i], FList[j]);
          if (pivot == i)
            pivot = j;
          else if (pivot == j)
            pivot = i;
          ++i;
          --j;
        }
      } while (i <= j);
      if (low < j) QuickSort(low, j, compare);
      if (i >= high) return;
      low = i;
    }
  }

  std::vector<TItem> FList;
  int FCapacity = 0;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  bool FUpdating = false;
};

}  // namespace tk
