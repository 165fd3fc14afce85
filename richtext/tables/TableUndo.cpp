// The table's undo records: what each performs on the grid and the inverse it files.
#include "richtext/tables/TableUndo.h"

#include "richtext/editing/EditRPData.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

// Performs the recorded table changes, property values as well as grid operations, and files for
// each the record that reverses it. A Perform here finds its table by ItemNo, normally gets its
// inverse from AddInverse and fills it in, then changes the grid or the cell. The inverse copies
// whatever the change is about to overwrite, so it is filled first, except for the picture
// exchange, which yields the old value as its result. A null inverse means no list is being
// filled, and the change goes ahead without one. The cell integer records leave the change to
// their base class, and TRPUndoCellModify hands itself to the table.
TK_IMPLEMENT_CLASS(TRPUndoModifyCellIntProperty, TRPUndoModifyItemIntProperty)
TK_IMPLEMENT_CLASS(TRPUndoModifyCellIntProperties, TRPUndoModifyItemIntProperties)
TK_IMPLEMENT_CLASS(TRPUndoModifyVisibleBorders, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoModifyBackgroundImage, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoInsertTableRows, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoInsertTableCell, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoSpreadOverEmptyCells, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoSpan, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoFreeEmptyCell, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoInsertEmptyCell, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoCellSplit, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoCellSplitHorz, TRPUndoCellSplit)
TK_IMPLEMENT_CLASS(TRPUndoCellSplitVert, TRPUndoCellSplit)
TK_IMPLEMENT_CLASS(TRPUndoDeleteRows, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TCustomRPUndoWithCells, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoDeleteCols, TCustomRPUndoWithCells)
TK_IMPLEMENT_CLASS(TRPUndoCellsClear, TCustomRPUndoWithCells)
TK_IMPLEMENT_CLASS(TRPUndoMergeItem, TObject)
TK_IMPLEMENT_CLASS(TRPUndoMerge, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoCellModify, TRPCompositeUndo)

TRPUndoModifyItemProps* AddTableUndoRecord(TRPEditRPData* rpData, TRPUndoInfoClass recordClass, int itemNo,
                                           bool affectsSize, bool affectsWidth) {
  // A null document and a document with no destination list both end in nullptr, before a record
  // is created.
  TRPUndoList* dest = rpData ? rpData->GetUndoDestList() : nullptr;
  if (!dest) return nullptr;
  // The record goes into the list with only its class, item number and flags set. Callers fill in
  // the other fields through the returned pointer.
  TRPUndoModifyItemProps* r =
      NewModifyItemRecord<TRPUndoModifyItemProps>(recordClass, itemNo, nullptr, affectsSize, affectsWidth)
          .release();
  dest->AppendRecord(r);  // frees the record when it refuses it
  return r;
}

namespace {

// The table the record is about; any other item fails the class check before anything changes.
TRPTableItemInfo* TableOf(TRPEditRPData* rpData, int itemNo) {
  return As<TRPTableItemInfo>(rpData->GetItem(itemNo));
}

// The record's inverse: its class, its table and its flags, filed where the editor files records now.
template <class T>
T* AddInverse(const T* record, TRPEditRPData* rpData) {
  // ClassType() gives the run-time class, not T. TRPUndoCellSplit::Perform calls this with T as
  // the abstract split class, and the inverse still comes out as the Horz or Vert class, so its
  // Axis() stays the same.
  return static_cast<T*>(AddTableUndoRecord(rpData, static_cast<TRPUndoInfoClass>(record->ClassType()),
                                            record->ItemNo, record->AffectsSize, record->AffectsDocWidth));
}

}  // namespace

// ------------------------------------------------------------------------------------ property changes

void TRPUndoModifyCellIntProperty::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  table->SetChangedFlag();
  // Must come before the inherited Perform, which makes the change: SubObject has to be the cell
  // that stands at this position now.
  SubObject = table->GetCell(Row, Col);
  TRPUndoModifyItemIntProperty::Perform(rpData);
}

