// The mouse over a table, in table coordinates: a press opens the cell editor or makes a cell current and
// anchors a cell selection, starts a border drag, or selects a row or column from the outer border; moves
// extend the selection and set the border cursors; the release ends a drag or a selection.
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/layout/ViewerTypes.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableCursors.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

// Ors the states of two documents, the absolute root of rpData and the formatted root of rpData
// itself, so the pending flag counts whichever of them holds it. A document that is not a
// TCustomRPFormattedData adds no flags; when neither is one, the answer is false.
bool TRPTableItemInfo::IsDragStartPending(TCustomRPData* rpData) {
  auto* root = dynamic_cast<TCustomRPFormattedData*>(rpData->GetAbsoluteRootData());
  auto* formatted = dynamic_cast<TCustomRPFormattedData*>(rpData);
  const Cardinal state = (root ? root->State : 0) | (formatted ? formatted->GetFormattedRoot()->State : 0);
  return state & rpstDragPending;
}

// ------------------------------------------------------------------------------------------------ press

void TRPTableItemInfo::MouseDown(Byte button, Word shift, TCustomRPData* rpData, int itemNo, Longint x,
                                 Longint y) {
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(rpData);
  if (Rows->IsEmpty() || BusyCount > 0 || !doc || (doc->State & rpstDblClickHandled)) return;
  const auto pressed = static_cast<TRPMouseButton>(button);
  const bool left = pressed == TRPMouseButton::mbLeft, right = pressed == TRPMouseButton::mbRight;
  int row, col;
  const bool overCell = CellAtPoint(x, y, row, col);
  if ((left || right) && overCell && IsInEditor() && Options.Contains(rptoEditing)) {
    // A right press on a selected cell or inside the document's selection ends here, before an
    // editor opens or another cell becomes current, so the selection stays as it is.
    if (right && (IsCellSelected(row, col) || IsInsideDocumentSelection())) return;
    TCellEditorOpening opening;
    opening.JumpsActive = shift & rpmsCtrl;
    opening.RecordClickTime = left;
    OpenCellEditor(itemNo, row, col, opening);
    // When the editor does not take the press, control falls through to the path below, which
    // closes the editor again and handles the press in the table itself.
    if (PassPressToCellEditor(row, col, button, shift, x, y)) return;
  }
  ViewLeft = ViewTop = 0;
  if (overCell) {
    DestroyCellEditor(/*notify=*/true);
    if (IsInEditor()) doc->FocusHost();
    TRPTableCellData* cell = GetCell(row, col);
    // Other buttons reach the cell but do not make it current. MouseUp compares PartialRow and
    // PartialCol with the released cell to tell whether a selection in the current cell must
    // survive a right click.
    if (left || right) {
      doc->SetInplaceEditing(cell, this);
      PartialRow = row;
      PartialCol = col;
    }
    if (IsInsideCell(cell, x, y, CellPadding)) cell->MouseDown(pressed, shift, x, y);
    // Checked after the cell's own MouseDown, so that a drag start pending by then keeps a cell
    // selection from being anchored.
    if (left && !IsDragStartPending(doc) && StartCellSelection(row, col)) doc->InvalidateHost();
    return;
  }
  if (left && (Options.Contains(rptoRowSizing) || Options.Contains(rptoColSizing) ||
               Options.Contains(rptoRowSelect) || Options.Contains(rptoColSelect))) {
    // A border drag goes first; only when none starts is the press tried as a row or column
    // selection. Either way the press ends here and does not reach the closing of the editor
    // below.
    if (!StartBorderDrag(doc, shift, x, y)) SelectRowOrColumnAt(doc, x, y);
    return;
  }
  DestroyCellEditor(/*notify=*/true);
  doc->FocusHost();
}

