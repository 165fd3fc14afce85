// The mouse between a table and its cell editor: the press that opens the editor goes on to it, a cell
// selection started in the editor reaches the table's control, the editor steps aside for a border drag,
// and the drag's tracking line.
#include <algorithm>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/layout/win32/RichPaneInputMap.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

constexpr char kCannotSuspendEditor[] = "Cannot destroy cell inplace editor at this time";

// The mouse message's key flags of a shift state.
WPARAM MouseKeys(TShiftState shift) {
  WPARAM keys = 0;
  if (shift.Contains(ssShift)) keys |= MK_SHIFT;
  if (shift.Contains(ssCtrl)) keys |= MK_CONTROL;
  if (shift.Contains(ssLeft)) keys |= MK_LBUTTON;
  if (shift.Contains(ssRight)) keys |= MK_RBUTTON;
  if (shift.Contains(ssMiddle)) keys |= MK_MBUTTON;
  return keys;
}

}  // namespace

// ------------------------------------------------------------------------------------------ the table

bool TRPTableItemInfo::PassPressToCellEditor(int row, int col, Byte button, Word shift, Longint x,
                                             Longint y) {
  TRPTableInplaceEdit* editor = InplaceEditor;
  if (!editor || editor->Row != row || editor->Col != col) return false;
  TRPTableCellData* cell = GetCell(row, col);
  editor->ReceivePress(ToolkitButton(static_cast<TRPMouseButton>(button)), TShiftState::FromBits(shift),
                       Clamp32(Int64{x} - cell->Left),
                       Clamp32(Int64{y} - cell->Top - cell->GetVAlignOffset()));
  return true;
}

void TRPTableItemInfo::ShowSelectedLookInEditor(bool on) {
  if (InplaceEditor) InplaceEditor->SetSelectedLook(on);
}

void TRPTableItemInfo::SuspendCellEditor() {
  TRPTableInplaceEdit* editor = InplaceEditor;
  if (!editor) return;
  if (editor->Busy) throw ERPTableInplaceError(kCannotSuspendEditor);
  SavedEditorState.Selection = SaveEditorSelection(editor->RPData());
  SavedEditorState.Row = editor->Row;
  SavedEditorState.Col = editor->Col;
  SavedEditorState.Valid = true;
  DestroyCellEditor(/*notify=*/true);
}

void TRPTableItemInfo::ResumeCellEditor() {
  if (!SavedEditorState.Valid) return;
  // Once only, whether or not the cell can be edited again: a later drag without an editor must not
  // reopen this one.
  SavedEditorState.Valid = false;
  const int row = SavedEditorState.Row, col = SavedEditorState.Col;
  if (row < 0 || row >= Rows->Count() || col < 0 || col >= Rows->GetColCount() || !GetCell(row, col)) return;
  TCellEditorOpening opening;
  opening.SkipEditingEvent = true;
  opening.CaretAtStart = true;
  OpenCellEditor(-1, row, col, opening);
  TRPTableInplaceEdit* editor = InplaceEditor;
  if (!editor) return;
  RestoreEditorSelection(editor->RPData(), SavedEditorState.Selection);
  editor->Invalidate();
}

void TRPTableItemInfo::DrawXorLine(TCustomRPItemInfo*, TCustomRPFormattedData* rpData, Longint x, Longint y) {
  TCanvas* canvas = rpData->GetCanvas();
  if (!canvas) return;
  TPen* pen = canvas->Pen();
  pen->SetMode(pmNot);
  pen->SetWidth(1);
  pen->SetStyle(psSolid);
  canvas->Brush()->SetStyle(bsClear);
  // Three one-pixel dashes in every eight pixels, never before the start of the column (row) before the
  // border.
  const bool column = State & rptsResizingColumn;
  const Int64 least = column ? Int64{ResizeMin} + DocLeft - rpData->GetHOffs()
                             : Int64{ResizeMin} + DocTop - rpData->GetVOffs();
  const int at = Clamp32(std::max<Int64>(column ? x : y, least));
  const Longint length = column ? rpData->GetAreaHeight() : rpData->GetAreaWidth();
  for (Longint i = 0; i < length; i += 8)
    for (Longint dash = i; dash < std::min<Int64>(Int64{i} + 5, length); dash += 2) {
      if (column) {
        canvas->MoveTo(at, dash);
        canvas->LineTo(at, dash + 1);
      } else {
        canvas->MoveTo(dash, at);
        canvas->LineTo(dash + 1, at);
      }
    }
  pen->SetMode(pmCopy);
}

// ------------------------------------------------------------------------------------------ the editor

void TRPTableInplaceEdit::ReceivePress(TMouseButton button, TShiftState shift, int x, int y) {
  SetCaptureControl(this);
  MouseDown(button, shift, x, y);
}

void TRPTableInplaceEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TRichPaneEdit::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Table || FClosing || TRPTableItemInfo::IsDragStartPending(EditData())) return;
  if (!Table->StartCellSelection(Row, Col)) return;
  if (TCustomRichPane* control = TableControl()) control->StartAutoScrollTimer(/*first=*/false);
  Busy = true;
}

void TRPTableInplaceEdit::MouseMove(TShiftState shift, int x, int y) {
  const bool selecting = EditData()->State & rpstMouseSelecting;
  if (selecting && !shift.Contains(ssLeft))
    MouseUp(mbLeft, shift, x, y);  // the button went up outside
  else if (selecting)
    SendMouseToTableControl(WM_MOUSEMOVE, shift, x, y);
  TRichPaneEdit::MouseMove(shift, x, y);
}

void TRPTableInplaceEdit::SendMouseToTableControl(UINT message, TShiftState shift, int x, int y) {
  TCustomRichPane* control = TableControl();
  if (!control || !control->HandleAllocated()) return;
  const int cx = x + Left(), cy = y + Top();
  control->Perform(message, MouseKeys(shift), MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy)));
}

}  // namespace tk
