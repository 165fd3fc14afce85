// The component's shared lists (owning object list, integer list, colour list) and the two similarity
// scores every style class builds its closest-style search on.
#pragma once

#include "toolkit/base/ColorValues.h"
#include "toolkit/rtl/List.h"

namespace tk {

// Owns its objects: deleting or clearing frees them.
class TRPList : public TList {
  TK_CLASS(TRPList)

  TRPList() = default;
  ~TRPList() override;

  void Clear() override;
  void Delete(int index);
  // Removes the entry without freeing its object; the caller takes it over.
  TObject* DetachAt(int index);
  TObject* Items(int index) const { return static_cast<TObject*>(TList::Items(index)); }
};

// Plain 32-bit integers (style mappings, widths, flags) held in the pointer slots.
class TRPIntegerList : public TList {
  TK_CLASS(TRPIntegerList)

  TRPIntegerList() = default;
  TRPIntegerList(int count, Longint value);  // CreateFilled
  static TRPIntegerList* CreateFilled(int count, Longint value);
  static TRPIntegerList* CreateCopy(const TRPIntegerList& source);

  int Add(Longint value);
  void Insert(int index, Longint value);
  Longint GetItem(int index) const;
  void SetItem(int index, Longint value);
  Longint operator[](int index) const { return GetItem(index); }
  int AddUnique(Longint value);
  void Assign(const TRPIntegerList& source);
  void InitWith(Longint value, int count);
  void SortAscending();
};

// The distinct colours of a document (an RTF colour table); clNone is never added.
class TRPColorList : public TRPIntegerList {
  TK_CLASS(TRPColorList)

  void AddUniqueColor(TColor color);
};

// How close B is to the reference A, Weight for equal values, falling linearly with the relative
// difference (not symmetric).
Longint WeightedIntSimilarity(Longint a, Longint b, Longint weight);
// How close two colours are: Bonus for equal ones, less per channel difference; two clNone score
// 3 * Weight + Bonus, one clNone against a colour 0.
Longint WeightedColorSimilarity(TColor color1, TColor color2, Longint weight, Longint bonus);

}  // namespace tk
