// Hypertext jumps, checkpoint visibility, keyboard focus between focusable items and the geometry the mouse
// handling uses: item positions and scrolling a rectangle into view.
#include <algorithm>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/RPStyle.h"

namespace tk {

// ------------------------------------------------------------------------------------------- jumps

int TCustomRPFormattedData::GetJumpPointItemNo(Longint jumpNo) {
  if (TCustomRPFormattedData* inplace = GetActiveInplaceData()) {
    // The active inplace document is asked first with the unchanged jumpNo, as it subtracts its
    // own FirstJumpNo. A negative answer falls through to this document's list.
    const int n = inplace->GetJumpPointItemNo(jumpNo);
    if (n >= 0) return n;
  }
  // Ids in Jumps do not include FirstJumpNo: with FirstJumpNo 100, jump 103 is looked up as id 3.
  // The subtraction is done in 64 bits so that it cannot overflow.
  const Int64 id = Int64{jumpNo} - FirstJumpNo;
  for (const auto& j : Jumps)
    if (j->Id == id) {
      // DrawItemNo is an index into the draw items of the document that made the area, which need
      // not be this one. The item number returned counts in that document too.
      const TCustomRPFormattedData* owner = j->RPData;
      if (j->DrawItemNo < 0 || j->DrawItemNo >= owner->DrawItems.Count()) return -1;
      return owner->DrawItems[j->DrawItemNo]->ItemNo;
    }
  return -1;
}

void TCustomRPFormattedData::CollectJumps(Longint& nextId, std::vector<TOwned<TRPJumpInfo>>* list) {
  TRPStyle* style = GetRPStyle();
  if (!style) return;
  // Areas are appended to the given list, or to Jumps when list is nil; nothing is cleared here.
  std::vector<TOwned<TRPJumpInfo>>& areas = list ? *list : Jumps;
  // counter is the number of ids used since nextId. With nextId 10, a link wrapped over two lines
  // and then a second link get 10, 10 and 11, and nextId leaves as 12.
  Longint counter = 0;
  int previousItem = -1;
  for (int i = 0; i < DrawItems.Count(); ++i) {
    const TRPDrawLineInfo* d = DrawItems[i];
    TCustomRPItemInfo* item = GetItem(d->ItemNo);
    if (IsJumpItem(d->ItemNo)) {
      // Every draw item of one item (the lines of a wrapped link) shares its id.
      const bool sameItem = d->ItemNo == previousItem;
      const Longint id = Clamp32(Int64{nextId} + counter - (sameItem ? 1 : 0));
      auto area = Own(Create<TRPJumpInfo>());
      area->RPData = this;
      area->X = d->Left;
      area->Y = d->Top;  // document coordinates, as in AddJump
      area->W = d->Width;
      area->H = d->Height;
      area->Id = id;
      area->DrawItemNo = i;
      area->Cursor = item->StyleNo >= 0 ? style->TextStyles()->GetItem(GetActualStyleNo(item))->JumpCursor
                                        : item->GetHypertextCursor(style);
      areas.push_back(std::move(area));
      item->JumpID = id;
      if (!sameItem) {
        ++counter;
        previousItem = d->ItemNo;
      }
    } else if (item->StyleNo < 0) {
      // The nested content starts at the next free id, and counter is then recomputed from where
      // inner ended. With nextId 10 and counter 1, inner starts at 11; if it comes back as 14,
      // counter becomes 4 and the next link gets 14.
      Longint inner = Clamp32(Int64{nextId} + counter);
      item->BuildJumps(d->Left, d->Top, inner, this);
      counter = Clamp32(Int64{inner} - nextId);
    }
  }
  nextId = Clamp32(Int64{nextId} + counter);
}

void TCustomRPFormattedData::InvalidateJump(Longint id) {
  TRPStyle* style = GetRPStyle();
  if (style && style->FullRedraw) {
    InvalidateHost();
  } else {
    // Areas are in document coordinates, so the scroll offsets are subtracted, and a margin of 5
    // is added on each side. With X 100, W 50 and a horizontal offset of 20, the strip from 75 to
    // 135 is redrawn. A wrapped link has several areas with one id, hence no early exit.
    const Int64 h = GetHOffs(), v = GetVOffs();
    for (const auto& j : Jumps)
      if (j->Id == id)
        InvalidateRect({Clamp32(j->X - h - 5), Clamp32(j->Y - v - 5), Clamp32(j->X - h + j->W + 5),
                        Clamp32(j->Y - v + j->H + 5)},
                       false);
  }
  UpdateHost();
}

// ------------------------------------------------------------------------------------- checkpoints

void TCustomRPFormattedData::CheckCheckpointsVisibility() {
  const TCPEventKind kind = GetCPEventKind();
  if (kind == cpeNone || !HasOnCheckpointVisible()) return;
  const Int64 viewTop = GetVOffs();
  const Int64 viewBottom = viewTop + GetAreaHeight();
  auto report = [&](TRPCPInfo* cp) {
    // The event is raised just on a change, nil meaning that no checkpoint is current.
    // LastVisibleCP is set before the call, so a handler that leads back here does not get the
    // same report again.
    if (cp == LastVisibleCP) return;
    LastVisibleCP = cp;
    DoCheckpointVisible(cp);
  };
  // The top of a checkpoint's item; false while the item has no draw item.
  auto topOf = [&](const TRPCPInfo* cp, Int64& y) {
    if (!cp->ItemInfo || cp->ItemInfo->DrawItemNo < 0 || cp->ItemInfo->DrawItemNo >= DrawItems.Count())
      return false;
    y = DrawItems[cp->ItemInfo->DrawItemNo]->Top;
    return true;
  };
  // The checkpoint after the last item counts as visible when the document ends inside the view.
  TRPCPInfo* endCP =
      NotAddedCP && NotAddedCP->RaiseEvent && DocumentHeight < viewBottom ? NotAddedCP : nullptr;
  TRPCPInfo* earlier = nullptr;
  Int64 earlierTop = 0;
  // The walk relies on the list following document order, as it stops at the first raising
  // checkpoint at or below the view top. Take tops 50, 300 and 900 and a view from 400 to 800: the
  // walk stops at 900, which is below the view, so cpeWhenVisible reports nil and the other kind
  // reports the one at 300.
  for (TRPCPInfo* cp = FirstCP; cp; cp = cp->Next) {
    if (!cp->RaiseEvent) continue;
    Int64 y;
    // A checkpoint that is not laid out yet ends the check with no report, leaving LastVisibleCP
    // as it was.
    if (!topOf(cp, y)) return;
    if (y >= viewTop) {
      if (y < viewBottom)
        report(cp);
      else if (kind == cpeWhenVisible)
        report(nullptr);
      else if (earlier)
        report(earlier);
      return;
    }
    earlier = cp;
    earlierTop = y;
  }
  // Getting here means that no raising checkpoint lies at or below the view top. The one at the
  // document's end takes precedence over the last one passed.
  if (endCP)
    report(endCP);
  else if (kind == cpeAsSectionStart && earlier && earlierTop <= viewTop)
    report(earlier);
  else
    report(nullptr);
}

// ------------------------------------------------------------------------------------------- focus

int TCustomRPFormattedData::FindFocusableItem(int startItemNo, bool forward, TCustomRPFormattedData*& rpData,
                                              int& itemNo) {
  rpData = nullptr;
  itemNo = -1;
  const int count = GetItemCount();
  if (FocusedItemNo >= count) FocusedItemNo = -1;
  TRPStyle* style = GetRPStyle();
  auto focusable = [&](int i) {
    return i >= 0 && i < count &&
           GetItem(i)->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbFocusable, style);
  };
  int i;
  if (forward) {
    // A focusable start item is stepped over, since the search is for the next one. A start item
    // that is not focusable is kept, as it may hold something focusable inside. -1 starts before
    // the first item.
    i = std::max(startItemNo, -1);
    if (i == -1 || focusable(i)) ++i;
  } else {
    // Going backward, -1 or a number past the end means starting after the last item: with 5 items
    // i becomes 5 and then 4.
    i = startItemNo == -1 || startItemNo > count ? count : startItemNo;
    if (i == count || focusable(i)) --i;
  }
  for (; i >= 0 && i < count; i += forward ? 1 : -1) {
    if (focusable(i)) {
      rpData = this;
      itemNo = i;
      return i;
    }
    TCustomRPData* inner = nullptr;
    int innerItem = -1;
    // For a hit inside an item, the number returned counts in the inner document, so it must be
    // used together with rpData.
    if (GetItem(i)->MoveFocusInside(forward, inner, innerItem)) {
      rpData = dynamic_cast<TCustomRPFormattedData*>(inner);
      itemNo = innerItem;
      return innerItem;
    }
  }
  return -1;
}

