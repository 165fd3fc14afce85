// The open cell editor follows changes of the table's padding, colour and background.
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/win32/TableCellEditor.h"

namespace tk {

void TRPTableItemInfo::PadCellEditor() {
  TRPTableInplaceEdit* editor = InplaceEditor;
  if (!editor || editor->IsClosing()) return;
  editor->SetPadding(CellPadding);
  // Formatted again with the new margins when the layout places the editor next.
  State |= rptsPaddingChanged;
}

void TRPTableItemInfo::CellEditorLookChanged() {
  TRPTableInplaceEdit* editor = InplaceEditor;
  if (!editor || editor->IsClosing() || !editor->Cell) return;
  editor->TakeCellLook(GetCellColor(editor->Cell), IsCellTransparent(editor->Cell));
}

}  // namespace tk
