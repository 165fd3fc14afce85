// TUniStringList: the wide string list that stores its strings and objects, optionally sorted.
#pragma once

#include <vector>

#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/List.h"
#include "unicode_controls/UniStrings.h"

namespace tk {

class TUniStringList;

// Orders the items at two indices of `list`: below zero when the first comes first.
using TWideStringListSortCompare = int (*)(TUniStringList* list, int index1, int index2);

// Index errors raise EStringListError "List index out of bounds (%d)". A Sorted list keeps its strings
// in CompareStrings order; Duplicates decides what AddObject does with a string equal to one it holds.
// Changes fire OnChanging before and OnChange after, except inside an update.
class TUniStringList : public TUniStrings {
  TK_CLASS(TUniStringList)

  TUniStringList() = default;
  ~TUniStringList() override;

  int Add(const WideString& s) override;
  int AddObject(const WideString& s, TObject* obj) override;
  void Clear() override;
  void Delete(int index) override;
  void Exchange(int index1, int index2) override;
  void Insert(int index, const WideString& s) override;
  void InsertObject(int index, const WideString& s, TObject* obj) override;
  int IndexOf(const WideString& s) const override;
  int IndexOfName(const WideString& name) const override;

  // Binary search of a sorted list: true when an equal string is present, with `index` at it (the first
  // of a run of equal strings when duplicates are accepted); else false with `index` where `s` belongs.
  virtual bool Find(const WideString& s, int& index) const;
  // A quicksort (not stable); nothing on a list that is already Sorted or has fewer than two items.
  virtual void Sort();
  virtual void CustomSort(TWideStringListSortCompare compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void Changed();
  virtual void Changing();
  virtual void InsertItem(int index, const WideString& s, TObject* obj);

  WideString Get(int index) const override;
  int GetCount() const override { return static_cast<int>(FList.size()); }
  TObject* GetObject(int index) const override;
  int GetCapacity() const override { return FCapacity; }
  void SetCapacity(int capacity) override;
  void Put(int index, const WideString& s) override;
  void PutObject(int index, TObject* obj) override;
  void SetUpdateState(bool updating) override;
  int CompareStrings(const WideString& a, const WideString& b) const override;

 private:
  struct TWideStringItem {
    WideString FString;
    TObject* FObject;  // not owned
  };
  void CheckIndex(int index) const;
  void Grow();
  void QuickSort(int low, int high, TWideStringListSortCompare compare);
  void ExchangeItems(int index1, int index2);
  static int CompareItems(TUniStringList* list, int index1, int index2);

  std::vector<TWideStringItem> FList;
  int FCapacity = 0;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  bool FUpdating = false;
};

}  // namespace tk