void TCustomRPFormattedData::RefreshFocusedItem() {
  if (FocusedItemNo >= GetItemCount())
    FocusedItemNo = -1;
  else if (FocusedItemNo >= 0)
    GetItem(FocusedItemNo)->ClearFocus();
}

// ---------------------------------------------------------------------------------------- geometry

void TCustomRPFormattedData::ScrollToShowRect(Longint x, Longint y, Longint height, Longint width) {
  const Int64 hOffs = GetHOffs(), areaWidth = GetAreaWidth();
  // A rectangle not fully inside the view horizontally is placed a quarter of the view width from
  // the left edge: x 1000 in a view 400 wide scrolls to 900.
  if (x < hOffs || Int64{x} + width > hOffs + areaWidth) HScrollToX(Clamp32(x - areaWidth / 4));
  const Int64 vOffs = GetVOffs(), areaHeight = GetAreaHeight(), unit = GetVSmallStep();
  const Int64 bottom = Int64{y} + height;
  // Taller than the view and its top already near the top: scrolling would only hide the top.
  if (bottom > vOffs + areaHeight - 2 * unit && y < vOffs + unit) return;
  // One small step is left free below the rectangle: bottom 900, step 10 and view height 500
  // scroll to 410, so the view ends at 910.
  if (bottom > vOffs + areaHeight)
    ScrollToY(Clamp32(bottom + unit - areaHeight), true);
  else if (y < vOffs)
    ScrollToY(y, true);
}

