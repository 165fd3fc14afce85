// The table's cell selection: the cell under a point, the rectangle that two corner cells span (merged
// cells through their covering cells), the cells' selected flags, and the table inside its document's
// selection.
#include <algorithm>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

namespace {

// The index of the last entry of starts (over its first count entries) that does not exceed v: the row
// (column) whose range holds v, the last one beyond the last start.
int LastStartAtOrBefore(const TRPIntegerList& starts, int count, Longint v) {
  // Needs ascending starts and a count of at least 1. With starts 0, 20, 50 a value of 30 gives 1
  // and 90 gives 2. The loop begins at 1, so a value before the first start still gives 0.
  for (int i = 1; i < count; ++i)
    if (starts[i] > v) return i - 1;
  return count - 1;
}

}  // namespace

// --------------------------------------------------------------------------------------------- hit tests

bool TRPTableItemInfo::IsInsideCell(const TRPTableCellData* cell, Longint x, Longint y, Longint inset) {
  // The left and top edges belong to the cell, the right and bottom ones do not. Left 10, Width 50
  // and inset 1 accept x from 11 to 58.
  return Int64{x} >= Int64{cell->Left} + inset && Int64{x} < Int64{cell->Left} + cell->Width - inset &&
         Int64{y} >= Int64{cell->Top} + inset && Int64{y} < Int64{cell->Top} + cell->Height - inset;
}

// Gives the position where the cell starts, also for a point in a part that a span covers. On a
// miss row and col are -1.
bool TRPTableItemInfo::FindCellAt(Longint x, Longint y, int& row, int& col) {
  row = col = -1;
  LayOutIfChanged();
  const TRPTableItemFormattingInfo& info = *FormattingInfo;
  // Lists shorter than the grid (no layout since a change) answer for the positions they have.
  const int rowCount = std::min(Rows->Count(), info.RowTops.Count());
  const int colCount = std::min(Rows->GetColCount(), info.ColumnLefts.Count());
  if (rowCount == 0 || colCount == 0) return false;
  const TRPTableCellData* first = GetCell(0, 0);
  const Int64 left = Int64{first->Left} + 1, top = Int64{first->Top} + 1;
  // The first cell's offset serves as the margin on the far sides too: with TableWidth 300 and
  // Left 5, x may run from 6 to 293.
  if (x < left || y < top || x >= Int64{info.TableWidth} - first->Left - 1 ||
      y >= Int64{info.TableHeight} - first->Top - 1)
    return false;
  int cellRow, cellCol;
  const TRPTableCellData* cell =
      Rows->FindCoveringCell(LastStartAtOrBefore(info.RowTops, rowCount, y),
                             LastStartAtOrBefore(info.ColumnLefts, colCount, x), cellRow, cellCol);
  // The search by starts also names a cell for a point in the gap after it, so the cell's real
  // bounds have to confirm the hit.
  if (!IsInsideCell(cell, x, y, 1)) return false;
  row = cellRow;
  col = cellCol;
  return true;
}

// Tries the last cell hit before searching. HitRow and HitCol can outlive a change of the grid,
// hence the range test and the null test for a position that has since been covered. A miss leaves
// them as they were.
bool TRPTableItemInfo::CellAtPoint(Longint x, Longint y, int& row, int& col) {
  LayOutIfChanged();
  if (HitRow >= 0 && HitRow < Rows->Count() && HitCol >= 0 && HitCol < Rows->GetColCount())
    if (const TRPTableCellData* cell = GetCell(HitRow, HitCol); cell && IsInsideCell(cell, x, y, 1)) {
      row = HitRow;
      col = HitCol;
      return true;
    }
  if (!FindCellAt(x, y, row, col)) return false;
  HitRow = row;
  HitCol = col;
  return true;
}

// On a miss the result is null and the origin is left unset.
TCustomRPData* TRPTableItemInfo::GetSubDocumentAt(Longint x, Longint y, Longint& originX, Longint& originY) {
  int row, col;
  if (!CellAtPoint(x, y, row, col)) return nullptr;
  TRPTableCellData* cell = GetCell(row, col);
  TCustomRPData* content = cell->GetContentData();
  // An editor's document has the padding as its margins; the cell's own content starts inside it.
  const Int64 padding = content == cell ? CellPadding : 0;
  originX = Clamp32(Int64{cell->Left} + padding);
  originY = Clamp32(Int64{cell->Top} + padding + cell->GetVAlignOffset());
  return content;
}

// -------------------------------------------------------------------------------------------- the rectangle

