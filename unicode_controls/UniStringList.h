// TUniStringList: the wide string list that stores its strings and objects, optionally sorted.
#pragma once

#include "toolkit/rtl/StringListCore.h"
#include "unicode_controls/UniStrings.h"

namespace tk {

class TUniStringList;

// Orders the items at two indices of `list`: below zero when the first comes first.
using TWideStringListSortCompare = int (*)(TUniStringList* list, int index1, int index2);

// The wide list that stores its items (TStringListCore). A Sorted list keeps its strings in
// CompareStrings order (the wide locale comparison, with case when CaseSensitive); CustomSort is a
// quicksort (not stable); the start of an update is not announced through OnChanging.
class TUniStringList : public TStringListCore<TUniStringList, TUniStrings> {
  TK_CLASS(TUniStringList)

  TUniStringList() = default;

  int IndexOfName(const WideString& name) const override;

 private:
  friend class TStringListCore<TUniStringList, TUniStrings>;
  static constexpr bool kStableSort = false;
  static constexpr bool kAnnouncesUpdateStart = false;
  static int LocaleCompare(const WideString& a, const WideString& b, bool caseSensitive);
};

}  // namespace tk
