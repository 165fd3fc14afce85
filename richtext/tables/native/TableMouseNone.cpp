// The host build has no cell editor to pass a press to or to close for a border drag, and no window to
// draw a tracking line on.
#include "richtext/tables/TableItemInfo.h"

namespace tk {

bool TRPTableItemInfo::PassPressToCellEditor(int, int, Byte, Word, Longint, Longint) { return false; }
void TRPTableItemInfo::ShowSelectedLookInEditor(bool) {}
void TRPTableItemInfo::SuspendCellEditor() {}
void TRPTableItemInfo::ResumeCellEditor() { SavedEditorState.Valid = false; }
void TRPTableItemInfo::DrawXorLine(TCustomRPItemInfo*, TCustomRPFormattedData*, Longint, Longint) {}

}  // namespace tk
