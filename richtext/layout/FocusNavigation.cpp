// Keyboard focus over the focusable items of a control's document (links, hot pictures, hosted
// controls): Tab moves a focus mark from one to the next, and past the last one on to the form's next
// control.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/LayoutMath.h"

namespace tk {

void TRPControlData::FocusOnItem(TCustomRPFormattedData* rpData, int itemNo) {
  SetFocusedItemNo(rpData, itemNo);
  rpData->GetItem(itemNo)->FocusControl();
  // The mark is drawn with the content; the old one goes with the repaint.
  InvalidateHost();
  if (rpData != this) return;
  const int n = GetItemFirstDrawItem(itemNo);
  if (n < 0 || n >= DrawItems.Count()) return;
  const TRPDrawLineInfo* d = DrawItems[n];
  ScrollToShowRect(d->Left, d->Top, d->Height, d->Width);
}

void TRPControlData::MoveFocus(bool backward, TObject* control) {
  // The press that focused the control chose where the focus is.
  if (State & rpstFocusByMouse) {
    State &= ~rpstFocusByMouse;
    return;
  }
  if (control && control != GetParentControl()) {
    const int owner = FindControlItemNo(control);
    if (owner >= 0) {
      // An item with documents inside (a table) moves the mark to the cell item that hosts the control.
      TCustomRPData* inner = this;
      int innerNo = owner;
      auto* target = GetItem(owner)->AdjustFocus(control, inner, innerNo)
                         ? dynamic_cast<TCustomRPFormattedData*>(inner)
                         : nullptr;
      if (target)
        SetFocusedItemNo(target, innerNo);
      else
        SetFocusedItemNo(this, owner);
    }
  }
  const bool hadFocus = FocusData && FocusItemNo >= 0 && FocusItemNo < FocusData->GetItemCount();
  // With the mark inside a sub-document, the walk goes on from the item that holds it.
  const int start = !hadFocus ? -1 : FocusData == this ? FocusItemNo : FocusedItemNo;
  TCustomRPFormattedData* rpData = nullptr;
  int itemNo = -1;
  if (FindFocusableItem(start, !backward, rpData, itemNo) >= 0 && rpData) return FocusOnItem(rpData, itemNo);
  // Past the last item: on to the next control; without one, round to the first item again.
  if (FocusNextControl(backward)) {
    if (hadFocus) {
      SetFocusedItemNo(nullptr, -1);
      InvalidateHost();
    }
    return;
  }
  if (hadFocus && FindFocusableItem(-1, !backward, rpData, itemNo) >= 0 && rpData)
    return FocusOnItem(rpData, itemNo);
  FocusHost();
}

void TRPControlData::GetFocusMarkRects(std::vector<TRect>& rects) {
  rects.clear();
  // Marks inside sub-documents (table cells) are the cells' own to draw.
  if (FocusData != this || FocusItemNo < 0 || FocusItemNo >= GetItemCount()) return;
  if (!GetItem(FocusItemNo)->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbFocusRect, GetRPStyle()))
    return;
  const Int64 h = GetHOffs(), v = GetVOffs();
  for (int n = GetItemFirstDrawItem(FocusItemNo); n >= 0 && n < DrawItems.Count(); ++n) {
    const TRPDrawLineInfo* d = DrawItems[n];
    if (d->ItemNo != FocusItemNo) break;
    rects.push_back({Clamp32(d->Left - h - 1), Clamp32(d->Top - v - 1),
                     Clamp32(Int64{d->Left} + d->Width - h + 1), Clamp32(Int64{d->Top} + d->Height - v + 1)});
  }
}

}  // namespace tk
