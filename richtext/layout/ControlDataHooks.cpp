// What a viewer's root document asks of its control beyond layout: the draw origin that its vertical
// alignment moves, the palette, progress reports, the document edited in place, and the place of the smart
// popup button.
#include <algorithm>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/layout/ViewerHost.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

void TRichPaneRPData::GetDrawOrigin(Longint& x, Longint& y) {
  x = 0;
  y = GetVAlignOffset();
}

void TRichPaneRPData::GetOriginOffset(Longint& x, Longint& y) {
  x = 0;
  y = GetVAlignOffset();
}

void* TRichPaneRPData::GetRPPalette() { return FHost->GetHostPalette(); }

const void* TRichPaneRPData::GetRPLogPalette() { return FHost->GetHostLogPalette(); }

void TRichPaneRPData::AssignInplaceItem(TCustomRPData* document) {
  FHost->AssignHostInplaceDocument(document);
}

TCustomRPFormattedData* TRichPaneRPData::GetActiveInplaceData() {
  return dynamic_cast<TCustomRPFormattedData*>(FHost->GetHostInplaceData());
}

TCustomRPItemInfo* TRichPaneRPData::GetInplaceItem() { return FHost->GetHostInplaceItem(); }

TObject* TRichPaneRPData::GetInplaceEditor() { return FHost->GetHostInplaceEditor(); }

void TRichPaneRPData::DestroyInplaceEditor() { FHost->DestroyHostInplaceEditor(); }

void TRichPaneRPData::SetInplaceEditing(TCustomRPData* document, TCustomRPItemInfo* item) {
  FHost->SetHostInplaceEditing(document, item);
}

void TRichPaneRPData::ClearInplaceEditing(TCustomRPData* document) {
  if (State & rpstClearingInplace) return;
  State |= rpstClearingInplace;
  ScopeGuard cleared([this] { State &= ~rpstClearingInplace; });
  TRPControlData::ClearInplaceEditing(document);
  FHost->ClearHostInplaceEditing(document);
}

void TRichPaneRPData::UpdateSmartPopupPosition() {
  TCustomRPData* owner = nullptr;
  int itemNo = -1;
  Longint width = 0, height = 0;
  if (!FHost->GetSmartPopupButton(owner, itemNo, width, height)) return;
  auto* rpData = dynamic_cast<TCustomRPFormattedData*>(owner);
  const int n =
      rpData && itemNo >= 0 && itemNo < rpData->GetItemCount() ? rpData->GetItemLastDrawItem(itemNo) : -1;
  if (n < 0 || n >= rpData->DrawItems.Count()) {
    FHost->FreeSmartPopupButton();
    return;
  }
  const TRPDrawLineInfo* d = rpData->DrawItems[n];
  Longint originX = 0, originY = 0;
  rpData->GetDrawOrigin(originX, originY);
  const Int64 rangeHeight = Int64{FHost->GetScrollRangeHeight()} * GetVSmallStep();
  const Int64 x = std::min<Int64>(Int64{d->Left} + d->Width + originX,
                                  std::max<Int64>(FHost->GetScrollRangeWidth(), GetAreaWidth()) - width);
  const Int64 y = std::min<Int64>(Int64{d->Top} + d->Height + originY,
                                  std::max<Int64>(rangeHeight, GetAreaHeight()) - height);
  // The origin already holds the vertical alignment offset, so the view is taken off by its scroll
  // position alone (GetVOffs would take the alignment off a second time).
  const Int64 scrolledY = Int64{FHost->GetVScrollPos()} * GetVSmallStep();
  FHost->MoveSmartPopupButton(Clamp32(x - GetHOffs()), Clamp32(y - scrolledY));
}

}  // namespace tk
