// Small questions and services of a formatted document: protection of items and boundaries, paragraph
// options, the tracking line of a dragged table border, mouse capture by an item, and the operations that
// a document passes on to its root (whose control-bound class answers them from the control).
#include "richtext/layout/FormattedData.h"
#include "richtext/model/RPStyle.h"

namespace tk {

// ---------------------------------------------------------------------------------------- protection

bool TCustomRPFormattedData::ItemHasProtection(int itemNo, TRPProtectOption option) {
  TRPStyle* style = GetRPStyle();
  // An out-of-range item number or a missing style answers false, so callers may ask about a
  // neighbour such as itemNo + 1 without checking it first. Option values above 15 are refused
  // before they reach Contains.
  if (static_cast<int>(option) > 15 || itemNo < 0 || itemNo >= GetItemCount() || !style) return false;
  const TCustomRPItemInfo* item = GetItem(itemNo);
  if (item->StyleNo < 0) {
    // A negative StyleNo marks an item that is not plain text. Its own delete protection is asked
    // first; any other protection comes from the text style associated with it, and with no such
    // style (a negative number) the answer is false.
    if (option == rpprDeleteProtect && item->IsDeleteProtected()) return true;
    const Longint styleNo = item->GetAssociatedTextStyleNo();
    return styleNo >= 0 && style->TextStyles()->GetItem(styleNo)->Protection.Contains(option);
  }
  return style->TextStyles()->GetItem(GetActualStyleNo(item))->Protection.Contains(option);
}

bool TCustomRPFormattedData::ParaHasOption(Longint paraNo, TRPParaOption option) {
  TRPStyle* style = GetRPStyle();
  // paraNo goes to GetItem as it stands, so it must be a valid paragraph style index; the option
  // and the style are checked before it is used.
  return static_cast<int>(option) <= 7 && style &&
         style->ParaStyles()->GetItem(paraNo)->Options.Contains(option);
}

// Boundary itemNo lies between itemNo and itemNo + 1. With three items, -1 is the top edge and
// asks item 0 for rpprStickToTop, 0 and 1 need rpprSticking on both neighbours, and 2 is the
// bottom edge and asks item 2 for rpprStickToBottom. Other numbers do not stick.
bool TCustomRPFormattedData::IsBoundarySticking(int itemNo, bool silent) {
  const int count = GetItemCount();
  bool sticks = false;
  if (count == 0)
    sticks = false;
  else if (itemNo == -1)
    sticks = ItemHasProtection(0, rpprStickToTop);
  else if (itemNo == count - 1)
    sticks = ItemHasProtection(itemNo, rpprStickToBottom);
  else if (itemNo >= 0 && itemNo < count - 1)
    sticks = ItemHasProtection(itemNo, rpprSticking) && ItemHasProtection(itemNo + 1, rpprSticking);
  // silent is for callers that just want the answer, as CanInsertAt does; otherwise the refusal is
  // made audible through the root.
  if (sticks && !silent) Beep();
  return sticks;
}

bool TCustomRPFormattedData::CanInsertAt(int itemNo, Longint offs) {
  if (itemNo < 0 || itemNo >= GetItemCount() || IsItemParaReadOnly(itemNo)) return false;
  // An insertion at an item's edge does not change the item itself, so the boundary's stickiness
  // decides and not rpprModifyProtect. For item 0 the left boundary is -1, the top of the
  // document.
  if (offs <= GetOffsBeforeItem(itemNo)) return !IsBoundarySticking(itemNo - 1, true);
  if (offs >= GetOffsAfterItem(itemNo)) return !IsBoundarySticking(itemNo, true);
  return !ItemHasProtection(itemNo, rpprModifyProtect);
}

// ------------------------------------------------------------------------ tracking line and capture

void TCustomRPFormattedData::RegisterXorDrawer(const TRPXorDrawProc& proc, TCustomRPItemInfo* owner) {
  // The old line must go while its own drawer and owner are still set: it is erased by drawing it
  // once more, which the new drawer could not do.
  HideXorLine();
  XorDrawer = proc;
  XorOwner = owner;
}

void TCustomRPFormattedData::UnregisterXorDrawer(const TRPXorDrawProc& proc, TCustomRPItemInfo*) {
  // A drawer that has since been replaced must not tear down its successor's registration.
  if (!(XorDrawer == proc)) return;
  // While the document is being cleared the drawer is not called again; the state is simply
  // dropped below.
  if (!(State & rpstClearing)) HideXorLine();
  XorDrawer = nullptr;
  XorOwner = nullptr;
  XorVisible = false;
}

bool TCustomRPFormattedData::IsXorDrawer(const TRPXorDrawProc& proc, TCustomRPItemInfo*) const {
  return XorDrawer == proc;
}

void TCustomRPFormattedData::DrawXorLine() {
  if (XorDrawer == nullptr) return;
  // Each call inverts the line at XorPoint, so a second call at the same point erases it.
  // XorVisible flips along with it and must match what is on the screen.
  XorDrawer(XorOwner, this, XorPoint.X, XorPoint.Y);
  XorVisible = !XorVisible;
}

void TCustomRPFormattedData::MoveXorLine(Longint x, Longint y) {
  // XorPoint is overwritten before drawing, so a visible line has to be taken away with
  // HideXorLine first. Otherwise the old line stays on the screen and XorVisible turns false.
  XorPoint = {x, y};
  DrawXorLine();
}

bool TCustomRPFormattedData::HideXorLine() {
  // The result tells whether a line was really removed, so a caller can tell if there is one to
  // bring back.
  if (!XorVisible) return false;
  DrawXorLine();
  return true;
}

void TCustomRPFormattedData::SetCaptureItem(TCustomRPItemInfo* item, Longint& left, Longint& top) {
  const int itemNo = FindItemNo(item);
  if (itemNo < 0) return;
  // An item may span several draw items. The one under the pointer is kept if it belongs to this
  // item, so the origin handed back is that of the part being pointed at; otherwise the item's
  // first draw item is taken.
  if (DrawItemUnderPointer < 0 || DrawItemUnderPointer >= DrawItems.Count() ||
      DrawItems[DrawItemUnderPointer]->ItemNo != itemNo)
    DrawItemUnderPointer = GetItemFirstDrawItem(itemNo);
  // Without a valid draw item left and top keep the caller's values, yet the capture is still set.
  if (DrawItemUnderPointer >= 0 && DrawItemUnderPointer < DrawItems.Count()) {
    left = DrawItems[DrawItemUnderPointer]->Left;
    top = DrawItems[DrawItemUnderPointer]->Top;
  }
  CaptureItem = item;
}

void TCustomRPFormattedData::ReleaseCaptureItem(TCustomRPItemInfo* item) {
  // A release by an item that does not hold the capture is ignored, so it cannot end another
  // item's capture.
  if (CaptureItem == item) CaptureItem = nullptr;
}

void TCustomRPFormattedData::FreeItem(TCustomRPItemInfo* item, bool clearing) {
  // Nothing keeps pointing at a freed item or its checkpoint.
  ReleaseCaptureItem(item);
  if (PartialSelectedItem == item) PartialSelectedItem = nullptr;
  // The line is not erased here, since that would call the drawer with the item that is about to
  // go.
  if (XorOwner == item) {
    XorDrawer = nullptr;
    XorOwner = nullptr;
    XorVisible = false;
  }
  // CheckCheckpointsVisibility compares addresses with LastVisibleCP, so a stale pointer could
  // make a new checkpoint at the same address look already reported.
  if (item && item->Checkpoint && item->Checkpoint == LastVisibleCP) LastVisibleCP = nullptr;
  // The inherited call comes last because the checks above still read the item.
  TCustomRPData::FreeItem(item, clearing);
}

// ------------------------------------------------------------------------------------ root services

TCustomRPFormattedData* TCustomRPFormattedData::GetFormattedRoot() {
  // When the absolute root is not a formatted document the cast gives nil and this document stands
  // in, so the result is never nil.
  auto* root = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteRootData());
  return root ? root : this;
}

