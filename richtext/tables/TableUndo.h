// The undo records of tables. The editor performs a record on the document that holds the table; the
// record takes the table by its item number, applies what it keeps and files its inverse (the same class,
// the same place, Apply negated) into the list the editor fills at that moment, the redo list while
// undoing and the undo list while redoing. Without such a list the change is still applied.
//
//   auto* r = AddTableUndoRecord<TRPUndoSpan>(doc, itemNo, /*affectsSize=*/true, /*affectsWidth=*/true);
//   if (r) { r->Row = 0; r->Col = 1; r->PrevSpan = 2; }  // undoing gives the cell its span of 2 back
#pragma once

#include "richtext/editing/UndoRecords.h"
#include "richtext/tables/GridAxis.h"

namespace tk {

class TRPEditRPData;
class TRPTableItemInfo;

// A record of recordClass for the table at itemNo, appended to the document's undo destination; nil,
// creating nothing, when the document fills no list now.
TRPUndoModifyItemProps* AddTableUndoRecord(TRPEditRPData* rpData, TRPUndoInfoClass recordClass, int itemNo,
                                           bool affectsSize, bool affectsWidth);
template <class T>
T* AddTableUndoRecord(TRPEditRPData* rpData, int itemNo, bool affectsSize, bool affectsWidth) {
  return static_cast<T*>(AddTableUndoRecord(rpData, &T::ClassInfo, itemNo, affectsSize, affectsWidth));
}

// ---------------------------------------------------------------------------------- property changes

// A published integer property of the cell at (Row, Col). The cell is looked up when the record is
// performed: the cell object the change was made on may have been replaced since.
class TRPUndoModifyCellIntProperty : public TRPUndoModifyItemIntProperty {
  TK_CLASS(TRPUndoModifyCellIntProperty)

  int Row = 0, Col = 0;

  void Perform(TRPEditRPData* rpData) override;
  void InitInverse(TRPUndoModifyItemProps* inverse) override;
};

class TRPUndoModifyCellIntProperties : public TRPUndoModifyItemIntProperties {
  TK_CLASS(TRPUndoModifyCellIntProperties)

  int Row = 0, Col = 0;

  void Perform(TRPEditRPData* rpData) override;
  void InitInverse(TRPUndoModifyItemProps* inverse) override;
};

// The four VisibleBorders flags of the cell at (Row, Col), or of the table when either is negative.
class TRPUndoModifyVisibleBorders : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoModifyVisibleBorders)

  int Row = -1, Col = -1;
  bool Left = true, Right = true, Top = true, Bottom = true;

  void Perform(TRPEditRPData* rpData) override;
  // The place and the sides it will give back (cell nil: the table's).
  void Keep(int row, int col, TRPTableCellData* cell, const TRPBooleanRect& sides);
};

// The background picture of the cell at (Row, Col), or of the table when either is negative: the target
// takes Image and the inverse keeps the target's picture, the objects exchanged without a copy.
class TRPUndoModifyBackgroundImage : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoModifyBackgroundImage)

  int Row = -1, Col = -1;
  TOwned<TObject> Image;  // a TGraphic; nil for no picture

  void Perform(TRPEditRPData* rpData) override;
};

// ---------------------------------------------------------------------------------- the grid's shape
// Each structural record applies its operation when Apply is set and reverses it otherwise; the records
// the grid files as it changes hold Apply False.

class TRPUndoInsertTableRows : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoInsertTableRows)

  bool Apply = false;
  int Row = 0, Count = 0;

  void Perform(TRPEditRPData* rpData) override;
};

// A new cell at Col of row Row, or that position deleted.
class TRPUndoInsertTableCell : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoInsertTableCell)

  bool Apply = false;
  int Row = 0, Col = 0;

  void Perform(TRPEditRPData* rpData) override;
};

class TRPUndoSpreadOverEmptyCells : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoSpreadOverEmptyCells)

  bool Apply = false;
  int Row = 0, Col = 0, ColSpan = 1;

  void Perform(TRPEditRPData* rpData) override;
};

// The span the cell had: its ColSpan (ForColumns) or RowSpan gets PrevSpan back.
class TRPUndoSpan : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoSpan)

  bool ForColumns = false;
  int Row = 0, Col = 0;
  Longint PrevSpan = 1;

  void Perform(TRPEditRPData* rpData) override;
};

// The cells of a rectangle freed (their positions left nil), or new cells put there.
class TRPUndoFreeEmptyCell : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoFreeEmptyCell)

  bool Apply = false;
  int Row = 0, Col = 0, ColCount = 0, RowCount = 0;

  void Perform(TRPEditRPData* rpData) override;
};

// ColCount nil positions inserted at Col of RowCount rows, or deleted.
class TRPUndoInsertEmptyCell : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoInsertEmptyCell)

  bool Apply = false;
  int Row = 0, Col = 0, ColCount = 0, RowCount = 0;

  void Perform(TRPEditRPData* rpData) override;
};

