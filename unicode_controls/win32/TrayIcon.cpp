// TTrayIcon: the shell notifications through the shared window, clicks told apart from double clicks
// with a timer, icon cycling, the enter and exit polling, and the main window's life around the tray.
#include "unicode_controls/win32/TrayIcon.h"

#include <algorithm>
#include <utility>

#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/controls/OutsideMessages.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

TK_IMPLEMENT_CLASS(TTrayIconHandler, TObject)
TK_IMPLEMENT_CLASS(TTrayIcon, TComponent)
TK_PROPERTIES(
    TTrayIcon, TK_PROPERTY(DesignPreview, DesignPreview, SetDesignPreview, TK_DEFAULT(false)),
    TK_PROPERTY(IconList, IconList, SetIconList),
    TK_PROPERTY(CycleIcons, CycleIcons, SetCycleIcons, TK_DEFAULT(false)),
    TK_PROPERTY(CycleInterval, CycleInterval, SetCycleInterval),
    TK_PROPERTY(Enabled, Enabled, SetEnabled, TK_DEFAULT(true)), TK_PROPERTY(Hint, Hint, SetHint),
    TK_PROPERTY(ShowHint, ShowHint, SetShowHint, TK_DEFAULT(true)), TK_READONLY_PROPERTY(Icon, Icon),
    TK_PROPERTY(IconVisible, IconVisible, SetIconVisible, TK_DEFAULT(false)),
    TK_PROPERTY(IconIndex, IconIndex, SetIconIndex), TK_PROPERTY(PopupMenu, PopupMenu, SetPopupMenu),
    TK_PROPERTY(LeftPopup, LeftPopup, SetLeftPopup, TK_DEFAULT(false)),
    TK_PROPERTY(WantEnterExitEvents, WantEnterExitEvents, SetWantEnterExitEvents, TK_DEFAULT(false)),
    TK_PROPERTY(MinimizeToTray, MinimizeToTray, SetMinimizeToTray, TK_DEFAULT(false)),
    TK_PROPERTY(OnClick, OnClick, OnClick), TK_PROPERTY(OnDblClick, OnDblClick, OnDblClick),
    TK_PROPERTY(OnMouseDown, OnMouseDown, OnMouseDown), TK_PROPERTY(OnMouseUp, OnMouseUp, OnMouseUp),
    TK_PROPERTY(OnMouseMove, OnMouseMove, OnMouseMove), TK_PROPERTY(OnMouseEnter, OnMouseEnter, OnMouseEnter),
    TK_PROPERTY(OnMouseExit, OnMouseExit, OnMouseExit), TK_PROPERTY(OnCycle, OnCycle, OnCycle),
    TK_PROPERTY(OnBalloonHintShow, OnBalloonHintShow, OnBalloonHintShow),
    TK_PROPERTY(OnBalloonHintHide, OnBalloonHintHide, OnBalloonHintHide),
    TK_PROPERTY(OnBalloonHintTimeout, OnBalloonHintTimeout, OnBalloonHintTimeout),
    TK_PROPERTY(OnBalloonHintClick, OnBalloonHintClick, OnBalloonHintClick),
    TK_PROPERTY(OnMinimizeToTray, OnMinimizeToTray, OnMinimizeToTray),
    TK_PROPERTY(OnStartup, OnStartup, OnStartup))

