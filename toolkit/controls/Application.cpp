// TApplication: the application window, the message loop, idle processing, hints and exceptions; and the
// start-up of the forms unit, which makes the application and screen objects.
#include "toolkit/controls/Application.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/classes/Thread.h"
#include "toolkit/controls/ComObject.h"
#include "toolkit/controls/ControlRegistration.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

TApplication* Application = nullptr;
const wchar_t* const ApplicationWindowClassName = L"TApplication";

namespace {

constexpr UINT_PTR kShowHintTimer = 1;
constexpr UINT_PTR kHideHintTimer = 2;

THintActionProc hintActionProc = nullptr;

// The window that wakes the main thread for synchronised calls; read by worker threads.
std::atomic<HWND> wakeWindow{nullptr};

void ApplicationExceptionHook(TObject* sender) {
  if (Application) Application->HandleException(sender);
}

// The main thread's OLE, from its first use to the shut-down of the forms unit: windows register their
// drop targets, and drags start, without each taking care of it.
std::unique_ptr<TOleInitializer> mainThreadOle;

void StartForms() {
  RegisterControlIdentifiers();
  RegisterStandardControls();
  // The common controls' classes are registered when a control first looks for one
  // (TWinControl::CreateSubClass), so that a window without such a control never loads their library.
  Screen = Create<TScreen>(nullptr);
  Application = Create<TApplication>(nullptr);
}

// The application's forms go while the application object still answers for them.
void StopForms() {
  Free(Application);
  Application = nullptr;
  Free(Screen);
  Screen = nullptr;
  mainThreadOle.reset();
}

const TUnitRegistration formsUnit({TUnitId::Forms, &StartForms, &StopForms});

}  // namespace

void UseMainThreadOle() {
  if (!mainThreadOle && GetCurrentThreadId() == MainThreadID())
    mainThreadOle = std::make_unique<TOleInitializer>();
}

namespace {

// The nearest hint in the control's parent chain.
AnsiString GetHintOf(TControl* control) {
  for (TControl* c = control; c; c = c->Parent())
    if (!c->Hint().empty()) return c->Hint();
  return {};
}

TControl* HintControlOf(TControl* control) {
  TControl* c = control;
  while (c && !c->ShowHint()) c = c->Parent();
  if (c && c->ComponentState().Contains(csDesigning)) return nullptr;
  return c;
}

// Whether a message waits for the loop. The zero-timeout wait on the queue is also the moment the system
// sees the program waiting for input, as a program blocked in its loop would be.
bool MessageWaitingForLoop() {
  return MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0;
}

}  // namespace

void SetHintActionProc(THintActionProc proc) { hintActionProc = proc; }

AnsiString GetShortHint(const AnsiString& hint) {
  const size_t bar = hint.find('|');
  return bar == AnsiString::npos ? hint : hint.substr(0, bar);
}

AnsiString GetLongHint(const AnsiString& hint) {
  const size_t bar = hint.find('|');
  return bar == AnsiString::npos ? hint : hint.substr(bar + 1);
}

int ShowMessageBox(const AnsiString& text, const AnsiString& caption, UINT flags) {
  return MessageBoxW(nullptr, platform::win32::WideArg(AnsiToWide(text)),
                     platform::win32::WideArg(AnsiToWide(caption)), flags);
}

namespace detail {
void RegisterCreatedForm(TApplication* app, TCustomForm* form) {
  auto* mainForm = dynamic_cast<TForm*>(form);
  if (!app->FMainForm && mainForm) {
    form->HandleNeeded();
    app->FMainForm = mainForm;
  }
}
}  // namespace detail

// ---- TApplication

