// The skinned system menus: popup menus shown in place of a window's own system menu, so that the skin
// draws them and their items follow the window's state. TsSystemMenu is a form provider's, built from
// the form's real system menu with the form's own extra commands, the provider's user sub-menu and,
// when asked, the list of skins. Each item sends its WM_SYSCOMMAND to the window.
//   auto* menu = Create<TsSystemMenu>(provider);  // built at once; the provider owns it
//   menu->UpdateItems(/*rebuild=*/false);     // after the form's state changed
#pragma once

#include <vector>

#include "skins/forms/win32/SysSubMenu.h"
#include "toolkit/controls/PopupMenu.h"

namespace tk {

class TsSkinProvider;

// Which standard commands a skinned system menu shows and offers; the title buttons and the border
// window ask the same.
class TsCustomSysMenu : public TPopupMenu {
  TK_CLASS(TsCustomSysMenu)

  using TPopupMenu::TPopupMenu;

  virtual bool VisibleClose() = 0;
  virtual bool VisibleMax() = 0;
  virtual bool VisibleMin() = 0;
  virtual bool EnabledMax() = 0;
  virtual bool EnabledMin() = 0;
  virtual bool EnabledRestore() = 0;
};

class TsSystemMenu : public TsCustomSysMenu {
  TK_CLASS(TsSystemMenu)

  // Owned by `provider`, for its form; builds the items at once.
  explicit TsSystemMenu(TsSkinProvider* provider);

  // Empties the menu and builds it again from the form's system menu: Restore, Move, Size, Minimize,
  // Maximize, the form's extra commands, Close, and the user sub-menu where its Position puts it. A
  // form without a system menu gets no items.
  void BuildItems();
  // Shows and enables each standard item as the form's state allows; builds first with `rebuild` or
  // while the menu has no Close item.
  void UpdateItems(bool rebuild);
  // Puts the manager's skins in a sub-menu at the top, in columns of 20, the current one checked;
  // choosing one applies it. Replaces a list added before; nothing without a manager or skins.
  void AddSkinSelectItems();

  bool VisibleClose() override;
  bool VisibleMax() override;
  bool VisibleMin() override;
  bool EnabledMax() override;
  bool EnabledMin() override;
  bool EnabledRestore() override;
  bool RestoreVisible();
  bool SizeVisible();
  bool MoveEnabled();
  bool SizeEnabled();

  // How many of the form's own commands the menu shows.
  int ExtraCount = 0;
  TsSkinProvider* const Provider;  // borrowed: the owner
  TForm* const OwnerForm;          // borrowed: the provider's form
  // The standard items, owned by the menu as its components (borrowed here); nil until built.
  TMenuItem* ItemRestore = nullptr;
  TMenuItem* ItemMove = nullptr;
  TMenuItem* ItemSize = nullptr;
  TMenuItem* ItemMinimize = nullptr;
  TMenuItem* ItemMaximize = nullptr;
  TMenuItem* ItemClose = nullptr;
  // The item holding the copy of the user sub-menu; nil when none shows.
  TMenuItem* SubMenuItem = nullptr;

 private:
  HWND FormHandle() const;
  bool HasSystemMenu() const;
  bool IsIconicForm() const;
  bool IsMdiChild() const;
  // Visible Maximize or Minimize, by the border icon that offers it.
  bool CommandVisible(TBorderIcon icon) const;

  // ---- building
  TMenuItem* NewItem(const AnsiString& name, const AnsiString& caption, Longint command,
                     void (TsSystemMenu::*click)(TObject*));
  // The standard item of `command`, captioned (and given a shortcut) as the form's system menu has it,
  // else with the library's caption `captionId`.
  TMenuItem* AddStandardItem(HMENU sysMenu, const AnsiString& name, Word command, Word captionId,
                             void (TsSystemMenu::*click)(TObject*));
  void AddSeparator(const AnsiString& name = {});
  void AddExtraCommands(HMENU sysMenu);
  // The user sub-menu, when its Position is `position`.
  void AddSubMenu(TskMenuItemPos position);
  void RemoveSkinSelectItems();

  // ---- clicks
  void SendCommand(Word command);
  void RestoreClick(TObject* sender);
  void MoveClick(TObject* sender);
  void SizeClick(TObject* sender);
  void MinimizeClick(TObject* sender);
  void MaximizeClick(TObject* sender);
  void CloseClick(TObject* sender);
  void ExtraClick(TObject* sender);
  void SkinSelectClick(TObject* sender);

  // The skin names behind the skin list's items (by Tag), kept wide as the manager gave them.
  std::vector<WideString> FSkinNames;
};

}  // namespace tk
