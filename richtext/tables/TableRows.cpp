// The grid: construction, the covering cell of a position, the invariants, and the position primitives.
#include "richtext/tables/TableRows.h"

#include <algorithm>
#include <string>

#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RichPaneError.h"

namespace tk {

// Builds the grid, finds the cell covering a position, and changes spans and entries one step at a
// time. A lookup first tries the position's own entry, then a cache of covers that is checked
// against the live cells and rebuilt once when it is out of date. The step methods do not look at
// the grid as a whole: a span and the nil entries under it are often changed by separate calls, so
// the invariants hold again only when the caller has made them all.
TK_IMPLEMENT_CLASS(TRPTableRows, TRPList)

namespace {
const char* const SNoCoveringCell = "Table grid is damaged: a position is covered by no cell";
}  // namespace

TRPTableRows::TRPTableRows(int rowCount, int colCount, TCustomRPData* hostData, TRPTableItemInfo* ownerTable)
    : HostData(hostData), OwnerTable(ownerTable) {
  Reset(rowCount, colCount);
}

void TRPTableRows::Reset(int rowCount, int colCount) {
  Clear();
  SetCapacity(rowCount);
  for (int i = 0; i < rowCount; ++i) AddRow(colCount);
}

TRPTableRow* TRPTableRows::AddRow(int colCount) {
  auto* row = Create<TRPTableRow>(colCount, this, HostData);
  Add(row);
  return row;
}

TRPTableRow* TRPTableRows::InsertRow(int index, int colCount) {
  auto* row = Create<TRPTableRow>(colCount, this, HostData);
  Insert(index, row);
  return row;
}

// The row may come from an undo record, where its OwnerRows was set to nil; it needs its owner
// back before its cells can reach the document. The row itself must not be nil.
void TRPTableRows::InsertRowObject(int index, TRPTableRow* row) {
  Insert(index, row);
  row->OwnerRows = this;
}

void TRPTableRows::Beep() const {
  if (auto* host = dynamic_cast<TCustomRPFormattedData*>(HostData)) host->Beep();
}

// ---------------------------------------------------------------------------------------- covering cells

void TRPTableRows::RebuildCovers() const {
  // Each row's cache is as long as that row, so a grid whose rows differ in length can still be
  // indexed.
  FCovers.assign(static_cast<size_t>(Count()), {});
  for (int r = 0; r < Count(); ++r) FCovers[r].assign(static_cast<size_t>(GetRow(r)->Count()), TCover{});
  for (int r = 0; r < Count(); ++r) {
    const TRPTableRow* row = GetRow(r);
    for (int c = 0; c < row->Count(); ++c) {
      const TRPTableCellData* cell = row->GetCellAt(c);
      if (!cell) continue;
      // The area is clipped to the grid, so an oversized span cannot write past the cache. A cell
      // at (1, 2) spanning 2 x 2 writes {1, 2} into the entries of rows 1 and 2, columns 2 and 3.
      const int lastRow = static_cast<int>(std::min<Int64>(Int64{r} + cell->RowSpan, Count()));
      for (int rr = r; rr < lastRow; ++rr) {
        std::vector<TCover>& covers = FCovers[rr];
        const int lastCol = static_cast<int>(std::min<Int64>(Int64{c} + cell->ColSpan, covers.size()));
        for (int cc = c; cc < lastCol; ++cc) covers[cc] = {r, c};
      }
    }
  }
}

// Takes the cached entry as a hint only, since spans and entries change without touching the
// cache. If (1, 1) was cached as covered from (0, 0) and that cell's RowSpan has since gone from 2
// to 1, then 0 + 1 <= 1 rejects the hint. On nil, cellRow and cellCol are left as they were.
TRPTableCellData* TRPTableRows::CoverAt(int row, int col, int& cellRow, int& cellCol) const {
  if (row >= static_cast<int>(FCovers.size()) || col >= static_cast<int>(FCovers[row].size())) return nullptr;
  const TCover cover = FCovers[row][col];
  if (cover.Row < 0 || cover.Row > row || cover.Col > col) return nullptr;
  const TRPTableRow* owner = GetRow(cover.Row);
  if (cover.Col >= owner->Count()) return nullptr;
  TRPTableCellData* cell = owner->GetCellAt(cover.Col);
  if (!cell || Int64{cover.Row} + cell->RowSpan <= row || Int64{cover.Col} + cell->ColSpan <= col)
    return nullptr;
  cellRow = cover.Row;
  cellCol = cover.Col;
  return cell;
}

TRPTableCellData* TRPTableRows::FindCoveringCell(int row, int col, int& cellRow, int& cellCol) const {
  if (TRPTableCellData* cell = GetRow(row)->GetCellAt(col)) {
    cellRow = row;
    cellCol = col;
    return cell;
  }
  // A cell that still covers the position where it was last seen is the one cell that does.
  if (TRPTableCellData* cell = CoverAt(row, col, cellRow, cellCol)) return cell;
  // One rebuild reads the grid as it is now, so a second miss means that no cell covers the
  // position.
  RebuildCovers();
  if (TRPTableCellData* cell = CoverAt(row, col, cellRow, cellCol)) return cell;
  throw ERichPaneError(SNoCoveringCell);
}

AnsiString TRPTableRows::CheckInvariants() const {
  auto at = [](int r, int c) { return " at (" + std::to_string(r) + ", " + std::to_string(c) + ")"; };
  const int colCount = GetColCount();
  // One counter per position, row after row: with 4 columns, counter 6 stands for (1, 2). A second
  // cover is reported at once, a counter still at 0 after the walk.
  std::vector<int> covered(static_cast<size_t>(Count()) * colCount, 0);
  for (int r = 0; r < Count(); ++r) {
    const TRPTableRow* row = GetRow(r);
    if (row->OwnerRows != this) return "row " + std::to_string(r) + " belongs to another grid";
    if (row->Count() != colCount)
      return "row " + std::to_string(r) + " has " + std::to_string(row->Count()) + " positions, not " +
             std::to_string(colCount);
    for (int c = 0; c < colCount; ++c) {
      const TRPTableCellData* cell = row->GetCellAt(c);
      if (!cell) continue;
      if (cell->DataList != row) return "the cell" + at(r, c) + " is not its row's";
      // This must come before the counting below, which would index past the counters for a span
      // reaching beyond the table.
      if (cell->RowSpan < 1 || cell->ColSpan < 1 || Int64{r} + cell->RowSpan > Count() ||
          Int64{c} + cell->ColSpan > colCount)
        return "the cell" + at(r, c) + " spans " + std::to_string(cell->RowSpan) + " x " +
               std::to_string(cell->ColSpan) + ", beyond the table";
      for (int rr = r; rr < r + cell->RowSpan; ++rr)
        for (int cc = c; cc < c + cell->ColSpan; ++cc)
          if (++covered[static_cast<size_t>(rr) * colCount + cc] > 1) return "two cells cover" + at(rr, cc);
    }
  }
  for (size_t i = 0; i < covered.size(); ++i)
    if (covered[i] == 0)
      return "no cell covers" + at(static_cast<int>(i / colCount), static_cast<int>(i % colCount));
  return AnsiString();
}

// ---------------------------------------------------------------------------------- spans and positions

void TRPTableRows::SetSpan(int itemNo, int row, int col, Longint newSpan, bool isCol) {
  TRPTableCellData* cell = GetRow(row)->GetCellAt(col);
  Longint& span = isCol ? cell->ColSpan : cell->RowSpan;
  if (span == newSpan) return;
  // The record takes the span the cell still has, so it has to be made before the assignment. An
  // unchanged span has already returned and leaves no record.
  RecordSpan(itemNo, row, col, isCol);
  span = newSpan;
}

// With col 2 and n 3 the cell at 2 gets ColSpan 3, and the cells at 3 and 4 are freed and become
// nil. Whatever they held is lost, so they must be empty; n of 1 only sets the span to 1.
void TRPTableRows::SpreadOverEmptyCells(int row, int col, int n) {
  TRPTableRow* r = GetRow(row);
  r->GetCellAt(col)->ColSpan = n;
  for (int c = col + 1; c < col + n; ++c) {
    Free(r->GetCellAt(c));
    r->PutCellAt(c, nullptr);
  }
}

// Makes new cells for the positions that SpreadOverEmptyCells freed, which loses nothing because
// those were empty.
void TRPTableRows::UnspreadOverEmptyCells(int row, int col, int n) {
  TRPTableRow* r = GetRow(row);
  r->GetCellAt(col)->ColSpan = 1;
  for (int c = col + 1; c < col + n; ++c) r->PutCellAt(c, Create<TRPTableCellData>(r));
}

// Leaves the positions nil without regard to spans, so the caller must have a cell whose area
// covers them, as FillInsertedRows has in a lengthened cell.
void TRPTableRows::FreeCells(int row, int col, int colCount, int rowCount) {
  for (int r = row; r < row + rowCount; ++r) {
    TRPTableRow* owner = GetRow(r);
    for (int c = col; c < col + colCount; ++c) {
      Free(owner->GetCellAt(c));
      owner->PutCellAt(c, nullptr);
    }
  }
}

void TRPTableRows::CreateCells(int row, int col, int colCount, int rowCount) {
  for (int r = row; r < row + rowCount; ++r) {
    TRPTableRow* owner = GetRow(r);
    for (int c = col; c < col + colCount; ++c) owner->PutCellAt(c, Create<TRPTableCellData>(owner));
  }
}

}  // namespace tk
