// TUniStringList.
#include "unicode_controls/UniStringList.h"

#include <algorithm>
#include <utility>

#include "unicode_controls/WideCompare.h"

namespace tk {

TK_IMPLEMENT_CLASS(TUniStringList, TUniStrings)

TUniStringList::~TUniStringList() {
  // No event while the list is torn down.
  OnChange = nullptr;
  OnChanging = nullptr;
}

void TUniStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) Error(SListIndexError, index);
}

void TUniStringList::Changed() {
  if (!FUpdating && OnChange) OnChange(this);
}

void TUniStringList::Changing() {
  if (!FUpdating && OnChanging) OnChanging(this);
}

void TUniStringList::SetUpdateState(bool updating) {
  FUpdating = updating;
  if (updating)
    Changing();
  else
    Changed();
}

WideString TUniStringList::Get(int index) const {
  CheckIndex(index);
  return FList[index].FString;
}

TObject* TUniStringList::GetObject(int index) const {
  CheckIndex(index);
  return FList[index].FObject;
}

void TUniStringList::Grow() {
  const int delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
  SetCapacity(FCapacity + delta);
}

void TUniStringList::SetCapacity(int capacity) {
  // Never below the count: only Clear, after emptying the list, sets it to 0.
  capacity = std::max(capacity, Count());
  if (capacity > FCapacity) FList.reserve(static_cast<size_t>(capacity));
  FCapacity = capacity;
}

int TUniStringList::Add(const WideString& s) { return AddObject(s, nullptr); }

int TUniStringList::AddObject(const WideString& s, TObject* obj) {
  int index = Count();
  if (FSorted && Find(s, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) Error(SDuplicateString, 0);
  }
  InsertItem(index, s, obj);
  return index;
}

void TUniStringList::Insert(int index, const WideString& s) { InsertObject(index, s, nullptr); }

void TUniStringList::InsertObject(int index, const WideString& s, TObject* obj) {
  if (FSorted) Error(SSortedListError, 0);
  if (index < 0 || index > Count()) Error(SListIndexError, index);
  InsertItem(index, s, obj);
}

void TUniStringList::InsertItem(int index, const WideString& s, TObject* obj) {
  Changing();
  if (Count() == FCapacity) Grow();
  FList.insert(FList.begin() + index, TWideStringItem{s, obj});
  Changed();
}

void TUniStringList::Put(int index, const WideString& s) {
  if (FSorted) Error(SSortedListError, 0);
  CheckIndex(index);
  Changing();
  FList[index].FString = s;
  Changed();
}

void TUniStringList::PutObject(int index, TObject* obj) {
  CheckIndex(index);
  Changing();
  FList[index].FObject = obj;
  Changed();
}

void TUniStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  FList.erase(FList.begin() + index);
  Changed();
}

void TUniStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  FList.clear();
  FList.shrink_to_fit();
  FCapacity = 0;
  Changed();
}

void TUniStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  ExchangeItems(index1, index2);
  Changed();
}

void TUniStringList::ExchangeItems(int index1, int index2) { std::swap(FList[index1], FList[index2]); }

int TUniStringList::CompareStrings(const WideString& a, const WideString& b) const {
  return WideLocaleCompare(a, b, !FCaseSensitive);
}

bool TUniStringList::Find(const WideString& s, int& index) const {
  bool found = false;
  int low = 0, high = Count() - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int c = CompareStrings(FList[mid].FString, s);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        // With duplicates accepted the search goes on to the first of the equal run.
        if (FDuplicates != dupAccept) low = mid;
      }
    }
  }
  index = low;
  return found;
}

int TUniStringList::IndexOf(const WideString& s) const {
  if (!FSorted) return TUniStrings::IndexOf(s);
  int index = 0;
  return Find(s, index) ? index : -1;
}

int TUniStringList::IndexOfName(const WideString& name) const {
  if (!FSorted) return TUniStrings::IndexOfName(name);
  const WideString key = name + const_cast<TUniStringList*>(this)->NameValueSeparator();
  int index = 0;
  Find(key, index);
  if (index >= Count()) return -1;
  const WideString& s = FList[index].FString;
  if (s.size() < key.size() || CompareStrings(s.substr(0, key.size()), key) != 0) return -1;
  return index;
}

void TUniStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  if (value) Sort();
  FSorted = value;
}

void TUniStringList::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  FCaseSensitive = value;
  if (FSorted) {
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

void TUniStringList::Sort() { CustomSort(&CompareItems); }

void TUniStringList::CustomSort(TWideStringListSortCompare compare) {
  if (FSorted || Count() < 2) return;
  Changing();
  QuickSort(0, Count() - 1, compare);
  Changed();
}

void TUniStringList::QuickSort(int low, int high, TWideStringListSortCompare compare) {
  for (;;) {
    int i = low, j = high;
    int pivot = (low + high) / 2;
    do {
      while (compare(this, i, pivot) < 0) ++i;
      while (compare(this, j, pivot) > 0) --j;
      if (i <= j) {
        ExchangeItems(i, j);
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
    low = i;  // the right part in this invocation
  }
}

int TUniStringList::CompareItems(TUniStringList* list, int index1, int index2) {
  return list->CompareStrings(list->FList[index1].FString, list->FList[index2].FString);
}

}  // namespace tk
