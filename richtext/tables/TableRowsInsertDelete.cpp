// Inserting and deleting rows and columns, the position primitives under them, and the rows, columns and
// cells that go to the undo list and come back.
#include <algorithm>
#include <vector>

#include "richtext/editing/EditRPData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/tables/TableRows.h"
#include "richtext/tables/TableUndo.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {
const char* const SCellListNotRows = "Table grid is damaged: the kept cells do not fill the rows";
}  // namespace

void TRPTableRows::InsertEmptyPositions(int row, int col, int colCount, int rowCount) {
  if (colCount < 0 || rowCount < 0) throw ERichPaneError(SInvalidIndex);
  for (int r = row; r < row + rowCount; ++r) {
    TRPTableRow* owner = GetRow(r);
    for (int i = 0; i < colCount; ++i) owner->InsertEmptyPosition(col);
  }
}

void TRPTableRows::DeletePositions(int row, int col, int colCount, int rowCount) {
  for (int r = row; r < row + rowCount; ++r) {
    TRPTableRow* owner = GetRow(r);
    for (int i = 0; i < colCount; ++i) owner->Delete(col);
  }
}

void TRPTableRows::InsertRowsPrim(int index, int count) {
  if (count < 0 || index < 0 || index > Count()) throw ERichPaneError(SInvalidIndex);
  const int colCount = GetColCount();
  for (int i = 0; i < count; ++i) InsertRow(index, colCount);
}

void TRPTableRows::DeleteRowsPrim(int index, int count) {
  for (int i = 0; i < count; ++i) Delete(index);
}

// ------------------------------------------------------------------ rows, columns and cells kept for undo

void TRPTableRows::DoDeleteRows(int itemNo, int index, int count, TRPList* keptRows) {
  if (itemNo == -1) {
    DeleteRowsPrim(index, count);
    return;
  }
  ParkCellsInUndo(index, 0, GetColCount(), count);
  for (int i = 0; i < count; ++i) {
    auto* row = static_cast<TRPTableRow*>(DetachAt(index));
    // Kept by an undo record that may outlive the grid.
    row->OwnerRows = nullptr;
    keptRows->Add(row);
  }
}

void TRPTableRows::RestoreRows(int index, TRPList* rowList) {
  const int count = rowList->Count();
  // Last first, each at index, so that the rows keep their order.
  for (int i = count - 1; i >= 0; --i)
    InsertRowObject(index, static_cast<TRPTableRow*>(rowList->DetachAt(i)));
  RestoreCellsFromUndo(index, 0, GetColCount(), count);
}

void TRPTableRows::DoDeleteCols(int itemNo, int index, int count, TRPList* keptCells) {
  if (itemNo == -1) {
    DeletePositions(0, index, count, Count());
    return;
  }
  ParkCellsInUndo(0, index, count, Count());
  for (int r = 0; r < Count(); ++r) {
    TRPTableRow* row = GetRow(r);
    for (int i = 0; i < count; ++i) keptCells->Add(row->DetachAt(index));
  }
}

void TRPTableRows::RestoreCols(int index, TRPList* cellList) {
  // Every row gave the same number of positions; a list that does not divide by the rows (or rows that
  // are gone) cannot be put back.
  if (cellList->Count() == 0) return;
  if (Count() == 0 || cellList->Count() % Count() != 0) throw ERichPaneError(SCellListNotRows);
  const int perRow = cellList->Count() / Count();
  for (int r = 0; r < Count(); ++r) {
    TRPTableRow* row = GetRow(r);
    for (int i = 0; i < perRow; ++i)
      row->InsertCellObject(index + i, static_cast<TRPTableCellData*>(cellList->Items(r * perRow + i)));
  }
  // The row took the cells over: the list lets them go without freeing them.
  while (cellList->Count() > 0) cellList->DetachAt(cellList->Count() - 1);
  RestoreCellsFromUndo(0, index, perRow, Count());
}