bool TRPTableItemInfo::GetSelectionRect(int& top, int& left, int& bottom, int& right) const {
  const int rowCount = Rows->Count(), colCount = Rows->GetColCount();
  // The clamps below need a last row of at least 0, so an empty grid has to leave here.
  if (!(State & rptsMultiCellSelection) || SelStartRow < 0 || SelStartCol < 0 || rowCount == 0) return false;
  // A grid that shrank since the selection was made keeps the corners at its edge.
  auto clampRow = [&](Int64 r) { return static_cast<int>(std::clamp<Int64>(r, 0, rowCount - 1)); };
  auto clampCol = [&](Int64 c) { return static_cast<int>(std::clamp<Int64>(c, 0, colCount - 1)); };
  int aRow, aCol, bRow, bCol;
  const TRPTableCellData* a =
      Rows->FindCoveringCell(clampRow(SelStartRow), clampCol(SelStartCol), aRow, aCol);
  const TRPTableCellData* b = Rows->FindCoveringCell(clampRow(Int64{SelStartRow} + SelRowOffs),
                                                     clampCol(Int64{SelStartCol} + SelColOffs), bRow, bCol);
  top = std::min(aRow, bRow);
  left = std::min(aCol, bCol);
  // The spans of the two corner cells widen the rectangle. Corners at row 1 with RowSpan 3 and at
  // row 2 with RowSpan 1 give max(4, 3) - 1 = 3 as the bottom row.
  bottom = clampRow(std::max(Int64{aRow} + a->RowSpan, Int64{bRow} + b->RowSpan) - 1);
  right = clampCol(std::max(Int64{aCol} + a->ColSpan, Int64{bCol} + b->ColSpan) - 1);
  return true;
}

// Not a pure query: a multi-cell selection whose anchor is negative is ended here, along with
// mouse capture and in-place editing. Without a rectangle the edited cell can stand in, if the
// caller allows it. When the result is false the counts are not set.
bool TRPTableItemInfo::GetSelectionBounds(bool includeEditedCell, int& topRow, int& leftCol,
                                          int& colsSelected, int& rowsSelected) {
  if ((State & rptsMultiCellSelection) && (SelStartRow < 0 || SelStartCol < 0)) {
    // The anchor was lost: no selection from here on.
    State &= ~rptsMultiCellSelection;
    if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument())) {
      doc->ReleaseCaptureItem(this);
      if (doc->GetActiveInplaceData()) doc->AssignInplaceItem(nullptr);
    }
    MouseSelecting = false;
  }
  int bottom, right;
  if (!GetSelectionRect(topRow, leftCol, bottom, right)) {
    int row, col;
    if (!includeEditedCell || !GetEditedCell(row, col)) return false;
    const TRPTableCellData* cell = GetCell(row, col);
    topRow = row;
    leftCol = col;
    rowsSelected = cell->RowSpan;
    colsSelected = cell->ColSpan;
    return true;
  }
  rowsSelected = bottom - topRow + 1;
  colsSelected = right - leftCol + 1;
  return true;
}

// A covered position answers for the cell that covers it, and overlapping the rectangle is enough.
// A cell on rows 2 to 4 meets a rectangle on rows 4 to 6, as 2 <= 6 and 4 >= 4.
bool TRPTableItemInfo::IsCellSelected(int row, int col) const {
  int top, left, bottom, right;
  if (row < 0 || col < 0 || row >= Rows->Count() || col >= Rows->GetColCount() ||
      !GetSelectionRect(top, left, bottom, right))
    return false;
  int cellRow, cellCol;
  const TRPTableCellData* cell = Rows->FindCoveringCell(row, col, cellRow, cellCol);
  return cellRow <= bottom && Int64{cellRow} + cell->RowSpan - 1 >= top && cellCol <= right &&
         Int64{cellCol} + cell->ColSpan - 1 >= left;
}

// Unlike IsCellSelected, this is false for a covered position, so a merged cell is counted once,
// where it starts.
bool TRPTableItemInfo::IsCellInSelection(int row, int col) const {
  return GetCell(row, col) && IsCellSelected(row, col);
}

// ------------------------------------------------------------------------------------------ selecting

void TRPTableItemInfo::UpdateCellSelectionFlags() {
  Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    if (IsCellSelected(r, c)) {
      cell->State |= rpstCellSelected;
      return;
    }
    cell->State &= ~rpstCellSelected;
    // The anchor cell keeps the selection inside its own content; other unselected cells lose
    // theirs. Notification is off here, and Select and Deselect report the change once, through
    // DoSelect.
    if (r != SelStartRow || c != SelStartCol) cell->Deselect(nullptr, /*notify=*/false);
  });
  if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument())) doc->NotifyAnimatorsViewChanged();
}

