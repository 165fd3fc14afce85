// Menus with wide captions and hints: TUniMenuItem keeps them beside the toolkit's 8-bit ones (and in
// step with the hot key the toolkit may move), shows them in the Windows menu and draws them when owner
// drawn; TUniPopupMenu and TUniPopupList put a popup item's wide hint into the application's hint.
#pragma once

#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/PopupMenu.h"

namespace tk {

class TCanvas;

class TUniMenuItem : public TMenuItem {
  TK_CLASS(TUniMenuItem)
  TK_PUBLISHED_PROPERTIES

  explicit TUniMenuItem(TComponent* owner) : TMenuItem(owner) {}

  // The wide caption, first re-aligned with the 8-bit one when the toolkit moved the hot key there.
  WideString Caption();
  void SetCaption(const WideString& value);
  WideString Hint();
  void SetHint(const WideString& value);
  // Not stored while the linked action supplies them.
  bool IsCaptionStored();
  bool IsHintStored();

  // The shortcut texts follow the keyboard layout: a new layout refreshes the entry first.
  void InitiateAction() override;
  void Loaded() override;
  void AdvancedDrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state, bool topLevel) override;
  void MeasureItem(TCanvas* canvas, int& width, int& height) override;

 protected:
  friend void UpdateWideMenuItem(TMenuItem* item, TMenu* menu);
  void DefineProperties(TFiler* filer) override;
  void MenuChanged(bool rebuild) override;
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TActionLinkClass GetActionLinkClass() override;
  WideString EntryText() override;
  // The caption and shortcut in wide text where DrawDefault put the 8-bit ones.
  void DrawWideMenuItemText(TCanvas* canvas, const TRect& rect, TOwnerDrawState state, bool topLevel);
  // One text in the item's colours: embossed when disabled, bold for the default item, mirrored in a
  // right-to-left menu.
  void DrawWideMenuText(TCanvas* canvas, const WideString& text, TRect& rect, bool selected, UINT flags);

 private:
  WideString FWideCaption;
  WideString FWideHint;
  HKL FKeyboardLayout = nullptr;    // the layout of the last update of the Windows entry
  bool FIgnoreMenuChanged = false;  // while the texts are swapped out around the toolkit's drawing
};

// The link of a TUniMenuItem to its action: wide captions compare without hot keys and case, and the
// item takes the wide texts the action means.
class TUniMenuActionLink : public TMenuActionLink {
  TK_CLASS(TUniMenuActionLink)

  explicit TUniMenuActionLink(TObject* client) : TMenuActionLink(As<TUniMenuItem>(client)) {}

  bool IsCaptionLinked() override;
  bool IsHintLinked() override;
  void SetCaption(const AnsiString& value) override;
  void SetHint(const AnsiString& value) override;

 private:
  TUniMenuItem* UniItem() const { return static_cast<TUniMenuItem*>(FClient); }
};

// A popup menu whose items' wide hints become the application's hint while it shows.
class TUniPopupMenu : public TPopupMenu {
  TK_CLASS(TUniPopupMenu)

  // Moves from the toolkit's popup list to the Unicode one.
  explicit TUniPopupMenu(TComponent* owner);
  ~TUniPopupMenu() override;
  // The Unicode popup list stands in for the toolkit's while the menu shows.
  void Popup(int x, int y) override;

 protected:
  void DoChange(TMenuItem* source, bool rebuild) override;
};

// The window of the Unicode popup menus: the selected item's wide long hint goes to the application.
class TUniPopupList : public TPopupList {
  TK_CLASS(TUniPopupList)

  // `saved` (borrowed) is the toolkit's popup list, put back when a menu loop starts.
  explicit TUniPopupList(TPopupList* saved) : FSavedPopupList(saved) {}
  TPopupList* SavedPopupList() const { return FSavedPopupList; }

 protected:
  void WndProc(TMessage& message) override;

 private:
  TPopupList* FSavedPopupList;
};

// The process's Unicode popup list, made on first use.
TUniPopupList* UniPopupList();

// The wide hint of a TUniMenuItem, the widened 8-bit hint of any other item.
WideString GetMenuItemHint(TMenuItem* item);
// Writes the wide caption (and shortcut) of `item` into its Windows entry when the entry shows other
// text; `menu` is the item's menu. Nothing for a hidden, owner-drawn, bitmap or separator entry.
void UpdateWideMenuItem(TMenuItem* item, TMenu* menu);
// The same for `item`'s sub-items, last to first and all the way down, then `item` itself.
void UpdateWideMenuItems(TMenuItem* item, TMenu* menu);
// On right-to-left locales the system shows the first visible entry of a menu with 8-bit text after a
// layout change; its wide text is written again.
void RefreshFirstVisibleItem(TMenu* menu);

}  // namespace tk