void TRPTableRows::ParkCellsInUndo(int row, int col, int colCount, int rowCount) {
  for (int r = row; r < row + rowCount; ++r) {
    TRPTableRow* owner = GetRow(r);
    for (int c = col; c < col + colCount; ++c)
      if (TRPTableCellData* cell = owner->GetCellAt(c)) cell->MoveToUndoList(HostData);
  }
}

void TRPTableRows::RestoreCellsFromUndo(int row, int col, int colCount, int rowCount) {
  for (int r = row; r < row + rowCount; ++r) {
    TRPTableRow* owner = GetRow(r);
    for (int c = col; c < col + colCount; ++c)
      if (TRPTableCellData* cell = owner->GetCellAt(c)) {
        cell->MoveFromUndoList();
        cell->DataList = owner;
      }
  }
}

void TRPTableRows::ClearCells(TRPList* parkList, const TRPIntegerList& rowIndexes,
                              const TRPIntegerList& colIndexes) {
  for (int i = 0; i < rowIndexes.Count(); ++i) {
    TRPTableRow* row = GetRow(rowIndexes[i]);
    const int col = colIndexes[i];
    TRPTableCellData* cell = row->GetCellAt(col);
    if (!parkList) {
      cell->Clear();
      cell->AddText(AnsiString(), 0, 0);
      continue;
    }
    // Until it takes the cell's place: parking the cell tells the application, which may raise.
    TOwned<TRPTableCellData> fresh(Create<TRPTableCellData>(row));
    fresh->CopyCellAttributes(cell, /*withSizes=*/true, 1, 1);
    fresh->CopyGeometry(cell);
    fresh->RowSpan = cell->RowSpan;
    fresh->ColSpan = cell->ColSpan;
    cell->Deselect(nullptr, false);
    cell->State &= ~rpstCellSelected;
    cell->MoveToUndoList(HostData);
    parkList->Add(cell);
    row->PutCellAt(col, fresh.get());
    MoveInplaceEditing(cell, fresh.release());
  }
}

void TRPTableRows::RestoreClearedCells(TRPList* parkList, const TRPIntegerList& rowIndexes,
                                       const TRPIntegerList& colIndexes) {
  for (int i = rowIndexes.Count() - 1; i >= 0; --i) {
    TRPTableRow* row = GetRow(rowIndexes[i]);
    const int col = colIndexes[i];
    auto* cell = static_cast<TRPTableCellData*>(parkList->DetachAt(i));
    TRPTableCellData* replacement = row->GetCellAt(col);
    MoveInplaceEditing(replacement, cell);
    Free(replacement);
    row->PutCellAt(col, cell);
    cell->MoveFromUndoList();
  }
}

// --------------------------------------------------------------------- inserting and deleting

namespace {
// Of `span` rows (columns) from `first`, how many in a row are not flagged: a cell copied over them must
// not reach into a flagged one, which a widened neighbour already covers.
int UnflaggedRun(const std::vector<bool>& flagged, int first, Longint span) {
  int n = 0;
  while (n < span && first + n < static_cast<int>(flagged.size()) && !flagged[first + n]) ++n;
  return std::max(n, 1);
}

// Brackets the records of one operation, so that the editor measures the table once for all of them.
void AddBracket(TRPEditRPData* rpData, int itemNo, bool opening) {
  if (rpData && itemNo != -1) rpData->AddModifyItemTerminator(itemNo, opening);
}
}  // namespace

