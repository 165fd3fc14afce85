// Which title element is hot or pressed: each element's state follows the mouse, and only the elements
// whose state changed are painted again.
#include "skins/core/win32/SkinCommonData.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleButtons.h"
#include "skins/forms/win32/TitleItemAnimation.h"
#include "toolkit/controls/Form.h"

namespace tk {

namespace {

// Tests the range alone; callers still compare the index with Count() before they ask for Items().
bool IsUserButtonCode(Longint code) { return code >= teUserButton && code < teUserButton + 256; }

// The window's own system menu offers SC_MAXIMIZE: a maximized MDI child's restore button follows it.
bool OwnMenuEnablesMaximize(TForm* form) {
  if (!form || !form->HandleAllocated()) return false;
  // GetMenuState answers -1 for a command the menu does not hold, and that counts as not enabled.
  const UINT state = GetMenuState(GetSystemMenu(form->Handle(), FALSE), SC_MAXIMIZE, MF_BYCOMMAND);
  return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

// Finds the record whose State the painting uses. The three MDI buttons have their own fields;
// other codes go to ButtonOf, whose enabled and userIndex results are dropped here. Null means the
// code has no record, so callers test the result.
CaptionBtnRec* TsSkinProvider::ElementRecord(Longint code) {
  switch (code) {
    case teMdiClose:
      return &MdiCloseBtn;
    case teMdiRestore:
      return &MdiMaxBtn;
    case teMdiMinimize:
      return &MdiMinBtn;
    default:
      break;
  }
  if (code < 1 || !TitleButtons()) return nullptr;
  bool enabled = true;
  int userIndex = -1;
  return ButtonOf(code, enabled, userIndex);
}

TskTitleBarItem* TsSkinProvider::TitleBarItemOf(Longint code) const {
  if (!FTitleBar || code < teTitleBarItem || code >= teTitleBarItem + 256) return nullptr;
  return FTitleBar->ItemAt(int(code - teTitleBarItem));
}

// Takes back the hot or pressed look but paints nothing: the caller paints the element afterwards,
// once its state is 0.
void TsSkinProvider::LeaveElement(Longint code) {
  if (CaptionBtnRec* btn = ElementRecord(code)) btn->State = 0;
  if (IsUserButtonCode(code) && code - teUserButton < TitleButtons()->Count())
    HideTitleButtonHint(TitleButtons()->Items(code - teUserButton));
  if (TskTitleBarItem* item = TitleBarItemOf(code)) {
    if (item->OnMouseLeave) item->OnMouseLeave(item);
    item->HideItemHint();
    item->SetState(0);
  }
}

void TsSkinProvider::SetHotElement(Longint code, bool repaint) {
  if (code == HotElement || !DrawNonClientArea()) return;
  const Longint old = HotElement;
  if (old > 0) {
    LeaveElement(old);
    if (repaint) PaintCaptionButton(old);
  }
  // Stored even while a button is held, though the element is not lit then. A later call with the
  // same code returns at the top, so NcButtonUpOnTitleItem lights such an item itself.
  HotElement = code;
  // While a button is held down no other element lights up.
  if (CaptionBtnPressed || code < 1) return;
  if (CaptionBtnRec* btn = ElementRecord(code)) btn->State = 1;
  if (IsUserButtonCode(code) && code - teUserButton < TitleButtons()->Count())
    ShowTitleButtonHint(TitleButtons()->Items(code - teUserButton));
  if (TskTitleBarItem* item = TitleBarItemOf(code)) {
    if (item->OnMouseEnter) item->OnMouseEnter(item);
    item->SetState(1);
    item->ShowItemHint();
  }
  if (repaint) PaintCaptionButton(code);
}

// PressedElement keeps its last code after the release, so it means something only while
// CaptionBtnPressed is set.
bool TsSkinProvider::ElementPressed(Longint code) const {
  return CaptionBtnPressed && PressedElement == code;
}

// Puts the element in state 2 (0 is plain, 1 is hot) and records it, so that the release can be
// matched with ElementPressed.
void TsSkinProvider::PressElement(Longint code) {
  if (code != HotElement && HotElement > 0) {
    LeaveElement(HotElement);
    PaintCaptionButton(HotElement);
  }
  bool allowed = true;
  if (code == teMaximize)
    allowed = SysMenu && (SysMenu->EnabledMax() || (FormZoomed() && SysMenu->EnabledRestore()));
  else if (code == teMdiRestore)
    allowed = OwnMenuEnablesMaximize(MaxMdiChildProvider ? MaxMdiChildProvider->OwnerForm : OwnerForm);
  // A refused press records nothing as pressed.
  if (!allowed) {
    HotElement = teNone;
    return;
  }
  TskTitleBarItem* item = TitleBarItemOf(code);
  if (item && item->Style() == bsTab) {
    // A tab shows its press by going down, which paints the whole title again.
    delete item->Animation;
    // Returns before the press is recorded, so ElementPressed does not report the tab; the release
    // goes by the item's own Pressed.
    HotElement = teNoneUntilMoved;
    return;
  }
  HotElement = code;
  if (CaptionBtnRec* btn = ElementRecord(code)) btn->State = 2;
  if (item) item->SetState(2);
  CaptionBtnPressed = true;
  PressedElement = code;
  PaintCaptionButton(code);
}

}  // namespace tk
