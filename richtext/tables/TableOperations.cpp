// The table's structural operations: inserting and deleting rows and columns, merging, clearing the
// selected cells, and the table as plain text. Each closes the cell editor first, files its records as one
// undo step in an editing document, and leaves the formatting to the caller.
#include <algorithm>

#include "richtext/model/RPFFormat.h"
#include "richtext/model/UnicodeText.h"
#include "richtext/tables/TableItemInfo.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// An insertion before index of count rows (columns) copying copyIndex (-1: none) into a table of size of
// them; a count of 0 is valid and does nothing.
void CheckInsertion(int index, int count, int copyIndex, int size) {
  if (index < 0 || index > size || count < 0 || copyIndex < -1 || copyIndex >= size)
    throw ERichPaneError(SInvalidIndex);
}

// A deletion of count rows (columns) from index out of size of them; a count past the end is cut there,
// but all of them and more from the first is no table left.
void CheckDeletion(int index, int count, int size) {
  if (index < 0 || index >= size || count <= 0 || (index == 0 && count > size))
    throw ERichPaneError(SInvalidIndex);
}

}  // namespace

// ------------------------------------------------------------------------------------------- insertions

bool TRPTableItemInfo::InsertRows(int index, int count, int copyIndex, bool select) {
  CheckInsertion(index, count, copyIndex, Rows->Count());
  if (count == 0 || !IsTableSizeAllowed(Int64{Rows->Count()} + count, Rows->GetColCount())) return false;
  DestroyCellEditor(/*notify=*/true);
  {
    BeginTableUndoGroup();
    ScopeGuard ended([&] { EndTableUndoGroup(); });
    Rows->InsertRows(index, count, copyIndex, /*divideHeights=*/false);
  }
  if (select) SelectRows(index, count);
  RestartLiveSpelling();
  SetChangedFlag();
  return true;
}

bool TRPTableItemInfo::InsertCols(int index, int count, int copyIndex, bool select) {
  const int colCount = Rows->GetColCount();
  CheckInsertion(index, count, copyIndex, colCount);
  if (count == 0 || !IsTableSizeAllowed(Rows->Count(), Int64{colCount} + count)) return false;
  DestroyCellEditor(/*notify=*/true);
  {
    BeginTableUndoGroup();
    ScopeGuard ended([&] { EndTableUndoGroup(); });
    Rows->InsertCols(index, count, copyIndex, /*divideWidths=*/false);
  }
  if (select) SelectCols(index, count);
  RestartLiveSpelling();
  SetChangedFlag();
  return true;
}

// -------------------------------------------------------------------------------------------- deletions

void TRPTableItemInfo::ReopenCellEditorNear(int row, int col) {
  int cellRow, cellCol;
  Rows->FindCoveringCell(row, col, cellRow, cellCol);
  TCellEditorOpening opening;
  opening.CaretAtStart = true;
  OpenCellEditor(-1, cellRow, cellCol, opening);
}

void TRPTableItemInfo::DeleteRows(int index, int count, bool decreaseHeight) {
  if (Rows->IsEmpty()) return;
  CheckDeletion(index, count, Rows->Count());
  int row, col;
  GetEditedCell(row, col);
  // The edited cell moves up with its row.
  if (row >= 0 && Int64{row} >= Int64{index} + count) row -= count;
  DestroyCellEditor(/*notify=*/true);
  Deselect();
  {
    BeginTableUndoGroup();
    ScopeGuard ended([&] { EndTableUndoGroup(); });
    Rows->DeleteRows(index, count, decreaseHeight);
  }
  if (Rows->Count() > 0 && Options.Contains(rptoEditing)) {
    if (row < 0) {
      row = index;
      col = 0;
    }
    ReopenCellEditorNear(std::min(row, Rows->Count() - 1), col);
  }
  RestartLiveSpelling();
  SetChangedFlag();
}

void TRPTableItemInfo::DeleteCols(int index, int count, bool decreaseWidth) {
  if (Rows->IsEmpty()) return;
  CheckDeletion(index, count, Rows->GetColCount());
  int row, col;
  GetEditedCell(row, col);
  if (col >= 0 && Int64{col} >= Int64{index} + count) col -= count;
  DestroyCellEditor(/*notify=*/true);
  Deselect();
  {
    BeginTableUndoGroup();
    ScopeGuard ended([&] { EndTableUndoGroup(); });
    Rows->DeleteCols(index, count, decreaseWidth);
  }
  if (!Rows->IsEmpty() && IsInEditor() && Options.Contains(rptoEditing)) {
    if (row < 0) {
      row = 0;
      col = index;
    }
    ReopenCellEditorNear(row, std::min(col, Rows->GetRow(row)->Count() - 1));
  }
  RestartLiveSpelling();
  SetChangedFlag();
}

