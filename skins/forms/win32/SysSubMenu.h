// TskSysSubMenu: a submenu of the user's that the skinned system menu shows; it holds no menu of its own,
// the system menu copies the items of PopupMenu.
//   provider->SysSubMenu()->SetCaption(u"Tools");
//   provider->SysSubMenu()->SetPopupMenu(pmTools);
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TPopupMenu;

TK_ENUM(TskMenuItemPos, ipTop, ipBottom, ipBeforeClose)

class TskSysSubMenu : public TPersistent {
  TK_CLASS(TskSysSubMenu)
  TK_PUBLISHED_PROPERTIES

  TskSysSubMenu() = default;

  void Assign(TPersistent* source) override;

  const WideString& Caption() const { return FCaption; }
  void SetCaption(const WideString& value) { FCaption = value; }
  // Borrowed.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value) { FPopupMenu = value; }
  TskMenuItemPos Position() const { return FPosition; }
  void SetPosition(TskMenuItemPos value) { FPosition = value; }

 private:
  WideString FCaption;
  TPopupMenu* FPopupMenu = nullptr;
  TskMenuItemPos FPosition = ipBeforeClose;
};

}  // namespace tk
