// The misspelled word at the caret, for placing the context menu below its line.
#include <algorithm>

#include "richtext/editing/EditRPData.h"

namespace tk {

bool TRPEditRPData::GetMisspelledWordLineBottom(Longint& clientY) {
  int itemNo = GetCaretItemNo();
  Longint offs = GetCaretOffs();
  if (itemNo < 0 || itemNo >= GetItemCount() || DrawItems.Count() == 0) return false;
  if (!IsTextItem(itemNo)) {
    // Beside a picture: the word that follows it on the line.
    if (itemNo + 1 >= GetItemCount() || !IsTextItem(itemNo + 1) || !GetItem(itemNo + 1)->GetJoinsPrevious())
      return false;
    ++itemNo;
    offs = 1;
  }
  for (const auto& painter : GetItem(itemNo)->WordPaintList) {
    if (!dynamic_cast<const TRPWordMisspellPainter*>(painter.get())) continue;
    if (offs < painter->StartOffs || offs > painter->StartOffs + painter->Length) continue;
    int drawItemNo;
    Longint drawOffs;
    ItemToDrawItem(itemNo, painter->StartOffs, drawItemNo, drawOffs);
    if (drawItemNo < 0) return false;
    int first, last;
    GetLineDrawItems(drawItemNo, first, last);
    Longint bottom = 0;
    for (int n = first; n <= last; ++n) bottom = std::max(bottom, DrawItems[n]->Bottom());
    clientY = bottom - GetVOffs();
    return true;
  }
  return false;
}

}  // namespace tk
