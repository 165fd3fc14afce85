// TApplication: the program's hidden application window (owner of the taskbar button), the message
// loop and its idle processing, the main form, hints, exception reporting and message boxes.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "toolkit/classes/Component.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/controls/Window.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

class TBasicAction;
class TControl;
class TCustomForm;
class TForm;

using TExceptionEvent = TMethodPtr<void(TObject* Sender, Exception* E)>;
using TIdleEvent = TMethodPtr<void(TObject* Sender, bool& Done)>;
using TMessageEvent = TMethodPtr<void(MSG& Msg, bool& Handled)>;
using TShowHintEvent = TMethodPtr<void(AnsiString& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using TActionEvent = TMethodPtr<void(TBasicAction* Action, bool& Handled)>;
// Asked for help: `Command` is the kind of request (HELP_CONTEXT: `Data` is the topic's context number);
// true when the handler showed help.
using THelpEvent = TMethodPtr<bool(Word Command, std::intptr_t Data)>;
// Sees every message of the application window first; true when it handled the message.
using TWindowHook = TMethodPtr<bool(TMessage& Message)>;

// Executes a hint action for the application's new hint; the actions unit installs it (its THintAction
// offers the hint to the application window as CM_ACTIONEXECUTE, then to status bars).
using THintActionProc = void (*)(const AnsiString& hint);
void SetHintActionProc(THintActionProc proc);

class TApplication;
namespace detail {
// Puts a new form in the application's care (MainForm when it is the first).
void RegisterCreatedForm(TApplication* app, TCustomForm* form);
}  // namespace detail

class TApplication : public TComponent {
  TK_CLASS(TApplication)

  explicit TApplication(TComponent* owner);
  ~TApplication() override;
  void BeforeDestruction() override;

  // ---- the application window
  // The hidden top-level window of class "TApplication"; made with the object.
  HWND Handle() const { return FHandle; }
  LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
  // The window's text; a title set before the window exists is applied when it is made.
  AnsiString Title() const;
  void SetTitle(const AnsiString& value);
  WideString WideTitle() const;
  void SetWideTitle(const WideString& value);
  // Hides the taskbar button (the window); shown again when a form shows.
  void HideApplicationWindow();
  void Minimize();
  void Restore();
  // Shows the window (and its taskbar button) while a form of the program is visible.
  void UpdateVisible();
  void HookMainWindow(const TWindowHook& hook);
  void UnhookMainWindow(const TWindowHook& hook);
  HICON Icon() const { return FIcon; }
  // A borrowed icon for the window (and WM_GETICON); nil for the system's default.
  void SetIcon(HICON value);
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value) { FBiDiMode = value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }
  // The full path of the program.
  AnsiString ExeName() const;
  // A modeless dialog whose keyboard navigation the message loop serves (IsDialogMessage).
  HWND DialogHandle() const { return FDialogHandle; }
  void SetDialogHandle(HWND value) { FDialogHandle = value; }

  // ---- life cycle
  // Announces a program that is about to create its forms and run its message loop (the forms unit's
  // start-up already made the application window). From here until the loop first waits for input, work
  // handed to AfterStartup waits, so that the main window is on the screen sooner.
  void Initialize() { FStarting = true; }
  // True from Initialize until the loop first waits for input.
  bool Starting() const { return FStarting; }
  // Runs `work` once the announced start is over (see Initialize), or at once when none is under way.
  // Waiting work runs at idle times, a piece at a time, with the messages that come meanwhile first.
  // `owner` is whom the work belongs to: CancelAfterStartup(owner) drops its waiting work.
  void AfterStartup(TObject* owner, std::function<void()> work);
  void CancelAfterStartup(TObject* owner);
  // Makes a form owned by the application; `reference` is set before the form's definition is read
  // and its OnCreate runs. The first form made becomes MainForm once it is complete.
  template <class T>
  void CreateForm(T*& reference);
  TForm* MainForm() const { return FMainForm; }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool value) { FShowMainForm = value; }
  // Shows the main form (unless ShowMainForm is false) and runs the message loop until the main form
  // closes or Terminate is called.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Handles the messages waiting now (and the synchronised calls of worker threads), then returns;
  // handlers may call it again.
  void ProcessMessages();
  // Handles one message, or runs the idle processing and waits for the next.
  void HandleMessage();
  bool Active() const { return FActive; }
  void ModalStarted();
  void ModalFinished();
  int ModalLevel() const { return FModalLevel; }

  // ---- exceptions and messages
  // Reports the exception being handled (call it inside a catch block): EAbort is silent; otherwise
  // OnException, or a message box with the message (caption Title). The action that failed is over; the
  // program goes on.
  void HandleException(TObject* sender);
  void ShowException(const Exception& e);
  // A message box over the active window, the other windows disabled meanwhile; the caption is Title
  // when empty. Returns the button's id.
  int MessageBox(const AnsiString& text, const AnsiString& caption = {}, UINT flags = MB_OK);
  int MessageBox(const WideString& text, const WideString& caption, UINT flags = MB_OK);

  // ---- help
  // Help on the topic numbered `context`, which the program shows through OnHelp (the toolkit has no help
  // viewer of its own); true when it did.
  bool HelpContext(int context);

  // ---- hints
  const AnsiString& Hint() const { return FHint; }
  // Runs OnHint, or without one a hint action, when the hint changes.
  void SetHint(const AnsiString& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool HintShortCuts() const { return FHintShortCuts; }
  void SetHintShortCuts(bool value) { FHintShortCuts = value; }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor value) { FHintColor = value; }
  int HintPause() const { return FHintPause; }
  void SetHintPause(int value) { FHintPause = value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int value) { FHintShortPause = value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int value) { FHintHidePause = value; }
  // Shows the hint of the control under `cursorPos` now (screen coordinates).
  void ActivateHint(const TPoint& cursorPos);
  void CancelHint();
  THintWindow* HintWindow() const { return FHintWindow; }
  // The mouse moved over `control` (its WM_MOUSEMOVE): the hint timers follow.
  void HintMouseMessage(TControl* control, TMessage& message);

  // ---- the mouse and controls
  // The control the mouse is over; CM_MOUSELEAVE and CM_MOUSEENTER go out when it changes.
  TControl* MouseControl() const { return FMouseControl; }
  void SetMouseControl(TControl* control);
  // A control is going: no reference to it stays.
  void ControlDestroyed(TControl* control);
  // Offers an action to the active form and the main form (CM_ACTIONEXECUTE); true when one ran it.
  bool ExecuteAction(TBasicAction* action);
  bool UpdateAction(TBasicAction* action);

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;
  TNotifyEvent OnHint;
  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TMessageEvent OnMessage;
  TShowHintEvent OnShowHint;
  TActionEvent OnActionExecute;
  TActionEvent OnActionUpdate;
  THelpEvent OnHelp;

 private:
  void WndProc(TMessage& message);
  void Dispatch(TMessage& message);
  bool ProcessMessage(MSG& msg);
  void Idle();
  void RunStartupWork();
  bool IsMDIMsg(MSG& msg);
  bool IsKeyMsg(MSG& msg);
  bool IsDlgMsg(MSG& msg);
  void HintTimerExpired();
  void HideHintTimerExpired();
  void StartHintTimer(int pause, UINT id);
  void StopHintTimer();
  void UpdateMouseControlIdle();
  bool DispatchAction(UINT msg, TBasicAction* action);
  friend void detail::RegisterCreatedForm(TApplication* app, TCustomForm* form);
  static LRESULT CALLBACK AppWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static void WakeMainThread(TObject* sender);

  HWND FHandle = nullptr;
  TForm* FMainForm = nullptr;  // borrowed: owned by the application like its other forms
  WideString FPendingTitle;
  HICON FIcon = nullptr;  // borrowed
  HWND FDialogHandle = nullptr;
  bool FShowMainForm = true;
  bool FTerminated = false;
  bool FRunning = false;
  bool FStarting = false;
  std::vector<std::pair<TObject*, std::function<void()>>> FStartupWork;
  bool FActive = false;
  int FModalLevel = 0;
  TBiDiMode FBiDiMode = bdLeftToRight;
  int FHelpContext = 0;
  std::vector<TWindowHook> FWindowHooks;
  AnsiString FHint;
  bool FShowHint = true;
  bool FHintShortCuts = true;
  TColor FHintColor = clInfoBk;
  int FHintPause = 500;
  int FHintShortPause = 50;
  int FHintHidePause = 2500;
  bool FHintActive = false;
  TControl* FHintControl = nullptr;   // borrowed
  TControl* FMouseControl = nullptr;  // borrowed
  TRect FHintCursorRect;
  THintWindow* FHintWindow = nullptr;  // owned by the application as a component
  UINT FTaskbarCreated = 0;
  TNotifyEvent FOldWakeMainThread;
  TExceptionHook FOldExceptionHook = nullptr;
};

// The program's one application object, made when the forms unit starts; nil before and after.
extern TApplication* Application;
extern const wchar_t* const ApplicationWindowClassName;  // L"TApplication"

// Application->AfterStartup(owner, work), or `work` at once when there is no application object.
void RunAfterStartup(TObject* owner, std::function<void()> work);

// "short|long": the part before the first "|" (the whole text without one), and the part after it.
AnsiString GetShortHint(const AnsiString& hint);
AnsiString GetLongHint(const AnsiString& hint);

// A plain message box, owned by nobody; works before the application object exists.
int ShowMessageBox(const AnsiString& text, const AnsiString& caption, UINT flags);

template <class T>
void TApplication::CreateForm(T*& reference) {
  TOwned<T> form(new T(this));
  reference = form.get();
  ScopeGuard unset([&] { reference = nullptr; });
  form->AfterConstruction();
  unset.Dismiss();
  detail::RegisterCreatedForm(this, form.release());
}

}  // namespace tk
