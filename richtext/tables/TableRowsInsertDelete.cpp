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
// Inserts and deletes rows and columns in steps that keep spans and entries matched, filing an
// undo record for each step while the table records undo. An insertion first lengthens the cells
// that reach across the insertion point, then fills the lines those cells do not cover. A deletion
// first splits or shortens the cells that cross its edges, so that the block can be taken out
// whole. What is deleted under undo is parked with the document and kept in a list, from which the
// restoring methods put it back.
const char* const SCellListNotRows = "Table grid is damaged: the kept cells do not fill the rows";
}  // namespace

void TRPTableRows::InsertEmptyPositions(int row, int col, int colCount, int rowCount) {
  // Negative counts are refused before the first row changes. A rowCount of 0 is valid and touches
  // no row, which FillInsertedCols relies on when r + 1 is already past the last row.
  if (colCount < 0 || rowCount < 0) throw ERichPaneError(SInvalidIndex);
  for (int r = row; r < row + rowCount; ++r) {
    TRPTableRow* owner = GetRow(r);
    for (int i = 0; i < colCount; ++i) owner->InsertEmptyPosition(col);
  }
}

void TRPTableRows::DeletePositions(int row, int col, int colCount, int rowCount) {
  for (int r = row; r < row + rowCount; ++r) {
    TRPTableRow* owner = GetRow(r);
    // Each deletion moves the following entries down by one, so the next one to go is again at
    // col.
    for (int i = 0; i < colCount; ++i) owner->Delete(col);
  }
}

void TRPTableRows::InsertRowsPrim(int index, int count) {
  if (count < 0 || index < 0 || index > Count()) throw ERichPaneError(SInvalidIndex);
  const int colCount = GetColCount();
  // The new rows arrive with a cell at every position; where a longer cell from above covers them,
  // the caller still has to free those cells.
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
  // Parking finds the cells through the grid's row numbers, so it must happen before the rows are
  // detached.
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
  // Only now are the rows in the grid again, where their cells can be found by index. The column
  // count is read here too, so it is right even if the grid had no rows before.
  RestoreCellsFromUndo(index, 0, GetColCount(), count);
}

void TRPTableRows::DoDeleteLines(TGridAxis axis, int itemNo, int index, int count, TRPList* kept) {
  if (IsCols(axis))
    DoDeleteCols(itemNo, index, count, kept);
  else
    DoDeleteRows(itemNo, index, count, kept);
}

void TRPTableRows::RestoreLines(TGridAxis axis, int index, TRPList* kept) {
  if (IsCols(axis))
    RestoreCols(index, kept);
  else
    RestoreRows(index, kept);
}

void TRPTableRows::DoDeleteCols(int itemNo, int index, int count, TRPList* keptCells) {
  if (itemNo == -1) {
    DeletePositions(0, index, count, Count());
    return;
  }
  ParkCellsInUndo(0, index, count, Count());
  // The list is filled row by row and includes the nil entries: 2 columns from 3 rows give 6
  // entries, with those of row r at r * 2 and r * 2 + 1. RestoreCols depends on this layout.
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
  // With 6 entries and 3 rows this is 2, the number of columns that were deleted.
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

// The cells stay at their positions here; the caller detaches them afterwards. Nil entries have
// nothing to park.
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

// The two index lists run in parallel: entry i of both names one position, which must hold a cell
// and not nil.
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
    // The replacement takes over the spans because the nil entries of a merged area stay as they
    // are and still need a cell that covers them.
    fresh->RowSpan = cell->RowSpan;
    fresh->ColSpan = cell->ColSpan;
    cell->Deselect(nullptr, false);
    cell->State &= ~rpstCellSelected;
    cell->MoveToUndoList(HostData);
    // The old cell is in parkList before its entry is overwritten, so there is always a list that
    // holds it.
    parkList->Add(cell);
    row->PutCellAt(col, fresh.get());
    MoveInplaceEditing(cell, fresh.release());
  }
}

void TRPTableRows::RestoreClearedCells(TRPList* parkList, const TRPIntegerList& rowIndexes,
                                       const TRPIntegerList& colIndexes) {
  // Goes from the last entry to the first because DetachAt shortens parkList; the entries still to
  // come keep the index that matches rowIndexes and colIndexes.
  for (int i = rowIndexes.Count() - 1; i >= 0; --i) {
    TRPTableRow* row = GetRow(rowIndexes[i]);
    const int col = colIndexes[i];
    auto* cell = static_cast<TRPTableCellData*>(parkList->DetachAt(i));
    TRPTableCellData* replacement = row->GetCellAt(col);
    // Editing has to move to the returning cell before the replacement is freed, or it would be
    // left with a cell that no longer exists.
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
  // With flags {no, no, yes, no}, first 0 and span 3 the answer is 2. It is at least 1, so that
  // the loops that advance by it cannot stand still.
  int n = 0;
  while (n < span && first + n < static_cast<int>(flagged.size()) && !flagged[first + n]) ++n;
  return std::max(n, 1);
}

// Brackets the records of one operation, so that the editor measures the table once for all of them.
void AddBracket(TRPEditRPData* rpData, int itemNo, bool opening) {
  if (rpData && itemNo != -1) rpData->AddModifyItemTerminator(itemNo, opening);
}
}  // namespace