namespace {

// The root to pass a question on to; nil when the document is its own root and answers the default.
TCustomRPFormattedData* ForwardTo(TCustomRPFormattedData* self) {
  // Without this test a document that is its own root would pass each call back to itself without
  // end.
  TCustomRPFormattedData* root = self->GetFormattedRoot();
  return root == self ? nullptr : root;
}

}  // namespace

void TCustomRPFormattedData::DoSelect() {
  if (auto* r = ForwardTo(this)) r->DoSelect();
}
void TCustomRPFormattedData::DoRPMouseMove(Longint id) {
  if (auto* r = ForwardTo(this)) r->DoRPMouseMove(id);
}
void TCustomRPFormattedData::DoJump(Longint id) {
  if (auto* r = ForwardTo(this)) r->DoJump(id);
}
bool TCustomRPFormattedData::HasOnJump() {
  auto* r = ForwardTo(this);
  // A document without another root answers false, as if no handler were assigned; the other
  // Has... queries below do the same.
  return r && r->HasOnJump();
}
bool TCustomRPFormattedData::HasOnRPMouseMove() {
  auto* r = ForwardTo(this);
  return r && r->HasOnRPMouseMove();
}
TCPEventKind TCustomRPFormattedData::GetCPEventKind() {
  auto* r = ForwardTo(this);
  return r ? r->GetCPEventKind() : cpeNone;
}
TRPTabNavigationType TCustomRPFormattedData::GetTabNavigation() {
  auto* r = ForwardTo(this);
  return r ? r->GetTabNavigation() : rptnNone;
}
bool TCustomRPFormattedData::HasOnRPDblClick() {
  auto* r = ForwardTo(this);
  return r && r->HasOnRPDblClick();
}
void TCustomRPFormattedData::DoRPDblClick(const AnsiString& word, Longint styleNo) {
  if (auto* r = ForwardTo(this)) r->DoRPDblClick(word, styleNo);
}
bool TCustomRPFormattedData::HasOnRPRightClick() {
  auto* r = ForwardTo(this);
  return r && r->HasOnRPRightClick();
}
void TCustomRPFormattedData::DoRPRightClick(const AnsiString& word, Longint styleNo, Longint screenX,
                                            Longint screenY) {
  if (auto* r = ForwardTo(this)) r->DoRPRightClick(word, styleNo, screenX, screenY);
}
bool TCustomRPFormattedData::HasOnRPMouseDown() {
  auto* r = ForwardTo(this);
  return r && r->HasOnRPMouseDown();
}
void TCustomRPFormattedData::DoRPMouseDown(TRPMouseButton button, Word shift, int itemNo, Longint x,
                                           Longint y) {
  if (auto* r = ForwardTo(this)) r->DoRPMouseDown(button, shift, itemNo, x, y);
}
bool TCustomRPFormattedData::HasOnRPMouseUp() {
  auto* r = ForwardTo(this);
  return r && r->HasOnRPMouseUp();
}
void TCustomRPFormattedData::DoRPMouseUp(TRPMouseButton button, Word shift, int itemNo, Longint x,
                                         Longint y) {
  if (auto* r = ForwardTo(this)) r->DoRPMouseUp(button, shift, itemNo, x, y);
}
bool TCustomRPFormattedData::HasOnCheckpointVisible() {
  auto* r = ForwardTo(this);
  return r && r->HasOnCheckpointVisible();
}
void TCustomRPFormattedData::DoCheckpointVisible(TRPCPInfo* checkpoint) {
  if (auto* r = ForwardTo(this)) r->DoCheckpointVisible(checkpoint);
}
bool TCustomRPFormattedData::HasOnCopy() {
  auto* r = ForwardTo(this);
  return r && r->HasOnCopy();
}
void TCustomRPFormattedData::DoCopy() {
  if (auto* r = ForwardTo(this)) r->DoCopy();
}
AnsiString TCustomRPFormattedData::DoItemHint(TCustomRPFormattedData* rpData, int itemNo,
                                              const AnsiString& hint) {
  auto* r = ForwardTo(this);
  // rpData travels along unchanged because itemNo counts within that document, not within the
  // root. Without another root the proposed hint is returned as it came.
  return r ? r->DoItemHint(rpData, itemNo, hint) : hint;
}
void TCustomRPFormattedData::ShowItemHint(const AnsiString& hint) {
  if (auto* r = ForwardTo(this)) r->ShowItemHint(hint);
}
TCursor TCustomRPFormattedData::GetNormalCursor() {
  auto* r = ForwardTo(this);
  return r ? r->GetNormalCursor() : 0;
}
void TCustomRPFormattedData::SetControlCursor(TCursor cursor) {
  if (auto* r = ForwardTo(this)) r->SetControlCursor(cursor);
}
bool TCustomRPFormattedData::CanStartDrag() {
  auto* r = ForwardTo(this);
  return r && r->CanStartDrag();
}
bool TCustomRPFormattedData::IsDragging() {
  auto* r = ForwardTo(this);
  return r && r->IsDragging();
}
void TCustomRPFormattedData::PostDragStart() {
  if (auto* r = ForwardTo(this)) r->PostDragStart();
}
void TCustomRPFormattedData::FocusHost() {
  if (auto* r = ForwardTo(this)) r->FocusHost();
}
void TCustomRPFormattedData::Beep() {
  if (auto* r = ForwardTo(this)) r->Beep();
}
void TCustomRPFormattedData::ClientToScreenPoint(TPoint p, TPoint& result) {
  // result is set on both paths: without another root the point passes through unconverted.
  if (auto* r = ForwardTo(this))
    r->ClientToScreenPoint(p, result);
  else
    result = p;
}
void TCustomRPFormattedData::ScreenToClientPoint(TPoint p, TPoint& result) {
  if (auto* r = ForwardTo(this))
    r->ScreenToClientPoint(p, result);
  else
    result = p;
}
bool TCustomRPFormattedData::GetCursorScreenPos(TPoint& p) {
  auto* r = ForwardTo(this);
  // On a false answer from a document without another root, p has not been touched.
  return r && r->GetCursorScreenPos(p);
}
Cardinal TCustomRPFormattedData::PerformDragDrop() {
  auto* r = ForwardTo(this);
  return r ? r->PerformDragDrop() : 0;
}

}  // namespace tk
