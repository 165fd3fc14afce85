// The table's side of cell editing that needs no editor control: keeping a document's selection while its
// items move, leaving the edited table, placing the table with its editor, and the cell's answer for its
// in-place editor.
#include "richtext/layout/FormattedData.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

TObject* TRPTableCellData::GetOwnInplaceEditor() {
  TRPTableItemInfo* table = GetTable();
  return table ? table->GetInplaceEditorObject() : nullptr;
}

TCustomRPData* TRPTableCellData::GetContentData() {
  TRPTableItemInfo* table = GetTable();
  TCustomRPData* editorData = table ? table->GetEditorDataOf(this) : nullptr;
  return editorData ? editorData : this;
}

TRPTableItemInfo::TSavedSelection TRPTableItemInfo::SaveEditorSelection(TCustomRPFormattedData* rpData) {
  TSavedSelection saved;
  rpData->GetSelBounds(saved.StartItemNo, saved.StartOffs, saved.EndItemNo, saved.EndOffs,
                       /*normalize=*/false);
  if (TCustomRPItemInfo* partial = rpData->PartialSelectedItem)
    saved.PartialItemNo = rpData->FindItemNo(partial);
  return saved;
}

void TRPTableItemInfo::RestoreEditorSelection(TCustomRPFormattedData* rpData, const TSavedSelection& saved) {
  if (saved.StartItemNo < 0 || saved.EndItemNo < 0) return;
  rpData->SetSelectionBounds(saved.StartItemNo, saved.StartOffs, saved.EndItemNo, saved.EndOffs);
  if (saved.PartialItemNo >= 0 && saved.PartialItemNo < rpData->GetItemCount())
    rpData->SetPartialSelectedItem(rpData->GetItem(saved.PartialItemNo));
}

void TRPTableItemInfo::MouseLeave() {
  if (PartialRow >= 0 && PartialRow < Rows->Count() && PartialCol >= 0 &&
      PartialCol < Rows->GetRow(PartialRow)->Count())
    if (TRPTableCellData* cell = GetCell(PartialRow, PartialCol)) cell->Deselect(nullptr, /*notify=*/true);
  PartialRow = PartialCol = -1;
  DestroyCellEditor(/*notify=*/true);
}

void TRPTableItemInfo::PlaceAt(Longint x, Longint y, bool applyTop) {
  PlaceEditorAt(x, y);
  ViewLeft = x;
  ViewTop = y;
  Rows->ForEachCell([](TRPTableCellData* cell, int, int) { cell->PositionControls(); });
}

}  // namespace tk