// Sets the anchor for a mouse selection but leaves the multi-cell flag off, so there is no
// rectangle yet and the update clears the cells' flags. False means that the document or the
// table's options forbid selecting, and nothing has changed.
bool TRPTableItemInfo::StartCellSelection(int row, int col) {
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument());
  if (!doc || !doc->GetOptions().Contains(rpoAllowSelection) || Options.Contains(rptoNoCellSelect))
    return false;
  SelStartRow = row;
  SelStartCol = col;
  SelRowOffs = SelColOffs = 0;
  State &= ~rptsMultiCellSelection;
  doc->SetPartialSelectedItem(this);
  doc->SetCaptureItem(this, DocLeft, DocTop);
  UpdateCellSelectionFlags();
  MouseSelecting = true;
  return true;
}

// An attached table loses its cell editor even if the selection is then refused.
void TRPTableItemInfo::Select(int startRow, int startCol, int rowOffs, int colOffs) {
  if (!(State & rptsAttached)) return;
  DestroyCellEditor(/*notify=*/true);
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument());
  const int rowCount = Rows->Count(), colCount = Rows->GetColCount();
  if (!doc || !doc->GetOptions().Contains(rpoAllowSelection) || rowCount == 0 || colCount == 0) return;
  // Both corners inside the grid: a count past the end selects up to the last row (column).
  const int fromRow = std::clamp(startRow, 0, rowCount - 1), fromCol = std::clamp(startCol, 0, colCount - 1);
  // The far corner is counted from the start as passed in, not from the clamped one: startRow -1
  // with rowOffs 3 ends at row 2, and the stored offset becomes 2.
  const Int64 toRow = std::clamp<Int64>(Int64{startRow} + rowOffs, 0, rowCount - 1);
  const Int64 toCol = std::clamp<Int64>(Int64{startCol} + colOffs, 0, colCount - 1);
  doc->SetPartialSelectedItem(this);
  State |= rptsMultiCellSelection;
  SelStartRow = fromRow;
  SelStartCol = fromCol;
  SelRowOffs = static_cast<int>(toRow - fromRow);
  SelColOffs = static_cast<int>(toCol - fromCol);
  // The flag, anchor and offsets must be in place by now, because the update works out the
  // rectangle from them.
  UpdateCellSelectionFlags();
  doc->InvalidateHost();
  doc->DoSelect();
}

void TRPTableItemInfo::Deselect() {
  DestroyCellEditor(/*notify=*/true);
  State &= ~rptsMultiCellSelection;
  // With the anchor at -1 no cell is exempt in the update that follows, so the old anchor cell
  // loses its inner selection too.
  SelStartRow = SelStartCol = -1;
  SelRowOffs = SelColOffs = 0;
  UpdateCellSelectionFlags();
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument());
  // The remembered position may lie outside a grid that has shrunk, or under a merged cell, so it
  // is range-checked and then resolved to the covering cell.
  if (PartialRow >= 0 && PartialRow < Rows->Count() && PartialCol >= 0 && PartialCol < Rows->GetColCount()) {
    int row, col;
    TRPTableCellData* current = Rows->FindCoveringCell(PartialRow, PartialCol, row, col);
    PartialRow = PartialCol = -1;
    if (doc) doc->ClearInplaceEditing(current);
  }
  PartialRow = PartialCol = -1;
  if (!doc) return;
  doc->InvalidateHost();
  doc->DoSelect();
}

bool TRPTableItemInfo::IsInsideDocumentSelection() {
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument());
  if (!doc) return false;
  // A selected cell (or its editor's document) that holds the table; a root document's 0x40 is the
  // editor's hidden caret, no selection.
  if (doc != doc->GetAbsoluteRootData() && (doc->State & rpstCellSelected)) return true;
  const int itemNo = GetMyItemNo();
  int start, end;
  Longint startOffs, endOffs;
  doc->GetSelBounds(start, startOffs, end, endOffs, /*normalize=*/true);
  if (itemNo < 0 || start < 0 || end < 0) return false;
  // The table is one item, with offset 0 before it and 1 after it. For a table at item 5, a
  // selection from (5, 0) to (5, 1) holds it, while one that starts at (5, 1) does not.
  const bool startsBefore = start < itemNo || (start == itemNo && startOffs == 0);
  const bool endsAfter = end > itemNo || (end == itemNo && endOffs == 1);
  return startsBefore && endsAfter;
}

}  // namespace tk
