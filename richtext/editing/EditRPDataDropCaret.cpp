// The editor's drop caret record: kept by the control's root document for as long as drags are over it.
#include "richtext/editing/EditRPData.h"

namespace tk {

TRPDragDropCaretInfo* TRPEditRPData::GetDragDropCaretInfo() {
  if (GetFlags() & rpdfRootData) return DragDropCaretInfo.get();
  return TRichPaneRPData::GetDragDropCaretInfo();
}

TRPEditRPData* TRPEditRPData::DropCaretKeeper() {
  if (GetFlags() & rpdfRootData) return this;
  // A cell editor's document: a drag over the cell is shown by the record of the document around it,
  // which is where the drop caret is looked up too.
  auto* root = dynamic_cast<TRPEditRPData*>(GetFormattedRoot());
  return root != this ? root : nullptr;
}

void TRPEditRPData::AcquireDragDropCaretInfo() {
  TRPEditRPData* keeper = DropCaretKeeper();
  if (keeper != this) {
    if (keeper) keeper->AcquireDragDropCaretInfo();
    return;
  }
  if (!DragDropCaretInfo) DragDropCaretInfo = std::make_unique<TRPDragDropCaretInfo>();
  ++DragDropCaretInfo->RefCount;
}

void TRPEditRPData::ReleaseDragDropCaretInfo() {
  TRPEditRPData* keeper = DropCaretKeeper();
  if (keeper != this) {
    if (keeper) keeper->ReleaseDragDropCaretInfo();
    return;
  }
  if (!DragDropCaretInfo) return;
  if (--DragDropCaretInfo->RefCount <= 0) DragDropCaretInfo.reset();
}

}  // namespace tk
