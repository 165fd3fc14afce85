// The undo record of a style command over several cells: what it keeps per cell, and the reformatting
// its replay asks of the document.
#include "richtext/editing/EditRPData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableUndo.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPUndoMultiCellsModify, TRPCompositeUndo)

void TRPUndoMultiCellsModify::Perform(TRPEditRPData* rpData) {
  As<TRPTableItemInfo>(rpData->GetItem(ItemNo))->ReplayMultiCellHistory(this, rpData);
}

bool TRPUndoMultiCellsModify::NeedsFullReformatBefore(TCustomRPFormattedData* rpData) {
  PrevMinWidth = rpData->CalcParaMinWidth(ItemNo);
  return PrevMinWidth >= rpData->DocumentWidth;
}

bool TRPUndoMultiCellsModify::NeedsFullReformatAfter(TCustomRPFormattedData* rpData) {
  const Longint width = rpData->CalcParaMinWidth(ItemNo);
  return width != PrevMinWidth && width > rpData->DocumentWidth;
}

void TRPUndoMultiCellsModify::TakeGroups(int row, int col, TRPUndoList* list, int from) {
  RowIndexes.Add(row);
  ColIndexes.Add(col);
  GroupCounts.Add(list->Count() - from);
  for (int i = from; i < list->Count(); ++i) UndoList->AppendGroup(list->Groups(i));
  // UndoList took the groups over: the list lets them go without freeing them, last first.
  while (list->Count() > from) list->DetachAt(list->Count() - 1);
}

}  // namespace tk