bool TCustomRPFormattedData::GetItemPosition(int itemNo, Longint& left, Longint& top) {
  if (itemNo < 0 || itemNo >= GetItemCount()) return false;
  const int n = GetItemFirstDrawItem(itemNo);
  // An item without a valid draw item has no position; left and top then stay unset, so callers
  // must check the result.
  if (n < 0 || n >= DrawItems.Count()) return false;
  left = DrawItems[n]->Left;
  top = DrawItems[n]->Top;
  return true;
}

bool TCustomRPFormattedData::GetItemImageRect(int itemNo, TRect& rect) {
  Longint l, t;
  if (!GetItemPosition(itemNo, l, t)) return false;
  const TCustomRPItemInfo* item = GetItem(itemNo);
  // The image starts inside the item's border. The rectangle is in document coordinates, with sums
  // made in 64 bits and clamped at the end.
  const Int64 left = Int64{l} + item->GetBorderWidth(), top = Int64{t} + item->GetBorderHeight();
  rect = {Clamp32(left), Clamp32(top), Clamp32(left + item->GetImageWidth(GetRPStyle())),
          Clamp32(top + item->GetImageHeight(GetRPStyle()))};
  return true;
}

bool TCustomRPFormattedData::GetItemClientPosition(int itemNo, Longint& left, Longint& top) {
  Longint l, t;
  if (!GetItemPosition(itemNo, l, t)) return false;
  // Taking off the scroll offsets turns the document position into a client one, which may be
  // negative for an item scrolled out of view.
  left = Clamp32(Int64{l} - GetHOffs());
  top = Clamp32(Int64{t} - GetVOffs());
  return true;
}

}  // namespace tk
