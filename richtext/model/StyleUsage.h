// The record that marks which text, paragraph and list styles a document uses, so that unused ones can be
// deleted and the rest renumbered; and the locator of a sub-document inside an item (a table's cell).
#pragma once

#include "richtext/model/RPLists.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// One list per kind of style, one entry per style: 1 = in use. After the caller deleted the unused
// styles, the same lists hold the renumbering values: an index i becomes i + 1 - value.
class TRPStyleUsageData {
 public:
  bool Initialized = false;
  TRPIntegerList UsedTextStyles, UsedParaStyles, UsedListStyles;
  bool CheckTextStyles = false, CheckParaStyles = false, CheckListStyles = false;

  // Marks an entry; numbers outside the list (from damaged documents) are ignored.
  static void Mark(TRPIntegerList& list, Longint index) {
    if (index >= 0 && index < list.Count()) list.SetItem(index, 1);
  }
  static bool IsMarked(const TRPIntegerList& list, Longint index) {
    return index >= 0 && index < list.Count() && list.GetItem(index) != 0;
  }
  // A style number after renumbering: index + 1 - list[index]; numbers outside the list stay.
  static Longint Renumbered(const TRPIntegerList& list, Longint index) {
    return index >= 0 && index < list.Count() ? index + 1 - list.GetItem(index) : index;
  }
};

// Where a sub-document lies inside its item; items that hold sub-documents subclass it. Made by the item,
// freed by the caller.
class TRPStoreSubRPData : public TObject {
  TK_CLASS(TRPStoreSubRPData)

  virtual TRPStoreSubRPData* Duplicate() const { return nullptr; }
  // Negative, zero or positive as this locator comes before, at or after `other` inside one item.
  virtual int Compare(const TRPStoreSubRPData* other) const { return 0; }
};
using TRPOwnedStore = TOwned<TRPStoreSubRPData>;

}  // namespace tk
