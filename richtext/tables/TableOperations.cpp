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

// ------------------------------------------------------------------------------------------- insertions

bool TRPTableItemInfo::InsertLines(TGridAxis axis, int index, int count, int copyIndex, bool select) {
  const bool cols = IsCols(axis);
  // The arguments are checked before the editor closes and the undo group opens.
  CheckInsertion(index, count, copyIndex, Rows->LineCount(axis));
  // The size the table would have is added up in 64 bits, so a huge count can't wrap round before
  // IsTableSizeAllowed judges it. Two columns added to a table of 3 rows and 4 columns give 3 and
  // 6.
  const Int64 rowCount = Int64{Rows->Count()} + (cols ? 0 : count);
  const Int64 colCount = Int64{Rows->GetColCount()} + (cols ? count : 0);
  // A count of zero or a size not allowed returns before anything is touched, with the cell editor
  // still open.
  if (count == 0 || !IsTableSizeAllowed(rowCount, colCount)) return false;
  DestroyCellEditor(/*notify=*/true);
  {
    BeginTableUndoGroup();
    // The guard closes the undo group even if the insertion throws.
    ScopeGuard ended([&] { EndTableUndoGroup(); });
    Rows->InsertLines(axis, index, count, copyIndex, /*divide=*/false);
  }
  // Once the insertion is done, the new lines are those from index to index + count - 1.
  if (select && cols)
    SelectCols(index, count);
  else if (select)
    SelectRows(index, count);
  RestartLiveSpelling();
  SetChangedFlag();
  return true;
}

// -------------------------------------------------------------------------------------------- deletions

void TRPTableItemInfo::ReopenCellEditorNear(int row, int col) {
  // The position may lie under a cell that spans rows or columns, so the editor is opened on the
  // covering cell's own position.
  int cellRow, cellCol;
  Rows->FindCoveringCell(row, col, cellRow, cellCol);
  TCellEditorOpening opening;
  opening.CaretAtStart = true;
  OpenCellEditor(-1, cellRow, cellCol, opening);
}

void TRPTableItemInfo::DeleteLines(TGridAxis axis, int index, int count, bool decreaseSize) {
  if (Rows->IsEmpty()) return;
  CheckDeletion(index, count, Rows->LineCount(axis));
  int row, col;
  // The position has to be read before DestroyCellEditor, while there still is an edited cell; a
  // negative row means there was none.
  GetEditedCell(row, col);
  // The edited cell moves up (left) with its row (column).
  int& line = IsCols(axis) ? col : row;
  // With rows 1 and 2 deleted (index 1, count 2), an edited row 5 becomes 3. A line inside the
  // deleted range keeps its number and so names the line that moves into its place. The 64-bit sum
  // can't overflow.
  if (line >= 0 && Int64{line} >= Int64{index} + count) line -= count;
  DestroyCellEditor(/*notify=*/true);
  Deselect();
  {
    BeginTableUndoGroup();
    ScopeGuard ended([&] { EndTableUndoGroup(); });
    Rows->DeleteLines(axis, index, count, decreaseSize);
  }
  if (!Rows->IsEmpty() && IsInEditor() && Options.Contains(rptoEditing)) {
    // Without an edited cell, the first one after the deleted lines.
    if (row < 0) {
      // Here line refers to row or col, so zeroing both and then setting line moves the position
      // along the deletion's axis only.
      row = col = 0;
      line = index;
    }
    line = std::min(line, Rows->LineCount(axis) - 1);
    ReopenCellEditorNear(row, col);
  }
  RestartLiveSpelling();
  SetChangedFlag();
}

// The walk goes from the bottom up, so a deletion doesn't shift the rows still to be looked at. A
// row goes when each of its positions is covered by a cell that starts in another row.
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
  // Unlike DeleteLines, this doesn't reopen the cell editor after the change.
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
  // Without selected cells, or outside an editor, there is no protection to look up and the answer
  // is yes. An edited cell alone doesn't count as a selection here.
  if (!GetSelectionBounds(/*includeEditedCell=*/false, top, left, cols, rows) || !IsInEditor()) return true;
  bool allowed = true;
  Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    // One selected cell with delete-protected items refuses the whole deletion; once allowed is
    // false, the remaining cells are passed over.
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
    // A cell that may not be edited is left out and the others are still cleared. The two lists
    // run in parallel: entry i of both names one cell.
    if (!IsCellSelected(r, c) || !AllowCellEditing(r, c, /*automatic=*/true)) return;
    rowIndexes.Add(r);
    colIndexes.Add(c);
  });
  // When every selected cell was refused, returning here avoids an empty undo step and a needless
  // reformat.
  if (rowIndexes.Count() == 0) return;
  // Taken before the cells are emptied, because ReformatForParaWidth is given the width from
  // before the change.
  const Longint paraWidth = SaveParaWidth(itemNo);
  {
    BeginTableUndoGroup();
    // This runs when the block is left, also by an exception: the undo group closes first, then
    // the document is reformatted, and the change is announced last.
    ScopeGuard finished([&] {
      EndTableUndoGroup();
      ReformatForParaWidth(itemNo, paraWidth);
      RestartLiveSpelling();
      NotifyDocumentChanged(/*clearRedo=*/true);
    });
    // The record is made as an argument, so it exists before ClearCells starts to empty the cells.
    Rows->ClearCells(Rows->RecordClearCells(itemNo, rowIndexes, colIndexes), rowIndexes, colIndexes);
    SetChangedFlag();
  }
}

// ------------------------------------------------------------------------------------------- text form

void TRPTableItemInfo::AsText(Longint lineWidth, TCustomRPData* rpData, const AnsiString&,
                              const WideString& path, bool textOnly, bool unicode, AnsiString& text) {
  AnsiString rowSeparator = TextRowSeparator, colSeparator = TextColSeparator;
  // The separators are kept as ANSI text and must match the encoding the cells are written in, or
  // the stream would mix one-byte and two-byte text.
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
      // Column separators stand only between positions, while a row separator ends each row, the
      // last one included: a 2 by 2 table gives a, column, b, row, c, column, d, row.
      if (c < row->Count() - 1) WriteStreamString(stream.get(), colSeparator);
    }
    WriteStreamString(stream.get(), rowSeparator);
  }
  // The length is passed explicitly because UTF-16 text holds zero bytes, which would end a C
  // string early.
  text.assign(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

}  // namespace tk