namespace {

// Notifications of the shell's version 3 behaviour.
constexpr UINT NinSelect = WM_USER;                // NIN_SELECT
constexpr UINT NinKeySelect = WM_USER + 1;         // NIN_KEYSELECT
constexpr UINT NinBalloonShow = WM_USER + 2;       // NIN_BALLOONSHOW
constexpr UINT NinBalloonHide = WM_USER + 3;       // NIN_BALLOONHIDE
constexpr UINT NinBalloonTimeout = WM_USER + 4;    // NIN_BALLOONTIMEOUT
constexpr UINT NinBalloonUserClick = WM_USER + 5;  // NIN_BALLOONUSERCLICK
// The tip holds 128 characters with its NUL.
constexpr size_t TipLength = 127;

TTrayIconHandler* trayHandler = nullptr;
TShellNotifyIcon shellBinding = nullptr;
UINT taskbarCreated = 0;

BOOL CallShellNotifyIcon(DWORD message, NOTIFYICONDATAW* data) {
  return shellBinding ? shellBinding(message, data) : Shell_NotifyIconW(message, data);
}

TShiftState KeyboardShift() {
  TShiftState shift;
  if (GetAsyncKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetAsyncKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (GetAsyncKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

TShiftState With(TShiftState shift, TShiftStateFlag button) {
  shift.Include(button);
  return shift;
}

bool IsTrayWindow(HWND wnd) { return trayHandler && trayHandler->Owns(wnd); }

// The class is registered for the form reader; the taskbar's message is registered once, before any
// icon exists, so that every icon's application hook knows it. The shell sends both messages from its
// own process, and neither carries a pointer: an icon's id, a mouse message's number.
const TUnitRegistration kTrayIconUnit({TUnitId::UniControls,
                                       [] {
                                         RegisterClass(&TTrayIcon::ClassInfo);
                                         taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
                                         AdmitFromOutside(taskbarCreated);
                                         AdmitFromOutside(WM_TRAYNOTIFY, &IsTrayWindow);
                                       },
                                       [] { UnregisterClass(&TTrayIcon::ClassInfo); }});

}  // namespace

TShellNotifyIcon SetShellNotifyIconBinding(TShellNotifyIcon binding) {
  return std::exchange(shellBinding, binding);
}

UINT TaskbarCreatedMessage() { return taskbarCreated; }

TTrayIconHandler* TrayIconHandler() { return trayHandler; }

// ---- TTrayIconHandler

TTrayIconHandler::TTrayIconHandler() = default;

TTrayIconHandler::~TTrayIconHandler() { DeallocateHWnd(FHandle); }

HWND TTrayIconHandler::Handle() {
  if (!FHandle) FHandle = AllocateHWnd(TWndMethod(this, &TTrayIconHandler::WndProc));
  return FHandle;
}

UINT TTrayIconHandler::AddIcon(TTrayIcon* icon) {
  if (!trayHandler) trayHandler = new TTrayIconHandler;
  // Small ids, never 0; the shell's uID is 32 bits wide, so an address would not fit on x86-64.
  UINT id = trayHandler->FLastId;
  do {
    id = id % 0x7FFF + 1;
  } while (trayHandler->FIcons.count(id));
  trayHandler->FLastId = id;
  trayHandler->FIcons.emplace(id, icon);
  return id;
}

void TTrayIconHandler::RemoveIcon(UINT id) {
  if (!trayHandler) return;
  trayHandler->FIcons.erase(id);
  if (trayHandler->FIcons.empty()) delete std::exchange(trayHandler, nullptr);
}

void TTrayIconHandler::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_TRAYNOTIFY:
      if (FOwnPosts.Take(message)) {
        if (FWaiting.empty()) return;
        const TNotification waiting = FWaiting.front();
        FWaiting.pop_front();
        Notify(waiting.Id, waiting.Notification);
      } else if (SentByAnotherThread() && FOwnPosts.Post(FHandle, WM_TRAYNOTIFY, 0)) {
        // The shell sends its notifications; a post of the same number is not the shell's.
        FWaiting.push_back({static_cast<UINT>(message.WParam), static_cast<UINT>(message.LParam)});
      }
      return;
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_QUIT:
    case WM_ENDSESSION:
    case WM_NCDESTROY:
      // The window lives as long as its icons, whoever asks it to close.
      message.Result = 1;
      return;
    default:
      message.Result = DefWindowProcW(FHandle, message.Msg, message.WParam, message.LParam);
  }
}

void TTrayIconHandler::Notify(UINT id, UINT notification) {
  auto found = FIcons.find(id);
  // A notification for an icon freed since the shell sent it finds nothing.
  if (found == FIcons.end()) return;
  TTrayIcon* icon = found->second;
  GuardedCall(icon, [&] { icon->Notify(notification); });
}

// ---- TTrayIcon: life

TTrayIcon::TTrayIcon(TComponent* owner) : TComponent(owner) {
  FIconData.cbSize = sizeof(FIconData);
  FIconData.uID = TTrayIconHandler::AddIcon(this);
  FIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  FIconData.uCallbackMessage = WM_TRAYNOTIFY;
  FIcon.reset(Create<TIcon>());
  FIcon->OnChange = TNotifyEvent(this, &TTrayIcon::IconChanged);
  FCycleTimer = std::make_unique<TSimpleTimer>(1000, TNotifyEvent(this, &TTrayIcon::CycleStep));
  FClickTimer = std::make_unique<TSimpleTimer>(1000, TNotifyEvent(this, &TTrayIcon::ClickStep));
  FExitTimer = std::make_unique<TSimpleTimer>(20, TNotifyEvent(this, &TTrayIcon::ExitPoll));
  SetDesignPreview(FDesignPreview);
  if (!Designing()) {
    if (Application) {
      Application->HookMainWindow(TWindowHook(this, &TTrayIcon::ApplicationWindowHook));
      FAppHooked = true;
    }
    if (OwnerControl()) HookOwnerWindow();
  }
}

TTrayIcon::~TTrayIcon() {
  *FAlive = false;
  if (Application) Application->CancelAfterStartup(this);
  ScopeGuard release([&] {
    if (FAppHooked && Application)
      Application->UnhookMainWindow(TWindowHook(this, &TTrayIcon::ApplicationWindowHook));
    UnhookOwnerWindow();
    TTrayIconHandler::RemoveIcon(FIconData.uID);
  });
  SetIconVisible(false);
  SetDesignPreview(false);
  FCycleTimer.reset();
  FClickTimer.reset();
  FExitTimer.reset();
  try {
    FIcon.reset();
  } catch (const Exception&) {
    // A broken icon must not keep the rest of the icon from going.
  }
}

bool TTrayIcon::Designing() const { return ComponentState().Contains(csDesigning); }

TWinControl* TTrayIcon::OwnerControl() const {
  return Is<TWinControl>(Owner()) ? static_cast<TWinControl*>(Owner()) : nullptr;
}

void TTrayIcon::Loaded() {
  TComponent::Loaded();
  if (OwnerControl() && !Designing()) {
    bool show = true;
    if (OnStartup) OnStartup(this, show);
    if (!show) {
      if (Application) Application->SetShowMainForm(false);
      HideMainForm();
    }
  }
  // Adding the icon is a slow message to the shell's process: a starting program shows its main window
  // first.
  auto applyStreamedState = [this] {
    ModifyIcon();
    // The program may have put the icon into the tray meanwhile (a hidden start).
    if (FIconVisible != FInTray) SetIconVisible(FIconVisible);
    SetCycleIcons(FCycleIcons);
    SetWantEnterExitEvents(FWantEnterExitEvents);
    SetNotifyBehaviour(FNotifyBehaviour);
  };
  if (Designing())
    applyStreamedState();
  else
    RunAfterStartup(this, applyStreamedState);
}

void TTrayIcon::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FIconList) {
    FIconList = nullptr;  // going: no notification to take back
    SetIconList(nullptr);
  }
  if (component == FPopupMenu) FPopupMenu = nullptr;
}

