// The editor's drop caret record: kept by the control's root document for as long as drags are over it.
#include "richtext/editing/EditRPData.h"

namespace tk {

TRPDragDropCaretInfo* TRPEditRPData::GetDragDropCaretInfo() {
  if (GetFlags() & rpdfRootData) return DragDropCaretInfo.get();
  return TRichPaneRPData::GetDragDropCaretInfo();
}

void TRPEditRPData::AcquireDragDropCaretInfo() {
  if (!(GetFlags() & rpdfRootData)) return;
  if (!DragDropCaretInfo) DragDropCaretInfo = std::make_unique<TRPDragDropCaretInfo>();
  ++DragDropCaretInfo->RefCount;
}

void TRPEditRPData::ReleaseDragDropCaretInfo() {
  if (!DragDropCaretInfo) return;
  if (--DragDropCaretInfo->RefCount <= 0) DragDropCaretInfo.reset();
}

}  // namespace tk
