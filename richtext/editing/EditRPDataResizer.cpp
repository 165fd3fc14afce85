// The editing document's side of item resizing: when the resizer is shown, how the mouse, painting and
// the caret defer to it, and how a finished drag becomes one undoable size change.
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorHost.h"
#include "richtext/layout/DrawLines.h"
#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Document flag of the absolute root: its items may be resized even while the editor is read-only.
constexpr Word kResizeWhenReadOnly = 0x0200;
// The extra integer properties of a rectangular item's size.
constexpr int kPropWidth = 3;
constexpr int kPropHeight = 4;

}  // namespace

// Ends that merely touch an item are first moved inward, then both must land on one item and cover
// it fully. A selection from the end of item 2 to the start of item 4 becomes start 3 and end 3,
// so it returns 3. Partial, multi-item and empty selections give -1. A text item can be returned
// too, so callers filter by StyleNo.
int TRPEditRPData::GetSelectedWholeItem() {
  if (!SelectionExists(true, false)) return -1;
  int startNo, endNo;
  Longint startOffs, endOffs;
  GetSelBounds(startNo, startOffs, endNo, endOffs, true);
  if (startNo < 0 || endNo < 0) return -1;
  if (startOffs >= GetOffsAfterItem(startNo)) {
    if (++startNo >= GetItemCount()) return -1;
    startOffs = GetOffsBeforeItem(startNo);
  }
  if (endOffs <= GetOffsBeforeItem(endNo)) {
    if (--endNo < 0) return -1;
    endOffs = GetOffsAfterItem(endNo);
  }
  if (startNo != endNo || startOffs > GetOffsBeforeItem(startNo) || endOffs < GetOffsAfterItem(endNo))
    return -1;
  return startNo;
}

void TRPEditRPData::DropResizer() {
  if (!ItemResizer) return;
  // The drag rectangle must go while the resizer still exists: DrawXorLine draws through it and
  // falls back to the inherited line once it is gone.
  HideXorLine();
  ItemResizer.reset();
  InvalidateHost();
}

void TRPEditRPData::UpdateResizer() {
  // The style commands set this flag around their reformat and clear it before they place the
  // caret, so no handles are built in between.
  if (State & rpstApplyingStyles) return;
  DropResizer();
  TCustomRPData* root = GetAbsoluteRootData();
  if (FEditorHost->IsReadOnly() && !(root->GetFlags() & kResizeWhenReadOnly)) return;
  if (FEditorHost->NoImageResize()) return;
  const int itemNo = GetSelectedWholeItem();
  if (itemNo < 0) return;
  TCustomRPItemInfo* item = GetItem(itemNo);
  if (item->StyleNo >= 0 || !item->GetBoolProperty(TRPItemBoolProperty::ibpResizable) ||
      IsItemParaReadOnly(itemNo))
    return;
  const int drawItemNo = GetItemFirstDrawItem(itemNo);
  // An item that has no draw item yet has no place on screen for handles.
  if (drawItemNo < 0 || drawItemNo >= DrawItems.Count()) return;
  ItemResizer = std::make_unique<TRPItemResizer>(*DrawItems[drawItemNo], drawItemNo, *item);
  ItemResizer->HandlesOutside = item->GetBoolProperty(TRPItemBoolProperty::ibpLiveResize);
  InvalidateHost();
}

void TRPEditRPData::CheckResizer() {
  // An existing resizer is kept, with any drag in progress; calling UpdateResizer directly would
  // drop it and build a new one.
  if (!ItemResizer) UpdateResizer();
}

void TRPEditRPData::BeforeFormatRange() {
  // The draw items the resizer was made from are about to be freed or moved; a paint inside the
  // reformat shows no handles, and the next caret update makes them from the new draw items.
  DropResizer();
}

bool TRPEditRPData::HitTestResizer(Longint x, Longint y, int& handle) {
  // Without a resizer the handle is left unset, so callers may read it only after a true result.
  return ItemResizer && ItemResizer->HitTest(x, y, handle, GetVOffs(), GetHOffs());
}

bool TRPEditRPData::CancelResize() {
  if (!ItemResizer || !ItemResizer->Dragging()) return false;
  // Hidden before CancelDrag, because DrawXorLine reaches the drag rectangle only while Dragging()
  // holds. The resizer itself stays, and MouseUp later finds it cancelled.
  HideXorLine();
  ItemResizer->CancelDrag();
  SetControlCursor(ResizerCursorShown ? ResizerSavedCursor : GetNormalCursor());
  ResizerCursorShown = false;
  return true;
}

// The size passed in includes the spacing on both sides of a rectangular item, while the stored
// size does not: a width of 120 with Spacing 5 stores 110. A result below 1, such as 8 - 10 = -2,
// becomes 1.
void TRPEditRPData::ResizeItem(int itemNo, Longint width, Longint height) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  if (const auto* rect = dynamic_cast<const TRPRectItemInfo*>(item)) {
    width -= 2 * rect->Spacing;
    height -= 2 * rect->Spacing;
  }
  width = std::max<Longint>(width, 1);
  height = std::max<Longint>(height, 1);
  // Asked before the undo group opens, so a refusal leaves both the item and the undo list
  // untouched.
  if (!FEditorHost->CanChange()) return;
  BeginUndoGroup(TRPUndoType::rputModifyItem, true);
  SetUndoGroupMode(true);
  {
    // Closes the group mode at the end of this block, before Change() runs, and also on an early
    // exit by exception.
    ScopeGuard groupEnd([&] { SetUndoGroupMode(false); });
    if (dynamic_cast<TRPControlItemInfo*>(item)) {
      // A hosted control takes the size itself; its paragraph is formatted again with it.
      ResizeControlUndoable(itemNo, width, true, height);
    } else {
      Longint paraWidth;
      // Taken before the properties change, since the reformat below needs the old width to
      // compare with.
      SaveItemParaWidth(itemNo, paraWidth);
      SetExtraIntPropertyUndoable(itemNo, kPropHeight, height);
      SetExtraIntPropertyUndoable(itemNo, kPropWidth, width);
      ReformatIfParaWidthChanged(itemNo, paraWidth);
    }
  }
  Change();
  // A partial reformat keeps the selection but makes new draw items.
  CheckResizer();
}

