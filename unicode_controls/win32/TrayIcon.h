// TTrayIcon: an icon in the notification area with click, double-click, mouse and balloon events, its
// popup menu, icon cycling through an image list, and the main window's hiding to the tray. All icons
// share one hidden window (TTrayIconHandler) that receives the shell's notifications.
#pragma once

#include <deque>
#include <map>
#include <memory>

#include "toolkit/classes/Component.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/controls/Window.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "unicode_controls/win32/SimpleTimer.h"
#include "unicode_controls/win32/UniMessages.h"
// After the Windows header it needs.
#include <shellapi.h>

namespace tk {

class TCustomImageList;
class TIcon;
class TPopupMenu;
class TWinControl;

using TCycleEvent = TMethodPtr<void(TObject* Sender, int NextIndex)>;
using TStartupEvent = TMethodPtr<void(TObject* Sender, bool& ShowMainForm)>;

// The shell's notification-area call (Shell_NotifyIconW by default). Tests replace it to record what
// the shell is handed; returns the binding it replaces, nullptr puts the system's call back.
using TShellNotifyIcon = BOOL(WINAPI*)(DWORD message, NOTIFYICONDATAW* data);
TShellNotifyIcon SetShellNotifyIconBinding(TShellNotifyIcon binding);

// The registered "TaskbarCreated" message, which the shell broadcasts when the taskbar is made again;
// 0 when it is not registered.
UINT TaskbarCreatedMessage();

class TTrayIcon;

// The window all tray icons share, and the map from the small ids the shell is given to live icons.
class TTrayIconHandler : public TObject {
  TK_CLASS(TTrayIconHandler)

  TTrayIconHandler();
  ~TTrayIconHandler() override;
  TTrayIconHandler(const TTrayIconHandler&) = delete;
  TTrayIconHandler& operator=(const TTrayIconHandler&) = delete;

  // The window, made when first needed: icons that never reach the shell make none.
  HWND Handle();
  // Whether `wnd` is the window, without making it.
  bool Owns(HWND wnd) const { return FHandle && FHandle == wnd; }
  Cardinal RefCount() const { return static_cast<Cardinal>(FIcons.size()); }

 private:
  friend class TTrayIcon;
  static UINT AddIcon(TTrayIcon* icon);
  static void RemoveIcon(UINT id);
  void WndProc(TMessage& message);
  // The notification's icon, when it still lives, acts on it.
  void Notify(UINT id, UINT notification);

  struct TNotification {
    UINT Id;
    UINT Notification;
  };

  HWND FHandle = nullptr;
  UINT FLastId = 0;
  std::map<UINT, TTrayIcon*> FIcons;   // borrowed: each icon removes itself when it goes
  std::deque<TNotification> FWaiting;  // the shell's notifications, in their order, each with its post
  TSelfPostedMessages FOwnPosts;
};

// The process's one handler, nil while no tray icon exists.
TTrayIconHandler* TrayIconHandler();

class TTrayIcon : public TComponent {
  TK_CLASS(TTrayIcon)
  TK_PUBLISHED_PROPERTIES

  explicit TTrayIcon(TComponent* owner);
  ~TTrayIcon() override;

