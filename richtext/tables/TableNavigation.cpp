// The walks of a table's surroundings through its cells: the caret's moves from cell to cell, entering the
// table, the current and the edited cell, the viewer's keyboard focus over the cells' focusable items, the
// sub-document enumeration and the cells' hypertext areas.
#include <algorithm>
#include <utility>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorTypes.h"
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/JumpInfo.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/SubDocuments.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

namespace {

const char* const SCellNotInEnclosingTable = "Internal error";

bool InGrid(const TRPTableRows& rows, int row, int col) {
  return row >= 0 && row < rows.Count() && col >= 0 && col < rows.GetColCount();
}

// The last cell in reading order. The cell over the bottom-right position is not always that one (a cell
// spanning rows may cover it while the last row holds cells left of it), and a walk backwards from it
// would miss those.
void FindLastCell(const TRPTableRows& rows, int& row, int& col) {
  for (row = rows.Count() - 1; row >= 0; --row)
    for (col = rows.GetColCount() - 1; col >= 0; --col)
      if (rows.GetRow(row)->GetCellAt(col)) return;
}

// The column the caret enters from above or below at x: the last one starting at or before x. A caret
// left of the first column's content (over the table's border and spacing, as at a line's start) enters
// the first column rather than passing the table by.
int GetNearestColumn(const TRPIntegerList& columnLefts, int colCount, Longint x) {
  const int placed = std::min(colCount, columnLefts.Count());
  int column = 0;
  while (column + 1 < placed && columnLefts[column + 1] <= x) ++column;
  return column;
}

}  // namespace

// ------------------------------------------------------------------------------------------ the cell walk

bool TRPTableItemInfo::GetCellTo(int row, int col, int direction, int& newRow, int& newCol, bool noBeep) {
  const TRPTableRows& rows = *Rows;
  if (!InGrid(rows, row, col)) return false;
  const TRPTableCellData* cell = rows.FindCoveringCell(row, col, row, col);
  const int rowCount = rows.Count(), colCount = rows.GetColCount();
  auto coveringOf = [&](int r, int c) { return rows.FindCoveringCell(r, c, newRow, newCol) != nullptr; };
  auto none = [&] {
    if (!noBeep)
      if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument())) doc->Beep();
    return false;
  };
  switch (direction) {
    case rpdLeft:
      if (col > 0) return coveringOf(row, col - 1);
      return row > 0 && GetCellTo(row, col, rpdPreviousCell, newRow, newCol, /*noBeep=*/true);
    case rpdUp:
      return row > 0 && coveringOf(row - 1, col);
    case rpdRight: {
      const bool lastColumn = col + cell->ColSpan >= colCount;
      if (!lastColumn) return coveringOf(row, col + cell->ColSpan);
      return row + cell->RowSpan < rowCount &&
             GetCellTo(row, col, rpdNextCell, newRow, newCol, /*noBeep=*/true);
    }
    case rpdDown:
      return row + cell->RowSpan < rowCount && coveringOf(row + cell->RowSpan, col);
    case rpdNextCell:
      for (int r = row, c = col + 1; r < rowCount; ++r, c = 0)
        for (; c < colCount; ++c)
          if (rows.GetRow(r)->GetCellAt(c)) {
            newRow = r;
            newCol = c;
            return true;
          }
      return none();
    case rpdPreviousCell:
      for (int r = row, c = col - 1; r >= 0; --r, c = colCount - 1)
        for (; c >= 0; --c)
          if (rows.GetRow(r)->GetCellAt(c)) {
            newRow = r;
            newCol = c;
            return true;
          }
      return none();
    default:
      return false;
  }
}

// ------------------------------------------------------------------------------ the current and edited cell

void TRPTableItemInfo::SetFocusedCell(int row, int col) {
  FocusedRow = row;
  FocusedCol = col;
  if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument())) doc->SetFocusedItemNo(GetMyItemNo());
}

