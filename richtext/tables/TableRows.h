// TRPTableRows and TRPTableRow, a table's grid: a list of rows, each a list of positions, every row as
// long as the first. A merged cell sits at the top-left position of its area with its RowSpan and ColSpan;
// the other positions of the area hold nil. The primitives below merge, split, insert and delete rows and
// columns; each leaves the grid's invariants (CheckInvariants) as it found them.
//
//   TOwned<TRPTableRows> rows(Create<TRPTableRows>(3, 3, document, nullptr));
//   rows->MergeCells(0, 0, 2, 2, /*allowEmptyRowsCols=*/false, /*recalcBestWidth=*/true);
//   int r, c;
//   rows->FindCoveringCell(1, 1, r, c);  // (0, 0)
#pragma once

#include <vector>

#include "richtext/tables/GridAxis.h"

namespace tk {

class TRPEditRPData;
class TRPTableRows;
class TRPUndoInfo;
class TRPUndoModifyItemProps;
class TRPUndoCellSplit;
class TRPUndoCellSplitHorz;
class TRPUndoCellSplitVert;
class TRPUndoDeleteCols;
class TRPUndoDeleteRows;
class TRPUndoFreeEmptyCell;
class TRPUndoInsertEmptyCell;
class TRPUndoInsertTableCell;
class TRPUndoInsertTableRows;
class TRPUndoMerge;
class TRPUndoSpreadOverEmptyCells;

class TRPTableRow : public TRPDataList {
  TK_CLASS(TRPTableRow)

  // A row of colCount new cells (hostData is the grid's, not kept).
  TRPTableRow(int colCount, TRPTableRows* ownerRows, TCustomRPData* hostData);
  // Frees the cells while they can still ask the row for the document that holds the table.
  ~TRPTableRow() override { Clear(); }

  TRPTableRows* OwnerRows;  // borrowed
  TRPCellVAlign DefaultVAlign = rpcTop;

  // The document that holds the table.
  TCustomRPData* GetParentRPData() override;

  TRPTableCellData* AddCell();
  TRPTableCellData* InsertCell(int index);
  void InsertEmptyPosition(int index) { Insert(index, nullptr); }
  // Inserts or replaces; a cell given becomes the row's.
  void InsertCellObject(int index, TRPTableCellData* cell);
  void PutCellAt(int index, TRPTableCellData* cell);
  // The entry at index: a cell, or nil for a position a merged cell covers.
  TRPTableCellData* GetCellAt(int index) const { return static_cast<TRPTableCellData*>(Items(index)); }

  // ---- row measures of the layout
  // The tallest content of the row's cells that span one row; 10 when that is 0.
  Longint GetContentHeight(bool ignoreContentHeight) const;
  Longint GetMaxBestHeight() const;
  // Whether this row, row number `row` at or below spanStart, holds a cell that ends inside the span of
  // spanLength rows.
  bool HasCellEndingWithin(int row, int spanStart, int spanLength) const;
};

// What the grid and the table's operations raise for an index, count or copy index out of range.
inline constexpr const char* SInvalidIndex = "Invalid row or column index";
// An insertion before index of count rows (columns) copying copyIndex (-1: none) into a table of lineCount
// of them; a count of 0 is valid and does nothing.
void CheckInsertion(int index, int count, int copyIndex, int lineCount);
// A deletion of count rows (columns) from index out of lineCount of them; a count past the end is cut
// there, but all of them and more from the first is no table left.
void CheckDeletion(int index, int count, int lineCount);

class TRPTableRows : public TRPList {
  TK_CLASS(TRPTableRows)

  // rowCount rows of colCount new cells; hostData is the document that holds the table, ownerTable the
  // table (both borrowed; either may be nil).
  TRPTableRows(int rowCount, int colCount, TCustomRPData* hostData, TRPTableItemInfo* ownerTable);
  // Frees the rows while their cells can still reach the document that holds the table.
  ~TRPTableRows() override { Clear(); }

  TCustomRPData* HostData;       // borrowed
  TRPTableItemInfo* OwnerTable;  // borrowed

  void Reset(int rowCount, int colCount);
  // The row at index; the list's index error outside 0..Count-1.
  TRPTableRow* GetRow(int index) const { return static_cast<TRPTableRow*>(Items(index)); }
  bool IsEmpty() const { return Count() == 0 || GetRow(0)->Count() == 0; }
  int GetColCount() const { return Count() == 0 ? 0 : GetRow(0)->Count(); }
  // The number of rows (columns).
  int LineCount(TGridAxis axis) const { return IsCols(axis) ? GetColCount() : Count(); }
  TRPTableRow* AddRow(int colCount);
  TRPTableRow* InsertRow(int index, int colCount);
  void InsertRowObject(int index, TRPTableRow* row);