// A cell split at row (column) At of the record's axis, the part from there on a cell of its own, or
// joined again with the best size along the axis it had, PrevBestSize (its BestHeight or BestWidth).
class TRPUndoCellSplit : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoCellSplit)

  bool Apply = false, Shrink = false;
  int Row = 0, Col = 0, At = 0;
  Longint PrevBestSize = 0;

  virtual TGridAxis Axis() const = 0;
  void Perform(TRPEditRPData* rpData) override;
};

// Split at a row: the lower part a cell of its own.
class TRPUndoCellSplitHorz : public TRPUndoCellSplit {
  TK_CLASS(TRPUndoCellSplitHorz)

  TGridAxis Axis() const override { return TGridAxis::Rows; }
};

// Split at a column: the right part a cell of its own.
class TRPUndoCellSplitVert : public TRPUndoCellSplit {
  TK_CLASS(TRPUndoCellSplitVert)

  TGridAxis Axis() const override { return TGridAxis::Cols; }
};

// Count rows from Row deleted (kept here, their cells parked), or the kept rows put back.
class TRPUndoDeleteRows : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoDeleteRows)

  bool Apply = false;
  int Row = 0, Count = 0;
  TOwned<TRPList> Rows{Create<TRPList>()};  // with the rows and so their cells

  void Perform(TRPEditRPData* rpData) override;
};

// A record that holds cells parked in the undo list; it frees them with itself.
class TCustomRPUndoWithCells : public TRPUndoModifyItemProps {
  TK_CLASS(TCustomRPUndoWithCells)

  bool Apply = false;
  TOwned<TRPList> ParkedCells{Create<TRPList>()};  // nil entries stand for positions a merged cell covered
};

// Count columns from Col deleted, their cells kept row by row, or put back.
class TRPUndoDeleteCols : public TCustomRPUndoWithCells {
  TK_CLASS(TRPUndoDeleteCols)

  int Col = 0, Count = 0;

  void Perform(TRPEditRPData* rpData) override;
};

// The listed cells emptied (each parked here and replaced by an empty copy), or given back.
class TRPUndoCellsClear : public TCustomRPUndoWithCells {
  TK_CLASS(TRPUndoCellsClear)

  TRPIntegerList RowIndexes, ColIndexes;

  void Perform(TRPEditRPData* rpData) override;
};

// A cell a merge absorbed: its position, the cell itself (parked) and how many items it gave the merged
// cell (0 when it had nothing to give).
class TRPUndoMergeItem : public TObject {
  TK_CLASS(TRPUndoMergeItem)

  int Row = 0, Col = 0;
  TOwned<TRPTableCellData> Cell;  // while here
  int ItemCount = 0;
};

// The rectangle of MergedRowSpan x MergedColSpan merged into the cell at (Row, Col), or unmerged.
class TRPUndoMerge : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoMerge)

  bool Apply = false;
  int Row = 0, Col = 0;
  Longint PrevColSpan = 1, PrevRowSpan = 1, MergedColSpan = 1, MergedRowSpan = 1;
  TRPHTMLLength PrevBestWidth = 0;
  // Whether the merge gave the cell the combined best widths: merging again does as the first merge did.
  bool RecalcBestWidth = true;
  // TRPUndoMergeItem, rows top to bottom, columns left to right.
  TOwned<TRPList> AbsorbedCells{Create<TRPList>()};

  void Perform(TRPEditRPData* rpData) override;
};

// ---------------------------------------------------------------------------------- a cell's own steps

// The steps made in one cell through its editor, as whole groups of the editor's undo (redo when IsRedo)
// list in UndoList; performing replays them in the cell's editor.
class TRPUndoCellModify : public TRPCompositeUndo {
  TK_CLASS(TRPUndoCellModify)

  int Row = 0, Col = 0;
  int CaretItem = 0;
  Longint CaretOffset = 0;

  void Perform(TRPEditRPData* rpData) override;
  // Appends the held groups, in order, to the list (the cell editor document's redo list when IsRedo,
  // else its undo list); the record holds none afterwards.
  void HandGroupsTo(TRPUndoList* list);
};

// The steps one style command made in several cells: for the i-th cell, at (RowIndexes[i], ColIndexes[i]),
// the next GroupCounts[i] groups of UndoList in order. Performing replays them in each cell through a
// hidden editor (the Windows build's; the host build has none) and files their inverse, ForRedo negated.
class TRPUndoMultiCellsModify : public TRPCompositeUndo {
  TK_CLASS(TRPUndoMultiCellsModify)

  bool ForRedo = false;
  TRPIntegerList RowIndexes, ColIndexes, GroupCounts;
  Longint PrevMinWidth = 0;  // the table paragraph's minimal width before performing

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFormat() override { return true; }
  bool NeedsFullReformatBefore(TCustomRPFormattedData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override;
  // Appends the cell's entry and moves the groups after the first `from` of the list (in order) to UndoList.
  void TakeGroups(int row, int col, TRPUndoList* list, int from);
};

}  // namespace tk