void TRPTableItemInfo::ValidateFocusedCell() {
  if (!InGrid(*Rows, FocusedRow, FocusedCol)) FocusedRow = FocusedCol = -1;
}

void TRPTableItemInfo::ValidatePartialCell() {
  if (!InGrid(*Rows, PartialRow, PartialCol))
    PartialRow = PartialCol = -1;
  else
    Rows->FindCoveringCell(PartialRow, PartialCol, PartialRow, PartialCol);
}

bool TRPTableItemInfo::CurrentCellHasSelection() {
  ValidatePartialCell();
  if (PartialRow < 0) return false;
  auto* content = dynamic_cast<TCustomRPFormattedData*>(GetCell(PartialRow, PartialCol)->GetContentData());
  return content && content->SelectionExists(/*normalize=*/false, /*countPartial=*/true);
}

void TRPTableItemInfo::ClearCurrentCell() {
  ValidatePartialCell();
  if (PartialRow >= 0)
    if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument()))
      doc->ClearInplaceEditing(GetCell(PartialRow, PartialCol));
  PartialRow = PartialCol = -1;
}

void TRPTableItemInfo::EditCellAt(int row, int col, bool unquestioning) {
  if (!(State & rptsAttached) || !InGrid(*Rows, row, col)) return;
  Rows->FindCoveringCell(row, col, row, col);
  TCustomRPData* doc = GetDocument();
  if (!(State & rptsInEditor)) {
    if (auto* formatted = dynamic_cast<TCustomRPFormattedData*>(doc))
      formatted->SetInplaceEditing(GetCell(row, col), this);
    return;
  }
  if (!unquestioning && !Options.Contains(rptoEditing)) return;
  // A table in a cell is edited through the editor of that cell, which takes the table into its document.
  if (auto* outerCell = dynamic_cast<TRPTableCellData*>(doc))
    if (TRPTableItemInfo* outer = outerCell->GetTable()) {
      int outerRow, outerCol;
      if (!outer->FindCellPosition(outerCell, outerRow, outerCol))
        throw ERichPaneError(SCellNotInEnclosingTable);
      outer->EditCellAt(outerRow, outerCol, unquestioning);
    }
  if (dynamic_cast<TRPTableCellData*>(GetDocument())) return;
  TCellEditorOpening opening;
  opening.CaretAtStart = true;
  opening.SkipEditingEvent = unquestioning;
  OpenCellEditor(-1, row, col, opening);
}

void TRPTableItemInfo::SetCurrentCell(int row, int col) {
  if (!InGrid(*Rows, row, col)) return;
  TRPTableCellData* cell = Rows->FindCoveringCell(row, col, row, col);
  if (row == PartialRow && col == PartialCol) return;
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument());
  int startItem = 0, endItem = 0;
  Longint startOffs = 0, endOffs = 0;
  if (auto* content = dynamic_cast<TCustomRPFormattedData*>(cell->GetContentData()))
    content->GetSelBounds(startItem, startOffs, endItem, endOffs, /*normalize=*/false);
  if (doc) {
    const int itemNo = GetMyItemNo();
    doc->SetSelectionBounds(itemNo, 1, itemNo, 1);
    doc->SetInplaceEditing(cell, this);
  }
  PartialRow = row;
  PartialCol = col;
  if ((State & (rptsAttached | rptsInEditor)) == (rptsAttached | rptsInEditor)) EditCellAt(row, col);
  // The editor, when one opened, holds the cell's content now.
  if (auto* content = dynamic_cast<TCustomRPFormattedData*>(cell->GetContentData())) {
    content->SetSelectionBounds(startItem, startOffs, endItem, endOffs);
    content->InvalidateHost();
  }
}

TCustomRPData* TRPTableItemInfo::GetSubDocumentFromStore(const TRPStoreSubRPData* store) {
  const auto* place = dynamic_cast<const TRPTableStoreSubRPData*>(store);
  if (!place || !InGrid(*Rows, place->Row, place->Col)) return nullptr;
  SetCurrentCell(place->Row, place->Col);
  int row, col;
  return Rows->FindCoveringCell(place->Row, place->Col, row, col)->GetContentData();
}