// ---- the shell

bool TTrayIcon::UpdateIconData() {
  if (Designing() && !FPreviewing && !FDesignPreview) return false;
  try {
    FIconData.hIcon = FIcon->Handle();
  } catch (const EReadError&) {
    FIconData.hIcon = nullptr;
  }
  std::fill(std::begin(FIconData.szTip), std::end(FIconData.szTip), L'\0');
  if (!FHint.empty() && FShowHint) {
    const WideString tip = AnsiToWide(FHint);
    size_t n = std::min(tip.size(), TipLength);
    // Never half a surrogate pair at the cut.
    if (n < tip.size() && n > 0 && tip[n - 1] >= 0xD800 && tip[n - 1] <= 0xDBFF) --n;
    std::copy_n(tip.begin(), n, FIconData.szTip);
  }
  return true;
}

bool TTrayIcon::Send(DWORD message) {
  if (Designing() && !FPreviewing) return false;
  return CallShell(message);
}

bool TTrayIcon::ShowIcon() {
  if (!FPreviewing) FIconVisible = true;
  return Send(NIM_ADD);
}

bool TTrayIcon::HideIcon() {
  if (!FPreviewing) FIconVisible = false;
  return Send(NIM_DELETE);
}

bool TTrayIcon::ModifyIcon() {
  // An icon that is not in the tray has nothing to modify (the shell would refuse): its data is
  // refreshed with the next add, and until then the icon need not even be decoded.
  if (!FInTray) return false;
  return CallShell(NIM_MODIFY);
}

void TTrayIcon::SetNotifyBehaviour(Byte value) {
  FNotifyBehaviour = value;
  if (value == 0) FIconData.uVersion = 0;
  if (value == 1) FIconData.uVersion = NOTIFYICON_VERSION;
  CallShell(NIM_SETVERSION);
}

