// The viewer's keyboard navigation: Tab moves a focus mark over the document's links and other focusable
// items (and on to the form's next control after the last one), Enter performs the focused link.
#include <vector>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Form.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

namespace {

bool IsInside(TControl* control, TControl* container) {
  for (TControl* c = control; c; c = c->Parent())
    if (c == container) return true;
  return false;
}

}  // namespace

void TCustomRichPane::SetTabNavigation(TRPTabNavigationType value) { FTabNavigation = value; }

bool TCustomRichPane::HandleNavigationKey(Word key, TShiftState shift) {
  if (key == VK_TAB && !shift.Contains(ssAlt) && FTabNavigation != rptnNone &&
      shift.Contains(ssCtrl) == (FTabNavigation == rptnCtrlTab)) {
    RPData()->State &= ~rpstFocusByMouse;
    RPData()->MoveFocus(shift.Contains(ssShift), nullptr);
    return true;
  }
  if (key == VK_RETURN && RPData()->FocusItemNo >= 0) {
    RPData()->ExecuteFocusedJump();
    return true;
  }
  return false;
}

bool TCustomRichPane::FocusNextHostControl(bool backward) {
  TCustomForm* form = GetParentForm();
  if (!form) return false;
  std::vector<TWinControl*> order;
  form->GetTabOrderList(order);
  const auto count = static_cast<int>(order.size());
  int self = -1;
  for (int i = 0; i < count && self < 0; ++i)
    if (order[static_cast<size_t>(i)] == this) self = i;
  if (self < 0) return false;
  for (int step = 1; step < count; ++step) {
    TWinControl* c =
        order[static_cast<size_t>(backward ? (self - step + count) % count : (self + step) % count)];
    if (IsInside(c, this) || !c->CanFocus() || !c->TabStop()) continue;
    c->SetFocus();
    return true;
  }
  return false;
}

bool TCustomRichPane::HasFocusableItem() {
  TCustomRPFormattedData* rpData = nullptr;
  int itemNo = -1;
  return RPData()->FindFocusableItem(-1, true, rpData, itemNo) >= 0;
}

void TCustomRichPane::WMSetFocusRichPane(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (ComponentState().Contains(csDestroying)) return;
  // Coming in by Tab (Shift+Tab) from another control puts the mark on the first (last) link. A document
  // without links keeps the focus itself, so that Tab can leave it again.
  if (FTabNavigation != rptnNone && HasFocusableItem()) {
    const auto previous = reinterpret_cast<HWND>(message.WParam);
    if (!previous) RPData()->State |= rpstFocusByMouse;
    TControl* from = FindControl(previous);
    if (from && Is<TCustomComboBox>(from->Parent())) from = from->Parent();
    RPData()->MoveFocus(::GetKeyState(VK_SHIFT) < 0, from);
  }
  RepaintForFocusChange();
}

void TCustomRichPane::WMKillFocusRichPane(TMessage& message) {
  Inherited(&ClassInfo, message);
  RepaintForFocusChange();
}

void TCustomRichPane::RepaintForFocusChange() {
  if (FStyle && HandleAllocated() &&
      (FStyle->SelColor != FStyle->InactiveSelColor || FStyle->SelTextColor != FStyle->InactiveSelTextColor))
    Invalidate();
}

void TCustomRichPane::WMGetDlgCodeRichPane(TMessage& message) {
  message.Result = DLGC_WANTARROWS;
  if (FTabNavigation != rptnNone) message.Result |= DLGC_WANTTAB;
  if (FRPData && FRPData->FocusItemNo >= 0) message.Result |= DLGC_WANTALLKEYS;
}

}  // namespace tk