void TRPTableRows::InsertCols(int index, int count, int copyIndex, bool divideWidths) {
  const int colCount = GetColCount();
  if (count < 0 || index < 0 || index > colCount || copyIndex < -1 || copyIndex >= colCount)
    throw ERichPaneError(SInvalidIndex);
  if (count == 0) return;
  const int itemNo = GetUndoItemNo();
  AddBracket(GetEditData(), itemNo, /*opening=*/true);
  ScopeGuard closing([&] { AddBracket(GetEditData(), itemNo, /*opening=*/false); });
  std::vector<bool> flagged(static_cast<size_t>(Count()), false);
  if (index < colCount)
    for (int r = Count() - 1; r >= 0;) {
      int cellRow, cellCol;
      TRPTableCellData* cell = FindCoveringCell(r, index, cellRow, cellCol);
      if (cellCol < index) {
        SetSpan(itemNo, cellRow, cellCol, Sum(cell->ColSpan, count), /*isCol=*/true);
        for (int i = cellRow; i < cellRow + cell->RowSpan; ++i) flagged[i] = true;
      }
      r = cellRow - 1;
    }
  for (int r = 0; r < Count();) {
    if (flagged[r]) {
      InsertEmptyPositions(r, index, count, 1);
      RecordInsertEmptyCells(itemNo, r, index, count, 1);
      ++r;
      continue;
    }
    TRPTableRow* row = GetRow(r);
    TRPTableCellData* source = copyIndex >= 0 ? row->GetCellAt(copyIndex) : nullptr;
    if (source && divideWidths)
      SetBestSizeUndoable(
          itemNo, r, copyIndex, /*width=*/true,
          Clamp32(Int64{source->BestWidth} * source->ColSpan / (Int64{count} + source->ColSpan)));
    const int rowSpan = source ? UnflaggedRun(flagged, r, source->RowSpan) : 1;
    for (int i = 0; i < count; ++i) {
      row->InsertCell(index + i);
      RecordInsertCell(itemNo, r, index + i);
      if (!source) continue;
      CopyAttributesUndoable(itemNo, r, index + i, source, source->ColSpan, 1);
      SetSpan(itemNo, r, index + i, rowSpan, /*isCol=*/false);
    }
    InsertEmptyPositions(r + 1, index, count, rowSpan - 1);
    RecordInsertEmptyCells(itemNo, r + 1, index, count, rowSpan - 1);
    r += rowSpan;
  }
}

void TRPTableRows::InsertRows(int index, int count, int copyIndex, bool divideHeights) {
  const int rowCount = Count();
  if (count < 0 || index < 0 || index > rowCount || copyIndex < -1 || copyIndex >= rowCount)
    throw ERichPaneError(SInvalidIndex);
  if (count == 0) return;
  const int itemNo = GetUndoItemNo();
  AddBracket(GetEditData(), itemNo, /*opening=*/true);
  ScopeGuard closing([&] { AddBracket(GetEditData(), itemNo, /*opening=*/false); });
  const int colCount = GetColCount();
  std::vector<bool> flagged(static_cast<size_t>(colCount), false);
  if (index < rowCount)
    for (int c = colCount - 1; c >= 0;) {
      int cellRow, cellCol;
      TRPTableCellData* cell = FindCoveringCell(index, c, cellRow, cellCol);
      if (cellRow < index) {
        SetSpan(itemNo, cellRow, cellCol, Sum(cell->RowSpan, count), /*isCol=*/false);
        for (int i = cellCol; i < cellCol + cell->ColSpan; ++i) flagged[i] = true;
      }
      c = cellCol - 1;
    }
  if (copyIndex >= index) copyIndex += count;
  InsertRowsPrim(index, count);
  RecordInsertRows(itemNo, index, count);
  for (int c = 0; c < colCount;) {
    if (flagged[c]) {
      FreeCells(index, c, 1, count);
      RecordFreeEmptyCells(itemNo, index, c, 1, count);
      ++c;
      continue;
    }
    TRPTableCellData* source = copyIndex >= 0 ? GetRow(copyIndex)->GetCellAt(c) : nullptr;
    if (!source) {
      ++c;
      continue;
    }
    if (divideHeights)
      SetBestSizeUndoable(
          itemNo, copyIndex, c, /*width=*/false,
          Clamp32(Int64{source->BestHeight} * source->RowSpan / (Int64{count} + source->RowSpan)));
    const int colSpan = UnflaggedRun(flagged, c, source->ColSpan);
    for (int r = index; r < index + count; ++r) {
      CopyAttributesUndoable(itemNo, r, c, source, 1, source->RowSpan);
      SpreadOverEmptyCells(r, c, colSpan);
      if (colSpan > 1) RecordSpreadOverEmptyCells(itemNo, r, c, colSpan);
    }
    c += colSpan;
  }
}