// Looks for a column border, then for a row border, and starts a drag only on an index above 0,
// since border 0 is the outer edge that SelectRowOrColumnAt uses. Returns false with no state
// changed when there is nothing to drag.
bool TRPTableItemInfo::StartBorderDrag(TCustomRPFormattedData* rpData, Word shift, Longint x, Longint y) {
  const bool inEditor = IsInEditor();
  Longint start = 0, centre = 0;
  bool column = false;
  int border = -1;
  if ((inEditor && Options.Contains(rptoColSizing)) || Options.Contains(rptoRowSelect)) {
    const int b = GetBorderColumnAt(x, start, centre);
    column = b > 0 && inEditor && Options.Contains(rptoColSizing);
    if (column) border = b;
  }
  // Skipped once a column border is found, because the lookup would overwrite start and centre,
  // which must belong to the border being dragged.
  if (!column && ((inEditor && Options.Contains(rptoRowSizing)) || Options.Contains(rptoColSelect))) {
    const int r = GetBorderRowAt(y, start, centre);
    if (r > 0 && inEditor && Options.Contains(rptoRowSizing)) border = r;
  }
  if (border < 0) return false;
  // The editor is closed first: while it refuses (a selection inside it is not released) no drag starts.
  SuspendCellEditor();
  const Longint at = column ? x : y;
  ResizeMin = start;
  ResizeMouseStart = at;
  ResizeBorderNo = border;
  // The distance from the press to the border's centre, which MouseUp adds back so that the border
  // does not jump by it. With start 100, centre 203 and a press at 205 it is -2; a release at 255
  // then gives 255 - 2 - 100 = 153.
  ResizeDelta = Clamp32(Int64{centre} - at);
  // This registration also marks the drag as running: MouseMove and MouseUp ask IsXorDrawer to
  // recognise it.
  rpData->RegisterXorDrawer(XorLineDrawer(), this);
  rpData->SetCaptureItem(this, DocLeft, DocTop);
  // Flags of an earlier drag are cleared first, as MouseUp picks ResizeCol or ResizeRow by them.
  // Shift counts as it was at the press, and only for columns.
  State &= ~(rptsResizingColumn | rptsResizeShift);
  if (column) State |= rptsResizingColumn | ((shift & rpmsShift) ? rptsResizeShift : 0);
  return true;
}

// The top border selects the column under x, the left border the row under y, with the top border
// tested first. The mouse is captured only after a selection was made; MouseUp releases it.
void TRPTableItemInfo::SelectRowOrColumnAt(TCustomRPFormattedData* rpData, Longint x, Longint y) {
  Longint start, centre;
  if (Options.Contains(rptoColSelect) && GetBorderRowAt(y, start, centre) == 0) {
    const int col = GetColumnAt(x);
    if (col < 0) return;
    SelectCols(col, 1);
  } else if (Options.Contains(rptoRowSelect) && GetBorderColumnAt(x, start, centre) == 0) {
    const int row = GetRowAt(y);
    if (row < 0) return;
    SelectRows(row, 1);
  } else {
    return;
  }
  rpData->SetCaptureItem(this, DocLeft, DocTop);
}

// ------------------------------------------------------------------------------------------------- move

bool TRPTableItemInfo::MouseMove(Word shift, Longint x, Longint y, int itemNo, TCustomRPData* rpData) {
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(rpData);
  // During a border drag the document moves the tracking line itself.
  if (Rows->IsEmpty() || !doc || doc->IsXorDrawer(XorLineDrawer(), this)) return false;
  ViewLeft = ViewTop = 0;
  // While the table is busy the move counts as handled but changes nothing.
  if (BusyCount > 0) return true;
  int row, col;
  if (!CellAtPoint(x, y, row, col)) {
    doc->SetControlCursor(GetBorderCursor(doc, x, y));
    return true;
  }
  if (MouseSelecting && (shift & rpmsLeft)) {
    // The offsets are signed: from an anchor at row 2, column 3, a move to row 1, column 5 gives
    // -1 and 2. Back on the anchor both are 0, which clears the multi-cell flag and lets moves
    // reach the cell again.
    const int rowOffs = row - SelStartRow, colOffs = col - SelStartCol;
    const bool multi = rowOffs != 0 || colOffs != 0;
    State = multi ? State | rptsMultiCellSelection : State & ~rptsMultiCellSelection;
    // Moves within one cell leave the offsets alone and so cause no repaint.
    if (rowOffs != SelRowOffs || colOffs != SelColOffs) {
      SelRowOffs = rowOffs;
      SelColOffs = colOffs;
      UpdateCellSelectionFlags();
      doc->InvalidateHost();
      ShowSelectedLookInEditor(multi);
    }
  }
  if (MouseSelecting && (State & rptsMultiCellSelection)) return true;
  TRPTableCellData* cell = GetCell(row, col);
  if (IsInsideCell(cell, x, y, CellPadding)) cell->MouseMove(shift, x, y);
  return true;
}