bool TTrayIcon::CallShell(DWORD message) {
  // While the definition is read the settings are only stored: the loaded notification hands them to
  // the shell at once, where each call is a message to another process.
  if (ComponentState().Contains(csLoading)) return false;
  // Adding, modifying and deleting send the icon and tip as they are now; setting the version sends
  // only the version.
  if (message != NIM_SETVERSION) UpdateIconData();
  FIconData.hWnd = trayHandler->Handle();
  const bool sent = CallShellNotifyIcon(message, &FIconData) != FALSE;
  if (message == NIM_ADD && sent) FInTray = true;
  if (message == NIM_DELETE) FInTray = false;
  return sent;
}

// ---- properties

void TTrayIcon::IconChanged(TObject*) { ModifyIcon(); }

void TTrayIcon::SetIcon(TIcon* value) {
  {
    TNotifyEvent saved = std::exchange(FIcon->OnChange, TNotifyEvent());
    ScopeGuard reattach([&] { FIcon->OnChange = saved; });
    FIcon->Assign(value);
  }
  ModifyIcon();
}

void TTrayIcon::SetIconVisible(bool value) {
  if (value)
    ShowIcon();
  else
    HideIcon();
}

void TTrayIcon::SetHint(const AnsiString& value) {
  if (value == FHint) return;
  FHint = value;
  ModifyIcon();
}

void TTrayIcon::SetShowHint(bool value) {
  if (value == FShowHint) return;
  FShowHint = value;
  ModifyIcon();
}

void TTrayIcon::SetIconList(TCustomImageList* value) {
  if (FIconList) FIconList->RemoveFreeNotification(this);
  FIconList = value;
  if (value) value->FreeNotification(this);
  SetIconIndex(0);
}

void TTrayIcon::SetIconIndex(int value) {
  if (FIconList) {
    const int count = FIconList->Count();
    FIconIndex = value >= count ? count - 1 : value;
    // An empty list leaves the icon as it is: there is no image to show.
    if (FIconIndex >= 0) {
      TNotifyEvent saved = std::exchange(FIcon->OnChange, TNotifyEvent());
      ScopeGuard reattach([&] { FIcon->OnChange = saved; });
      FIconList->GetIcon(FIconIndex, FIcon.get());
    }
  } else {
    FIconIndex = 0;
  }
  ModifyIcon();
}

void TTrayIcon::SetPopupMenu(TPopupMenu* value) {
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = value;
  if (value) value->FreeNotification(this);
}

void TTrayIcon::SetCycleIcons(bool value) {
  FCycleIcons = value;
  if (value) {
    SetIconIndex(0);
    FCycleTimer->SetInterval(FCycleInterval);
    FCycleTimer->SetEnabled(true);
  } else {
    FCycleTimer->SetEnabled(false);
  }
}

void TTrayIcon::SetCycleInterval(Cardinal value) {
  if (value == FCycleInterval) return;
  FCycleInterval = value;
  SetCycleIcons(FCycleIcons);
}

void TTrayIcon::SetWantEnterExitEvents(bool value) {
  FWantEnterExitEvents = value;
  FExitTimer->SetEnabled(value);
}

void TTrayIcon::SetDesignPreview(bool value) {
  FDesignPreview = value;
  FPreviewing = true;
  ScopeGuard done([&] { FPreviewing = false; });
  if (!Designing()) return;
  if (!FIcon->HandleAllocated() && UseDefaultIcon()) FIcon->LoadSystemIcon(IDI_WINLOGO);
  SetIconVisible(value);
}

// ---- events

void TTrayIcon::Click() {
  if (OnClick) OnClick(this);
}
void TTrayIcon::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
int TTrayIcon::NextIndex() const {
  if (!FIconList) return 0;
  return FIconIndex < FIconList->Count() - 1 ? FIconIndex + 1 : 0;
}
void TTrayIcon::Cycle() {
  if (OnCycle) OnCycle(this, NextIndex());
}
void TTrayIcon::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TTrayIcon::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TTrayIcon::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
void TTrayIcon::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}
void TTrayIcon::MouseExit() {
  if (OnMouseExit) OnMouseExit(this);
}

void TTrayIcon::DoMinimizeToTray() {
  HideMainForm();
  SetIconVisible(true);
}

// ---- the shell's notifications

