// The word-wise selection tests.
#include "richtext/layout/JumpInfo.h"

namespace tk {

// Tests where a position, given as draw item and offset, lies relative to the word a selection
// started in; the draw item number decides first, and offsets count only within the same item.
// InitMode needs the Start fields filled beforehand, since it copies them to the end.
TK_IMPLEMENT_CLASS(TRPJumpInfo, TObject)
TK_IMPLEMENT_CLASS(TRPSelectingInfo, TObject)

void TRPSelectingInfo::InitMode(Byte mode) {
  EndOffs = StartOffs;
  EndWordFrom = StartWordFrom;
  EndWordTo = StartWordTo;
  EndDrawItem = StartDrawItem;
  if (mode == 3) {
    StartMode = EndMode = 3;
  } else {
    StartMode = mode;
    EndMode = 0;
  }
}

bool TRPSelectingInfo::IsInStartWord(Longint drawItemNo, Longint offs) const {
  return drawItemNo == StartDrawItem && StartWordFrom <= offs && offs <= StartWordTo;
}

bool TRPSelectingInfo::IsAfterStartWord(Longint drawItemNo, Longint offs) const {
  return drawItemNo > StartDrawItem || (drawItemNo == StartDrawItem && offs > StartWordTo);
}

bool TRPSelectingInfo::IsBeforeStartWord(Longint drawItemNo, Longint offs) const {
  return drawItemNo < StartDrawItem || (drawItemNo == StartDrawItem && offs < StartWordFrom);
}

bool TRPSelectingInfo::IsSameEndWord(Longint wordFrom, Longint wordTo) const {
  return wordFrom == EndWordFrom && wordTo == EndWordTo;
}

// True when the position comes nearer to the start word: with that word at 5 to 9 and EndOffs 15,
// offset 12 in the same draw item qualifies and 17 does not.
bool TRPSelectingInfo::IsMovingBack(Longint drawItemNo, Longint offs) const {
  return (IsBeforeStartWord(drawItemNo, offs) && EndOffs < offs) ||
         (IsAfterStartWord(drawItemNo, offs) && offs < EndOffs);
}

}  // namespace tk