void TRPTableRows::DeleteRows(int index, int count, bool shrinkHeight) {
  const int rowCount = Count();
  if (index < 0 || index >= rowCount || count < 1 || (index == 0 && count > rowCount))
    throw ERichPaneError(SInvalidIndex);
  count = std::min(count, rowCount - index);
  const int itemNo = GetUndoItemNo();
  AddBracket(GetEditData(), itemNo, /*opening=*/true);
  ScopeGuard closing([&] { AddBracket(GetEditData(), itemNo, /*opening=*/false); });
  const int end = index + count;
  const int colCount = GetColCount();
  // A cell that starts in the block and reaches below it keeps its lower part as a cell of its own.
  for (int c = colCount - 1; c >= 0;) {
    int cellRow, cellCol;
    TRPTableCellData* cell = FindCoveringCell(end - 1, c, cellRow, cellCol);
    if (cellRow >= index && Int64{cellRow} + cell->RowSpan > end) {
      RecordSplitHorz(itemNo, cellRow, cellCol, end, shrinkHeight);
      SplitCellHorz(cellRow, cellCol, end, shrinkHeight);
    }
    c = cellCol - 1;
  }
  // A cell that starts above the block loses the rows it had there.
  for (int c = colCount - 1; c >= 0;) {
    int cellRow, cellCol;
    TRPTableCellData* cell = FindCoveringCell(index, c, cellRow, cellCol);
    if (cellRow < index) {
      const Longint kept = Int64{cellRow} + cell->RowSpan > end ? cell->RowSpan - count : index - cellRow;
      if (shrinkHeight)
        SetBestSizeUndoable(itemNo, cellRow, cellCol, /*width=*/false,
                            Clamp32(Int64{kept} * cell->BestHeight / cell->RowSpan));
      SetSpan(itemNo, cellRow, cellCol, kept, /*isCol=*/false);
    }
    c = cellCol - 1;
  }
  TRPUndoDeleteRows* record = RecordDeleteRows(itemNo, index, count);
  DoDeleteRows(record ? itemNo : -1, index, count, record ? record->Rows.get() : nullptr);
}

void TRPTableRows::DeleteCols(int index, int count, bool shrinkWidth) {
  const int colCount = GetColCount();
  if (index < 0 || index >= colCount || count < 1 || (index == 0 && count > colCount))
    throw ERichPaneError(SInvalidIndex);
  count = std::min(count, colCount - index);
  const int itemNo = GetUndoItemNo();
  AddBracket(GetEditData(), itemNo, /*opening=*/true);
  ScopeGuard closing([&] { AddBracket(GetEditData(), itemNo, /*opening=*/false); });
  const int end = index + count;
  for (int r = Count() - 1; r >= 0;) {
    int cellRow, cellCol;
    TRPTableCellData* cell = FindCoveringCell(r, end - 1, cellRow, cellCol);
    if (cellCol >= index && Int64{cellCol} + cell->ColSpan > end) {
      RecordSplitVert(itemNo, cellRow, cellCol, end, shrinkWidth);
      SplitCellVert(cellRow, cellCol, end, shrinkWidth);
    }
    r = cellRow - 1;
  }
  for (int r = Count() - 1; r >= 0;) {
    int cellRow, cellCol;
    TRPTableCellData* cell = FindCoveringCell(r, index, cellRow, cellCol);
    if (cellCol < index) {
      const Longint kept = Int64{cellCol} + cell->ColSpan > end ? cell->ColSpan - count : index - cellCol;
      if (shrinkWidth)
        SetBestSizeUndoable(itemNo, cellRow, cellCol, /*width=*/true,
                            Clamp32(Int64{kept} * cell->BestWidth / cell->ColSpan));
      SetSpan(itemNo, cellRow, cellCol, kept, /*isCol=*/true);
    }
    r = cellRow - 1;
  }
  TRPUndoDeleteCols* record = RecordDeleteCols(itemNo, index, count);
  DoDeleteCols(record ? itemNo : -1, index, count, record ? record->ParkedCells.get() : nullptr);
}

}  // namespace tk
