// The caret stops of the line that holds the caret: one TRPCharPos per place the caret can stand.
#pragma once

#include "toolkit/rtl/Collection.h"

namespace tk {

class TRPCharPos : public TCollectionItem {
  TK_CLASS(TRPCharPos)
  using TCollectionItem::TCollectionItem;

  Longint X = 0;            // document pixels
  Longint DrawItemNo = -1;  // the draw item the stop belongs to
  Longint DrawOffs = -1;    // 1-based in a text draw item; 0 before and 1 after any other
  Longint MoveCaret = 1;    // the caret is drawn at X + MoveCaret - 1

  // Copies X, the draw item and the offset from another stop; other sources are ignored.
  void Assign(TPersistent* source) override;
};

class TRPCharPosCollection : public TCollection {
  TK_CLASS(TRPCharPosCollection)
  TRPCharPosCollection() : TCollection(&TRPCharPos::ClassInfo) {}

  TRPCharPos* Items(int index) const { return static_cast<TRPCharPos*>(TCollection::Items(index)); }
};

}  // namespace tk
