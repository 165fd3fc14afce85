// Merging a rectangle of cells into one, and splitting a spanned cell in two.
#include <algorithm>

#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/tables/TableRows.h"
#include "richtext/tables/TableUndo.h"

namespace tk {

namespace {
const char* const SBadMergeParameters = "Parameters for cell merging are not correct";
const char* const SBadSplit =
    "Table grid is damaged: the cell does not reach the row or column it is split at";
}  // namespace

bool TRPTableRows::NormalizeMergeRect(int row, int col, int& colSpan, int& rowSpan) const {
  const TRPTableRow* r = GetRow(row);
  rowSpan = std::min(rowSpan, Count() - row);
  colSpan = std::min(colSpan, r->Count() - col);
  if (colSpan <= 1 && rowSpan <= 1) return false;
  if (colSpan < 1 || rowSpan < 1) throw ERichPaneError(SBadMergeParameters);
  const TRPTableCellData* cell = r->GetCellAt(col);
  return cell && (cell->ColSpan < colSpan || cell->RowSpan < rowSpan);
}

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

void TRPTableRows::SplitCellHorz(int row, int col, int atRow, bool shrinkHeight) {
  TRPTableCellData* cell = GetRow(row)->GetCellAt(col);
  if (atRow <= row || atRow >= Int64{row} + cell->RowSpan) throw ERichPaneError(SBadSplit);
  TRPTableRow* lowerRow = GetRow(atRow);
  auto* lower = Create<TRPTableCellData>(lowerRow);
  lower->CopyCellAttributes(cell, /*withSizes=*/true, 1, 1);
  lower->ColSpan = cell->ColSpan;
  lower->RowSpan = row + cell->RowSpan - atRow;
  lower->BestHeight = Clamp32(Int64{lower->RowSpan} * cell->BestHeight / cell->RowSpan);
  lowerRow->PutCellAt(col, lower);
  if (shrinkHeight)
    cell->BestHeight = Clamp32(Int64{cell->RowSpan - lower->RowSpan} * cell->BestHeight / cell->RowSpan);
  cell->RowSpan -= lower->RowSpan;
}

void TRPTableRows::UnsplitCellHorz(int row, int col, int atRow, Longint prevBestHeight) {
  TRPTableCellData* cell = GetRow(row)->GetCellAt(col);
  TRPTableRow* lowerRow = GetRow(atRow);
  TRPTableCellData* lower = lowerRow->GetCellAt(col);
  cell->BestHeight = prevBestHeight;
  cell->RowSpan += lower->RowSpan;
  lowerRow->PutCellAt(col, nullptr);
  Free(lower);
}

void TRPTableRows::SplitCellVert(int row, int col, int atCol, bool shrinkWidth) {
  TRPTableRow* owner = GetRow(row);
  TRPTableCellData* cell = owner->GetCellAt(col);
  if (atCol <= col || atCol >= Int64{col} + cell->ColSpan) throw ERichPaneError(SBadSplit);
  auto* right = Create<TRPTableCellData>(owner);
  right->CopyCellAttributes(cell, /*withSizes=*/true, 1, 1);
  right->RowSpan = cell->RowSpan;
  right->ColSpan = col + cell->ColSpan - atCol;
  right->BestWidth = Clamp32(Int64{right->ColSpan} * cell->BestWidth / cell->ColSpan);
  owner->PutCellAt(atCol, right);
  if (shrinkWidth)
    cell->BestWidth = Clamp32(Int64{cell->ColSpan - right->ColSpan} * cell->BestWidth / cell->ColSpan);
  cell->ColSpan -= right->ColSpan;
}

void TRPTableRows::UnsplitCellVert(int row, int col, int atCol, TRPHTMLLength prevBestWidth) {
  TRPTableRow* owner = GetRow(row);
  TRPTableCellData* cell = owner->GetCellAt(col);
  TRPTableCellData* right = owner->GetCellAt(atCol);
  cell->BestWidth = prevBestWidth;
  cell->ColSpan += right->ColSpan;
  owner->PutCellAt(atCol, nullptr);
  Free(right);
}

}  // namespace tk
