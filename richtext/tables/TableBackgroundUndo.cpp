// The undoable changes of the table's and its cells' background pictures: in an editing document the old
// picture object goes into the undo step as it is, so undo and redo exchange pictures without copying.
#include "richtext/editing/EditRPData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableUndo.h"

namespace tk {

namespace {

// The step of a picture change of the table (row and col -1) or of a cell, when the table records undo:
// the background gives its picture object over to the step and keeps none.
void KeepOldPicture(TRPTableItemInfo& table, int row, int col, TRPItemBackground& background) {
  TRPEditRPData* edit = (table.State & rptsAttached) ? table.GetEditData() : nullptr;
  if (!edit) return;
  // The cell editor's steps so far come first, so that undo takes them back after this one.
  table.TransferEditorUndo(/*final=*/false);
  edit->BeginUndoGroup(TRPUndoType::rputModifyItem, /*finishInner=*/false);
  auto* r = AddTableUndoRecord<TRPUndoModifyBackgroundImage>(edit, table.GetMyItemNo(), /*affectsSize=*/false,
                                                             /*affectsWidth=*/false);
  if (!r) return;
  r->Row = row;
  r->Col = col;
  r->SubObject = row < 0 || col < 0 ? nullptr : table.GetCell(row, col);
  background.ExchangeImage(r->Image);
}

}  // namespace

void TRPTableItemInfo::SetBackgroundImage(TGraphic* value) {
  if (value == GetBackgroundImage()) return;
  KeepOldPicture(*this, -1, -1, Background);
  AssignBackgroundImage(value, /*copy=*/true);
  NotifyLookChanged();
}

void TRPTableItemInfo::SetCellBackgroundImage(TGraphic* value, int row, int col) {
  TRPTableCellData* cell = GetCell(row, col);
  if (value == cell->GetBackgroundImage()) return;
  KeepOldPicture(*this, row, col, cell->Background);
  cell->AssignBackgroundImage(value, /*copy=*/true);
  NotifyLookChanged();
}

}  // namespace tk
