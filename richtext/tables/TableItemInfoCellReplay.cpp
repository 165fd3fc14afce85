// The steps a cell's editor made, performed again in that editor.
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableUndo.h"

namespace tk {

// The cell editor's call point. It is to open on (record->Row, record->Col) unless it edits that cell,
// take the record's groups (record->HandGroupsTo, into its document's redo list when record->IsRedo, else
// its undo list), put its caret at (CaretItem, CaretOffset), set its read-only flag without side effects
// and post itself one replay (0x40B undo, 0x40C redo) that clears only that flag, never the main editor's
// read-only state. Until the cell editor exists nothing makes these records, and the groups stay here.
void TRPTableItemInfo::ReplayCellHistory(TRPUndoCellModify* record) {}

}  // namespace tk