TK_IMPLEMENT_CLASS(TApplication, TComponent)

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = &AppWndProc;
  cls.hInstance = MainInstance();
  cls.hIcon = LoadIconW(cls.hInstance, L"MAINICON");
  // The program's icon is also its forms' icon (none: they keep their class's).
  FIcon = cls.hIcon;
  if (!cls.hIcon) cls.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
  cls.hCursor = ArrowCursor();
  cls.lpszClassName = ApplicationWindowClassName;
  RegisterWindowClass(cls);
  FTaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
  // A zero-sized popup with a caption: invisible, yet the owner of every form and the holder of the
  // taskbar button.
  FHandle = CreateWindowExW(0, ApplicationWindowClassName, L"",
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                            nullptr, nullptr, MainInstance(), this);
  if (!FHandle) RaiseLastOSError();
  HMENU menu = GetSystemMenu(FHandle, FALSE);
  DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
  DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
  DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
  GuardThreadMessages();
  wakeWindow = FHandle;
  FOldWakeMainThread = SetWakeMainThread(TNotifyEvent(&TApplication::WakeMainThread));
  FOldExceptionHook = SetWindowExceptionHook(&ApplicationExceptionHook);
  FHintWindow = static_cast<THintWindow*>(HintWindowClass->Create(this));
}

void TApplication::BeforeDestruction() {
  CancelHint();
  // The forms go first, while the application window still owns them.
  DestroyComponents();
  FHintWindow = nullptr;
  TComponent::BeforeDestruction();
}

TApplication::~TApplication() {
  DestroyComponents();
  SetWakeMainThread(FOldWakeMainThread);
  SetWindowExceptionHook(FOldExceptionHook);
  wakeWindow = nullptr;
  if (FHandle) {
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
}

void TApplication::WakeMainThread(TObject*) {
  if (HWND wnd = wakeWindow.load()) PostMessageW(wnd, WM_NULL, 0, 0);
}

LRESULT CALLBACK TApplication::AppWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* app = reinterpret_cast<TApplication*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (!app) return DefWindowProcW(wnd, msg, wParam, lParam);
  const TMessageGate gate(wnd, msg, wParam, lParam);
  if (!gate.Admitted()) return 0;
  if (msg == WM_NCCREATE) app->FHandle = wnd;
  TMessage message{msg, wParam, lParam, 0};
  GuardedCall(app, [&] { app->WndProc(message); });
  return message.Result;
}

LRESULT TApplication::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TApplication::WndProc(TMessage& message) {
  // By index: a hook may unhook itself.
  for (size_t i = 0; i < FWindowHooks.size(); ++i)
    if (FWindowHooks[i](message)) return;
  Dispatch(message);
}

void TApplication::Dispatch(TMessage& message) {
  auto defaultProc = [&] {
    message.Result = DefWindowProcW(FHandle, message.Msg, message.WParam, message.LParam);
  };
  switch (message.Msg) {
    case WM_CREATE:
      if (!FPendingTitle.empty()) {
        DefWindowProcW(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FPendingTitle.c_str()));
        FPendingTitle.clear();
      }
      defaultProc();
      break;
    case WM_SYSCOMMAND:
      switch (message.WParam & 0xFFF0) {
        case SC_MINIMIZE:
          Minimize();
          break;
        case SC_RESTORE:
          Restore();
          break;
        default:
          defaultProc();
          break;
      }
      break;
    case WM_CLOSE:
      if (FMainForm) FMainForm->Close();
      break;
    case WM_ACTIVATEAPP:
      // The events come after the activation has settled, through the application window's own
      // CM_ACTIVATE and CM_DEACTIVATE, which hooks watch too.
      defaultProc();
      FActive = message.WParam != 0;
      if (!FActive) CancelHint();
      PostPrivateMessage(FHandle, FActive ? CM_ACTIVATE : CM_DEACTIVATE, 0);
      break;
    case CM_ACTIVATE:
      if (OnActivate) OnActivate(this);
      break;
    case CM_DEACTIVATE:
      if (OnDeactivate) OnDeactivate(this);
      break;
    case WM_QUERYENDSESSION:
      message.Result = 1;
      break;
    case WM_ENDSESSION:
      // The session ends: the main form closes the normal way (its CloseQuery asked), and the loop ends.
      if (message.WParam) {
        if (FMainForm) FMainForm->Close();
        Terminate();
      }
      break;
    case WM_NULL:
      CheckSynchronize();
      break;
    case WM_TIMER:
      if (message.WParam == kShowHintTimer)
        HintTimerExpired();
      else if (message.WParam == kHideHintTimer)
        HideHintTimerExpired();
      else
        defaultProc();
      break;
    case WM_GETICON:
      defaultProc();
      if (!message.Result && FIcon) message.Result = reinterpret_cast<LRESULT>(FIcon);
      break;
    case CM_ACTIONEXECUTE:
    case CM_ACTIONUPDATE:
      message.Result = DispatchAction(message.Msg, reinterpret_cast<TBasicAction*>(message.LParam)) ? 1 : 0;
      break;
    case CM_APPKEYDOWN:
      if (FMainForm) {
        TMessage key{WM_KEYDOWN, message.WParam, message.LParam, 0};
        if (FMainForm->IsShortCut(key)) message.Result = 1;
      }
      break;
    default:
      defaultProc();
      break;
  }
}