  // Calls f(cell, row, col) for every cell, row by row.
  template <class F>
  void ForEachCell(F f) const {
    for (int r = 0; r < Count(); ++r) {
      TRPTableRow* row = GetRow(r);
      for (int c = 0; c < row->Count(); ++c)
        if (TRPTableCellData* cell = row->GetCellAt(c)) f(cell, r, c);
    }
  }

  // The cell whose area covers (row, col), with its own row and column. ERichPaneError when the grid
  // breaks its invariants there (no cell covers the position).
  TRPTableCellData* FindCoveringCell(int row, int col, int& cellRow, int& cellCol) const;
  // Calls f(cell, cellRow, cellCol) for each cell covering a position of row (column) `line`, from the
  // last position back to the first, once a cell: the walk goes on before the cell's first position, so f
  // may split or shorten the cell.
  template <class F>
  void ForEachCellOnLine(TGridAxis axis, int line, F f) const {
    const bool cols = IsCols(axis);
    for (int i = LineCount(Crossing(axis)) - 1; i >= 0;) {
      int cellRow, cellCol;
      TRPTableCellData* cell =
          cols ? FindCoveringCell(i, line, cellRow, cellCol) : FindCoveringCell(line, i, cellRow, cellCol);
      f(cell, cellRow, cellCol);
      i = LineOf(Crossing(axis), cellRow, cellCol) - 1;
    }
  }
  // The first fault of the grid's invariants, empty when there is none: every row as long as the first,
  // every position covered by exactly one cell whose area lies inside the table, every cell's DataList its
  // row and every row's owner this grid.
  AnsiString CheckInvariants() const;

  // ---- merging
  // Merges the rectangle into its top-left cell; beeps through the document and changes nothing when the
  // rectangle cuts through a merged cell or (without allowEmptyRowsCols) would leave a row or column without
  // a cell of its own. recalcBestWidth gives the merged cell the combined best widths.
  void MergeCells(int row, int col, int colSpan, int rowSpan, bool allowEmptyRowsCols, bool recalcBestWidth);
  bool CanMergeCells(int row, int col, int colSpan, int rowSpan, bool allowEmptyRowsCols) const;
  // Clips the spans to the table; false when there is nothing to merge. ERichPaneError when one span is
  // below 1 while the other is above 1.
  bool NormalizeMergeRect(int row, int col, int& colSpan, int& rowSpan) const;
  // The best width a cell merged from the rectangle gets: per row the pixels add up and percents win;
  // across rows the larger of each, a percent beating pixels.
  TRPHTMLLength SumBestWidths(int row, int col, int colSpan, int rowSpan) const;
  // Whether merging would leave one of columns col+1 .. col+colSpan-1 (rows row+1 .. row+rowSpan-1)
  // without a cell of its own.
  bool MergeEmptiesCol(int row, int col, int colSpan, int rowSpan) const;
  bool MergeEmptiesRow(int row, int col, int colSpan, int rowSpan) const;
  void PerformMerge(int itemNo, int row, int col, int colSpan, int rowSpan, bool recalcBestWidth);

  // ---- spans and positions
  void SetSpan(int itemNo, int row, int col, Longint newSpan, bool isCol);
  void SpreadOverEmptyCells(int row, int col, int n);
  void UnspreadOverEmptyCells(int row, int col, int n);
  void FreeCells(int row, int col, int colCount, int rowCount);
  void CreateCells(int row, int col, int colCount, int rowCount);
  void InsertEmptyPositions(int row, int col, int colCount, int rowCount);
  void DeletePositions(int row, int col, int colCount, int rowCount);
  void InsertRowsPrim(int index, int count);
  void DeleteRowsPrim(int index, int count);

