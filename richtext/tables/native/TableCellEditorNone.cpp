// The host build has no window to lay an editor over a cell: cell editing never opens there.
#include "richtext/tables/TableItemInfo.h"

namespace tk {

void TRPTableItemInfo::OpenCellEditor(int, int, int, const TCellEditorOpening&) {}
void TRPTableItemInfo::DestroyCellEditor(bool) {}
TRPTableInplaceEdit* TRPTableItemInfo::GetEditedCell(int& row, int& col) const {
  row = col = -1;
  return nullptr;
}
TObject* TRPTableItemInfo::GetInplaceEditorObject() const { return nullptr; }
TCustomRPData* TRPTableItemInfo::GetEditorDataOf(const TRPTableCellData*) const { return nullptr; }
void TRPTableItemInfo::CellEditorClosing(bool) {}
void TRPTableItemInfo::CellEditorChanged(TRPTableInplaceEdit*, bool) {}
void TRPTableItemInfo::TransferEditorUndo(bool) {}
void TRPTableItemInfo::SetEditorBounds(Longint, Longint, Longint, Longint) {}
void TRPTableItemInfo::PlaceEditorAt(Longint, Longint) {}
void TRPTableItemInfo::PadCellEditor() {}
void TRPTableItemInfo::CellEditorLookChanged() {}
// Nothing makes the records a cell editor's history becomes: the steps stay in them.
void TRPTableItemInfo::ReplayCellHistory(TRPUndoCellModify*) {}
// Without an editor control the style commands reach no cell, and nothing makes their records.
void TRPTableItemInfo::ApplyStyleConversionInside(TCustomRPData*, Longint, bool, Byte) {}
void TRPTableItemInfo::ReplayMultiCellHistory(TRPUndoMultiCellsModify*, TRPEditRPData*) {}

}  // namespace tk