bool TRPTableItemInfo::SelectInside(Byte direction, Longint x) {
  if (Rows->IsEmpty() || !Options.Contains(rptoEditing)) return false;
  LayOutIfChanged();
  const int lastRow = Rows->Count() - 1;
  int row = 0, col = 0;
  switch (direction) {
    case kEnterFromLeft:
      break;
    case kEnterFromRight:
      Rows->FindCoveringCell(lastRow, Rows->GetColCount() - 1, row, col);
      break;
    case kEnterFromTop:
    case kEnterFromBottom: {
      const int column = GetNearestColumn(FormattingInfo->ColumnLefts, Rows->GetColCount(), x);
      Rows->FindCoveringCell(direction == kEnterFromTop ? 0 : lastRow, column, row, col);
      break;
    }
    default:
      return false;
  }
  TCellEditorOpening opening;
  opening.CaretAtStart = direction == kEnterFromLeft || direction == kEnterFromTop;
  opening.CaretAtEnd = !opening.CaretAtStart;
  OpenCellEditor(-1, row, col, opening);
  // A refused editor leaves the caret to pass the table by.
  return InplaceEditor != nullptr;
}

// ------------------------------------------------------------------------------------- keyboard focus

bool TRPTableItemInfo::MoveFocusInside(bool forward, TCustomRPData*& rpData, int& itemNo) {
  if (Rows->IsEmpty()) return false;
  ValidateFocusedCell();
  // Coming from outside, the walk starts at the table's first (last) cell, at its edge.
  bool entering = FocusedRow < 0;
  if (entering && forward) {
    FocusedRow = FocusedCol = 0;
  } else if (entering) {
    FindLastCell(*Rows, FocusedRow, FocusedCol);
  } else {
    Rows->FindCoveringCell(FocusedRow, FocusedCol, FocusedRow, FocusedCol);
  }
  for (;;) {
    TRPTableCellData* cell = GetCell(FocusedRow, FocusedCol);
    TCustomRPFormattedData* found = nullptr;
    int foundItem = -1;
    cell->FindFocusableItem(entering ? -1 : static_cast<int>(cell->FocusedItemNo), forward, found, foundItem);
    // Inside a table in the cell, that table has made the path to the item focused already.
    if (found == cell || !found) cell->SetFocusedItemNo(found ? foundItem : -1);
    if (found) {
      rpData = found;
      itemNo = foundItem;
      return true;
    }
    int nextRow, nextCol;
    if (!GetCellTo(FocusedRow, FocusedCol, forward ? rpdNextCell : rpdPreviousCell, nextRow, nextCol,
                   /*noBeep=*/true)) {
      FocusedRow = FocusedCol = -1;
      return false;
    }
    FocusedRow = nextRow;
    FocusedCol = nextCol;
    entering = true;
  }
}

void TRPTableItemInfo::ClearFocus() {
  ValidateFocusedCell();
  if (FocusedRow >= 0) {
    int row, col;
    Rows->FindCoveringCell(FocusedRow, FocusedCol, row, col)->RefreshFocusedItem();
  }
  FocusedRow = FocusedCol = -1;
}

bool TRPTableItemInfo::AdjustFocus(TObject* control, TCustomRPData*& rpData, int& itemNo) {
  int row, col, cellItemNo;
  if (!FindControlCell(control, row, col, cellItemNo)) return false;
  TRPTableCellData* cell = GetCell(row, col);
  cell->SetFocusedItemNo(cellItemNo);
  FocusedRow = row;
  FocusedCol = col;
  TCustomRPItemInfo* item = cell->GetContentData()->GetItem(cellItemNo);
  item->AdjustFocus(control, rpData, itemNo);
  if (item->GetBoolProperty(TRPItemBoolProperty::ibpHostsControl)) {
    rpData = cell;
    itemNo = cellItemNo;
  }
  return true;
}