std::vector<bool> TRPTableRows::LengthenCellsReaching(TGridAxis axis, int itemNo, int index, int count) {
  std::vector<bool> flagged(static_cast<size_t>(LineCount(Crossing(axis))), false);
  // At the end of the table there is no line at index to walk, and no cell can reach across it.
  if (index >= LineCount(axis)) return flagged;
  ForEachCellOnLine(axis, index, [&](TRPTableCellData* cell, int row, int col) {
    // A cell starting at index moves along with its line and keeps its span. A cell at column 1
    // with ColSpan 3, when 2 columns are inserted at 2, grows to 5, and every row it covers is
    // flagged. Until the fill adds the entries, its span is longer than the grid has room for.
    if (LineOf(axis, row, col) >= index) return;
    SetSpan(itemNo, row, col, Sum(SpanAlong(axis, *cell), count), /*isCol=*/IsCols(axis));
    const int across = LineOf(Crossing(axis), row, col);
    for (int i = across; i < across + SpanAlong(Crossing(axis), *cell); ++i) flagged[i] = true;
  });
  return flagged;
}

// An index equal to lineCount is valid and appends; copyIndex must name an existing line or be -1.
void CheckInsertion(int index, int count, int copyIndex, int lineCount) {
  if (count < 0 || index < 0 || index > lineCount || copyIndex < -1 || copyIndex >= lineCount)
    throw ERichPaneError(SInvalidIndex);
}

void CheckDeletion(int index, int count, int lineCount) {
  if (index < 0 || index >= lineCount || count < 1 || (index == 0 && count > lineCount))
    throw ERichPaneError(SInvalidIndex);
}

void TRPTableRows::InsertLines(TGridAxis axis, int index, int count, int copyIndex, bool divide) {
  CheckInsertion(index, count, copyIndex, LineCount(axis));
  if (count == 0) return;
  const int itemNo = GetUndoItemNo();
  AddBracket(GetEditData(), itemNo, /*opening=*/true);
  // The guard files the closing bracket even when a step below raises, so an opening one is not
  // left without its partner.
  ScopeGuard closing([&] { AddBracket(GetEditData(), itemNo, /*opening=*/false); });
  // This has to run while the lines still have their old numbers, and its flags tell the fill
  // where the new lines must stay without cells.
  const std::vector<bool> flagged = LengthenCellsReaching(axis, itemNo, index, count);
  if (IsCols(axis))
    FillInsertedCols(itemNo, index, count, copyIndex, divide, flagged);
  else
    FillInsertedRows(itemNo, index, count, copyIndex, divide, flagged);
}

void TRPTableRows::FillInsertedCols(int itemNo, int index, int count, int copyIndex, bool divideWidths,
                                    const std::vector<bool>& flagged) {
  for (int r = 0; r < Count();) {
    if (flagged[r]) {
      // A lengthened cell already covers this row of the new columns, so it gets nil entries only.
      InsertEmptyPositions(r, index, count, 1);
      RecordInsertEmptyCells(itemNo, r, index, count, 1);
      ++r;
      continue;
    }
    TRPTableRow* row = GetRow(r);
    // The source is fetched, and its width divided, before the insertion can shift copyIndex. It
    // is nil where the copied column is covered by a merged cell, and the new cells are then plain
    // ones.
    TRPTableCellData* source = copyIndex >= 0 ? row->GetCellAt(copyIndex) : nullptr;
    // The old width is shared over the old and new columns: BestWidth 120 with ColSpan 1 and count
    // 2 becomes 120 * 1 / 3 = 40. The product is formed in 64 bits so that it cannot overflow.
    if (source && divideWidths)
      SetBestSizeUndoable(
          itemNo, r, copyIndex, /*width=*/true,
          Clamp32(Int64{source->BestWidth} * source->ColSpan / (Int64{count} + source->ColSpan)));
    // A source with RowSpan 3 at row 1 yields copies of RowSpan 2 if row 3 is flagged. The loop
    // then handles row 3 as flagged, and any later rows of the source get plain cells.
    const int rowSpan = source ? UnflaggedRun(flagged, r, source->RowSpan) : 1;
    for (int i = 0; i < count; ++i) {
      row->InsertCell(index + i);
      RecordInsertCell(itemNo, r, index + i);
      if (!source) continue;
      CopyAttributesUndoable(itemNo, r, index + i, source, source->ColSpan, 1);
      SetSpan(itemNo, r, index + i, rowSpan, /*isCol=*/false);
    }
    // The copies' spans already reach into these rows, so their entries there must be nil;
    // skipping this would also leave the rows shorter than the others.
    InsertEmptyPositions(r + 1, index, count, rowSpan - 1);
    RecordInsertEmptyCells(itemNo, r + 1, index, count, rowSpan - 1);
    r += rowSpan;
  }
}

