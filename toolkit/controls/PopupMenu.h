// TPopupMenu, the context menu shown at a point, and TPopupList, the process-wide hidden window that
// receives the messages of every open popup menu.
#pragma once

#include <vector>

#include "toolkit/classes/Set.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Menu.h"

namespace tk {

TK_ENUM(TPopupAlignment, paLeft, paRight, paCenter)
TK_ENUM(TTrackButton, tbRightButton, tbLeftButton)
TK_ENUM(TMenuAnimations, maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone)
using TMenuAnimation = TSet<TMenuAnimations>;

// A control's PopupMenu (IControlPopupMenu): the control shows it for its context menu and hands it the
// key presses of its shortcuts.
class TPopupMenu : public TMenu, public IControlPopupMenu {
  TK_CLASS(TPopupMenu)
  TK_PUBLISHED_PROPERTIES

  // Joins the popup list.
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // Shows the menu at screen point (x, y) and returns when it closes, after the chosen item's OnClick
  // ran: OnPopup first, then the items' actions are updated.
  virtual void Popup(int x, int y);
  TPoint PopupPoint() const { return FPopupPoint; }

  // Popup for `control`, which becomes the PopupComponent.
  void PopupFor(TControl* control, int x, int y) override;
  bool IsShortCut(TMessage& message) override { return TMenu::IsShortCut(message); }
  using TMenu::IsShortCut;

  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment value) { FAlignment = value; }
  bool AutoPopup() const override { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  TTrackButton TrackButton() const { return FTrackButton; }
  void SetTrackButton(TTrackButton value) { FTrackButton = value; }
  TMenuAnimation MenuAnimation() const { return FMenuAnimation; }
  void SetMenuAnimation(TMenuAnimation value) { FMenuAnimation = value; }
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext value) { FHelpContext = value; }
  // The control the menu was shown for (set by the control before Popup); cleared when it goes.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value);

  UINT TextAlignment() const override;

  TNotifyEvent OnPopup;

 protected:
  virtual void DoPopup(TObject* sender);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TPoint FPopupPoint{-1, -1};
  TPopupAlignment FAlignment = paLeft;
  bool FAutoPopup = true;
  TTrackButton FTrackButton = tbRightButton;
  TMenuAnimation FMenuAnimation;
  THelpContext FHelpContext = 0;
  TComponent* FPopupComponent = nullptr;  // borrowed
};

// The popup menus of the process and the window that owns them while they show: it receives WM_COMMAND,
// WM_INITMENUPOPUP, WM_MENUSELECT (the application's hint shows the selected item's long hint, or none),
// WM_MENUCHAR, WM_DRAWITEM and WM_MEASUREITEM and hands each to the menu it belongs to. A descendant may
// replace the process's list (SetPopupList) and handle messages before the inherited WndProc.
class TPopupList : public TObject {
  TK_CLASS(TPopupList)

  TPopupList();
  ~TPopupList() override;
  TPopupList(const TPopupList&) = delete;
  TPopupList& operator=(const TPopupList&) = delete;

  void Add(TPopupMenu* menu);
  void Remove(TPopupMenu* menu);
  int Count() const { return static_cast<int>(FMenus.size()); }
  TPopupMenu* Items(int index) const { return FMenus.at(static_cast<size_t>(index)); }

  // The hidden window ("TPUtilWindow"), made on first use.
  HWND Window();

 protected:
  virtual void WndProc(TMessage& message);

  std::vector<TPopupMenu*> FMenus;  // borrowed; each menu leaves when it goes
  HWND FWindow = nullptr;
};

// The process's popup list, made on first use.
TPopupList* PopupList();
// Makes `value` (borrowed) the process's popup list and returns the previous one; nil brings back the
// toolkit's own, which lives until the program ends.
TPopupList* SetPopupList(TPopupList* value);

}  // namespace tk