void TRPTableItemInfo::DeleteRowsWithoutCells() {
  for (int r = Rows->Count() - 1; r >= 0; --r) {
    const TRPTableRow* row = Rows->GetRow(r);
    bool ownCell = false;
    for (int c = 0; c < row->Count() && !ownCell; ++c) ownCell = row->GetCellAt(c) != nullptr;
    if (!ownCell) DeleteRows(r, 1, /*decreaseHeight=*/false);
  }
}

// -------------------------------------------------------------------------------------------- merging

void TRPTableItemInfo::MergeCells(int topRow, int leftCol, int colSpan, int rowSpan,
                                  bool allowEmptyRowsCols) {
  DestroyCellEditor(/*notify=*/true);
  {
    BeginTableUndoGroup();
    ScopeGuard ended([&] { EndTableUndoGroup(); });
    Rows->MergeCells(topRow, leftCol, colSpan, rowSpan, allowEmptyRowsCols, /*recalcBestWidth=*/true);
  }
  RestartLiveSpelling();
  SetChangedFlag();
}

// -------------------------------------------------------------------------------- clearing the selection

bool TRPTableItemInfo::CanDeletePartialSelection() {
  if (!Options.Contains(rptoEditing)) return false;
  int top, left, cols, rows;
  if (!GetSelectionBounds(/*includeEditedCell=*/false, top, left, cols, rows) || !IsInEditor()) return true;
  bool allowed = true;
  Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    if (allowed && IsCellSelected(r, c)) allowed = HasNoDeleteProtectedItems(cell);
  });
  return allowed;
}

void TRPTableItemInfo::DeletePartialSelection() {
  int top, left, cols, rows;
  if (!GetSelectionBounds(/*includeEditedCell=*/false, top, left, cols, rows) || !CanChangeDocument()) return;
  const int itemNo = GetMyItemNo();
  TRPIntegerList rowIndexes, colIndexes;
  Rows->ForEachCell([&](TRPTableCellData*, int r, int c) {
    if (!IsCellSelected(r, c) || !AllowCellEditing(r, c, /*automatic=*/true)) return;
    rowIndexes.Add(r);
    colIndexes.Add(c);
  });
  if (rowIndexes.Count() == 0) return;
  const Longint paraWidth = SaveParaWidth(itemNo);
  {
    BeginTableUndoGroup();
    ScopeGuard finished([&] {
      EndTableUndoGroup();
      ReformatForParaWidth(itemNo, paraWidth);
      RestartLiveSpelling();
      NotifyDocumentChanged(/*clearRedo=*/true);
    });
    Rows->ClearCells(Rows->RecordClearCells(itemNo, rowIndexes, colIndexes), rowIndexes, colIndexes);
    SetChangedFlag();
  }
}

// ------------------------------------------------------------------------------------------- text form

void TRPTableItemInfo::AsText(Longint lineWidth, TCustomRPData* rpData, const AnsiString&,
                              const WideString& path, bool textOnly, bool unicode, AnsiString& text) {
  AnsiString rowSeparator = TextRowSeparator, colSeparator = TextColSeparator;
  if (unicode) {
    const Cardinal codePage = rpData ? rpData->GetDefaultCodePage() : 0;
    rowSeparator = AnsiToRawUnicode(rowSeparator, codePage);
    colSeparator = AnsiToRawUnicode(colSeparator, codePage);
  }
  TOwned<TMemoryStream> stream(Create<TMemoryStream>());
  for (int r = 0; r < Rows->Count(); ++r) {
    const TRPTableRow* row = Rows->GetRow(r);
    for (int c = 0; c < row->Count(); ++c) {
      // A covered position writes nothing of its own but keeps its separator.
      if (TRPTableCellData* cell = row->GetCellAt(c))
        cell->GetContentData()->SaveTextToStream(path, stream.get(), lineWidth, /*selectionOnly=*/false,
                                                 textOnly, unicode,
                                                 /*writeSignature=*/false);
      if (c < row->Count() - 1) WriteStreamString(stream.get(), colSeparator);
    }
    WriteStreamString(stream.get(), rowSeparator);
  }
  text.assign(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

}  // namespace tk