  // ---- splitting a spanned cell at a row (column) inside it; the new cell takes the part from there on,
  // shrink gives the cell only its share of its best size
  void SplitCell(TGridAxis axis, int row, int col, int at, bool shrink);
  // Joins the part at `at` to the cell again, which gets prevBestSize back.
  void UnsplitCell(TGridAxis axis, int row, int col, int at, Longint prevBestSize);
  void SplitCellHorz(int row, int col, int atRow, bool shrinkHeight) {
    SplitCell(TGridAxis::Rows, row, col, atRow, shrinkHeight);
  }
  void UnsplitCellHorz(int row, int col, int atRow, Longint prevBestHeight) {
    UnsplitCell(TGridAxis::Rows, row, col, atRow, prevBestHeight);
  }
  void SplitCellVert(int row, int col, int atCol, bool shrinkWidth) {
    SplitCell(TGridAxis::Cols, row, col, atCol, shrinkWidth);
  }
  void UnsplitCellVert(int row, int col, int atCol, TRPHTMLLength prevBestWidth) {
    UnsplitCell(TGridAxis::Cols, row, col, atCol, prevBestWidth);
  }

  // ---- deleting and restoring rows, columns and cells. An itemNo of -1 frees what goes; otherwise the
  // cells are parked under the document that holds the table and kept in the given list.
  void DoDeleteRows(int itemNo, int index, int count, TRPList* keptRows);
  // Puts back rows that DoDeleteRows kept, in their order, and empties the list.
  void RestoreRows(int index, TRPList* rowList);
  void DoDeleteCols(int itemNo, int index, int count, TRPList* keptCells);
  // Puts back the cells DoDeleteCols kept (row by row, the same number each) and empties the list.
  void RestoreCols(int index, TRPList* cellList);
  // DoDeleteRows (DoDeleteCols), and RestoreRows (RestoreCols).
  void DoDeleteLines(TGridAxis axis, int itemNo, int index, int count, TRPList* kept);
  void RestoreLines(TGridAxis axis, int index, TRPList* kept);
  void ParkCellsInUndo(int row, int col, int colCount, int rowCount);
  void RestoreCellsFromUndo(int row, int col, int colCount, int rowCount);
  // Empties the listed cells: in place without parkList; with it each cell is parked there and a new one
  // with its attributes, geometry and spans takes its place.
  void ClearCells(TRPList* parkList, const TRPIntegerList& rowIndexes, const TRPIntegerList& colIndexes);
  void RestoreClearedCells(TRPList* parkList, const TRPIntegerList& rowIndexes,
                           const TRPIntegerList& colIndexes);

  // ---- column measures of the layout, from the column's cells that span one column
  Longint GetColumnMinWidth(int col, const TRPScreenAndDevice* res, TCanvas* canvas) const;
  TRPHTMLLength GetColumnBestWidth(int col) const;
  Longint GetColumnPercentWidth(int col, Longint width) const;
  bool ColumnHasPercentWidth(int col) const;

  // ---- inserting and deleting rows and columns. "Invalid row or column index" for an index, count or
  // copy index out of range (nothing changed then); a count of 0 does nothing.
  // Cells reaching into the new rows (columns) from before grow over them; with divide the copied cells'
  // best size is shared with the copies.
  void InsertLines(TGridAxis axis, int index, int count, int copyIndex, bool divide);
  void InsertCols(int index, int count, int copyIndex, bool divideWidths) {
    InsertLines(TGridAxis::Cols, index, count, copyIndex, divideWidths);
  }
  void InsertRows(int index, int count, int copyIndex, bool divideHeights) {
    InsertLines(TGridAxis::Rows, index, count, copyIndex, divideHeights);
  }
  // Cells reaching past the deleted rows (columns) keep that part as cells of their own; cells reaching
  // into them from before are shortened, with shrink their best size in proportion.
  void DeleteLines(TGridAxis axis, int index, int count, bool shrink);
  void DeleteRows(int index, int count, bool shrinkHeight) {
    DeleteLines(TGridAxis::Rows, index, count, shrinkHeight);
  }
  void DeleteCols(int index, int count, bool shrinkWidth) {
    DeleteLines(TGridAxis::Cols, index, count, shrinkWidth);
  }