void TTrayIcon::Notify(UINT notification) {
  TNotifyEvent* balloon = nullptr;
  switch (notification) {
    case NinBalloonShow:
      balloon = &OnBalloonHintShow;
      break;
    case NinBalloonHide:
      balloon = &OnBalloonHintHide;
      break;
    case NinBalloonTimeout:
      balloon = &OnBalloonHintTimeout;
      break;
    case NinBalloonUserClick:
      balloon = &OnBalloonHintClick;
      break;
  }
  if (balloon) {
    if (*balloon) (*balloon)(trayHandler);
    return;
  }
  if (!FEnabled) return;
  const std::shared_ptr<bool> alive = FAlive;
  const TShiftState shift = KeyboardShift();
  POINT pt{};
  GetCursorPos(&pt);
  switch (notification) {
    case WM_MOUSEMOVE:
      if (FWantEnterExitEvents && FExited) {
        FExited = false;
        MouseEnter();
        if (!*alive) return;
      }
      FLastMove = TPoint{pt.x, pt.y};
      MouseMove(shift, pt.x, pt.y);
      break;
    case WM_LBUTTONDOWN:
      if (OnDblClick) {
        FClickTimer->SetInterval(GetDoubleClickTime());
        FClickTimer->SetEnabled(true);
      }
      FClickPending = true;
      MouseDown(mbLeft, With(shift, ssLeft), pt.x, pt.y);
      if (!*alive) return;
      if (FLeftPopup && FPopupMenu && FPopupMenu->AutoPopup()) {
        SetForegroundWindow(trayHandler->Handle());
        ShowMenuAtCursor();
      }
      break;
    case WM_LBUTTONUP:
      if (std::exchange(FClickPending, false)) {
        FClickReady = true;
        if (!FClickTimer->Enabled()) {
          FClickReady = false;
          Click();
          if (!*alive) return;
        }
      }
      MouseUp(mbLeft, With(shift, ssLeft), pt.x, pt.y);
      break;
    case WM_LBUTTONDBLCLK:
      FClickReady = false;
      FDoubleClicked = true;
      DblClick();
      if (!*alive) return;
      if (FPopupMenu && FPopupMenu->AutoPopup() && !FLeftPopup) {
        TMenuItem* items = FPopupMenu->Items();
        for (int i = 0; i < items->Count(); ++i) {
          if (items->Items(i)->Default()) {
            items->Items(i)->Click();
            break;
          }
        }
      }
      break;
    case WM_RBUTTONDOWN:
      MouseDown(mbRight, With(shift, ssRight), pt.x, pt.y);
      if (!*alive) return;
      if (FPopupMenu && FPopupMenu->AutoPopup()) {
        SetForegroundWindow(trayHandler->Handle());
        ShowMenuAtCursor();
      }
      break;
    case WM_RBUTTONUP:
      if (FNotifyBehaviour == 0) MouseUp(mbRight, With(shift, ssRight), pt.x, pt.y);
      break;
    case WM_CONTEXTMENU:
    case NinSelect:
    case NinKeySelect:
      if (FNotifyBehaviour == 1) MouseUp(mbRight, With(shift, ssRight), pt.x, pt.y);
      break;
    case WM_MBUTTONDOWN:
      MouseDown(mbMiddle, With(shift, ssMiddle), pt.x, pt.y);
      break;
    case WM_MBUTTONUP:
      MouseUp(mbMiddle, With(shift, ssMiddle), pt.x, pt.y);
      break;
  }
}

void TTrayIcon::ClickStep(TObject*) {
  FClickTimer->SetEnabled(false);
  const bool click = !FDoubleClicked && FClickReady;
  if (click) FClickReady = false;
  FDoubleClicked = false;
  if (click) Click();  // last: its trayHandler may free the icon
}

void TTrayIcon::ExitPoll(TObject*) {
  if (FExited) return;
  POINT pt{};
  if (!GetCursorPos(&pt)) return;
  if (pt.x != FLastMove.X || pt.y != FLastMove.Y) {
    FExited = true;
    MouseExit();
  }
}

void TTrayIcon::CycleStep(TObject*) {
  if (!FIconList) return;
  {
    TNotifyEvent saved = std::exchange(FIcon->OnChange, TNotifyEvent());
    ScopeGuard reattach([&] { FIcon->OnChange = saved; });
    if (FIconIndex >= 0) FIconList->GetIcon(FIconIndex, FIcon.get());
  }
  const std::shared_ptr<bool> alive = FAlive;
  Cycle();
  if (*alive) SetIconIndex(NextIndex());
}

// ---- menu