// Where borders cross, the order of the tests decides: column borders win over row borders for
// sizing, as in StartBorderDrag. Only the border indices matter here; start and centre are
// discarded.
TCursor TRPTableItemInfo::GetBorderCursor(TCustomRPFormattedData* rpData, Longint x, Longint y) {
  const bool selecting = rpData->GetOptions().Contains(rpoAllowSelection);
  const bool inEditor = IsInEditor();
  Longint start, centre;
  const int column = GetBorderColumnAt(x, start, centre);
  const int row = GetBorderRowAt(y, start, centre);
  if (Options.Contains(rptoRowSelect) && column == 0 && selecting) return crRPSelectRow;
  if (inEditor && Options.Contains(rptoColSizing) && column > 0) return crRPColumnSizing;
  if (Options.Contains(rptoColSelect) && row == 0 && selecting) return crRPSelectCol;
  if (inEditor && Options.Contains(rptoRowSizing) && row > 0) return crRPRowSizing;
  return crRPTableArrow;
}

// ---------------------------------------------------------------------------------------------- release

void TRPTableItemInfo::MouseUp(Byte button, Word shift, TCustomRPData* rpData, int itemNo, Longint x,
                               Longint y) {
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(rpData);
  if (Rows->IsEmpty() || BusyCount >= 1 || !doc) return;
  ViewLeft = ViewTop = 0;
  const auto released = static_cast<TRPMouseButton>(button);
  int editedRow, editedCol;
  const bool editorOpen = GetEditedCell(editedRow, editedCol) != nullptr;
  int row, col;
  if (released == TRPMouseButton::mbLeft && doc->IsXorDrawer(XorLineDrawer(), this)) {
    doc->UnregisterXorDrawer(XorLineDrawer(), this);
    // Without permission to change the document the drag still ends: capture is released and the
    // editor resumed below, only the resize is left out.
    if (CanChangeDocument()) {
      // A release where the press was changes nothing.
      if (State & rptsResizingColumn) {
        // Border n closes column n - 1, so dragging border 1 resizes column 0; rows follow the
        // same rule.
        if (x != ResizeMouseStart)
          ResizeCol(ResizeBorderNo - 1, Clamp32(Int64{x} + ResizeDelta - ResizeMin), State & rptsResizeShift);
      } else if (y != ResizeMouseStart) {
        ResizeRow(ResizeBorderNo - 1, Clamp32(Int64{y} + ResizeDelta - ResizeMin));
      }
    }
    doc->ReleaseCaptureItem(this);
    ResumeCellEditor();
  } else if (released == TRPMouseButton::mbLeft) {
    // The release goes to the cell where the selection began, not to the one under the mouse. The
    // anchor is checked against the present grid before it is used.
    if (MouseSelecting && !editorOpen) {
      if (SelStartRow >= 0 && SelStartRow < Rows->Count() && SelStartCol >= 0 &&
          SelStartCol < Rows->GetColCount())
        if (TRPTableCellData* anchor = GetCell(SelStartRow, SelStartCol))
          anchor->MouseUp(released, shift, x, y);
      TCustomRPFormattedData* inplace = doc->GetActiveInplaceData();
      if (inplace && (inplace->State & rpstCellSelected)) doc->ClearInplaceEditing(inplace);
    } else if (!MouseSelecting && !editorOpen && CellAtPoint(x, y, row, col)) {
      TRPTableCellData* cell = GetCell(row, col);
      if (IsInsideCell(cell, x, y, CellPadding)) cell->MouseUp(released, shift, x, y);
    }
    // Reached with or without an open editor, so that no left release leaves the capture or the
    // selecting mode behind.
    doc->ReleaseCaptureItem(this);
    MouseSelecting = false;
  } else if (!editorOpen && CellAtPoint(x, y, row, col)) {
    TRPTableCellData* cell = GetCell(row, col);
    if (IsInsideCell(cell, x, y, CellPadding)) cell->MouseUp(released, shift, x, y);
    const bool currentWithSelection =
        row == PartialRow && col == PartialCol && cell->SelectionExists(true, true);
    // Collapses the document's selection to the position after the table, offset 1 of its item,
    // unless the click fell on something selected: a selected cell, the document's selection or a
    // selection within the current cell.
    if (released == TRPMouseButton::mbRight && doc->GetOptions().Contains(rpoRClickDeselects) &&
        !IsCellSelected(row, col) && !IsInsideDocumentSelection() && !currentWithSelection)
      doc->SetSelectionBounds(itemNo, 1, itemNo, 1);
  }
}

}  // namespace tk
