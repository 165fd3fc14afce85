// The start of a drag from inside the selection, run from the message a press inside the selection posts
// to the root's host, and the item under a point through sub-documents.
#include "richtext/layout/FormattedData.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

void TCustomRPFormattedData::DoDragDrop() {
  // Only the message of a pending press counts; any other copy of it is ignored.
  if (!(State & rpstDragPending)) return;
  State = (State & ~rpstDragPending) | rpstDragMayDelete | rpstDragButtonNotSeen;
  ScopeGuard clear([&] { State &= ~(rpstDragMayDelete | rpstDragButtonNotSeen); });
  const Cardinal effect = PerformDragDrop();
  // Nothing dropped and the button never seen held: the press was a click inside the selection, which
  // collapses it where the pointer is. Without a drop source this is every press inside the selection.
  if (effect != 0 || !(State & rpstDragButtonNotSeen)) return;
  TPoint screen, client;
  if (!GetCursorScreenPos(screen)) return;
  ScreenToClientPoint(screen, client);
  Longint offs = 0;
  int itemNo = -1;
  TCustomRPFormattedData* rpData = nullptr;
  bool tableLike = false;
  FindItemAtPoint(client.X + GetHOffs(), client.Y + GetVOffs(), false, offs, itemNo, rpData, tableLike);
  if (itemNo < 0 || !rpData) return;
  auto* target = dynamic_cast<TCustomRPFormattedData*>(rpData->Edit());
  if (!target) target = rpData;
  target->SetSelectionBounds(itemNo, offs, itemNo, offs);
  target->InvalidateHost();
}

void TCustomRPFormattedData::FindItemAtPoint(Longint x, Longint y, bool strict, Longint& offs, int& itemNo,
                                             TCustomRPFormattedData*& rpData, bool& tableLike) {
  rpData = this;
  tableLike = false;
  int n;
  Longint o;
  FindDrawItemAtPoint(x, y, strict, n, o);
  if (n < 0) {
    itemNo = -1;
    offs = 0;
    return;
  }
  DrawItemToItem(n, o, itemNo, offs);
  const TRPDrawLineInfo* d = DrawItems[n];
  TCustomRPItemInfo* item = GetItem(itemNo);
  Longint originX = 0, originY = 0;
  if (auto* sub = dynamic_cast<TCustomRPFormattedData*>(
          item->GetSubDocumentAt(x - d->Left, y - d->Top, originX, originY))) {
    sub->FindItemAtPoint(x - d->Left - originX, y - d->Top - originY, strict, offs, itemNo, rpData,
                         tableLike);
    return;
  }
  tableLike = item->GetBoolProperty(TRPItemBoolProperty::ibpHitFlag);
}

}  // namespace tk