AnsiString TApplication::Title() const { return WideToAnsi(WideTitle()); }

void TApplication::SetTitle(const AnsiString& value) { SetWideTitle(AnsiToWide(value)); }

WideString TApplication::WideTitle() const {
  if (!FHandle) return FPendingTitle;
  const LRESULT length = DefWindowProcW(FHandle, WM_GETTEXTLENGTH, 0, 0);
  WideString text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
  const LRESULT copied =
      DefWindowProcW(FHandle, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return text;
}

void TApplication::SetWideTitle(const WideString& value) {
  if (!FHandle) {
    FPendingTitle = value;
    return;
  }
  if (value == WideTitle()) return;
  DefWindowProcW(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

void TApplication::HideApplicationWindow() { ShowWindow(FHandle, SW_HIDE); }

void TApplication::Minimize() {
  if (IsIconic(FHandle)) return;
  SetActiveWindow(FHandle);
  ShowWindow(FHandle, SW_MINIMIZE);
  // The forms the application window owns go with it, and come back with it on Restore.
  ShowOwnedPopups(FHandle, FALSE);
  if (OnMinimize) OnMinimize(this);
}

void TApplication::Restore() {
  if (!IsIconic(FHandle)) return;
  SetActiveWindow(FHandle);
  ShowWindow(FHandle, SW_RESTORE);
  ShowOwnedPopups(FHandle, TRUE);
  SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (FMainForm && FMainForm->WindowState() == wsMinimized && !FMainForm->Visible()) {
    FMainForm->SetWindowState(wsNormal);
    FMainForm->Show();
  }
  if (Screen && Screen->ActiveControl() && Screen->ActiveControl()->HandleAllocated())
    ::SetFocus(Screen->ActiveControl()->Handle());
  if (OnRestore) OnRestore(this);
}

void TApplication::UpdateVisible() {
  if (!FHandle || !Screen) return;
  // Showing this window (the taskbar button) is a round trip to the display that a starting program's
  // main window need not wait for: it follows at the first idle time, from the state then.
  if (FStarting) {
    CancelAfterStartup(this);
    AfterStartup(this, [this] { UpdateVisible(); });
    return;
  }
  bool visible = false;
  for (int i = 0; i < Screen->FormCount() && !visible; ++i) {
    TForm* form = Screen->Forms(i);
    visible = form->Visible() && (!form->ParentWindow() || !IsWindowVisible(form->ParentWindow()));
  }
  if ((IsWindowVisible(FHandle) != FALSE) == visible) return;
  SetWindowPos(
      FHandle, nullptr, 0, 0, 0, 0,
      SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TApplication::HookMainWindow(const TWindowHook& hook) { FWindowHooks.push_back(hook); }

void TApplication::UnhookMainWindow(const TWindowHook& hook) {
  auto it = std::find(FWindowHooks.begin(), FWindowHooks.end(), hook);
  if (it != FWindowHooks.end()) FWindowHooks.erase(it);
}

void TApplication::SetIcon(HICON value) {
  FIcon = value;
  if (!FHandle) return;
  SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(value));
  SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(value));
}

AnsiString TApplication::ExeName() const {
  wchar_t path[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  return WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(path), n));
}

// ---- the loop

void TApplication::Run() {
  FRunning = true;
  ScopeGuard reset([&] { FRunning = false; });
  if (!FMainForm) return;
  if (FShowMainForm) {
    if (FMainForm->WindowState() == wsMinimized)
      Minimize();
    else
      FMainForm->SetVisible(true);
  }
  while (!FTerminated) {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::Terminate() {
  if (FTerminated) return;
  FTerminated = true;
  PostQuitMessage(0);
}

bool TApplication::ProcessMessage(MSG& msg) {
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  // Also where the thread's hook could not be set.
  DropForgedPost(msg);
  if (msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool handled = false;
  if (OnMessage) OnMessage(msg, handled);
  if (FHintWindow && FHintActive && FHintWindow->IsHintMsg(msg)) CancelHint();
  if (!handled && !IsMDIMsg(msg) && !IsKeyMsg(msg) && !IsDlgMsg(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
  CheckSynchronize();
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) Idle();
}

bool TApplication::IsKeyMsg(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  HWND wnd = GetCapture();
  if (!wnd) {
    wnd = msg.hwnd;
    // The nearest window of a toolkit control: a combo box's edit window has none of its own.
    while (wnd && !FindControl(wnd)) wnd = GetParent(wnd);
    if (!wnd) wnd = msg.hwnd;
  } else if (!FindControl(wnd)) {
    return false;
  }
  return SendPrivateMessage(wnd, CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

// Ctrl+F4, Ctrl+F6 and the child's system menu keys go to the frame's client window while a child of an
// MDI main form is the active form.
bool TApplication::IsMDIMsg(MSG& msg) {
  if (!FMainForm || FMainForm->FormStyle() != fsMDIForm || !FMainForm->ClientHandle()) return false;
  TCustomForm* active = Screen ? Screen->ActiveCustomForm() : nullptr;
  if (!active || active->FormStyle() != fsMDIChild) return false;
  return TranslateMDISysAccel(FMainForm->ClientHandle(), &msg) != 0;
}

bool TApplication::IsDlgMsg(MSG& msg) { return FDialogHandle && IsDialogMessageW(FDialogHandle, &msg); }

void TApplication::AfterStartup(TObject* owner, std::function<void()> work) {
  if (FStarting)
    FStartupWork.emplace_back(owner, std::move(work));
  else
    work();
}

void RunAfterStartup(TObject* owner, std::function<void()> work) {
  if (Application)
    Application->AfterStartup(owner, std::move(work));
  else
    work();
}

void TApplication::CancelAfterStartup(TObject* owner) {
  std::erase_if(FStartupWork, [&](const auto& entry) { return entry.first == owner; });
}

// From the loop's first idle time on (the main window has been shown and painted), the work that waited
// for the start runs piece by piece while no message waits: input that comes meanwhile is handled between
// the pieces, not after all of them.
void TApplication::RunStartupWork() {
  FStarting = false;
  // Work may queue or cancel other work: the list is taken item by item. One piece runs at each idle time
  // whatever waits, so that a message the loop does not take cannot hold the work back for ever.
  for (bool first = true; !FStartupWork.empty(); first = false) {
    if (MessageWaitingForLoop() && !first) break;
    const std::function<void()> work = std::move(FStartupWork.front().second);
    FStartupWork.erase(FStartupWork.begin());
    try {
      work();
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::Idle() {
  if (FStarting || !FStartupWork.empty()) RunStartupWork();
  UpdateMouseControlIdle();
  if (FShowHint && !FMouseControl) CancelHint();
  SetHint(GetLongHint(GetHintOf(FMouseControl)));
  bool done = true;
  try {
    if (OnIdle) OnIdle(this, done);
    if (done && Screen)
      for (int i = 0; i < Screen->CustomFormCount(); ++i) {
        TCustomForm* form = Screen->CustomForms(i);
        if (form->HandleAllocated() && IsWindowVisible(form->Handle()) && IsWindowEnabled(form->Handle()))
          form->UpdateActions();
      }
  } catch (...) {
    HandleException(this);
  }
  TControlCanvas::FreeDeviceContexts();
  if (CheckSynchronize() || !FStartupWork.empty()) done = false;
  if (done) WaitMessage();
}

void TApplication::ModalStarted() { ++FModalLevel; }

void TApplication::ModalFinished() { --FModalLevel; }

// ---- exceptions

void TApplication::HandleException(TObject* sender) {
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  auto report = [&](Exception& e) {
    if (OnException)
      OnException(sender, &e);
    else
      ShowException(e);
  };
  try {
    std::rethrow_exception(current);
  } catch (const EAbort&) {
  } catch (const EAbortPaint&) {
  } catch (Exception& e) {
    report(e);
  } catch (const std::exception& e) {
    Exception wrapped(e.what());
    report(wrapped);
  } catch (...) {
    Exception wrapped("Unknown exception");
    report(wrapped);
  }
}

void TApplication::ShowException(const Exception& e) {
  AnsiString text = e.Message;
  // A message that does not end in punctuation gets a full stop.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  MessageBox(text, Title(), MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, UINT flags) {
  return MessageBox(AnsiToWide(text), AnsiToWide(caption), flags);
}

int TApplication::MessageBox(const WideString& text, const WideString& caption, UINT flags) {
  HWND active = GetActiveWindow();
  HWND owner = active ? active : FHandle;
  const std::vector<HWND> disabled = DisableTaskWindows(nullptr);
  const WideString title = caption.empty() ? WideTitle() : caption;
  const int result =
      MessageBoxW(owner, platform::win32::WideArg(text), platform::win32::WideArg(title), flags);
  EnableTaskWindows(disabled);
  if (active && IsWindow(active)) SetActiveWindow(active);
  return result;
}

// ---- help

bool TApplication::HelpContext(int context) { return OnHelp && OnHelp(HELP_CONTEXT, context); }

// ---- hints

void TApplication::SetHint(const AnsiString& value) {
  if (value == FHint) return;
  FHint = value;
  if (OnHint)
    OnHint(this);
  else if (hintActionProc)
    hintActionProc(value);
}

void TApplication::SetShowHint(bool value) {
  if (value == FShowHint) return;
  FShowHint = value;
  if (!value) CancelHint();
}

void TApplication::StartHintTimer(int pause, UINT id) {
  StopHintTimer();
  SetTimer(FHandle, id, static_cast<UINT>(std::max(pause, 1)), nullptr);
}

void TApplication::StopHintTimer() {
  KillTimer(FHandle, kShowHintTimer);
  KillTimer(FHandle, kHideHintTimer);
}

void TApplication::HintMouseMessage(TControl* control, TMessage& message) {
  if (!FShowHint) return;
  const TPoint cursor = control->ClientToScreen(SmallPointToPoint(message.LParam));
  TControl* hintControl = HintControlOf(FindDragTarget(cursor, true));
  if (!hintControl || !hintControl->ShowHint()) {
    CancelHint();
    return;
  }
  if (hintControl == FHintControl && PtInRect(FHintCursorRect, cursor)) return;
  const bool wasActive = FHintActive;
  int pause = wasActive ? FHintShortPause : FHintPause;
  hintControl->Perform(CM_HINTSHOWPAUSE, wasActive, reinterpret_cast<LPARAM>(&pause));
  CancelHint();
  FHintActive = wasActive;
  FHintControl = hintControl;
  StartHintTimer(pause, kShowHintTimer);
}

void TApplication::HintTimerExpired() {
  StopHintTimer();
  POINT p;
  GetCursorPos(&p);
  if (FHintControl) ActivateHint({p.x, p.y});
}

void TApplication::HideHintTimerExpired() {
  StopHintTimer();
  if (FHintWindow && FHintWindow->HandleAllocated()) ShowWindow(FHintWindow->Handle(), SW_HIDE);
}

void TApplication::ActivateHint(const TPoint& cursorPos) {
  if (!FHintControl) FHintControl = HintControlOf(FindDragTarget(cursorPos, true));
  if (!FHintControl || !FShowHint) return;
  THintInfo info;
  info.HintControl = FHintControl;
  info.HintWindowClass = HintWindowClass;
  info.HintPos = {cursorPos.X, cursorPos.Y + GetSystemMetrics(SM_CYCURSOR) / 2 + 4};
  info.HintMaxWidth = Screen ? Screen->Width() : 640;
  info.HintColor = FHintColor;
  info.CursorRect = FHintControl->GetClientRect();
  info.CursorPos = FHintControl->ScreenToClient(cursorPos);
  info.HintStr = GetShortHint(GetHintOf(FHintControl));
  info.HideTimeout = FHintHidePause;
  bool canShow = FHintControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
  FHintActive = canShow && FHintControl;
  if (FHintActive && !info.HintStr.empty()) {
    if (info.HintWindowClass && FHintWindow->ClassType() != info.HintWindowClass) {
      Free(FHintWindow);
      FHintWindow = static_cast<THintWindow*>(info.HintWindowClass->Create(this));
    }
    TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    // Keep the hint on the monitor the cursor is on.
    if (Screen) {
      const TRect work = Screen->MonitorFromPoint(cursorPos).BoundsRect;
      if (r.Right > work.Right) OffsetRect(r, work.Right - r.Right, 0);
      if (r.Left < work.Left) OffsetRect(r, work.Left - r.Left, 0);
      if (r.Bottom > work.Bottom) OffsetRect(r, 0, cursorPos.Y - 4 - r.Bottom);
    }
    FHintWindow->SetColor(info.HintColor);
    FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
    const TPoint origin = FHintControl->ClientToScreen({info.CursorRect.Left, info.CursorRect.Top});
    FHintCursorRect = Bounds(origin.X, origin.Y, RectWidth(info.CursorRect), RectHeight(info.CursorRect));
    StartHintTimer(info.HideTimeout, kHideHintTimer);
    return;
  }
  if (info.ReshowTimeout > 0)
    StartHintTimer(info.ReshowTimeout, kShowHintTimer);
  else
    CancelHint();
}

void TApplication::CancelHint() {
  if (!FHintControl && !FHintActive) return;
  if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->Handle()))
    ShowWindow(FHintWindow->Handle(), SW_HIDE);
  FHintControl = nullptr;
  FHintActive = false;
  StopHintTimer();
}

// ---- the mouse

void TApplication::SetMouseControl(TControl* control) {
  if (control == FMouseControl) return;
  TControl* old = FMouseControl;
  FMouseControl = control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  // The leave handler may have changed things; the control entered is told only if it still is the one.
  if (control && FMouseControl == control)
    control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(control));
}

void TApplication::UpdateMouseControlIdle() {
  POINT p;
  GetCursorPos(&p);
  TControl* control = FindDragTarget({p.x, p.y}, true);
  if (control && control->ComponentState().Contains(csDesigning)) control = nullptr;
  TControl* capture = GetCaptureControl();
  if (capture && control != capture) return;
  SetMouseControl(control);
}

void TApplication::ControlDestroyed(TControl* control) {
  if (static_cast<TControl*>(FMainForm) == control) FMainForm = nullptr;
  if (FMouseControl == control) FMouseControl = nullptr;
  if (FHintControl == control) FHintControl = nullptr;
  if (FHintWindow == control) FHintWindow = nullptr;
}

// ---- actions

bool TApplication::DispatchAction(UINT msg, TBasicAction* action) {
  if (!action) return false;
  TCustomForm* form = Screen ? Screen->ActiveCustomForm() : nullptr;
  if (form && form->Perform(msg, 0, reinterpret_cast<LPARAM>(action)) == 1) return true;
  TCustomForm* mainForm = FMainForm;
  return mainForm && mainForm != form && mainForm->Perform(msg, 0, reinterpret_cast<LPARAM>(action)) == 1;
}

bool TApplication::ExecuteAction(TBasicAction* action) {
  bool handled = false;
  if (OnActionExecute) OnActionExecute(action, handled);
  return handled;
}

bool TApplication::UpdateAction(TBasicAction* action) {
  bool handled = false;
  if (OnActionUpdate) OnActionUpdate(action, handled);
  return handled;
}

}  // namespace tk
