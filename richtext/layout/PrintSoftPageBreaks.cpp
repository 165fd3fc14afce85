// The page starts of the last pagination as automatic page breaks for the viewer that was printed.
#include "richtext/layout/PrintableData.h"
#include "richtext/model/CustomRPItemInfo.h"

namespace tk {

std::vector<TRPSoftPageBreak> TCustomMainPtblRPData::MakeSoftPageBreaks() {
  std::vector<TRPSoftPageBreak> breaks;
  for (int p = 1; p < Pages.Count(); ++p) {
    const TRPPageInfo& page = Pages.Items(p);
    if (page.FirstDrawItemNo < 0 || page.FirstDrawItemNo >= DrawItems.Count()) continue;
    TRPDrawLineInfo* d = DrawItems[page.FirstDrawItemNo];
    TCustomRPItemInfo* item = GetItem(d->ItemNo);
    TRPSoftPageBreak b;
    b.PageNo = p + 1;
    b.ItemNo = d->ItemNo;
    if (page.FirstPartNo > 1) {
      // Inside an item cut over pages: where its part begins, when the item can say.
      auto* multi = dynamic_cast<TRPMultiDrawItemInfo*>(d);
      if (!multi || page.FirstPartNo > multi->PartsList.Count()) continue;
      b.ExtraData = multi->PartsList.GetItem(page.FirstPartNo - 1).GetPartStart();
      if (b.ExtraData < 0) continue;
    } else {
      if (DrawItemStartsItem(page.FirstDrawItemNo) && item->GetPageBreakBefore()) continue;
      b.Offset = item->StyleNo >= 0 ? d->CharOffset : 0;
    }
    breaks.push_back(b);
  }
  return breaks;
}

}  // namespace tk