void TRPTableRows::FillInsertedRows(int itemNo, int index, int count, int copyIndex, bool divideHeights,
                                    const std::vector<bool>& flagged) {
  const int colCount = GetColCount();
  // The insertion moves the copied row down when it lies at or after index: copyIndex 2 with index
  // 2 and count 3 becomes 5. A copyIndex of -1 is below every valid index and stays.
  if (copyIndex >= index) copyIndex += count;
  InsertRowsPrim(index, count);
  RecordInsertRows(itemNo, index, count);
  for (int c = 0; c < colCount;) {
    if (flagged[c]) {
      // InsertRowsPrim made cells here too, but the lengthened cell from above covers these
      // positions, and two cells may not cover one.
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
    // Across the columns the copy keeps the source's span, cut before the next flagged column.
    // Down the rows each new row gets its own copy of RowSpan 1, so the height divisor passed
    // below is the source's RowSpan.
    const int colSpan = UnflaggedRun(flagged, c, source->ColSpan);
    for (int r = index; r < index + count; ++r) {
      CopyAttributesUndoable(itemNo, r, c, source, 1, source->RowSpan);
      SpreadOverEmptyCells(r, c, colSpan);
      // With a span of 1 no cell was freed, so there is nothing to undo.
      if (colSpan > 1) RecordSpreadOverEmptyCells(itemNo, r, c, colSpan);
    }
    c += colSpan;
  }
}

void TRPTableRows::DeleteLines(TGridAxis axis, int index, int count, bool shrink) {
  CheckDeletion(index, count, LineCount(axis));
  // A count past the end is cut: index 3 and count 10 in a table of 5 lines become a count of 2.
  count = std::min(count, LineCount(axis) - index);
  const int itemNo = GetUndoItemNo();
  AddBracket(GetEditData(), itemNo, /*opening=*/true);
  ScopeGuard closing([&] { AddBracket(GetEditData(), itemNo, /*opening=*/false); });
  const int end = index + count;
  // A cell that starts in the block and reaches past it keeps the part past it as a cell of its own.
  ForEachCellOnLine(axis, end - 1, [&](TRPTableCellData* cell, int row, int col) {
    // When rows 1 and 2 go, end is 3: a cell at row 2 with RowSpan 3 is split at 3, so rows 3 and
    // 4 survive as a cell of their own. Cells from before the block are left to the next walk.
    const int first = LineOf(axis, row, col);
    if (first < index || Int64{first} + SpanAlong(axis, *cell) <= end) return;
    RecordSplit(axis, itemNo, row, col, end, shrink);
    SplitCell(axis, row, col, end, shrink);
  });
  // A cell that starts before the block loses the lines it had there.
  ForEachCellOnLine(axis, index, [&](TRPTableCellData* cell, int row, int col) {
    const int first = LineOf(axis, row, col);
    if (first >= index) return;
    const Longint span = SpanAlong(axis, *cell);
    // When rows 1 and 2 go, a cell at row 0 with RowSpan 5 passes the block and keeps 5 - 2 = 3.
    // One with RowSpan 2 ends inside it and keeps 1 - 0 = 1. With shrink, a best height of 100 in
    // the first case becomes 3 * 100 / 5 = 60.
    const Longint kept = Int64{first} + span > end ? span - count : index - first;
    if (shrink)
      SetBestSizeUndoable(itemNo, row, col, /*width=*/IsCols(axis),
                          Clamp32(Int64{kept} * BestSizeAlong(axis, *cell) / span));
    SetSpan(itemNo, row, col, kept, /*isCol=*/IsCols(axis));
  });
  TRPList* kept = RecordDeleteLines(axis, itemNo, index, count);
  // Without a record there is no list to keep the lines in, so -1 has them freed at once.
  DoDeleteLines(axis, kept ? itemNo : -1, index, count, kept);
}

}  // namespace tk