  // ---- undo (TableRowsUndo.cpp). Each Record companion files the record that reverses its primitive,
  // only while the table records undo (nil otherwise); an itemNo of -1 stands for the table's own.
  TRPUndoInsertTableRows* RecordInsertRows(int itemNo, int index, int count);
  TRPUndoInsertTableCell* RecordInsertCell(int itemNo, int row, int col);
  TRPUndoSpreadOverEmptyCells* RecordSpreadOverEmptyCells(int itemNo, int row, int col, int n);
  TRPUndoFreeEmptyCell* RecordFreeEmptyCells(int itemNo, int row, int col, int colCount, int rowCount);
  TRPUndoInsertEmptyCell* RecordInsertEmptyCells(int itemNo, int row, int col, int colCount, int rowCount);
  // Before the split: it keeps the cell's best size along the axis (a TRPUndoCellSplitHorz for rows, a
  // TRPUndoCellSplitVert for columns).
  TRPUndoCellSplit* RecordSplit(TGridAxis axis, int itemNo, int row, int col, int at, bool shrink);
  TRPUndoCellSplitHorz* RecordSplitHorz(int itemNo, int row, int col, int atRow, bool shrinkHeight);
  TRPUndoCellSplitVert* RecordSplitVert(int itemNo, int row, int col, int atCol, bool shrinkWidth);
  // The record's list receives what DoDeleteRows (DoDeleteCols) keeps.
  TRPUndoDeleteRows* RecordDeleteRows(int itemNo, int index, int count);
  TRPUndoDeleteCols* RecordDeleteCols(int itemNo, int index, int count);
  // RecordDeleteRows (RecordDeleteCols), answering the record's list for DoDeleteLines.
  TRPList* RecordDeleteLines(TGridAxis axis, int itemNo, int index, int count);
  // Keeps copies of the lists and answers the record's empty list for ClearCells to park the cells in.
  TRPList* RecordClearCells(int itemNo, const TRPIntegerList& rowIndexes, const TRPIntegerList& colIndexes);
  // Before the merge (PerformMerge parks the cells it keeps).
  TRPUndoMerge* RecordMerge(int itemNo, int row, int col, int colSpan, int rowSpan);
  // A TRPUndoMergeItem for every cell of the rectangle but its top-left one, rows top to bottom.
  void CollectAbsorbedCells(int row, int col, int colSpan, int rowSpan, TRPList* mergeItems);
  // Reverses PerformMerge: the absorbed cells come back with the items they gave, last first, and the
  // merged cell gets its best width and spans back; the list is left empty.
  void UndoMerge(int row, int col, TRPHTMLLength prevBestWidth, TRPList* mergeItems, Longint prevRowSpan,
                 Longint prevColSpan);

 private:
  // ---- covers of merged cells, and the table's signal (TableRows.cpp)
  // Where the covering cell of each position was last seen; checked on use and rebuilt when stale, so a
  // lookup under a large merged cell costs no walk.
  struct TCover {
    int Row = -1, Col = -1;
  };
  mutable std::vector<std::vector<TCover>> FCovers;
  void RebuildCovers() const;
  TRPTableCellData* CoverAt(int row, int col, int& cellRow, int& cellCol) const;
  void Beep() const;

  // ---- the insert primitives' steps (TableRowsInsertDelete.cpp)
  // Before count lines are inserted at index: the cells that start before it and reach it grow by count
  // (undoably). The answer flags the positions across the axis they cover, where the new lines get no
  // cells of their own.
  std::vector<bool> LengthenCellsReaching(TGridAxis axis, int itemNo, int index, int count);
  // The new columns (rows) get their cells, from the copied ones, where no lengthened cell (flagged)
  // covers them.
  void FillInsertedCols(int itemNo, int index, int count, int copyIndex, bool divideWidths,
                        const std::vector<bool>& flagged);
  void FillInsertedRows(int itemNo, int index, int count, int copyIndex, bool divideHeights,
                        const std::vector<bool>& flagged);

  // ---- the records' helpers (TableRowsUndo.cpp)
  // The table's item number for undo records, -1 while nothing records undo.
  int GetUndoItemNo() const;
  // The editing document that holds the table (nil in any other), which receives the records.
  TRPEditRPData* GetEditData() const;
  // A record of the class for the table, filed only while the table records undo.
  TRPUndoModifyItemProps* NewRecord(const TMetaClass<TRPUndoInfo>* recordClass, int itemNo, bool affectsSize,
                                    bool affectsWidth);
  template <class T>
  T* NewRecord(int itemNo, bool affectsSize, bool affectsWidth) {
    return static_cast<T*>(NewRecord(&T::ClassInfo, itemNo, affectsSize, affectsWidth));
  }
  // SetSpan's record of the span the cell has.
  void RecordSpan(int itemNo, int row, int col, bool isCol);
  // The in-place editing the document that holds the table keeps moves from one cell to another that
  // takes its place.
  void MoveInplaceEditing(TRPTableCellData* from, TRPTableCellData* to) const;
  // The property changes the insert primitives make, undoable when the grid has a table.
  void SetBestSizeUndoable(int itemNo, int row, int col, bool width, Longint value);
  void CopyAttributesUndoable(int itemNo, int row, int col, const TRPTableCellData* source,
                              Longint colDivisor, Longint rowDivisor);
};

}  // namespace tk