void TRPEditRPData::PaintOverlay(TCanvas* canvas, Longint hOffset, Longint vOffset, int firstDrawItem,
                                 int lastDrawItem) {
  TRichPaneRPData::PaintOverlay(canvas, hOffset, vOffset, firstDrawItem, lastDrawItem);
  // Painted after the inherited overlay so that the handles lie on top of it.
  if (ItemResizer) ItemResizer->PaintHandles(canvas, hOffset, vOffset);
}

void TRPEditRPData::DrawXorLine() {
  if (!ItemResizer || !ItemResizer->Dragging()) {
    TRichPaneRPData::DrawXorLine();
    return;
  }
  ItemResizer->DrawDragRect(GetCanvas(), GetHOffs(), GetVOffs());
  // Drawing the same rectangle a second time removes it, so the flag flips on each call, and the
  // rectangle must not change while it is visible.
  XorVisible = !XorVisible;
}

void TRPEditRPData::MouseDown(TRPMouseButton button, Word shift, Longint x, Longint y) {
  if (ItemResizer && button == TRPMouseButton::mbLeft &&
      ItemResizer->StartDrag(x, y, GetVOffs(), GetHOffs())) {
    DrawXorLine();
    // The cursor is saved only when the resizer's cursor first appears; a press that follows
    // hovering over a handle keeps the one saved then.
    if (!ResizerCursorShown) ResizerSavedCursor = GetNormalCursor();
    ResizerCursorShown = true;
    SetControlCursor(rpcrCross);
    return;
  }
  TRichPaneRPData::MouseDown(button, shift, x, y);
}

void TRPEditRPData::MouseMove(Word shift, Longint x, Longint y) {
  if (ItemResizer && ItemResizer->Dragging()) {
    // Erases the rectangle at its old size; once DragTo has changed it, the old one could no
    // longer be removed.
    HideXorLine();
    ItemResizer->DragTo(shift, x, y, GetVOffs(), GetHOffs());
    MoveXorLine(x, y);
    return;
  }
  int handle;
  if (HitTestResizer(x, y, handle)) {
    if (!ResizerCursorShown) ResizerSavedCursor = GetNormalCursor();
    ResizerCursorShown = true;
    SetControlCursor(TRPItemResizer::GetHandleCursor(handle));
    return;
  }
  // The pointer has just left a handle: the saved cursor comes back once, then the inherited
  // handling takes over.
  if (ResizerCursorShown) {
    SetControlCursor(ResizerSavedCursor);
    ResizerCursorShown = false;
  }
  TRichPaneRPData::MouseMove(shift, x, y);
}

void TRPEditRPData::MouseUp(TRPMouseButton button, Word shift, Longint x, Longint y) {
  // The release that follows a cancelled drag is consumed here as well, so the inherited code
  // never sees the end of a press it was not given.
  if (!ItemResizer || !(ItemResizer->Dragging() || ItemResizer->Cancelled())) {
    TRichPaneRPData::MouseUp(button, shift, x, y);
    return;
  }
  // Read before EndDrag, which ends the state; a cancelled drag stops after EndDrag and changes no
  // size.
  const bool dragging = ItemResizer->Dragging();
  if (dragging) HideXorLine();
  ItemResizer->EndDrag();
  if (!dragging) return;
  if (ResizerCursorShown) SetControlCursor(ResizerSavedCursor);
  ResizerCursorShown = false;
  // Number and size are passed by value because the reformat inside ResizeItem can destroy the
  // resizer through BeforeFormatRange.
  ResizeItem(ItemResizer->ItemNo(), ItemResizer->Width(), ItemResizer->Height());
}

// A click that pressed and released on the same draw item and selected nothing selects that item
// whole, from offset 0 to 1. GetSelectedWholeItem then finds it, and handles can appear if it is
// resizable; an item that is only ibpSelectOnClick gets the selection without handles.
void TRPEditRPData::AfterMouseSelection() {
  if (PressedDrawItem < 0 || PressedDrawItem != DrawItemUnderPointer ||
      PressedDrawItem >= DrawItems.Count() || SelectionExists(true, false))
    return;
  const TCustomRPItemInfo* item = GetItem(DrawItems[PressedDrawItem]->ItemNo);
  if (!item->GetBoolProperty(TRPItemBoolProperty::ibpResizable) &&
      !item->GetBoolProperty(TRPItemBoolProperty::ibpSelectOnClick))
    return;
  SelStartDrawItem = SelEndDrawItem = PressedDrawItem;
  SelStartOffs = 0;
  SelEndOffs = 1;
}

}  // namespace tk
