// TskSysSubMenu: a user sub-menu that a form's skinned system menu shows among its own items, at the
// top, at the bottom or just above Close. It holds no menu of its own: the system menu copies the items
// of PopupMenu each time it builds.
//   provider->SysSubMenu()->SetCaption(u"Tools");
//   provider->SysSubMenu()->SetPopupMenu(toolsMenu);  // borrowed; forgotten when toolsMenu goes
#pragma once

#include <memory>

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

  TskSysSubMenu();
  ~TskSysSubMenu() override;
  TskSysSubMenu(const TskSysSubMenu&) = delete;
  TskSysSubMenu& operator=(const TskSysSubMenu&) = delete;
  void Assign(TPersistent* source) override;

  const WideString& Caption() const { return FCaption; }
  void SetCaption(const WideString& value) { FCaption = value; }
  // Borrowed; set back to nil when the menu is destroyed.
  TPopupMenu* PopupMenu() const;
  void SetPopupMenu(TPopupMenu* value);
  TskMenuItemPos Position() const { return FPosition; }
  void SetPosition(TskMenuItemPos value) { FPosition = value; }

  // The sub-menu shows only with both a caption and a menu.
  bool IsShown() const { return !FCaption.empty() && PopupMenu(); }

 private:
  class TMenuWatch;

  WideString FCaption;
  std::unique_ptr<TMenuWatch> FMenuWatch;  // holds PopupMenu and hears when it goes
  TskMenuItemPos FPosition = ipBeforeClose;
};

}  // namespace tk
