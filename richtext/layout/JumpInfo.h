// Jump areas (one per visible hypertext run or item) and the record of a word-wise mouse selection.
#pragma once

#include "richtext/model/TextStyle.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TCustomRPFormattedData;

class TRPJumpInfo : public TObject {
  TK_CLASS(TRPJumpInfo)

  TCustomRPFormattedData* RPData = nullptr;  // the document whose draw item the area covers
  Longint X = 0;                             // in the root view's document coordinates
  Longint Y = 0;
  Longint W = 0;
  Longint H = 0;
  Longint Id = 0;  // the same for all areas of one item
  Longint DrawItemNo = -1;
  TCursor Cursor = 0;
};

class TRPSelectingInfo : public TObject {
  TK_CLASS(TRPSelectingInfo)

  Longint StartOffs = 0;
  Longint EndOffs = 0;
  Longint StartWordFrom = 0, StartWordTo = 0;
  Longint EndWordFrom = -1, EndWordTo = -1;
  Longint StartDrawItem = -1;
  Longint EndDrawItem = -1;
  Byte StartMode = 0;  // 0 inside the anchor's word, 1 outside it, 2 character-wise, 3 paragraph-wise
  Byte EndMode = 0;

  void InitMode(Byte mode);
  bool IsInStartWord(Longint drawItemNo, Longint offs) const;
  bool IsAfterStartWord(Longint drawItemNo, Longint offs) const;
  bool IsBeforeStartWord(Longint drawItemNo, Longint offs) const;
  bool IsSameEndWord(Longint wordFrom, Longint wordTo) const;
  bool IsMovingBack(Longint drawItemNo, Longint offs) const;
};

}  // namespace tk