  // ---- published
  bool DesignPreview() const { return FDesignPreview; }
  void SetDesignPreview(bool value);
  TCustomImageList* IconList() const { return FIconList; }
  void SetIconList(TCustomImageList* value);
  bool CycleIcons() const { return FCycleIcons; }
  void SetCycleIcons(bool value);
  Cardinal CycleInterval() const { return FCycleInterval; }
  void SetCycleInterval(Cardinal value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  // The tip; the shell shows at most its first 127 characters.
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* value);
  bool IconVisible() const { return FIconVisible; }
  void SetIconVisible(bool value);
  int IconIndex() const { return FIconIndex; }
  void SetIconIndex(int value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value);
  bool LeftPopup() const { return FLeftPopup; }
  void SetLeftPopup(bool value) { FLeftPopup = value; }
  bool WantEnterExitEvents() const { return FWantEnterExitEvents; }
  void SetWantEnterExitEvents(bool value);
  bool MinimizeToTray() const { return FMinimizeToTray; }
  void SetMinimizeToTray(bool value) { FMinimizeToTray = value; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TCycleEvent OnCycle;
  TStartupEvent OnStartup;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseExit;
  TNotifyEvent OnMinimizeToTray;
  // The balloon events get the shared TTrayIconHandler as Sender, whatever Enabled says.
  TNotifyEvent OnBalloonHintShow;
  TNotifyEvent OnBalloonHintHide;
  TNotifyEvent OnBalloonHintTimeout;
  TNotifyEvent OnBalloonHintClick;

  // ---- operations
  // The shell's uID of this icon: a small number, unique among the live icons.
  UINT Id() const { return FIconData.uID; }
  // The record handed to the shell.
  const NOTIFYICONDATAW& IconData() const { return FIconData; }
  // Adds, removes or updates the icon; whether the shell call succeeded (false when nothing was sent).
  virtual bool ShowIcon();
  virtual bool HideIcon();
  virtual bool ModifyIcon();
  // Asked at design time when a preview has no icon.
  virtual bool UseDefaultIcon() { return true; }
  // Brings the main form back from the tray, or hides it and the taskbar button there (only with a
  // windowed owner and a main form).
  void ShowMainForm();
  void HideMainForm();
  void ShowMenuAtCursor();
  void ShowMenuAt(int x, int y);
  // 0: classic notifications; 1: the shell's version 3 notifications.
  void SetNotifyBehaviour(Byte value);

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  virtual void Click();
  virtual void DblClick();
  virtual void Cycle();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseEnter();
  virtual void MouseExit();
  // Hides the main form to the tray and shows the icon.
  virtual void DoMinimizeToTray();

 private:
  friend class TTrayIconHandler;
  void Notify(UINT notification);
  bool UpdateIconData();
  bool Send(DWORD message);
  // Every shell call goes through here: with the shared window as the icon's window and the icon data
  // refreshed, none while the definition is read, and keeping track of whether the tray holds the icon.
  bool CallShell(DWORD message);
  bool Designing() const;
  void IconChanged(TObject* sender);
  void ClickStep(TObject* sender);
  void ExitPoll(TObject* sender);
  void CycleStep(TObject* sender);
  int NextIndex() const;
  bool ApplicationWindowHook(TMessage& message);
  void HookOwnerWindow();
  void UnhookOwnerWindow();
  void OwnerWindowProc(TMessage& message);
  bool MinimizeToTrayCheck();
  void HideApplicationWindow();
  TWinControl* OwnerControl() const;

  bool FEnabled = true;
  TOwned<TIcon> FIcon;
  bool FIconVisible = false;
  bool FInTray = false;  // added to the shell's tray and not deleted since
  AnsiString FHint;
  bool FShowHint = true;
  TPopupMenu* FPopupMenu = nullptr;  // borrowed, with a free notification
  bool FLeftPopup = false;
  bool FMinimizeToTray = false;
  bool FClickPending = false;
  bool FClickReady = false;
  std::unique_ptr<TSimpleTimer> FCycleTimer;
  std::unique_ptr<TSimpleTimer> FClickTimer;
  std::unique_ptr<TSimpleTimer> FExitTimer;
  TPoint FLastMove{};
  bool FExited = true;
  bool FWantEnterExitEvents = false;
  Byte FNotifyBehaviour = 0;
  bool FDoubleClicked = false;
  int FIconIndex = 0;
  bool FDesignPreview = false;
  bool FPreviewing = false;
  bool FStartupPending = true;
  TCustomImageList* FIconList = nullptr;  // borrowed, with a free notification
  bool FCycleIcons = false;
  Cardinal FCycleInterval = 0;
  // The owner's window procedure in the toolkit's chain, put back by UnhookOwnerWindow.
  TWndMethod FOldOwnerProc;
  bool FOwnerHooked = false;
  bool FAppHooked = false;
  NOTIFYICONDATAW FIconData{};
  // False once the icon is destroyed: an event handler may free the icon (a Close command frees the
  // form that owns it), and the code that raised the event must not touch it afterwards.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace tk
