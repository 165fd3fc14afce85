// TskSystemMenu, the fixed skinned system menu of a skinned system dialog: Restore, Move, Size,
// Minimize, Maximize and Close (Alt+F4), shown or greyed by what the dialog's styles allow; each sends
// its WM_SYSCOMMAND to the dialog. The dialog's handler makes it, links itself and pops it up.
//   auto menu = Own(Create<TskSystemMenu>(nullptr));
//   menu->DialogWnd = this;  // an ISysMenuDialog
//   menu->UpdateItems();
#pragma once

#include "skins/forms/win32/SystemMenu.h"

namespace tk {

// How a skinned system dialog's frame looks, read from its styles.
enum class DialogBorderKind {
  dbkDialog,       // a modal frame
  dbkSingle,       // a fixed frame
  dbkNone,         // a popup without caption
  dbkSizeable,     // a sizing frame
  dbkToolWindow,   // a fixed tool window
  dbkSizeToolWin,  // a sizing tool window
};

// What the dialog system menu asks of the dialog's handler.
class ISysMenuDialog {
 public:
  virtual HWND DialogHandle() const = 0;
  virtual DialogBorderKind BorderKind() const = 0;
  virtual bool HasSysMenu() const = 0;
  virtual bool HasMinButton() const = 0;
  virtual bool HasMaxButton() const = 0;
  virtual bool MinEnabled() const = 0;
  virtual bool MaxEnabled() const = 0;
  virtual bool RestoreEnabled() const = 0;
  virtual bool RestoreVisible() const = 0;

 protected:
  ~ISysMenuDialog() = default;
};

class TskSystemMenu : public TsCustomSysMenu {
  TK_CLASS(TskSystemMenu)

  explicit TskSystemMenu(TComponent* owner);

  // Shows and enables each item as the dialog's styles and state allow.
  void UpdateItems();

  // Only Close follows the dialog; the border window offers a dialog no other title button.
  bool VisibleClose() override { return DialogWnd && DialogWnd->HasSysMenu(); }
  bool VisibleMax() override { return false; }
  bool VisibleMin() override { return false; }
  bool EnabledMax() override { return false; }
  bool EnabledMin() override { return false; }
  bool EnabledRestore() override { return false; }

  ISysMenuDialog* DialogWnd = nullptr;  // borrowed: the handler that made the menu
  // Borrowed: the standard items, owned by the menu as its components.
  TMenuItem* miRestore;
  TMenuItem* miMove;
  TMenuItem* miSize;
  TMenuItem* miMinimize;
  TMenuItem* miMaximize;
  TMenuItem* miClose;

 private:
  TMenuItem* AddItem(const AnsiString& name, Word captionId, Word command);
  void SendCommand(TObject* sender);
};

}  // namespace tk