// Without this copy the inverse would keep the default place 0, 0 and address the top left cell
// instead of this one.
void TRPUndoModifyCellIntProperty::InitInverse(TRPUndoModifyItemProps* inverse) {
  auto* r = As<TRPUndoModifyCellIntProperty>(inverse);
  r->Row = Row;
  r->Col = Col;
}

void TRPUndoModifyCellIntProperties::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  table->SetChangedFlag();
  SubObject = table->GetCell(Row, Col);
  TRPUndoModifyItemIntProperties::Perform(rpData);
}

void TRPUndoModifyCellIntProperties::InitInverse(TRPUndoModifyItemProps* inverse) {
  auto* r = As<TRPUndoModifyCellIntProperties>(inverse);
  r->Row = Row;
  r->Col = Col;
}

void TRPUndoModifyVisibleBorders::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  TRPTableCellData* cell = Row < 0 || Col < 0 ? nullptr : table->GetCell(Row, Col);
  // A reference, so that the inverse reads and SetValues writes the same four flags, whether they
  // belong to the cell or to the table.
  TRPBooleanRect& target = cell ? cell->VisibleBorders : table->VisibleBorders;
  // Keep copies the flags before they are overwritten. If Left is false now and this record holds
  // true, the inverse gets false and the target then becomes true.
  if (auto* inverse = AddInverse(this, rpData)) inverse->Keep(Row, Col, cell, target);
  // The order here is Left, Top, Right, Bottom, while the record declares Left, Right, Top,
  // Bottom. All four are bool, so a mix-up would still compile.
  target.SetValues(Left, Top, Right, Bottom);
  table->SetChangedFlag();
}

void TRPUndoModifyVisibleBorders::Keep(int row, int col, TRPTableCellData* cell,
                                       const TRPBooleanRect& sides) {
  SubObject = cell;
  Row = row;
  Col = col;
  Left = sides.Left;
  Right = sides.Right;
  Top = sides.Top;
  Bottom = sides.Bottom;
}

void TRPUndoModifyBackgroundImage::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  TRPTableCellData* cell = Row < 0 || Col < 0 ? nullptr : table->GetCell(Row, Col);
  // Taken out of the record because the exchange works in place: afterwards this variable holds
  // the picture the target had.
  TOwned<TObject> picture = std::move(Image);
  (cell ? cell->Background : table->Background).ExchangeImage(picture);
  // Filed after the exchange, since only now is the old picture at hand. With no inverse it is
  // freed when this method returns.
  if (auto* inverse = AddInverse(this, rpData)) {
    inverse->SubObject = cell;
    inverse->Row = Row;
    inverse->Col = Col;
    inverse->Image = std::move(picture);
  }
  table->NotifyLookChanged();
}

// ------------------------------------------------------------------------------------ the grid's shape

void TRPUndoInsertTableRows::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  // Only a position and a count are kept, no rows. With Apply false, Row 2 and Count 3, rows 2 to
  // 4 are deleted, and the inverse inserts three rows at 2 without their former content.
  // TRPUndoDeleteRows is the record that keeps rows.
  if (auto* inverse = AddInverse(this, rpData)) {
    inverse->Apply = !Apply;
    inverse->Row = Row;
    inverse->Count = Count;
  }
  if (Apply)
    table->Rows->InsertRowsPrim(Row, Count);
  else
    table->Rows->DeleteRowsPrim(Row, Count);
  table->SetChangedFlag();
}

void TRPUndoInsertTableCell::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  if (auto* inverse = AddInverse(this, rpData)) {
    inverse->Apply = !Apply;
    inverse->Row = Row;
    inverse->Col = Col;
  }
  // Only this one row gains or loses a position here; the other rows are left as they are.
  TRPTableRow* row = table->Rows->GetRow(Row);
  if (Apply)
    row->InsertCell(Col);
  else
    row->Delete(Col);
  table->SetChangedFlag();
}

