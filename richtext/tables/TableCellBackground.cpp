// A cell's background picture and its placing: the view that shows the cell follows every change. The
// colours that lie over every picture behind the cell's items.
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/PaintRanges.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

void TRPTableCellData::NotifyViewChanged() {
  // An editor open on the cell paints what lies under it.
  if (TRPTableItemInfo* table = GetTable(); table && GetContentData() != this) table->CellEditorLookChanged();
  if (auto* host = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteParentData()))
    host->NotifyAnimatorsViewChanged();
}

void TRPTableCellData::SetBackgroundStyle(TRPItemBackgroundStyle value) {
  if (Background.SetStyle(value)) NotifyViewChanged();
}

void TRPTableCellData::AssignBackgroundImage(TGraphic* picture, bool copy) {
  if (Background.AssignImage(picture, copy)) NotifyViewChanged();
}

TColor TRPTableCellData::ItemColorAbovePictures(int itemNo) {
  auto* content = static_cast<TCustomRPFormattedData*>(GetContentData());
  if (itemNo < 0 || itemNo >= content->GetItemCount()) return clNone;
  const TColor para = content->GetItemParaStyle(itemNo)->Background.Color;
  if (para != clNone) return para;
  TRPStyle* style = GetRPStyle();
  if (!style) return clNone;
  // The selection of the table's cells flags the cell, the editor's selected look its document.
  if ((State | content->State) & rpstCellSelected) return style->SelColor;
  TRPTableItemInfo* table = GetTable();
  auto* doc = table ? dynamic_cast<TCustomRPFormattedData*>(table->GetDocument()) : nullptr;
  const int tableNo = doc ? table->GetMyItemNo() : -1;
  if (tableNo < 0) return clNone;
  const bool wholeTable = IsNonTextSelected(PaintSelectionOf(*doc), doc->GetItemFirstDrawItem(tableNo));
  return wholeTable ? style->SelColor : clNone;
}

}  // namespace tk
