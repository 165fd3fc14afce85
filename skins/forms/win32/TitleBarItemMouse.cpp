// A title-bar item under the left button: tabs of a group release each other, a menu button opens its
// drop-down menu under itself, and the hint while the item is hot.
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleHint.h"
#include "skins/forms/win32/TitleItemAnimation.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/PopupMenu.h"

namespace tk {

// Turns mouse presses and releases into clicks, tab selection and drop-down menus, and shows or
// drops the item's hint. MouseDown sets Pressed, MouseUp turns a Pressed that is still set into a
// click, and DoClick clears the flag so that one press does not click twice. A tab that is up
// clicks on the press, a button or menu with a filled drop-down once Popup returns, and other
// items on release.
void TskTitleBarItem::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (Pressed || !FEnabled) return;
  Pressed = true;
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
  switch (FStyle) {
    case bsTab:
      if (!FDown) {
        // OnClick runs before the group changes, so its handler still finds the previously chosen
        // tab down.
        DoClick();
        TskTitleItems* items = TitleBar() ? TitleBar()->Items() : nullptr;
        for (int i = 0; items && i < items->Count(); ++i) {
          TskTitleBarItem* other = items->Items(i);
          if (other != this && other->Visible() && other->Group() == FGroup && other->Down())
            other->SetDown(false);
        }
        SetDown(true);
      }
      return;
    case bsButton:
    case bsMenu:
      break;
    default:
      return;
  }
  if (!FDropdownMenu || FDropdownMenu->Items()->Count() == 0) return;
  TForm* form = TitleForm();
  TForm* shownOn = HostForm ? HostForm : form;
  if (form) FDropdownMenu->SetWindowHandle(form->Handle());
  MenuShown = true;
  FDropdownMenu->Popup(Bounds.Left + (shownOn ? shownOn->Left() : 0),
                       Bounds.Bottom + (shownOn ? shownOn->Top() : 0));
  MenuShown = false;
  State = 0;
  Free(Animation);
  Changed(false);
  FDropdownMenu->SetWindowHandle(nullptr);
  DoClick();
}

void TskTitleBarItem::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!FEnabled) return;
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
  // Pressed is already false if MouseDown went through the drop-down menu and clicked there. Tabs
  // are left out because they click on the press.
  if (Pressed && FStyle != bsTab) DoClick();
  Pressed = false;
}

void TskTitleBarItem::DoClick() {
  Pressed = false;
  if (OnClick) OnClick(this);
}

void TskTitleBarItem::ShowItemHint() {
  TsTitleBar* bar = TitleBar();
  if (FShowHint && bar && bar->HostForm) ShowTitleHint(HintWindow, FHint, bar->HostForm);
}

void TskTitleBarItem::HideItemHint() { HintWindow.reset(); }

}  // namespace tk