// ------------------------------------------------------------------------------------ sub-documents

namespace {

// The corners of the cells the selection covers (top-left and bottom-right positions), or of the cell an
// open editor edits when no cells are selected; false when there is neither.
bool SelectedCellCorners(TRPTableItemInfo& table, int& top, int& left, int& bottom, int& right) {
  int cols, rows;
  if (!table.GetSelectionBounds(/*includeEditedCell=*/true, top, left, cols, rows)) return false;
  bottom = top + rows - 1;
  right = left + cols - 1;
  return true;
}

}  // namespace

TCustomRPData* TRPTableItemInfo::GetSubDocument(TRPStoreSubRPData*& store, int position) {
  if (Rows->IsEmpty()) return nullptr;
  int row = -1, col = -1;
  switch (position) {
    case kFirstSub:
      row = col = 0;
      break;
    case kLastSub:
      FindLastCell(*Rows, row, col);
      break;
    case kSelectionEndSub:
    case kSelectionStartSub: {
      int top, left, bottom, right;
      if (SelectedCellCorners(*this, top, left, bottom, right)) {
        Rows->FindCoveringCell(position == kSelectionEndSub ? bottom : top,
                               position == kSelectionEndSub ? right : left, row, col);
      } else {
        ValidatePartialCell();
        row = PartialRow;
        col = PartialCol;
      }
      break;
    }
    case kNextSub:
    case kPrevSub: {
      auto* at = dynamic_cast<TRPTableStoreSubRPData*>(store);
      int nextRow, nextCol;
      if (!at || !GetCellTo(at->Row, at->Col, position == kNextSub ? rpdNextCell : rpdPreviousCell, nextRow,
                            nextCol, /*noBeep=*/true))
        return nullptr;
      at->Row = nextRow;
      at->Col = nextCol;
      return GetCell(nextRow, nextCol);
    }
    default:
      return nullptr;
  }
  if (row < 0) {
    store = nullptr;
    return nullptr;
  }
  store = Create<TRPTableStoreSubRPData>(row, col);
  return GetCell(row, col);
}

// ------------------------------------------------------------------------------------------- jumps

void TRPTableItemInfo::BuildJumps(Longint left, Longint top, Longint& nextJumpId, TCustomRPData* rpData) {
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(rpData);
  if (!doc) return;
  LayOutIfChanged();
  int editedRow, editedCol;
  GetEditedCell(editedRow, editedCol);
  Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    cell->FirstJumpNo = doc->FirstJumpNo;
    if (r == editedRow && c == editedCol) {
      // The editor's document keeps the edited cell's areas, numbered on from the table's.
      if (auto* editorData = dynamic_cast<TRPEditRPData*>(GetEditorDataOf(cell))) {
        editorData->FirstJumpNo = Clamp32(Int64{nextJumpId} + doc->FirstJumpNo);
        const Longint count = editorData->TRPEditRPData::ActivateJumps(/*force=*/true);
        nextJumpId = Clamp32(Int64{nextJumpId} + count);
      }
      return;
    }
    // A table inside the cell puts its areas into the cell's own list: they move out with the cell's.
    cell->ClearJumps();
    std::vector<TOwned<TRPJumpInfo>> areas;
    cell->CollectJumps(nextJumpId, &areas);
    for (auto& inner : cell->Jumps) areas.push_back(std::move(inner));
    cell->ClearJumps();
    const Int64 dx = Int64{left} + cell->Left + CellPadding;
    const Int64 dy = Int64{top} + cell->Top + CellPadding + cell->GetVAlignOffset();
    for (auto& area : areas) {
      area->X = Clamp32(area->X + dx);
      area->Y = Clamp32(area->Y + dy);
      doc->Jumps.push_back(std::move(area));
    }
  });
}

}  // namespace tk