void TRPUndoSpreadOverEmptyCells::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  if (auto* inverse = AddInverse(this, rpData)) {
    inverse->Apply = !Apply;
    inverse->Row = Row;
    inverse->Col = Col;
    inverse->ColSpan = ColSpan;
  }
  if (Apply)
    table->Rows->SpreadOverEmptyCells(Row, Col, ColSpan);
  else
    table->Rows->UnspreadOverEmptyCells(Row, Col, ColSpan);
  table->SetChangedFlag();
}

void TRPUndoSpan::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  TRPTableCellData* cell = table->GetCell(Row, Col);
  // There is no Apply flag, because performing swaps two values. With a span of 1 now and PrevSpan
  // 2, the inverse keeps 1 and the cell gets 2; performing the inverse swaps them back. The span
  // must be read into the inverse before the assignment below.
  Longint& span = ForColumns ? cell->ColSpan : cell->RowSpan;
  if (auto* inverse = AddInverse(this, rpData)) {
    inverse->ForColumns = ForColumns;
    inverse->Row = Row;
    inverse->Col = Col;
    inverse->PrevSpan = span;
  }
  span = PrevSpan;
  table->SetChangedFlag();
}

namespace {
// A template because the two record classes that use it share these five fields but no base class
// that declares them.
template <class T>
void CopyRectangle(const T* from, T* to) {
  to->Apply = !from->Apply;
  to->Row = from->Row;
  to->Col = from->Col;
  to->ColCount = from->ColCount;
  to->RowCount = from->RowCount;
}
}  // namespace

// The rectangle is all that is recorded, so going back creates new cells and does not return the
// freed ones.
void TRPUndoFreeEmptyCell::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  if (auto* inverse = AddInverse(this, rpData)) CopyRectangle(this, inverse);
  if (Apply)
    table->Rows->FreeCells(Row, Col, ColCount, RowCount);
  else
    table->Rows->CreateCells(Row, Col, ColCount, RowCount);
  table->SetChangedFlag();
}

void TRPUndoInsertEmptyCell::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  if (auto* inverse = AddInverse(this, rpData)) CopyRectangle(this, inverse);
  if (Apply)
    table->Rows->InsertEmptyPositions(Row, Col, ColCount, RowCount);
  else
    table->Rows->DeletePositions(Row, Col, ColCount, RowCount);
  table->SetChangedFlag();
}

void TRPUndoCellSplit::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  if (auto* inverse = AddInverse(this, rpData)) {
    inverse->Apply = !Apply;
    // Shrink matters only when splitting and PrevBestSize only when joining, yet both are passed
    // on each time. Otherwise, after an undo and a redo, the next undo would join the cell with a
    // best size of 0.
    inverse->Shrink = Shrink;
    inverse->Row = Row;
    inverse->Col = Col;
    inverse->At = At;
    inverse->PrevBestSize = PrevBestSize;
  }
  if (Apply)
    table->Rows->SplitCell(Axis(), Row, Col, At, Shrink);
  else
    table->Rows->UnsplitCell(Axis(), Row, Col, At, PrevBestSize);
  table->SetChangedFlag();
}

namespace {
// A deletion record performed: count lines from index deleted, into the inverse's list when there is an
// inverse (else freed), or the lines the record keeps put back there.
void DeleteOrRestoreLines(TRPTableItemInfo* table, TGridAxis axis, bool apply, int itemNo, int index,
                          int count, TRPList* kept, TRPList* inverseKept) {
  // Restoring takes the lines from the kept list and does not use count. Deleting passes -1 for
  // the item number when no inverse is there to receive the lines.
  if (!apply)
    table->Rows->RestoreLines(axis, index, kept);
  else
    table->Rows->DoDeleteLines(axis, inverseKept ? itemNo : -1, index, count, inverseKept);
  table->SetChangedFlag();
}
}  // namespace

void TRPUndoDeleteRows::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  // Needed before the deletion, which fills the inverse's list. When rows are put back instead,
  // the inverse's list stays empty: its Apply is true, so it will delete Count rows from Row again
  // and pass them to an inverse of its own.
  auto* inverse = AddInverse(this, rpData);
  if (inverse) {
    inverse->Apply = !Apply;
    inverse->Row = Row;
    inverse->Count = Count;
  }
  DeleteOrRestoreLines(table, TGridAxis::Rows, Apply, ItemNo, Row, Count, Rows.get(),
                       inverse ? inverse->Rows.get() : nullptr);
}

