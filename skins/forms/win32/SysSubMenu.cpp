// The user's submenu in the skinned system menu.
#include "skins/forms/win32/SysSubMenu.h"

#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/PopupMenu.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskSysSubMenu, TPersistent)
TK_PROPERTIES(TskSysSubMenu, TK_PROPERTY(Caption, FCaption, SetCaption),
              TK_PROPERTY(PopupMenu, FPopupMenu, SetPopupMenu),
              TK_PROPERTY(Position, FPosition, SetPosition, TK_DEFAULT(ipBeforeClose)))

void TskSysSubMenu::Assign(TPersistent* source) {
  if (auto* menu = dynamic_cast<TskSysSubMenu*>(source)) {
    FCaption = menu->FCaption;
    FPopupMenu = menu->FPopupMenu;
    FPosition = menu->FPosition;
    return;
  }
  TPersistent::Assign(source);
}

}  // namespace tk
