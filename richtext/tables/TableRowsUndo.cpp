// The grid's side of undo: the records its primitives file while the table records undo, the undoable
// property changes its inserts make, and a merge taken back.
#include "richtext/editing/EditRPData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableRows.h"
#include "richtext/tables/TableUndo.h"

namespace tk {

// Files the undo records for changes to the grid and takes a merge back. The Record methods get
// their record from NewRecord, which gives null while the table has no undo item number, and those
// that return something pass that null on to the caller. Where a record keeps an old span, size or
// cell, it must be filed before the grid changes. UndoMerge returns the parked cells and their
// items to their places. The last methods send property changes through the owning table if there
// is one, and otherwise straight to the cell.
int TRPTableRows::GetUndoItemNo() const { return OwnerTable ? OwnerTable->GetUndoItemNo() : -1; }

TRPEditRPData* TRPTableRows::GetEditData() const { return dynamic_cast<TRPEditRPData*>(HostData); }

// The table's own item number decides whether anything is recorded: if it is -1 the result is
// null, even when the caller passes an itemNo. An itemNo of -1 stands for the table's number.
TRPUndoModifyItemProps* TRPTableRows::NewRecord(TRPUndoInfoClass recordClass, int itemNo, bool affectsSize,
                                                bool affectsWidth) {
  const int tableItemNo = GetUndoItemNo();
  if (tableItemNo == -1) return nullptr;
  return AddTableUndoRecord(GetEditData(), recordClass, itemNo == -1 ? tableItemNo : itemNo, affectsSize,
                            affectsWidth);
}

// Call it before the span changes, with the position where the cell starts: a covered position has
// no cell to read PrevSpan from.
void TRPTableRows::RecordSpan(int itemNo, int row, int col, bool isCol) {
  if (auto* r = NewRecord<TRPUndoSpan>(itemNo, true, isCol)) {
    const TRPTableCellData* cell = GetRow(row)->GetCellAt(col);
    r->ForColumns = isCol;
    r->Row = row;
    r->Col = col;
    r->PrevSpan = isCol ? cell->ColSpan : cell->RowSpan;
  }
}

TRPUndoInsertTableRows* TRPTableRows::RecordInsertRows(int itemNo, int index, int count) {
  auto* r = NewRecord<TRPUndoInsertTableRows>(itemNo, true, true);
  if (r) {
    r->Row = index;
    r->Count = count;
  }
  return r;
}

TRPUndoInsertTableCell* TRPTableRows::RecordInsertCell(int itemNo, int row, int col) {
  auto* r = NewRecord<TRPUndoInsertTableCell>(itemNo, true, true);
  if (r) {
    r->Row = row;
    r->Col = col;
  }
  return r;
}

TRPUndoSpreadOverEmptyCells* TRPTableRows::RecordSpreadOverEmptyCells(int itemNo, int row, int col, int n) {
  auto* r = NewRecord<TRPUndoSpreadOverEmptyCells>(itemNo, true, true);
  if (r) {
    r->Row = row;
    r->Col = col;
    r->ColSpan = n;
  }
  return r;
}

namespace {
// Lets a null record through, so that callers can hand over the result of NewRecord unchecked.
template <class T>
T* SetRectangle(T* r, int row, int col, int colCount, int rowCount) {
  if (r) {
    r->Row = row;
    r->Col = col;
    r->ColCount = colCount;
    r->RowCount = rowCount;
  }
  return r;
}
}  // namespace

TRPUndoFreeEmptyCell* TRPTableRows::RecordFreeEmptyCells(int itemNo, int row, int col, int colCount,
                                                         int rowCount) {
  return SetRectangle(NewRecord<TRPUndoFreeEmptyCell>(itemNo, true, true), row, col, colCount, rowCount);
}

TRPUndoInsertEmptyCell* TRPTableRows::RecordInsertEmptyCells(int itemNo, int row, int col, int colCount,
                                                             int rowCount) {
  // An empty rectangle files nothing, so a null result here does not prove that recording is off.
  if (colCount < 1 || rowCount < 1) return nullptr;
  return SetRectangle(NewRecord<TRPUndoInsertEmptyCell>(itemNo, true, true), row, col, colCount, rowCount);
}

TRPUndoCellSplit* TRPTableRows::RecordSplit(TGridAxis axis, int itemNo, int row, int col, int at,
                                            bool shrink) {
  const TRPUndoInfoClass recordClass =
      IsCols(axis) ? &TRPUndoCellSplitVert::ClassInfo : &TRPUndoCellSplitHorz::ClassInfo;
  // A row split leaves the table's width alone.
  auto* r =
      static_cast<TRPUndoCellSplit*>(NewRecord(recordClass, itemNo, true, /*affectsWidth=*/IsCols(axis)));
  if (r) {
    r->Row = row;
    r->Col = col;
    r->At = at;
    r->Shrink = shrink;
    // Read before SplitCell can shrink the size. UnsplitCell needs this exact value as its
    // prevBestSize.
    r->PrevBestSize = BestSizeAlong(axis, *GetRow(row)->GetCellAt(col));
  }
  return r;
}

// The cast holds because RecordSplit picks the Horz class for the Rows axis.
TRPUndoCellSplitHorz* TRPTableRows::RecordSplitHorz(int itemNo, int row, int col, int atRow,
                                                    bool shrinkHeight) {
  return static_cast<TRPUndoCellSplitHorz*>(
      RecordSplit(TGridAxis::Rows, itemNo, row, col, atRow, shrinkHeight));
}

TRPUndoCellSplitVert* TRPTableRows::RecordSplitVert(int itemNo, int row, int col, int atCol,
                                                    bool shrinkWidth) {
  return static_cast<TRPUndoCellSplitVert*>(
      RecordSplit(TGridAxis::Cols, itemNo, row, col, atCol, shrinkWidth));
}

TRPUndoDeleteRows* TRPTableRows::RecordDeleteRows(int itemNo, int index, int count) {
  auto* r = NewRecord<TRPUndoDeleteRows>(itemNo, true, true);
  if (r) {
    r->Row = index;
    r->Count = count;
  }
  return r;
}

TRPUndoDeleteCols* TRPTableRows::RecordDeleteCols(int itemNo, int index, int count) {
  auto* r = NewRecord<TRPUndoDeleteCols>(itemNo, true, true);
  if (r) {
    r->Col = index;
    r->Count = count;
  }
  return r;
}

// Gives one list for either axis. The list belongs to the record, so the caller must not free it;
// null means that no record will keep the deleted cells or rows.
TRPList* TRPTableRows::RecordDeleteLines(TGridAxis axis, int itemNo, int index, int count) {
  if (IsCols(axis)) {
    TRPUndoDeleteCols* r = RecordDeleteCols(itemNo, index, count);
    return r ? r->ParkedCells.get() : nullptr;
  }
  TRPUndoDeleteRows* r = RecordDeleteRows(itemNo, index, count);
  return r ? r->Rows.get() : nullptr;
}

TRPList* TRPTableRows::RecordClearCells(int itemNo, const TRPIntegerList& rowIndexes,
                                        const TRPIntegerList& colIndexes) {
  auto* r = NewRecord<TRPUndoCellsClear>(itemNo, true, true);
  if (!r) return nullptr;
  r->RowIndexes.Assign(rowIndexes);
  r->ColIndexes.Assign(colIndexes);
  return r->ParkedCells.get();
}

// Runs while the absorbed cells are still in the grid. The target's spans and best width are saved
// here because PerformMerge overwrites the spans and, if asked to, the width.
TRPUndoMerge* TRPTableRows::RecordMerge(int itemNo, int row, int col, int colSpan, int rowSpan) {
  auto* r = NewRecord<TRPUndoMerge>(itemNo, true, true);
  if (!r) return nullptr;
  const TRPTableCellData* cell = GetRow(row)->GetCellAt(col);
  r->Row = row;
  r->Col = col;
  r->PrevColSpan = cell->ColSpan;
  r->PrevRowSpan = cell->RowSpan;
  r->MergedColSpan = colSpan;
  r->MergedRowSpan = rowSpan;
  r->PrevBestWidth = cell->BestWidth;
  CollectAbsorbedCells(row, col, colSpan, rowSpan, r->AbsorbedCells.get());
  return r;
}

void TRPTableRows::CollectAbsorbedCells(int row, int col, int colSpan, int rowSpan, TRPList* mergeItems) {
  for (int r = row; r < row + rowSpan; ++r) {
    const TRPTableRow* owner = GetRow(r);
    for (int c = col; c < col + colSpan; ++c) {
      TRPTableCellData* cell = owner->GetCellAt(c);
      if (!cell || (r == row && c == col)) continue;
      auto* item = Create<TRPUndoMergeItem>();
      item->Row = r;
      item->Col = c;
      // The merge item now owns a cell that the grid still shows. PerformMerge has to follow with
      // the record's item number, so that it empties the entry and does not free the cell.
      item->Cell.reset(cell);
      // Counted before the contents move, and under the same HasData test as in PerformMerge: a
      // cell whose items are not moved must give 0, or UndoMerge would take items that belong to
      // another cell.
      item->ItemCount = cell->HasData(/*forSaving=*/false) ? cell->GetItemCount() : 0;
      mergeItems->Add(item);
    }
  }
}

namespace {
// The last `count` items of `from`, in their order, go to the end of `to` as they are, each with its
// checkpoint.
void MoveLastItems(TCustomRPData* from, int count, TCustomRPData* to) {
  // The index stays put while the loop runs, since removing an entry brings the next one down to
  // it. With 7 items and a count of 3, index 4 is read three times and the order is kept.
  const int first = from->GetItemCount() - count;
  for (int i = 0; i < count; ++i) {
    TCustomRPItemInfo* item = from->GetItem(first);
    AnsiString text = from->GetItemText(first);
    if (TRPCPInfo* cp = item->Checkpoint) {
      // The checkpoint leaves the source's chain before its item does. The pointer is then set
      // again so that the item carries it into the other document.
      from->UnlinkCheckpoint(cp, /*decrementCount=*/true);
      item->Checkpoint = cp;
    }
    from->RemoveItemEntry(first);
    to->InsertItemAsIs(to->GetItemCount(), std::move(text), item);
  }
}
}  // namespace

// Expects the merged cell to hold its items as the merge left them, so later edits must be undone
// first. With 2 items of its own, then 3 from A and 1 from B, the last one goes back to B, the
// next three to A, and 2 remain.
void TRPTableRows::UndoMerge(int row, int col, TRPHTMLLength prevBestWidth, TRPList* mergeItems,
                             Longint prevRowSpan, Longint prevColSpan) {
  TRPTableCellData* merged = GetRow(row)->GetCellAt(col);
  merged->BestWidth = prevBestWidth;
  // Last first: each absorbed cell's items are the last ones the merged cell still holds.
  for (int i = mergeItems->Count() - 1; i >= 0; --i) {
    auto* item = static_cast<TRPUndoMergeItem*>(mergeItems->Items(i));
    // Ownership goes from the merge item back to the grid. The Clear at the end therefore finds no
    // cells left to destroy.
    TRPTableCellData* cell = item->Cell.release();
    TRPTableRow* owner = GetRow(item->Row);
    owner->PutCellAt(item->Col, cell);
    cell->MoveFromUndoList();
    MoveLastItems(merged, item->ItemCount, cell);
  }
  merged->ColSpan = prevColSpan;
  merged->RowSpan = prevRowSpan;
  mergeItems->Clear();
}

// ------------------------------------------------------------------ the inserts' property changes

void TRPTableRows::SetBestSizeUndoable(int itemNo, int row, int col, bool width, Longint value) {
  // Without an owning table the value is set on the cell directly and itemNo goes unused.
  if (OwnerTable && width)
    OwnerTable->SetCellBestWidth(itemNo, value, row, col);
  else if (OwnerTable)
    OwnerTable->SetCellBestHeight(itemNo, value, row, col);
  else if (width)
    GetRow(row)->GetCellAt(col)->SetBestWidth(value);
  else
    GetRow(row)->GetCellAt(col)->SetBestHeight(value);
}

void TRPTableRows::CopyAttributesUndoable(int itemNo, int row, int col, const TRPTableCellData* source,
                                          Longint colDivisor, Longint rowDivisor) {
  if (OwnerTable)
    OwnerTable->CopyCellAttributesUndoable(itemNo, row, col, source, /*withSizes=*/true, colDivisor,
                                           rowDivisor);
  else
    GetRow(row)->GetCellAt(col)->CopyCellAttributes(source, /*withSizes=*/true, colDivisor, rowDivisor);
}

// Editing moves only if it is going on in `from`; an editor in another cell stays where it is.
void TRPTableRows::MoveInplaceEditing(TRPTableCellData* from, TRPTableCellData* to) const {
  auto* holder = dynamic_cast<TCustomRPFormattedData*>(HostData);
  if (holder && holder->GetActiveInplaceData() == from) holder->AssignInplaceItem(to);
}

}  // namespace tk