void TRPUndoDeleteCols::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  // Works like the row record along the other axis, but the list holds single cells instead of
  // whole rows.
  auto* inverse = AddInverse(this, rpData);
  if (inverse) {
    inverse->Apply = !Apply;
    inverse->Col = Col;
    inverse->Count = Count;
  }
  DeleteOrRestoreLines(table, TGridAxis::Cols, Apply, ItemNo, Col, Count, ParkedCells.get(),
                       inverse ? inverse->ParkedCells.get() : nullptr);
}

void TRPUndoCellsClear::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  auto* inverse = AddInverse(this, rpData);
  if (inverse) {
    inverse->Apply = !Apply;
    // Copied, not moved, because this record still reads its own index lists below.
    inverse->RowIndexes.Assign(RowIndexes);
    inverse->ColIndexes.Assign(ColIndexes);
  }
  if (Apply)
    table->Rows->ClearCells(inverse ? inverse->ParkedCells.get() : nullptr, RowIndexes, ColIndexes);
  else
    table->Rows->RestoreClearedCells(ParkedCells.get(), RowIndexes, ColIndexes);
  table->SetChangedFlag();
}

void TRPUndoMerge::Perform(TRPEditRPData* rpData) {
  TRPTableItemInfo* table = TableOf(rpData, ItemNo);
  auto* inverse = AddInverse(this, rpData);
  if (inverse) {
    inverse->Apply = !Apply;
    inverse->Row = Row;
    inverse->Col = Col;
    // The Prev values serve only unmerging, the Merged spans and RecalcBestWidth only merging.
    // Each inverse carries them all, so that undo and redo can alternate any number of times.
    inverse->PrevColSpan = PrevColSpan;
    inverse->PrevRowSpan = PrevRowSpan;
    inverse->MergedColSpan = MergedColSpan;
    inverse->MergedRowSpan = MergedRowSpan;
    inverse->PrevBestWidth = PrevBestWidth;
    inverse->RecalcBestWidth = RecalcBestWidth;
  }
  if (Apply) {
    // The absorbed cells have to be collected while they still stand in the grid, so this comes
    // before PerformMerge. Without an inverse nothing would keep them, and the step is skipped.
    if (inverse)
      table->Rows->CollectAbsorbedCells(Row, Col, MergedColSpan, MergedRowSpan, inverse->AbsorbedCells.get());
    table->Rows->PerformMerge(inverse ? ItemNo : -1, Row, Col, MergedColSpan, MergedRowSpan, RecalcBestWidth);
  } else {
    // The row span comes before the column span here, the reverse of the merge calls above. Both
    // are Longint, so swapping them would compile and give the cell the wrong shape.
    table->Rows->UndoMerge(Row, Col, PrevBestWidth, AbsorbedCells.get(), PrevRowSpan, PrevColSpan);
  }
  table->SetChangedFlag();
}

// ------------------------------------------------------------------------------------ a cell's own steps

void TRPUndoCellModify::Perform(TRPEditRPData* rpData) { TableOf(rpData, ItemNo)->ReplayCellHistory(this); }

// Groups are appended first to last, which keeps their order, and UndoList is not shortened
// meanwhile, so the indexes hold. With three groups, 0, 1 and 2 are appended and then 2, 1 and 0
// detached. Without the detaching, both lists would own the same groups.
void TRPUndoCellModify::HandGroupsTo(TRPUndoList* list) {
  if (!UndoList) return;
  for (int i = 0; i < UndoList->Count(); ++i) list->AppendGroup(UndoList->Groups(i));
  // The list took the groups over: let them go without freeing them, last first.
  while (UndoList->Count() > 0) UndoList->DetachAt(UndoList->Count() - 1);
}

}  // namespace tk
