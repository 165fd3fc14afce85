// The window menu of a skinned MDI frame: the entries the MDI client adds to it are drawn by the system
// alone, so the provider replaces them with menu items of its own, one per child, which the skin draws.
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// Marks the items the provider adds; the rest of the Tag is the child's index.
constexpr Longint kChildItemTag = 0x200;

// The entries the MDI client put in the popup: strings and separators that carry no menu item of ours.
void RemoveClientEntries(HMENU popup) {
  for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE;
    if (GetMenuItemInfoW(popup, UINT(i), TRUE, &info) && info.dwItemData == 0)
      DeleteMenu(popup, UINT(i), MF_BYPOSITION);
  }
}

}  // namespace

bool TsSkinProvider::BuildWindowMenu(TMessage& Message) {
  HMENU popup = reinterpret_cast<HMENU>(Message.WParam);
  if (FormWnd() && popup == GetSystemMenu(FormWnd(), FALSE))
    EnableMenuItem(popup, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
  auto* windowMenu = dynamic_cast<TMenuItem*>(OwnerForm->WindowMenu());
  if (windowMenu)
    for (int i = windowMenu->Count() - 1; i >= 0; --i)
      if (windowMenu->Items(i)->Tag() & kChildItemTag) windowMenu->Delete(i);
  if (OwnerForm->FormStyle() != fsMDIForm || OwnerForm->MDIChildCount() == 0 || !windowMenu) return false;
  if (popup != windowMenu->Handle()) return false;
  for (int i = 0; i < windowMenu->Count(); ++i) windowMenu->Items(i)->InitiateAction();
  RemoveClientEntries(popup);
  const int count = windowMenu->Count();
  if (count == 0 || windowMenu->Items(count - 1)->Caption() != "-") {
    auto* separator = Create<TMenuItem>(windowMenu);
    separator->SetCaption("-");
    separator->SetTag(kChildItemTag);
    windowMenu->Add(separator);
  }
  TCustomForm* active = OwnerForm->ActiveMDIChild();
  for (int i = 0; i < OwnerForm->MDIChildCount(); ++i) {
    TCustomForm* child = OwnerForm->MDIChildren(i);
    if (!child->Visible()) continue;
    auto* item = Create<TMenuItem>(windowMenu);
    item->SetCaption(WideToAnsi(child->Caption()));
    item->OnClick = TNotifyEvent(this, &TsSkinProvider::MdiWindowItemClick);
    item->SetTag(i | kChildItemTag);
    item->SetChecked(child == active);
    windowMenu->Add(item);
  }
  Message.Result = 0;
  return true;
}

void TsSkinProvider::MdiWindowItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  const int index = int(item->Tag() & ~kChildItemTag);
  if (index >= 0 && index < OwnerForm->MDIChildCount()) OwnerForm->MDIChildren(index)->BringToFront();
}

}  // namespace tk