void TTrayIcon::ShowMenuAtCursor() {
  POINT pt{};
  if (GetCursorPos(&pt)) ShowMenuAt(pt.x, pt.y);
}

void TTrayIcon::ShowMenuAt(int x, int y) {
  if (!FPopupMenu) return;
  const std::shared_ptr<bool> alive = FAlive;
  SetForegroundWindow(trayHandler->Handle());
  if (Application) Application->ProcessMessages();
  if (!*alive || !FPopupMenu) return;  // freed while the messages ran
  FPopupMenu->SetPopupComponent(this);
  FPopupMenu->Popup(x, y);
  if (!*alive) return;  // the chosen command freed the icon
  // The menu's window loses the foreground properly only after a message reaches the owner.
  if (TWinControl* owner = OwnerControl()) PostMessageW(owner->Handle(), WM_NULL, 0, 0);
}

// ---- the main window

void TTrayIcon::HideApplicationWindow() {
  if (Application && IsWindowVisible(Application->Handle())) ShowWindow(Application->Handle(), SW_HIDE);
}

void TTrayIcon::ShowMainForm() {
  if (!OwnerControl() || !Application || !Application->MainForm()) return;
  TForm* form = Application->MainForm();
  Application->Restore();
  if (form->WindowState() == wsMinimized) form->SetWindowState(wsNormal);
  form->SetVisible(true);
  // The form itself, not the hidden application window: only then is it active, with a caption that says
  // so and a control that takes the keys typed next.
  SetForegroundWindow(form->Handle());
}

void TTrayIcon::HideMainForm() {
  if (!OwnerControl() || !Application || !Application->MainForm()) return;
  Application->MainForm()->SetVisible(false);
  HideApplicationWindow();
}

bool TTrayIcon::ApplicationWindowHook(TMessage& message) {
  if (message.Msg == WM_SIZE && message.WParam == SIZE_MINIMIZED && FMinimizeToTray) DoMinimizeToTray();
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (message.Msg == WM_WINDOWPOSCHANGED && FStartupPending && main) {
    if (main->FormStyle() == fsMDIForm) {
      bool show = true;
      if (OnStartup) OnStartup(this, show);
      if (!show) HideApplicationWindow();
    }
    FStartupPending = false;
  }
  if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_RESTORE && main) {
    if (main->WindowState() == wsMinimized) main->SetWindowState(wsNormal);
    main->SetVisible(true);
  }
  if (taskbarCreated != 0 && message.Msg == taskbarCreated) {
    FInTray = false;  // the new taskbar starts empty
    if (FIconVisible) ShowIcon();
  }
  return false;  // every message goes on
}

void TTrayIcon::HookOwnerWindow() {
  TWinControl* owner = OwnerControl();
  FOldOwnerProc = owner->WindowProc;
  owner->WindowProc = TWndMethod(this, &TTrayIcon::OwnerWindowProc);
  FOwnerHooked = true;
}

void TTrayIcon::UnhookOwnerWindow() {
  if (!FOwnerHooked) return;
  FOwnerHooked = false;
  TWinControl* owner = OwnerControl();
  // An owner being destroyed has no window left to send messages through.
  if (!owner || owner->ComponentState().Contains(csDestroying)) return;
  if (owner->WindowProc == TWndMethod(this, &TTrayIcon::OwnerWindowProc)) owner->WindowProc = FOldOwnerProc;
}

bool TTrayIcon::MinimizeToTrayCheck() {
  if (!FMinimizeToTray || !OnMinimizeToTray) return false;
  OnMinimizeToTray(this);
  DoMinimizeToTray();
  return true;
}

void TTrayIcon::OwnerWindowProc(TMessage& message) {
  if (message.Msg == WM_SHOWWINDOW && message.WParam == 1 && message.LParam == 0) {
    // A starting program's first show brings its window to the front itself, once the window is on the
    // screen: a round of activation here would only hold that back.
    if (!(Application && Application->Starting())) {
      if (Application) SetForegroundWindow(Application->Handle());
      SetForegroundWindow(OwnerControl()->Handle());
    }
  } else if ((message.Msg == WM_SHOWWINDOW && message.WParam == 0 && message.LParam == SW_PARENTCLOSING &&
              !(Application && Application->Terminated())) ||
             (message.Msg == WM_SYSCOMMAND && message.WParam == SC_MINIMIZE)) {
    if (MinimizeToTrayCheck()) {
      message.Result = 1;
      return;
    }
  }
  FOldOwnerProc(message);
}

}  // namespace tk
