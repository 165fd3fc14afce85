// The automatic page breaks that a document shows on screen: where each one is drawn.
#include <algorithm>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/CustomRPItemInfo.h"

namespace tk {

bool TCustomRPFormattedData::ClearSoftPageBreaks() {
  const bool had = !SoftPageBreaks.empty();
  SoftPageBreaks.clear();
  return had;
}

Longint TCustomRPFormattedData::GetSoftPageBreakY(int n) {
  const TRPSoftPageBreak& b = SoftPageBreaks[static_cast<size_t>(n)];
  if (b.ItemNo < 0 || b.ItemNo >= GetItemCount()) return -1;
  if (b.ExtraData >= 0) {
    const int d = GetItemFirstDrawItem(b.ItemNo);
    if (d < 0) return -1;
    return Clamp32(Int64{DrawItems[d]->Top} + GetItem(b.ItemNo)->GetSoftPageBreakOffset(b.ExtraData));
  }
  // The draw item that shows the character at the position: a position at a run's end belongs to the
  // next run, which starts the new page.
  int d = GetItemFirstDrawItem(b.ItemNo);
  if (d < 0 || d >= DrawItems.Count()) return -1;
  while (d + 1 < DrawItems.Count() && DrawItems[d + 1]->ItemNo == b.ItemNo &&
         DrawItems[d + 1]->CharOffset <= b.Offset)
    ++d;
  int first, last;
  GetLineDrawItems(d, first, last);
  Longint top = DrawItems[first]->Top;
  for (int i = first + 1; i <= last; ++i) top = std::min(top, DrawItems[i]->Top);
  return top;
}

}  // namespace tk
