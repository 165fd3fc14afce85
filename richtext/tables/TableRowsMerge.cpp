// Merging a rectangle of cells into one, and splitting a spanned cell in two.
#include <algorithm>

#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/tables/TableRows.h"
#include "richtext/tables/TableUndo.h"

namespace tk {

namespace {
// Joins a rectangle of cells into its top-left cell, and cuts a spanned cell in two along either
// axis. MergeCells trims the rectangle, checks it, files the undo record and then lets
// PerformMerge move the contents, empty the absorbed entries and set the spans. The record has to
// come first, because it reads spans, best width and item counts that the merge changes. SplitCell
// and UnsplitCell are a pair that works on one axis at a time.
const char* const SBadMergeParameters = "Parameters for cell merging are not correct";
const char* const SBadSplit =
    "Table grid is damaged: the cell does not reach the row or column it is split at";
}  // namespace

// Trims the caller's spans to the grid in place: colSpan 5 at column 2 of a 4-column row becomes
// 2. False means there is nothing to merge, which includes a covered position and a cell that
// already spans the rectangle. One span below 1 beside another above 1 throws.
bool TRPTableRows::NormalizeMergeRect(int row, int col, int& colSpan, int& rowSpan) const {
  const TRPTableRow* r = GetRow(row);
  rowSpan = std::min(rowSpan, Count() - row);
  colSpan = std::min(colSpan, r->Count() - col);
  if (colSpan <= 1 && rowSpan <= 1) return false;
  if (colSpan < 1 || rowSpan < 1) throw ERichPaneError(SBadMergeParameters);
  const TRPTableCellData* cell = r->GetCellAt(col);
  return cell && (cell->ColSpan < colSpan || cell->RowSpan < rowSpan);
}

// Looks for a column that would have no cell of its own left. The search starts at col + 1 because
// column col keeps the merged cell.
bool TRPTableRows::MergeEmptiesCol(int row, int col, int colSpan, int rowSpan) const {
  for (int c = col + 1; c < col + colSpan; ++c) {
    bool ownCell = false;
    for (int r = 0; r < Count() && !ownCell; ++r)
      ownCell = (r < row || r >= row + rowSpan) && GetRow(r)->GetCellAt(c);
    if (!ownCell) return true;
  }
  return false;
}

bool TRPTableRows::MergeEmptiesRow(int row, int col, int colSpan, int rowSpan) const {
  for (int r = row + 1; r < row + rowSpan; ++r) {
    const TRPTableRow* owner = GetRow(r);
    bool ownCell = false;
    for (int c = 0; c < owner->Count() && !ownCell; ++c)
      ownCell = (c < col || c >= col + colSpan) && owner->GetCellAt(c);
    if (!ownCell) return true;
  }
  return false;
}

bool TRPTableRows::CanMergeCells(int row, int col, int colSpan, int rowSpan, bool allowEmptyRowsCols) const {
  if (!NormalizeMergeRect(row, col, colSpan, rowSpan)) return false;
  int cells = 0;
  for (int r = row; r < row + rowSpan; ++r)
    for (int c = col; c < col + colSpan; ++c) {
      int cellRow, cellCol;
      const TRPTableCellData* cell = FindCoveringCell(r, c, cellRow, cellCol);
      // A cell that sticks out of the rectangle on any side forbids the merge, since its span
      // would be cut.
      if (cellRow < row || cellCol < col || Int64{cellRow} + cell->RowSpan > row + rowSpan ||
          Int64{cellCol} + cell->ColSpan > col + colSpan)
        return false;
      if (cellRow == r && cellCol == c) ++cells;
    }
  if (allowEmptyRowsCols) return cells > 1;
  return !MergeEmptiesCol(row, col, colSpan, rowSpan) && !MergeEmptiesRow(row, col, colSpan, rowSpan);
}

TRPHTMLLength TRPTableRows::SumBestWidths(int row, int col, int colSpan, int rowSpan) const {
  Int64 result = 0;
  for (int r = row; r < row + rowSpan; ++r) {
    const TRPTableRow* owner = GetRow(r);
    Int64 rowWidth = 0;
    for (int c = col; c < col + colSpan; ++c) {
      const TRPTableCellData* cell = owner->GetCellAt(c);
      if (!cell) continue;
      const Int64 w = cell->BestWidth;
      // Percentages win over fixed widths, in a row and between rows. A row of 100, -20, 50, -30
      // goes 100, -20, -20, -50; against another row's -40 the result is -50, the larger
      // percentage.
      if (w > 0 && rowWidth >= 0)
        rowWidth += w;
      else if (w < 0)
        rowWidth = rowWidth < 0 ? rowWidth + w : w;
    }
    if (rowWidth < 0)
      result = result < 0 ? std::min(result, rowWidth) : rowWidth;
    else if (rowWidth > 0 && result >= 0)
      result = std::max(result, rowWidth);
  }
  return Clamp32(result);
}

void TRPTableRows::MergeCells(int row, int col, int colSpan, int rowSpan, bool allowEmptyRowsCols,
                              bool recalcBestWidth) {
  if (!NormalizeMergeRect(row, col, colSpan, rowSpan)) return;
  if (!CanMergeCells(row, col, colSpan, rowSpan, allowEmptyRowsCols)) {
    Beep();
    return;
  }
  TRPUndoMerge* record = RecordMerge(GetUndoItemNo(), row, col, colSpan, rowSpan);
  if (record) record->RecalcBestWidth = recalcBestWidth;
  // Without a record the absorbed cells have no one to keep them: they go.
  PerformMerge(record ? record->ItemNo : -1, row, col, colSpan, rowSpan, recalcBestWidth);
}

void TRPTableRows::PerformMerge(int itemNo, int row, int col, int colSpan, int rowSpan,
                                bool recalcBestWidth) {
  TRPTableCellData* target = GetRow(row)->GetCellAt(col);
  if (recalcBestWidth) target->BestWidth = SumBestWidths(row, col, colSpan, rowSpan);
  for (int r = row; r < row + rowSpan; ++r) {
    TRPTableRow* owner = GetRow(r);
    for (int c = col; c < col + colSpan; ++c) {
      TRPTableCellData* cell = owner->GetCellAt(c);
      if (!cell || cell == target) continue;
      // Contents arrive row by row, left to right, the order in which CollectAbsorbedCells lists
      // the cells. UndoMerge relies on that when it takes them back from the end.
      if (cell->HasData(/*forSaving=*/false)) target->MoveItemsFrom(cell);
      owner->PutCellAt(c, nullptr);
      if (itemNo == -1) {
        Free(cell);
      } else {
        cell->State &= ~rpstCellSelected;
        cell->MoveToUndoList(HostData);
      }
    }
  }
  target->ColSpan = colSpan;
  target->RowSpan = rowSpan;
}

// ------------------------------------------------------------------------------------------- splitting

void TRPTableRows::SplitCell(TGridAxis axis, int row, int col, int at, bool shrink) {
  const bool cols = IsCols(axis);
  TRPTableCellData* cell = GetRow(row)->GetCellAt(col);
  const int first = LineOf(axis, row, col);
  Longint& span = SpanAlong(axis, *cell);
  if (at <= first || at >= Int64{first} + span) throw ERichPaneError(SBadSplit);
  // The part from `at` on starts in row `at` below the cell, or in the cell's own row at column `at`.
  TRPTableRow* partRow = GetRow(cols ? row : at);
  auto* part = Create<TRPTableCellData>(partRow);
  part->CopyCellAttributes(cell, /*withSizes=*/true, 1, 1);
  part->RowSpan = cell->RowSpan;
  part->ColSpan = cell->ColSpan;
  Longint& partSpan = SpanAlong(axis, *part);
  // A cell at column 2 with span 5, split at 4, leaves the part 2 + 5 - 4 = 3 columns. With a best
  // width of 100 the part gets 60 and, if shrinking, the cell keeps 40. Both shares divide by the
  // old span, so span is reduced last.
  partSpan = first + span - at;
  Longint& best = BestSizeAlong(axis, *cell);
  BestSizeAlong(axis, *part) = Clamp32(Int64{partSpan} * best / span);
  partRow->PutCellAt(cols ? at : col, part);
  if (shrink) best = Clamp32(Int64{span - partSpan} * best / span);
  span -= partSpan;
}

// Takes the old best size from the caller, because the rounded shares of a split need not add up
// to it.
void TRPTableRows::UnsplitCell(TGridAxis axis, int row, int col, int at, Longint prevBestSize) {
  const bool cols = IsCols(axis);
  TRPTableCellData* cell = GetRow(row)->GetCellAt(col);
  TRPTableRow* partRow = GetRow(cols ? row : at);
  const int partCol = cols ? at : col;
  TRPTableCellData* part = partRow->GetCellAt(partCol);
  BestSizeAlong(axis, *cell) = prevBestSize;
  SpanAlong(axis, *cell) += SpanAlong(axis, *part);
  partRow->PutCellAt(partCol, nullptr);
  Free(part);
}

}  // namespace tk
