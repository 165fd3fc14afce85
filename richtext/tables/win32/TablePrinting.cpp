// A table on paper: the print draw item's layout painted by the screen's painter, at the printer's
// resolution, one part of whole rows at a time.
#include "richtext/tables/TablePrinting.h"

#include <algorithm>

#include "richtext/layout/LayoutMath.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

void TRPTableItemInfo::Print(TCanvas* canvas, Longint x, Longint y, Longint, bool preview, bool correction,
                             const TRPScreenAndDevice&, TObject*, TRPDrawLineInfo* drawItem, int part,
                             TRPColorMode colorMode, TCustomRPData* rpData) {
  auto* d = dynamic_cast<TRPTablePrintInfo*>(drawItem);
  if (!d) return;
  TemporaryChange<const TRPScreenAndDevice*> scaled(DeviceInfo, &d->DeviceRecord);
  TPrintedRows rows;
  rows.Info = d->FormattingInfo.get();
  rows.Preview = preview;
  rows.Correction = correction;
  rows.PrintData = dynamic_cast<TCustomPrintableRPData*>(rpData);
  if (part >= 0 && part < d->PartsList.Count()) {
    rows.FirstRow = d->Part(part).StartRow;
    rows.RowCount = d->Part(part).RowCount;
    rows.HeadingRows = d->FirstBodyRow();
  } else {
    // The whole table, its heading rows once.
    rows.RowCount = rows.Info->RowTops.Count();
  }
  const TRect clip{x, y, Clamp32(Int64{x} + d->Width), Clamp32(Int64{y} + d->Height)};
  PaintPrintedRows(x, y, canvas, clip, colorMode, rows);
}

}  // namespace tk
