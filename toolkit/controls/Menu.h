// TMenu, the component that holds a tree of menu items and its Windows menu, and TMainMenu, the menu bar
// of a form.
#pragma once

#include <memory>

#include "toolkit/controls/Form.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

class TMenu : public TComponent {
  TK_CLASS(TMenu)

  explicit TMenu(TComponent* owner);
  // Frees the item tree.
  ~TMenu() override;

  // The root item; the menu's entries are its sub-items.
  TMenuItem* Items() const { return FItems.get(); }
  // The Windows menu, made and filled on demand.
  virtual HMENU Handle();
  bool HandleAllocated() const { return FItems->HandleAllocated(); }

  // Borrowed; items draw their ImageIndex from it, which makes them owner-drawn.
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* value);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value);
  bool IsOwnerDraw() const { return FOwnerDraw || Images() != nullptr; }
  // A main menu of a form other than the main form shows in the main form's bar while its form is active
  // (an MDI child's shows in its frame's in any case).
  bool AutoMerge() const { return FAutoMerge; }
  void SetAutoMerge(bool value);
  // The window the menu belongs to (the form of a menu bar); told of changes.
  HWND WindowHandle() const { return FWindowHandle; }
  virtual void SetWindowHandle(HWND value);

  // The item with this command id, submenu handle or shortcut, among the items of a merged menu too; nil
  // when none.
  TMenuItem* FindItem(UINT_PTR value, TFindItemKind kind) const;
  // WM_COMMAND: clicks the item of that command id; true when the menu has it.
  bool DispatchCommand(Word command);
  // WM_INITMENUPOPUP: the item whose submenu opens is clicked (its OnClick can fill it); true when found.
  bool DispatchPopup(HMENU menu);
  // Keyboard: the enabled item of that shortcut updates its action and clicks; true when one did.
  virtual bool IsShortCut(TShortCut shortCut);
  // The same for a key message (WM_KEYDOWN, WM_SYSKEYDOWN).
  bool IsShortCut(TMessage& message);
  // The menu messages of the window that shows the menu: WM_COMMAND of a menu, WM_INITMENUPOPUP,
  // WM_MENUSELECT (the application's hint becomes the item's long hint; emptied when the menu closes),
  // WM_MENUCHAR, and WM_DRAWITEM and WM_MEASUREITEM of its items. True, with the message's Result, when
  // the message was this menu's.
  bool MenuMessage(TMessage& message);
  // WM_MEASUREITEM and WM_DRAWITEM of the menu's owner-drawn items (ODT_MENU), with the menu font and
  // colours on a canvas over the system's device context; false when the item is not the menu's.
  bool DispatchMeasureItem(MEASUREITEMSTRUCT& measure);
  bool DispatchDrawItem(const DRAWITEMSTRUCT& draw);
  // Hot keys of owner-drawn items (WM_MENUCHAR): the MNC_EXECUTE answer for the visible item of the
  // submenu `menu` whose caption's hot key is `key`; 0 when none matches.
  LRESULT ProcessMenuChar(HMENU menu, char key);
  // Refills every Windows menu of the tree (after a change that affects all items, like OwnerDraw).
  void RebuildItems();
  // The items update themselves from their actions, all the way down (the idle processing).
  void UpdateItems();

  // The reading order: while ParentBiDiMode (the default) the owner control's, or the application's for
  // a menu no control owns; else the menu's own.
  // Right-to-left menus run their entries from the right and mirror their texts.
  TBiDiMode BiDiMode() const;
  void SetBiDiMode(TBiDiMode value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool value);
  bool IsRightToLeft() const { return BiDiMode() != bdLeftToRight; }
  bool UseRightToLeftAlignment() const { return BiDiMode() == bdRightToLeft; }

  // The alignment of item texts (DT_LEFT, DT_RIGHT or DT_CENTER).
  virtual UINT TextAlignment() const { return DT_LEFT; }

  TMenuChangeEvent OnChange;

  // BiDiMode is stored only when the menu has its own.
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }

  // Streaming: the root item's sub-items the root owns are the menu's children.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;
  void Loaded() override;

 protected:
  friend class TMenuItem;
  // A change in the tree; `source` is the item that changed (nil for the menu as a whole).
  virtual void MenuChanged(TObject* sender, TMenuItem* source, bool rebuild);
  // Fires OnChange.
  virtual void DoChange(TMenuItem* source, bool rebuild);
  // The kind of Windows menu the root item makes: a popup menu, or a menu bar.
  virtual bool IsMenuBar() const { return false; }

 private:
  void ImageListChange(TObject* sender);

  TOwned<TMenuItem> FItems;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  bool FOwnerDraw = false;
  bool FAutoMerge = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  HWND FWindowHandle = nullptr;
};

// The menu bar of a form (its Menu); the form shows the bar's Windows menu and hands it the menu
// messages and key presses (IFormMenu).
class TMainMenu : public TMenu, public IFormMenu {
  TK_CLASS(TMainMenu)
  TK_PUBLISHED_PROPERTIES

  using TMenu::TMenu;

  // A window of its own for the bar, outside a form: a change redraws the bar and sends the window
  // CM_MENUCHANGED.
  void SetWindowHandle(HWND value) override;

  // Shows the items of `menu` in this bar in place of the own items of the same GroupIndex, the groups in
  // GroupIndex order; replaces the menu merged before. Nil takes the merged menu out.
  void Merge(TMainMenu* menu);
  // Takes `menu` out again when it is the one merged.
  void Unmerge(TMainMenu* menu);

  HMENU MenuHandle() override { return Handle(); }
  bool MenuMessage(TMessage& message) override { return TMenu::MenuMessage(message); }
  bool IsShortCut(TMessage& message) override { return TMenu::IsShortCut(message); }
  using TMenu::IsShortCut;
  void UpdateItems() override { TMenu::UpdateItems(); }
  bool IsAutoMerge() override { return AutoMerge(); }
  void MergeMenu(IFormMenu* menu, bool merge) override;

 protected:
  // Tells the form that shows the bar (or the window of SetWindowHandle) with CM_MENUCHANGED.
  void DoChange(TMenuItem* source, bool rebuild) override;
  bool IsMenuBar() const override { return true; }
};

}  // namespace tk
