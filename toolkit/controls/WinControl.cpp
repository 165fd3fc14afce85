// TWinControl: the window, its creation and destruction, children and their layout, painting, focus and
// keyboard, and the window-to-control lookup every toolkit window procedure starts with.
#include "toolkit/controls/WinControl.h"

#include <algorithm>
#include <string>
#include <utility>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/DockZoneRow.h"
#include "toolkit/controls/DropTarget.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/controls/WindowOwners.h"
#include "toolkit/graphics/CommonControls.h"
#include "toolkit/graphics/Themes.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// CreateWnd throws this with the control's name when the creation parameters ask for WS_CHILD but
// name no parent window.
const char* const SParentRequired = "Control '%s' has no parent window";

bool NewStyleControls = true;

namespace {

// The control of each toolkit window.
TWindowOwners& WindowControls() {
  // Never destroyed: windows may still go while the program's static objects are destroyed.
  static auto& controls = *new TWindowOwners;
  return controls;
}

// The control whose window CreateWindowExW makes on this thread: its first message binds them.
thread_local TWinControl* creationControl = nullptr;

// A graphic control holding the capture through its parent's window.
TControl* captureControl = nullptr;

// The range covers moves and the down, up and double-click messages of the left, right and middle
// buttons. The wheel lies just above it, and its position is in screen coordinates, so it must
// stay out of code that reads client coordinates.
bool IsClientMouseMessage(UINT msg) { return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK; }

}  // namespace

// Gives null for a window that has no entry in the table, such as one made outside the toolkit.
// The cast holds because ToolkitWndProc, the one place that fills the table, stores TWinControl
// pointers.
TWinControl* FindControl(HWND wnd) {
  if (!wnd) return nullptr;
  return static_cast<TWinControl*>(WindowControls().Get(wnd));
}

TWinControl* CreationControl() { return creationControl; }

// Names the control for the next window made on this thread. The earlier value is kept and put
// back on leaving, so a creation nested in another cannot disturb the outer one, and a creation
// that failed before its first message leaves no stale pointer for a later window to bind to.
TCreationScope::TCreationScope(TWinControl* control) : FSaved(creationControl) { creationControl = control; }

TCreationScope::~TCreationScope() { creationControl = FSaved; }

// The position is in screen coordinates. Windows finds the window, then ControlAtPos looks for a
// child at that point inside it; with no such child the window's own control is the answer.
TControl* FindDragTarget(const TPoint& pos, bool allowDisabled) {
  POINT p{pos.X, pos.Y};
  TWinControl* control = FindControl(WindowFromPoint(p));
  if (!control) return nullptr;
  TControl* inner = control->ControlAtPos(control->ScreenToClient(pos), allowDisabled);
  return inner ? inner : control;
}

// Every window class registered by CreateWnd uses this procedure. It turns the window into its
// control, through the table or, for the first message, through creationControl, and hands the
// message to MainWndProc, whose Result goes back to Windows.
LRESULT CALLBACK ToolkitWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const TMessageGate gate(wnd, msg, wParam, lParam);
  // A message the gate refuses is answered with 0 here, before a control is looked up or bound.
  if (!gate.Admitted()) return 0;
  auto* control = static_cast<TWinControl*>(WindowControls().Get(wnd));
  if (!control) {
    control = creationControl;
    // Neither bound nor in creation: this happens to a window whose table entry the destructor has
    // already removed, so its last messages get the default handling.
    if (!control) return DefWindowProcW(wnd, msg, wParam, lParam);
    // The first message of the window (WM_GETMINMAXINFO or WM_NCCREATE): from here on the control
    // knows its window, before CreateWindowExW returns.
    creationControl = nullptr;
    control->FHandle = wnd;
    WindowControls().Set(wnd, control);
  }
  TMessage message{msg, wParam, lParam, 0};
  control->MainWndProc(message);
  // WM_NCDESTROY is the last message a window receives, so the entry goes after the control has
  // handled it. Removing it earlier would cut the control off from its own destruction messages.
  if (msg == WM_NCDESTROY) {
    ForgetPrivatePosts(wnd);
    WindowControls().Remove(wnd);
    // The comparison leaves FHandle alone when it no longer names the window that is going.
    if (control->FHandle == wnd) {
      control->FHandle = nullptr;
      control->FShowing = false;
    }
  }
  return message.Result;
}

// Windows knows captures by window alone. When the capturing window belongs to the parent of
// captureControl, the graphic child is the real holder; otherwise it is the window's own control,
// or null if the capture is not with a toolkit window.
TControl* GetCaptureControl() {
  TWinControl* control = FindControl(GetCapture());
  if (control && captureControl && captureControl->Parent() == control) return captureControl;
  return control;
}

// Null just releases the capture. A window control captures with its own window; a graphic control
// borrows its parent's window and is remembered in captureControl, from where WndProc routes the
// mouse to it. A graphic control without a parent gets no capture.
void SetCaptureControl(TControl* control) {
  ReleaseCapture();
  // Cleared before the new holder is known, so that a window control taking the capture does not
  // leave an older graphic control recorded beside it.
  captureControl = nullptr;
  if (!control) return;
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    SetCapture(win->Handle());
    return;
  }
  if (!control->Parent()) return;
  captureControl = control;
  SetCapture(control->Parent()->Handle());
}

// ---- TWinControl

TK_IMPLEMENT_CLASS(TWinControl, TControl)
TK_PROPERTIES(TWinControl,
              TK_PROPERTY(BevelEdges, BevelEdges, SetBevelEdges,
                          TK_DEFAULT((TBevelEdges{beLeft, beTop, beRight, beBottom}))),
              TK_PROPERTY(BevelInner, BevelInner, SetBevelInner, TK_DEFAULT(bvRaised)),
              TK_PROPERTY(BevelOuter, BevelOuter, SetBevelOuter, TK_DEFAULT(bvLowered)),
              TK_PROPERTY(BevelKind, BevelKind, SetBevelKind, TK_DEFAULT(bkNone)),
              TK_PROPERTY(BevelWidth, BevelWidth, SetBevelWidth, TK_DEFAULT(1)),
              TK_PROPERTY(BorderWidth, BorderWidth, SetBorderWidth, TK_DEFAULT(0)),
              TK_PROPERTY(Ctl3D, Ctl3D, SetCtl3D, TK_STORED(IsCtl3DStored)),
              TK_PROPERTY(ParentCtl3D, ParentCtl3D, SetParentCtl3D, TK_DEFAULT(true)),
              TK_PROPERTY(DockSite, DockSite, SetDockSite, TK_DEFAULT(false)),
              TK_PROPERTY(DoubleBuffered, DoubleBuffered, SetDoubleBuffered, TK_DEFAULT(false)),
              TK_PROPERTY(TabOrder, TabOrder, SetTabOrder, TK_DEFAULT(-1)),
              TK_PROPERTY(TabStop, TabStop, SetTabStop, TK_DEFAULT(false)),
              TK_PROPERTY(UseDockManager, UseDockManager, SetUseDockManager, TK_DEFAULT(false)),
              TK_PROPERTY(OnDockDrop, OnDockDrop, OnDockDrop),
              TK_PROPERTY(OnDockOver, OnDockOver, OnDockOver),
              TK_PROPERTY(OnGetSiteInfo, OnGetSiteInfo, OnGetSiteInfo),
              TK_PROPERTY(OnUnDock, OnUnDock, OnUnDock), TK_PROPERTY(OnEnter, OnEnter, OnEnter),
              TK_PROPERTY(OnExit, OnExit, OnExit), TK_PROPERTY(OnKeyDown, OnKeyDown, OnKeyDown),
              TK_PROPERTY(OnKeyPress, OnKeyPress, OnKeyPress), TK_PROPERTY(OnKeyUp, OnKeyUp, OnKeyUp))

TK_MESSAGES(TWinControl, TK_MESSAGE(WM_PAINT, WMPaint), TK_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd),
            TK_MESSAGE(WM_COMMAND, WMCommand), TK_MESSAGE(WM_NOTIFY, WMNotify),
            TK_MESSAGE(WM_DRAWITEM, WMDrawItem), TK_MESSAGE(WM_MEASUREITEM, WMMeasureItem),
            TK_MESSAGE(WM_DELETEITEM, WMDeleteItem), TK_MESSAGE(WM_COMPAREITEM, WMCompareItem),
            TK_MESSAGE(WM_HSCROLL, WMScroll), TK_MESSAGE(WM_VSCROLL, WMScroll),
            TK_MESSAGE(WM_CTLCOLORMSGBOX, WMCtlColor), TK_MESSAGE(WM_CTLCOLOREDIT, WMCtlColor),
            TK_MESSAGE(WM_CTLCOLORLISTBOX, WMCtlColor), TK_MESSAGE(WM_CTLCOLORBTN, WMCtlColor),
            TK_MESSAGE(WM_CTLCOLORDLG, WMCtlColor), TK_MESSAGE(WM_CTLCOLORSCROLLBAR, WMCtlColor),
            TK_MESSAGE(WM_CTLCOLORSTATIC, WMCtlColor), TK_MESSAGE(WM_SIZE, WMSize),
            TK_MESSAGE(WM_MOVE, WMMove), TK_MESSAGE(WM_WINDOWPOSCHANGING, WMWindowPosChanging),
            TK_MESSAGE(WM_WINDOWPOSCHANGED, WMWindowPosChanged), TK_MESSAGE(WM_SETFOCUS, WMSetFocus),
            TK_MESSAGE(WM_KILLFOCUS, WMKillFocus), TK_MESSAGE(WM_KEYDOWN, WMKeyDown),
            TK_MESSAGE(WM_KEYUP, WMKeyUp), TK_MESSAGE(WM_CHAR, WMChar),
            TK_MESSAGE(WM_SYSKEYDOWN, WMSysKeyDown), TK_MESSAGE(WM_SYSKEYUP, WMSysKeyUp),
            TK_MESSAGE(WM_SETCURSOR, WMSetCursor), TK_MESSAGE(WM_CONTEXTMENU, WMContextMenu),
            TK_MESSAGE(WM_MOUSELEAVE, WMMouseLeave), TK_MESSAGE(WM_NCDESTROY, WMNCDestroy),
            TK_MESSAGE(WM_DESTROY, WMDestroy), TK_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel),
            TK_MESSAGE(WM_PRINTCLIENT, WMPrintClient), TK_MESSAGE(CN_KEYDOWN, CNKeyDown),
            TK_MESSAGE(CN_KEYUP, CNKeyUp), TK_MESSAGE(CN_CHAR, CNChar),
            TK_MESSAGE(CN_SYSKEYDOWN, CNSysKeyDown), TK_MESSAGE(CN_SYSCHAR, CNSysChar),
            TK_MESSAGE(CN_CTLCOLOREDIT, CNCtlColor), TK_MESSAGE(CN_CTLCOLORSTATIC, CNCtlColor),
            TK_MESSAGE(CN_CTLCOLORBTN, CNCtlColor), TK_MESSAGE(CN_CTLCOLORLISTBOX, CNCtlColor),
            TK_MESSAGE(CN_CTLCOLORSCROLLBAR, CNCtlColor), TK_MESSAGE(CM_DIALOGKEY, CMDialogKey),
            TK_MESSAGE(CM_DIALOGCHAR, CMDialogChar), TK_MESSAGE(CM_ENTER, CMEnter),
            TK_MESSAGE(CM_EXIT, CMExit), TK_MESSAGE(CM_FOCUSCHANGED, CMFocusChanged),
            TK_MESSAGE(CM_SHOWINGCHANGED, CMShowingChanged), TK_MESSAGE(CM_VISIBLECHANGED, CMVisibleChanged),
            TK_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged), TK_MESSAGE(CM_COLORCHANGED, CMColorChanged),
            TK_MESSAGE(CM_FONTCHANGED, CMFontChanged), TK_MESSAGE(CM_TEXTCHANGED, CMTextChanged),
            TK_MESSAGE(CM_CTL3DCHANGED, CMCtl3DChanged),
            TK_MESSAGE(CM_PARENTCTL3DCHANGED, CMParentCtl3DChanged),
            TK_MESSAGE(CM_RECREATEWND, CMRecreateWnd), TK_MESSAGE(CM_SHOWHINTCHANGED, CMShowHintChanged),
            TK_MESSAGE(CM_BIDIMODECHANGED, CMBiDiModeChanged),
            TK_MESSAGE(CM_SYSCOLORCHANGE, CMSysColorChange), TK_MESSAGE(CM_CHILDKEY, CMChildKey),
            TK_MESSAGE(CM_WANTSPECIALKEY, CMWantSpecialKey), TK_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize),
            TK_MESSAGE(WM_NCPAINT, WMNCPaint), TK_MESSAGE(CM_DOCKCLIENT, CMDockClient),
            TK_MESSAGE(CM_UNDOCKCLIENT, CMUnDockClient), TK_MESSAGE(CM_DOCKNOTIFICATION, CMDockNotification))

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(std::make_unique<TBrush>()) {
  // The brush holds its own copy of the colour; CMColorChanged keeps the two in step afterwards.
  FBrush->SetColor(Color());
  // CreateParams turns this style into WS_CLIPCHILDREN and WS_EX_CONTROLPARENT, so a derived class
  // that excludes it also changes its window styles.
  FControlStyle.Include(csAcceptsControls);
}

// Takes the control apart from the outside in: focus, window, children, docking, parent. The focus
// goes first because it is given up through the parent chain. FHandle is null and FControls empty
// afterwards, so the destructor's own steps for them find nothing to do.
void TWinControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  if (Application) Application->ControlDestroyed(this);
  if (FParent) RemoveFocus(true);
  if (FHandle) DestroyWindowHandle();
  // Child controls go with their parent, while the parent is still whole.
  while (!FControls.empty()) Free(FControls.back());
  ForgetDockClients();
  // The site frees what it made for this client (a page control its sheet) while both are whole.
  if (FHostDockSite) FHostDockSite->RemoveDockClient(this);
  SetParent(nullptr);
}

TWinControl::~TWinControl() {
  // Deleted without BeforeDestruction: the window goes first, and no message reaches this object any
  // more once its destructor runs.
  if (FHandle) {
    // With the entry gone, the messages DestroyWindow sends no longer find this half-destroyed
    // object through the table.
    WindowControls().Remove(FHandle);
    HWND wnd = std::exchange(FHandle, nullptr);
    // Done by hand because WMDestroy, which normally revokes the target, will not run for this
    // window.
    RevokeWindowDropTarget(wnd);
    DestroyWindow(wnd);
  }
  // Gives back the reference that SetDropTarget took.
  if (FDropTarget) FDropTarget->Release();
  while (!FControls.empty()) Free(FControls.back());
  ForgetDockClients();
  // The site finds what it made for this client (a page control its sheet) by the parent: it goes first.
  if (FHostDockSite) FHostDockSite->RemoveDockClient(this);
  if (FParent) FParent->RemoveControl(this);
}

// ---- the window

HWND TWinControl::Handle() {
  // Asking for the handle creates the window if there is none, together with the parents' windows.
  // Code that must not cause a creation tests FHandle instead.
  HandleNeeded();
  return FHandle;
}

// Recurses to the top first, so windows come into being from the outermost parent inwards: a child
// window cannot be created before the window it lies in.
void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

// Fills in the defaults from the control's current properties. They are read anew for each window,
// which is why a property that maps to a window style takes effect through RecreateWnd.
void TWinControl::CreateParams(TCreateParams& params) {
  params = TCreateParams{};
  params.Caption = StoredText();
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (UseRightToLeftAlignment()) params.ExStyle |= WS_EX_RIGHT;
  if (UseRightToLeftReading()) params.ExStyle |= WS_EX_RTLREADING;
  if (UseRightToLeftScrollBar()) params.ExStyle |= WS_EX_LEFTSCROLLBAR;
  if (FControlStyle.Contains(csAcceptsControls)) {
    params.Style |= WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  // In the designer the window stays enabled even when the Enabled property is false.
  if (!ComponentState().Contains(csDesigning) && !Enabled()) params.Style |= WS_DISABLED;
  if (FTabStop) params.Style |= WS_TABSTOP;
  params.X = FLeft;
  params.Y = FTop;
  params.Width = FWidth;
  params.Height = FHeight;
  // The parent control wins over FParentWindow, and its Handle() creates the parent's window if
  // needed. If both are missing this stays null, which CreateWnd rejects for a child window.
  params.WndParent = FParent ? FParent->Handle() : FParentWindow;
  params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // This is the procedure for messages the control leaves unhandled, not the one registered:
  // CreateWnd moves it to FDefWndProc and puts ToolkitWndProc in its place.
  params.WindowClass.lpfnWndProc = &DefWindowProcW;
  params.WindowClass.hCursor = ArrowCursor();
  params.WindowClass.hInstance = MainInstance();
  params.WinClassName = AnsiToWide(ClassName());
}

// Bases the control's window class on an existing one, such as a system edit or list box. It
// overwrites WindowClass, so it belongs after the defaults of CreateParams. WinClassName is left
// as it was, so the copy is registered under the control's own class name. If the class cannot be
// found, the parameters stay unchanged.
void TWinControl::CreateSubClass(TCreateParams& params, const wchar_t* className) {
  WNDCLASSW cls{};
  const auto find = [&] {
    return GetClassInfoW(nullptr, className, &cls) || GetClassInfoW(MainInstance(), className, &cls);
  };
  // A class the system lacks may be a common control's, whose library loads on first need.
  if (!find() && (!InitCommonControlClasses() || !find())) return;
  // The system's procedure becomes the default one; the class record is ours, for our module only.
  params.WindowClass = cls;
  params.WindowClass.hInstance = MainInstance();
  params.WindowClass.style &= ~(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS);
}

// Registers the window class, creates the window and brings control and window into line. The
// order of the last steps matters: the bounds are read back first, the font is set before
// InitializeWindow, and automatic sizing comes last, when both are in place.
void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if ((params.Style & WS_CHILD) && !params.WndParent) throw EInvalidOperation(SParentRequired, {Name()});
  // Must be set before the window exists, because DefaultHandler already forwards the messages
  // sent during creation to it.
  FDefWndProc = params.WindowClass.lpfnWndProc;
  WNDCLASSW cls = params.WindowClass;
  cls.lpfnWndProc = &ToolkitWndProc;
  cls.hInstance = MainInstance();
  cls.lpszClassName = platform::win32::WideArg(params.WinClassName);
  cls.lpszMenuName = nullptr;
  RegisterWindowClass(cls);
  GuardThreadMessages();
  CreateWindowHandle(params);
  // The error code is read straight after the failed creation, before another call can replace it.
  if (!FHandle) RaiseLastOSError();
  RegisterWindowDropTarget();
  UpdateBounds();
  ApplyFont();
  InitializeWindow();
  if (AutoSize()) AdjustSize();
}

// The scope announces this control to ToolkitWndProc, which binds it at the first message.
// Handlers that run inside CreateWindowExW can therefore already use FHandle.
void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  TCreationScope scope(this);
  HWND wnd =
      CreateWindowExW(params.ExStyle, platform::win32::WideArg(params.WinClassName),
                      platform::win32::WideArg(params.Caption), params.Style, params.X, params.Y,
                      params.Width, params.Height, params.WndParent, nullptr, MainInstance(), params.Param);
  // Normally set by the first message already; a window that was destroyed again during creation
  // leaves nothing.
  FHandle = wnd;
}

// Windows puts a new child on top of its siblings, so the window is moved to the place its
// position in FControls asks for. With children A, B, C and B's window just made, B goes directly
// below C.
void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  if (FParent)
    SetWindowPos(FHandle, FParent->PrecedingWindow(this), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The children's anchors are measured again now that the window gives the real client area.
  for (TControl* c : FControls) c->UpdateAnchorRules();
}

// Works from the innermost windows outwards. Were the parent's window destroyed first, Windows
// would take the child windows with it and the children would miss the saving steps of DestroyWnd.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  for (TControl* c : FControls)
    if (auto* win = dynamic_cast<TWinControl*>(c)) win->DestroyHandle();
  DestroyWnd();
}

// Saves what the window alone holds before it goes. The text is read back from the window and
// stored, because CreateParams passes the stored text as the caption of the next one.
void TWinControl::DestroyWnd() {
  TControlCanvas::FreeDeviceContextsOf(this);
  SaveWindowState();
  SetTextValue(GetText());
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  // While the flag is set, WMMove and WMWindowPosChanged leave the stored bounds alone, so a dying
  // window cannot change them. The guard drops the flag also when the error below is thrown.
  FControlState.Include(csDestroyingHandle);
  ScopeGuard clear([&] { FControlState.Exclude(csDestroyingHandle); });
  HWND wnd = FHandle;
  // A failure counts only if the window still exists; one that is already gone is treated as
  // destroyed.
  if (wnd && !DestroyWindow(wnd) && IsWindow(wnd)) RaiseLastOSError();
  FHandle = nullptr;
  FShowing = false;
}

// Without a window there is nothing to do: the next one is built from the current properties
// anyway.
void TWinControl::RecreateWnd() {
  if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

// The focus is noted first, since destroying the window loses it. UpdateControlState makes a new
// window only when the parents are showing, hence the second look at FHandle; the child windows
// come back through UpdateShowing.
void TWinControl::CMRecreateWnd(TMessage&) {
  const bool wasFocused = Focused();
  DestroyHandle();
  UpdateControlState();
  if (wasFocused && FHandle) ::SetFocus(FHandle);
}

// Has no effect on a control that has a parent control. Going from one outside window to another
// keeps the window and moves it across; going from or to null destroys it, and UpdateControlState
// makes a new one if the control can show.
void TWinControl::SetParentWindow(HWND value) {
  if (FParent || value == FParentWindow) return;
  if (FHandle && FParentWindow && value) {
    FParentWindow = value;
    ::SetParent(FHandle, value);
  } else {
    DestroyHandle();
    FParentWindow = value;
  }
  UpdateControlState();
}

void TWinControl::MainWndProc(TMessage& message) {
  GuardedCall(this, [&] { WindowProc(message); });
}

// End of the line for messages that no handler consumed. Without a window it falls back to
// TControl; with one, the message goes to the procedure saved by CreateWnd.
void TWinControl::DefaultHandler(TMessage& message) {
  if (!FHandle) {
    TControl::DefaultHandler(message);
    return;
  }
  switch (message.Msg) {
    case WM_CONTEXTMENU:
      // The parent's context menu serves children without one of their own.
      if (FParent) {
        // A non-zero result means that a parent showed its menu. With 0 the message goes on to the
        // window's default procedure.
        message.Result = FParent->Perform(message.Msg, message.WParam, message.LParam);
        if (message.Result) return;
      }
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // LParam holds the window that is about to paint. The request goes back to it shifted by
      // CN_BASE, so that it can supply its own colours, as CNCtlColor does.
      message.Result = SendPrivateMessage(reinterpret_cast<HWND>(message.LParam), CN_BASE + message.Msg,
                                          message.WParam, message.LParam);
      return;
    default:
      break;
  }
  message.Result = CallWindowProcW(FDefWndProc ? FDefWndProc : &DefWindowProcW, FHandle, message.Msg,
                                   message.WParam, message.LParam);
}

// Sees the messages ahead of the handlers in the message table. A plain return swallows the
// message; a break lets it go on to TControl::WndProc.
void TWinControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS: {
      TCustomForm* form = GetParentForm();
      // The form decides whether the control may become its focused one; if it refuses, the
      // handlers do not hear of the focus.
      if (form && !form->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS:
      // A loss of focus that comes while csFocusing is set is part of a focus change in progress
      // and is not treated as a real one.
      if (FControlState.Contains(csFocusing)) return;
      break;
    // A window that answers HTTRANSPARENT is passed over by the mouse. Over a graphic child the
    // answer becomes HTCLIENT, because that child can get the mouse only through this window.
    case WM_NCHITTEST:
      TControl::WndProc(message);
      if (message.Result == HTTRANSPARENT &&
          ControlAtPos(ScreenToClient(SmallPointToPoint(message.LParam)), false))
        message.Result = HTCLIENT;
      return;
    // Windows tells the capturing window to cancel; the graphic child that really holds the
    // capture has to hear it too.
    case WM_CANCELMODE:
      if (GetCapture() == FHandle && captureControl && captureControl->Parent() == this)
        captureControl->Perform(WM_CANCELMODE, 0, 0);
      break;
    default:
      // The dock manager has the first say on mouse messages, and what it handles reaches neither
      // the graphic children nor this control.
      if (FDockManager && IsClientMouseMessage(message.Msg) && FDockManager->MouseMessage(message)) return;
      if (IsClientMouseMessage(message.Msg)) {
        if (message.Msg == WM_MOUSEMOVE) TrackMouse();
        // A graphic child under the mouse (or holding the capture) takes the message, in its own
        // coordinates.
        TControl* target = nullptr;
        // During a capture the position does not count: either captureControl gets the message or
        // this control does, even when the mouse is over another graphic child.
        if (GetCapture() == FHandle) {
          if (captureControl && captureControl->Parent() == this) target = captureControl;
        } else {
          target = ControlAtPos(SmallPointToPoint(message.LParam), false);
        }
        if (target) {
          // Turns the window's client coordinates into the child's. With the child at Left 40, Top
          // 10, a click at (55, 25) arrives there as (15, 15).
          TPoint p = SmallPointToPoint(message.LParam);
          p.X -= target->Left();
          p.Y -= target->Top();
          // The child's handler may free this control (a click that frees the child's parent).
          const TAlive alive(this);
          message.Result = target->Perform(message.Msg, message.WParam, PointToLParam(p));
          // If the child left the message unanswered, the system default still runs, with the
          // window's original coordinates.
          if (alive && message.Result == 0 && FHandle)
            DefWindowProcW(FHandle, message.Msg, message.WParam, message.LParam);
          return;
        }
      } else if (message.Msg >= WM_KEYFIRST && message.Msg <= WM_KEYLAST) {
        // Key messages are dropped while this control is being dragged.
        if (Dragging()) return;
      }
      break;
  }
  TControl::WndProc(message);
}

// A tracking request ends when Windows reports the leave, so it has to be made again after that.
// The flag saves a request per mouse move; if the request fails, the flag stays false and the next
// move tries again.
void TWinControl::TrackMouse() {
  if (FTrackingMouse || !FHandle) return;
  TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, FHandle, HOVER_DEFAULT};
  FTrackingMouse = TrackMouseEvent(&tme) != FALSE;
}

void TWinControl::WMMouseLeave(TMessage& message) {
  FTrackingMouse = false;
  Inherited(&ClassInfo, message);
  if (!Application) return;
  // The mouse went to a child window, a sibling, or out of the program: whatever is under it now is
  // the control it is in.
  POINT p;
  GetCursorPos(&p);
  // Disabled controls count here, so one that lies under the mouse is still found.
  Application->SetMouseControl(FindDragTarget({p.x, p.y}, true));
}

// ---- children

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) throw EListError(SListIndexError, {index});
  return FControls[static_cast<size_t>(index)];
}

// Makes the control a child: last in FControls, which is topmost, and also in the tab list if it
// has a window. CM_CONTROLLISTCHANGE is sent before the lists change, CM_CONTROLCHANGE once the
// child is settled.
void TWinControl::InsertControl(TControl* control) {
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), TRUE);
  control->FParent = this;
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    FControls.push_back(control);
    FTabList.push_back(win);
  } else {
    FControls.push_back(control);
  }
  // A child still being read from a stream skips this: its properties are incomplete, and its
  // ReadState catches up with the window at the end.
  if (!control->ComponentState().Contains(csReading)) {
    control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    control->Perform(CM_PARENTFONTCHANGED, 0, 0);
    control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    control->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
      win->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
      // Creates and shows the child's window at once if its parents are showing.
      win->UpdateControlState();
    } else if (FHandle) {
      control->Invalidate();
    }
    AlignControl(control);
  }
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), TRUE);
}

// The reverse of InsertControl. A control that is not in the list is ignored, so a second removal
// does nothing.
void TWinControl::RemoveControl(TControl* control) {
  auto it = std::find(FControls.begin(), FControls.end(), control);
  if (it == FControls.end()) return;
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), FALSE);
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    // Focus and window go while FParent is still set, since both steps work through the parent.
    win->RemoveFocus(true);
    win->DestroyHandle();
  } else if (FHandle) {
    control->Invalidate();
  }
  // Searched anew rather than reusing the iterator: the notifications and the window's destruction
  // run handlers that may have changed the list.
  FControls.erase(std::find(FControls.begin(), FControls.end(), control));
  std::erase(FTabList, control);
  if (captureControl == control) captureControl = nullptr;
  control->FParent = nullptr;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), FALSE);
  if (!ComponentState().Contains(csDestroying)) Realign();
}

// Climbs the parent chain from the given control. A control counts as containing itself, and null
// gives false.
bool TWinControl::ContainsControl(TControl* control) const {
  for (; control; control = control->Parent())
    if (control == this) return true;
  return false;
}

// Searches from the end of the list, where the topmost controls are, in this control's client
// coordinates. Window controls are tried before graphic ones when allowed, because their windows
// cover whatever is painted on the parent's surface.
TControl* TWinControl::ControlAtPos(const TPoint& pos, bool allowDisabled, bool allowWinControls) {
  auto hit = [&](TControl* c) {
    if (!c->Visible() && !c->ComponentState().Contains(csDesigning)) return false;
    if (!c->Enabled() && !allowDisabled) return false;
    if (!PtInRect(c->BoundsRect(), pos)) return false;
    const TPoint local{pos.X - c->Left(), pos.Y - c->Top()};
    // The bounds are only the first test. The control itself has the last word through CM_HITTEST,
    // so one with a hole or an odd shape can decline the point.
    return c->Perform(CM_HITTEST, 0, PointToLParam(local)) != 0;
  };
  if (allowWinControls)
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
      if (dynamic_cast<TWinControl*>(*it) && hit(*it)) return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (!dynamic_cast<TWinControl*>(*it) && hit(*it)) return *it;
  return nullptr;
}

// Offers the message to the children in list order and stops at the first non-zero result, so a
// child that answers keeps it from the later ones.
void TWinControl::Broadcast(TMessage& message) {
  // By index: a handler may change the list.
  for (size_t i = 0; i < FControls.size(); ++i) {
    FControls[i]->WindowProc(message);
    if (message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT msg) {
  TMessage message{msg, 0, 0, 0};
  Broadcast(message);
}

void TWinControl::SetChildOrder(TComponent* child, int order) {
  auto* control = dynamic_cast<TControl*>(child);
  if (!control) return;
  auto it = std::find(FControls.begin(), FControls.end(), control);
  if (it == FControls.end()) return;
  FControls.erase(it);
  // Clamped after the removal, so the upper limit is the end of the shortened list. With three
  // children and order 7, two remain, 7 becomes 2 and the child goes last.
  order = std::clamp(order, 0, static_cast<int>(FControls.size()));
  FControls.insert(FControls.begin() + order, control);
}

// Passes on just the children owned by root; a child that belongs to another owner is skipped.
void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TControl* c : FControls)
    if (c->Owner() == root) proc(c);
}

// ---- layout

void TWinControl::DisableAlign() { ++FAlignLevel; }

// Calls nest with DisableAlign and have to be paired. The last one carries out an alignment that
// was asked for in the meantime, once, however many requests there were.
void TWinControl::EnableAlign() {
  if (--FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::RequestAlign() { TControl::RequestAlign(); }

// Null aligns the children without giving one of them precedence. Without a window nothing
// happens. While alignment is held, here or by the screen, the request is just noted in
// csAlignmentNeeded.
void TWinControl::AlignControl(TControl* control) {
  if (!FHandle || ComponentState().Contains(csDestroying)) return;
  if (FAlignLevel != 0 || (Screen && Screen->AligningDisabled())) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  // Moving the children raises further requests. Held like this, they only set the flag instead of
  // recursing; the guard then clears the flag before releasing, so the finished pass does not
  // start another.
  DisableAlign();
  ScopeGuard enable([&] {
    FControlState.Exclude(csAlignmentNeeded);
    EnableAlign();
  });
  TRect rect = GetClientRect();
  AlignControls(control, rect);
}

void TWinControl::AdjustClientRect(TRect& rect) { InflateRect(rect, -FBorderWidth, -FBorderWidth); }

namespace {
// The order of controls aligned to the same side: nearest the side first.
bool InsertBefore(TControl* a, TControl* b, TAlign align) {
  switch (align) {
    case alTop:
      return a->Top() < b->Top();
    case alBottom:
      return a->Top() + a->Height() >= b->Top() + b->Height();
    case alLeft:
      return a->Left() < b->Left();
    case alRight:
      return a->Left() + a->Width() >= b->Left() + b->Width();
    default:
      return false;
  }
}
}  // namespace

// Collects the visible children with this alignment, sorts them by insertion from the edge inwards
// and cuts a strip off rect for each. What is left in rect is the space for the next alignment.
void TWinControl::DoAlign(TAlign align, TControl* control, TRect& rect, std::vector<TControl*>& aligned) {
  aligned.clear();
  auto counts = [&](TControl* c) {
    return c->FAlign == align &&
           (align == alNone || c->Visible() || c->ComponentState().Contains(csDesigning));
  };
  // The control that caused the pass goes in first, so at equal top or left positions it keeps the
  // place nearer the edge.
  if (control && counts(control)) aligned.push_back(control);
  for (TControl* c : FControls) {
    if (c == control || !counts(c)) continue;
    size_t j = 0;
    while (j < aligned.size() && !InsertBefore(c, aligned[j], align)) ++j;
    aligned.insert(aligned.begin() + static_cast<std::ptrdiff_t>(j), c);
  }
  for (TControl* c : aligned) {
    if (align == alNone || align == alCustom) continue;
    int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
    // When the strips have used up more than there is, the rectangle turns negative; the size
    // handed on is then 0.
    const int rw = std::max(RectWidth(rect), 0), rh = std::max(RectHeight(rect), 0);
    switch (align) {
      // Take a rect of 300 by 200. A top control 30 high becomes (0, 0, 300, 30) and rect.Top
      // moves to 30. A left control 80 wide then gets (0, 30, 80, 170), and a client control the
      // remaining 220 by 170 at (80, 30).
      case alTop:
        left = rect.Left, top = rect.Top, width = rw;
        break;
      case alBottom:
        left = rect.Left, top = rect.Bottom - height, width = rw;
        break;
      case alLeft:
        left = rect.Left, top = rect.Top, height = rh;
        break;
      case alRight:
        left = rect.Right - width, top = rect.Top, height = rh;
        break;
      // Client controls take the rest but cut nothing off it, so several of them lie on top of
      // each other in the same rectangle.
      case alClient:
        left = rect.Left, top = rect.Top, width = rw, height = rh;
        break;
      default:
        break;
    }
    // Marks the move as one made by the layout, not by the program or the user; the guard clears
    // it even if SetBounds throws.
    c->FAnchorMove = true;
    ScopeGuard reset([c] { c->FAnchorMove = false; });
    c->SetBounds(left, top, width, height);
    // Constraints may have kept the control from taking the whole strip: it takes what it took.
    switch (align) {
      case alTop:
        rect.Top += c->Height();
        break;
      case alBottom:
        rect.Bottom -= c->Height();
        break;
      case alLeft:
        rect.Left += c->Width();
        break;
      case alRight:
        rect.Right -= c->Width();
        break;
      default:
        break;
    }
  }
}

// Places the unaligned children by their anchors against the whole client area, not what the
// aligned ones left. The results start from the parent size and origin recorded earlier, not from
// the last position. Left and top anchors alone need no work, and a child without a recorded
// parent size is skipped.
void TWinControl::AnchorControls(TRect& rect) {
  const TRect client = GetClientRect();
  const int parentWidth = RectWidth(client), parentHeight = RectHeight(client);
  for (TControl* c : FControls) {
    if (c->FAlign != alNone || c->FAnchors == TAnchors{akLeft, akTop}) continue;
    const TPoint original = c->FOriginalParentSize;
    if (original.X == 0 && original.Y == 0) continue;
    int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
    const TAnchors a = c->FAnchors;
    // FAnchorOrigin.X holds the width when both sides are anchored and the left edge when just the
    // right one is. If the parent grew from 400 to 500, a width of 300 becomes 500 - (400 - 300) =
    // 400, and a left edge of 310 becomes 500 - (400 - 310) = 410.
    if (a.Contains(akRight)) {
      if (a.Contains(akLeft))
        width = parentWidth - (original.X - c->FAnchorOrigin.X);
      else
        left = parentWidth - (original.X - c->FAnchorOrigin.X);
    } else if (!a.Contains(akLeft) && original.X != 0) {
      // With neither side anchored the origin is the control's centre, which keeps its proportion.
      // A centre of 200 in a parent of 400 moves to 250 in one of 500; a control 100 wide then
      // starts at 200.
      left = MulDiv(c->FAnchorOrigin.X, parentWidth, original.X) - width / 2;
    }
    if (a.Contains(akBottom)) {
      if (a.Contains(akTop))
        height = parentHeight - (original.Y - c->FAnchorOrigin.Y);
      else
        top = parentHeight - (original.Y - c->FAnchorOrigin.Y);
    } else if (!a.Contains(akTop) && original.Y != 0) {
      top = MulDiv(c->FAnchorOrigin.Y, parentHeight, original.Y) - height / 2;
    }
    c->FAnchorMove = true;
    ScopeGuard reset([c] { c->FAnchorMove = false; });
    // A parent smaller than the fixed margins would give a negative size, so it stops at 0.
    c->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
  }
}

// The sequence settles who gets the corners: top and bottom controls span the full width, left and
// right ones fit between them, and client controls take the remainder. Anchored children and the
// dock manager follow when the space is settled.
void TWinControl::AlignControls(TControl* control, TRect& rect) {
  AdjustClientRect(rect);
  std::vector<TControl*> aligned;
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) DoAlign(align, control, rect, aligned);
  AnchorControls(rect);
  if (FDockManager) FDockManager->ResetBounds(rect);
}

// Passes the request upwards, naming this control as the one its parent should show.
void TWinControl::ShowControl(TControl* control) {
  if (FParent) FParent->ShowControl(this);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // The check may adjust width and height to the constraints, or refuse the change altogether.
  if (!CheckNewSize(width, height)) return;
  if (FHandle && !IsIconic(FHandle)) {
    // The fields are not written here: Windows answers with WM_WINDOWPOSCHANGED, and UpdateBounds
    // reads back what the window really got.
    SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    const bool resized = width != FWidth || height != FHeight;
    ApplyBounds(left, top, width, height);
    if (FHandle) {
      WINDOWPLACEMENT placement{};
      placement.length = sizeof(placement);
      GetWindowPlacement(FHandle, &placement);
      // A minimized window keeps its place on the screen; the new bounds go into its normal
      // placement and apply when it is restored.
      placement.rcNormalPosition = {left, top, left + width, top + height};
      SetWindowPlacement(FHandle, &placement);
    }
    // Without a window no WM_SIZE arrives, and WMSize is what otherwise calls Resize.
    if (resized && !FHandle && !ComponentState().Contains(csLoading)) Resize();
  }
  UpdateAnchorRules();
  RequestAlign();
}

TRect TWinControl::GetClientRect() {
  // A control that cannot have a window yet measures its client area as its whole area.
  if (!FHandle && !FParent && !FParentWindow && !dynamic_cast<TCustomForm*>(this))
    return TControl::GetClientRect();
  RECT r;
  ::GetClientRect(Handle(), &r);
  return {r.left, r.top, r.right, r.bottom};
}

TPoint TWinControl::ClientOrigin() {
  POINT p{0, 0};
  ::ClientToScreen(Handle(), &p);
  return {p.x, p.y};
}

// Keeps the difference between outer and client size. A control 200 wide with a client width of
// 184, asked for 300, becomes 200 - 184 + 300 = 316 wide.
void TWinControl::SetClientSize(int width, int height) {
  const TRect client = GetClientRect();
  SetBounds(FLeft, FTop, FWidth - RectWidth(client) + width, FHeight - RectHeight(client) + height);
}

// Copies the window's actual bounds into the control, without moving the window. A minimized
// window reports its normal placement, so the stored size is not that of the icon.
void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  RECT r;
  if (IsIconic(FHandle)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(FHandle, &placement);
    r = placement.rcNormalPosition;
  } else {
    GetWindowRect(FHandle, &r);
    // GetWindowRect gives screen coordinates, while a child's Left and Top count from its parent's
    // client area. A window without WS_CHILD keeps the screen coordinates.
    if (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD) {
      if (HWND parent = GetParent(FHandle)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
  }
  ApplyBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  UpdateAnchorRules();
}

// Later controls in FControls lie higher, so the next one that already has a window is the one to
// go under. If there is none, the control belongs on top.
HWND TWinControl::PrecedingWindow(TWinControl* control) {
  auto it = std::find(FControls.begin(), FControls.end(), control);
  if (it != FControls.end()) {
    for (++it; it != FControls.end(); ++it)
      if (auto* win = dynamic_cast<TWinControl*>(*it); win && win->FHandle) return win->FHandle;
  }
  return HWND_TOP;
}

// ---- showing

void TWinControl::UpdateControlState() {
  // Walks up to the top and gives up at the first parent that is not showing; that parent's own
  // UpdateShowing will reach this control later. The chain must end in a form or in a control
  // placed in an outside window.
  TWinControl* control = this;
  while (control->FParent) {
    control = control->FParent;
    if (!control->Showing()) return;
  }
  if (dynamic_cast<TCustomForm*>(control) || control->FParentWindow) UpdateShowing();
}

// Brings windows into line with visibility, top down: it makes this window, lets the children do
// the same, and shows it afterwards, so the child windows are ready when it appears. When hiding,
// the windows are kept.
void TWinControl::UpdateShowing() {
  const bool show =
      (Visible() || (ComponentState().Contains(csDesigning) && !FControlStyle.Contains(csNoDesignVisible))) &&
      !FControlState.Contains(csReadingState);
  if (show) {
    if (!FHandle) CreateHandle();
    // By index: showing a child may run code that changes the list.
    for (size_t i = 0; i < FControls.size(); ++i) {
      auto* win = dynamic_cast<TWinControl*>(FControls[i]);
      if (!win) continue;
      if (win->WindowWaitsForShow())
        TopParent()->FWindowsWaitForShow = true;
      else
        win->UpdateShowing();
    }
  }
  if (FHandle && FShowing != show) {
    // Set before the message because CMShowingChanged reads it to choose between showing and
    // hiding. If a handler throws, the guard puts the old value back, so the next call tries
    // again.
    FShowing = show;
    // A form's OnShow or OnHide may free it.
    const TAlive alive(this);
    ScopeGuard undo([&] {
      if (alive) FShowing = !show;
    });
    Perform(CM_SHOWINGCHANGED, 0, 0);
    undo.Dismiss();
    if (!alive) return;
  }
  // The top's window is shown now, its first paint still to come: the windows that waited are made.
  if (FShowing && std::exchange(FWindowsWaitForShow, false)) UpdateShowing();
}

TWinControl* TWinControl::TopParent() const {
  const TWinControl* top = this;
  while (top->FParent) top = top->FParent;
  return const_cast<TWinControl*>(top);
}

bool TWinControl::WindowWaitsForShow() const {
  // The parents' windows are made and shown from the top down; the top's is the last to show.
  return !FHandle && WindowMayWaitForShow() && !TopParent()->FShowing;
}

// Shows or hides without activating, moving or restacking the window.
void TWinControl::CMShowingChanged(TMessage&) {
  SetWindowPos(
      FHandle, nullptr, 0, 0, 0, 0,
      SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage& message) {
  // The focus leaves while the window is still visible; UpdateControlState hides it afterwards.
  if (!Visible() && FParent) RemoveFocus(false);
  const TAlive alive(this);  // a form's OnShow or OnHide may free it
  if (!ComponentState().Contains(csDesigning) || FControlStyle.Contains(csNoDesignVisible))
    UpdateControlState();
  if (alive) Inherited(&ClassInfo, message);
}

// Windows also takes the parents into account, so a visible control in a hidden form gives false.
bool TWinControl::IsControlVisible() {
  if (FHandle) return IsWindowVisible(FHandle) != FALSE;
  return TControl::IsControlVisible();
}

// ---- appearance

void TWinControl::SetCtl3D(bool value) {
  // Setting the current value is not idle while the control follows its parent: it still cuts that
  // tie.
  if (value == FCtl3D && !FParentCtl3D) return;
  FCtl3D = value;
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool value) {
  if (value == FParentCtl3D) return;
  FParentCtl3D = value;
  // During reading the update waits; ReadState sends the same message when the properties are
  // complete.
  if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CMCtl3DChanged(TMessage&) { NotifyControls(CM_PARENTCTL3DCHANGED); }

void TWinControl::CMParentCtl3DChanged(TMessage&) {
  if (!FParentCtl3D || !FParent) return;
  // SetCtl3D clears FParentCtl3D as for a value set by the program, so the flag is put back
  // afterwards. The change travels on to the children through CM_CTL3DCHANGED.
  SetCtl3D(FParent->Ctl3D());
  FParentCtl3D = true;
}

// Negative values are ignored. The children have to be laid out again because AdjustClientRect
// takes the border off their space.
void TWinControl::SetBorderWidth(int value) {
  if (value == FBorderWidth || value < 0) return;
  FBorderWidth = value;
  Realign();
  Invalidate();
}

void TWinControl::ApplyFont() {
  // The font's handle stays valid until the font changes, and the change reaches CMFontChanged.
  if (FHandle) SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
}

// The brush changes before the children and the inherited handler are told, so whatever paints in
// response already uses the new colour.
void TWinControl::CMColorChanged(TMessage& message) {
  FBrush->SetColor(Color());
  NotifyControls(CM_PARENTCOLORCHANGED);
  Inherited(&ClassInfo, message);
}

void TWinControl::CMFontChanged(TMessage& message) {
  ApplyFont();
  NotifyControls(CM_PARENTFONTCHANGED);
  Inherited(&ClassInfo, message);
}

void TWinControl::CMTextChanged(TMessage& message) { Inherited(&ClassInfo, message); }

void TWinControl::CMEnabledChanged(TMessage& message) {
  // The focus is given up before the window is disabled, since a disabled window takes no keyboard
  // input.
  if (!Enabled() && FParent) RemoveFocus(false);
  if (FHandle && !ComponentState().Contains(csDesigning)) EnableWindow(FHandle, Enabled());
  Inherited(&ClassInfo, message);
}

void TWinControl::CMShowHintChanged(TMessage&) { NotifyControls(CM_PARENTSHOWHINTCHANGED); }

void TWinControl::CMBiDiModeChanged(TMessage&) {
  // The reading order and scroll bar side are window styles.
  if (!ComponentState().Contains(csLoading)) RecreateWnd();
  NotifyControls(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::CMSysColorChange(TMessage& message) {
  FBrush->SetColor(Color());
  Broadcast(message);
  // A child's non-zero answer ends the broadcast, but the sender gets 0 all the same.
  message.Result = 0;
}

// An opaque control paints its whole area itself, so the background is not erased first, which
// avoids flicker.
void TWinControl::Invalidate() {
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

// The end of the list is the top, as in ControlAtPos and PrecedingWindow. List and window are
// changed together, so that hit tests, painting and a window made later agree with what is on the
// screen.
void TWinControl::SetZOrder(bool topMost) {
  if (FParent) {
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
      list.erase(it);
      if (topMost)
        list.push_back(this);
      else
        list.insert(list.begin(), this);
    }
  }
  if (FHandle)
    SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---- painting

bool TWinControl::HasVisibleGraphicChildren() const {
  // A hidden graphic child counts too; the answer just selects the path in WMPaint, and
  // PaintControls skips hidden ones.
  for (TControl* c : FControls)
    if (!dynamic_cast<TWinControl*>(c)) return true;
  return false;
}

// Lets the window's default procedure draw into the given DC. Going straight to DefaultHandler
// keeps WMPaint from being entered again.
void TWinControl::PaintWindow(HDC dc) {
  TMessage message{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(message);
}

// Paints the graphic children from the bottom up, so later ones cover earlier ones. It starts at
// first, or at the beginning if first is null or not a child.
void TWinControl::PaintControls(HDC dc, TControl* first) {
  size_t i = 0;
  if (first) {
    auto it = std::find(FControls.begin(), FControls.end(), first);
    if (it != FControls.end()) i = static_cast<size_t>(it - FControls.begin());
  }
  for (; i < FControls.size(); ++i) {
    TControl* c = FControls[i];
    if (dynamic_cast<TWinControl*>(c)) continue;
    if (!c->Visible() &&
        !(c->ComponentState().Contains(csDesigning) && !c->ControlStyle().Contains(csNoDesignVisible)))
      continue;
    const TRect bounds = c->BoundsRect();
    if (!RectVisible(dc, AsRECT(bounds))) continue;
    if (FControlState.Contains(csPaintCopy)) c->FControlState.Include(csPaintCopy);
    const int saved = SaveDC(dc);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    // Moves the origin to the child's corner, so it paints from (0, 0) in its own coordinates and
    // is clipped to its size. RestoreDC undoes both before the next child.
    SetViewportOrgEx(dc, origin.x + c->Left(), origin.y + c->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
    c->FControlState.Exclude(csPaintCopy);
  }
}

void TWinControl::PaintHandler(TMessage& message) {
  const HDC given = reinterpret_cast<HDC>(message.WParam);
  PAINTSTRUCT ps{};
  // A DC handed in by the caller is used as it is; BeginPaint and EndPaint go together for a real
  // paint message only.
  const HDC dc = given ? given : BeginPaint(FHandle, &ps);
  ScopeGuard end([&] {
    if (!given) EndPaint(FHandle, &ps);
  });
  // Opaque graphic children cover their part; the window's own paint need not reach there.
  const int saved = SaveDC(dc);
  int clip = SIMPLEREGION;
  for (TControl* c : FControls) {
    if (dynamic_cast<TWinControl*>(c) || !c->Visible() || !c->ControlStyle().Contains(csOpaque)) continue;
    clip = ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
    // An empty region means that opaque children cover the whole area to be painted, so the
    // window's own painting is skipped.
    if (clip == NULLREGION) break;
  }
  if (clip != NULLREGION) PaintWindow(dc);
  // Lifts the exclusions again; the children could not paint in their own places otherwise.
  RestoreDC(dc, saved);
  PaintControls(dc, nullptr);
  if (FDockManager) FDockManager->PaintSite(dc);
}

void TWinControl::WMPaint(TMessage& message) {
  const HDC given = reinterpret_cast<HDC>(message.WParam);
  if (!FDoubleBuffered || given) {
    // A plain window without graphic children is left to the inherited handling. Custom painting,
    // graphic children or a dock manager need PaintHandler.
    if (!FControlState.Contains(csCustomPaint) && !HasVisibleGraphicChildren() && !FDockManager)
      Inherited(&ClassInfo, message);
    else
      PaintHandler(message);
    return;
  }
  // Double buffered: the whole client area is drawn into a bitmap, then copied in one go.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  RECT client;
  ::GetClientRect(FHandle, &client);
  HDC memDC = CreateCompatibleDC(dc);
  // At least one pixel each way: for a size of 0 Windows would return a monochrome bitmap.
  HBITMAP bitmap =
      CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  HGDIOBJ old = SelectObject(memDC, bitmap);
  // The window is captured by value, so EndPaint gets the one BeginPaint was called for even if
  // painting changes FHandle. The bitmap is deselected before it is deleted, because a selected
  // one cannot be deleted.
  ScopeGuard release([&, wnd = FHandle] {
    SelectObject(memDC, old);
    DeleteObject(bitmap);
    DeleteDC(memDC);
    EndPaint(wnd, &ps);
  });
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memDC), reinterpret_cast<LPARAM>(memDC));
  TMessage inner{WM_PAINT, reinterpret_cast<WPARAM>(memDC), 0, 0};
  // Recurses once: with a DC in WParam the inner call takes the direct path above.
  WMPaint(inner);
  BitBlt(dc, 0, 0, client.right, client.bottom, memDC, 0, 0, SRCCOPY);
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (FParent && FControlStyle.Contains(csParentBackground) && ThemeServices().ThemesEnabled()) {
    ThemeServices().DrawParentBackground(FHandle, dc);
    message.Result = 1;
    return;
  }
  RECT client;
  ::GetClientRect(FHandle, &client);
  const int saved = SaveDC(dc);
  // Opaque graphic children paint their own area; erasing it first would make them flicker.
  for (TControl* c : FControls)
    if (!dynamic_cast<TWinControl*>(c) && c->Visible() && c->ControlStyle().Contains(csOpaque))
      ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
  FillRect(dc, &client, FBrush->Handle());
  RestoreDC(dc, saved);
  message.Result = 1;
}

// Printing reuses the paint path with the caller's DC, which gets its state back afterwards.
void TWinControl::WMPrintClient(TMessage& message) {
  const int saved = SaveDC(reinterpret_cast<HDC>(message.WParam));
  TMessage paint{WM_PAINT, message.WParam, 0, 0};
  WindowProc(paint);
  RestoreDC(reinterpret_cast<HDC>(message.WParam), saved);
}

// Draws the control with its border and children into any DC at (x, y). csPaintCopy tells the
// painting code, and through PaintControls the graphic children, that this is a copy.
void TWinControl::PaintTo(HDC dc, int x, int y) {
  FControlState.Include(csPaintCopy);
  const int saved = SaveDC(dc);
  POINT origin;
  GetViewportOrgEx(dc, &origin);
  SetViewportOrgEx(dc, origin.x + x, origin.y + y, nullptr);
  IntersectClipRect(dc, 0, 0, FWidth, FHeight);
  HWND wnd = Handle();
  UINT edge = 0, flags = 0;
  // WM_PAINT covers the client area alone, so the border is drawn here by hand, following the
  // window's styles.
  if (GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
    edge = EDGE_SUNKEN;
    flags = BF_RECT | BF_ADJUST;
  } else if (GetWindowLongW(wnd, GWL_STYLE) & WS_BORDER) {
    edge = BDR_OUTER;
    flags = BF_RECT | BF_ADJUST | BF_MONO;
  }
  if (flags) {
    RECT r{0, 0, FWidth, FHeight};
    DrawEdge(dc, &r, edge, flags);
    // DrawEdge has shrunk r to the inside of the border. A sunken edge of 2 pixels turns 100 by 50
    // into (2, 2, 98, 48), so the origin moves by (2, 2) and the clip becomes 96 by 46.
    GetViewportOrgEx(dc, &origin);
    SetViewportOrgEx(dc, origin.x + r.left, origin.y + r.top, nullptr);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
  }
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  // Graphic children were painted with WM_PAINT; the child windows follow, each drawing itself and
  // its own children in the same way.
  for (size_t i = 0; i < FControls.size(); ++i)
    if (auto* win = dynamic_cast<TWinControl*>(FControls[i]); win && win->Visible())
      win->PaintTo(dc, win->Left(), win->Top());
  RestoreDC(dc, saved);
  FControlState.Exclude(csPaintCopy);
}

// ---- reflected notifications

bool TWinControl::DoControlMsg(HWND child, TMessage& message) {
  // Windows sends a child's notifications to the parent; this returns them to the child's control
  // as CN_BASE plus the message. False means that no other control is behind the window and the
  // caller handles the message itself. A result of 0 from the child still counts as handled.
  TWinControl* control = FindControl(child);
  if (!control || control == this) return false;
  message.Result = control->Perform(message.Msg + CN_BASE, message.WParam, message.LParam);
  return true;
}

void TWinControl::WMCommand(TMessage& message) {
  // For a menu or an accelerator LParam is 0, so no control is found and the inherited handling
  // applies.
  if (!DoControlMsg(reinterpret_cast<HWND>(message.LParam), message)) Inherited(&ClassInfo, message);
}

void TWinControl::WMNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  if (!header || !DoControlMsg(header->hwndFrom, message)) Inherited(&ClassInfo, message);
}

void TWinControl::WMDrawItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  // For a menu item hwndItem holds a menu, not a window, so it must not be looked up.
  if (!item || item->CtlType == ODT_MENU || !DoControlMsg(item->hwndItem, message))
    Inherited(&ClassInfo, message);
}

void TWinControl::WMMeasureItem(TMessage& message) {
  const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(message.LParam);
  // The measured control has no window handle in the record: it is found by its id.
  if (item && item->CtlType != ODT_MENU) {
    for (TControl* c : FControls)
      if (auto* win = dynamic_cast<TWinControl*>(c);
          win && win->FHandle &&
          GetWindowLongPtrW(win->FHandle, GWLP_ID) == static_cast<LONG_PTR>(item->CtlID)) {
        message.Result = win->Perform(CN_MEASUREITEM, message.WParam, message.LParam);
        return;
      }
  }
  Inherited(&ClassInfo, message);
}

void TWinControl::WMDeleteItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DELETEITEMSTRUCT*>(message.LParam);
  if (!item || !DoControlMsg(item->hwndItem, message)) Inherited(&ClassInfo, message);
}

void TWinControl::WMCompareItem(TMessage& message) {
  const auto* item = reinterpret_cast<const COMPAREITEMSTRUCT*>(message.LParam);
  if (!item || !DoControlMsg(item->hwndItem, message)) Inherited(&ClassInfo, message);
}

void TWinControl::WMScroll(TMessage& message) {
  // LParam is 0 when the window's own scroll bar moved; otherwise it names a scroll bar control.
  if (!message.LParam || !DoControlMsg(reinterpret_cast<HWND>(message.LParam), message))
    Inherited(&ClassInfo, message);
}

void TWinControl::WMCtlColor(TMessage& message) {
  if (!DoControlMsg(reinterpret_cast<HWND>(message.LParam), message)) Inherited(&ClassInfo, message);
}

// Windows paints the background with the returned brush, which stays owned by FBrush. The two
// colours in the DC apply to the text.
void TWinControl::CNCtlColor(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
  SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(FBrush->Color())));
  message.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
}

// ---- size and position

void TWinControl::WMSize(TMessage& message) {
  // The bounds come first, so that the layout and Resize work with the new size.
  UpdateBounds();
  Inherited(&ClassInfo, message);
  Realign();
  if (!ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TMessage& message) {
  Inherited(&ClassInfo, message);
  // While the window is being destroyed the stored bounds have to survive for the next one.
  if (!FControlState.Contains(csDestroyingHandle)) UpdateBounds();
}

// Applies the size constraints before the change happens, also when the user or Windows started
// it. If the size is refused, SWP_NOSIZE keeps the old one while a move in the same request still
// goes ahead.
void TWinControl::WMWindowPosChanging(TMessage& message) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
  const TComponentState state = ComponentState();
  if (pos && !state.Contains(csReading) && !state.Contains(csDestroying) && !(pos->flags & SWP_NOSIZE)) {
    int width = pos->cx, height = pos->cy;
    if (CheckNewSize(width, height)) {
      pos->cx = width;
      pos->cy = height;
    } else {
      pos->flags |= SWP_NOSIZE;
    }
  }
  Inherited(&ClassInfo, message);
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
  if (!FControlState.Contains(csDestroyingHandle)) UpdateBounds();
  Inherited(&ClassInfo, message);
}

// ---- other messages

void TWinControl::WMSetCursor(TMessage& message) {
  // Concerns the client area alone; borders and captions keep the system's cursors. The screen's
  // cursor comes first, then that of the graphic child under the mouse, then this control's own.
  // If they all say crDefault, the inherited handling decides.
  if (reinterpret_cast<HWND>(message.WParam) == FHandle &&
      static_cast<short>(LOWORD(message.LParam)) == HTCLIENT && Screen) {
    TCursor cursor = Screen->Cursor();
    if (cursor == crDefault) {
      POINT p;
      GetCursorPos(&p);
      if (TControl* c = ControlAtPos(ScreenToClient({p.x, p.y}), false)) cursor = c->Cursor();
      if (cursor == crDefault) cursor = Cursor();
    }
    if (cursor != crDefault) {
      ::SetCursor(Screen->Cursors(cursor));
      // A non-zero result tells Windows that the cursor is set and the search ends here.
      message.Result = 1;
      return;
    }
  }
  Inherited(&ClassInfo, message);
}

void TWinControl::WMContextMenu(TMessage& message) {
  if (message.Result != 0) return;
  // A graphic child under the point asks for its own menu first.
  const TPoint screen = SmallPointToPoint(message.LParam);
  // Windows sends (-1, -1) when the menu was called from the keyboard; there is no point to look
  // under then.
  if (!(screen.X == -1 && screen.Y == -1)) {
    if (TControl* c = ControlAtPos(ScreenToClient(screen), false)) {
      message.Result = c->Perform(WM_CONTEXTMENU, message.WParam, message.LParam);
      if (message.Result != 0) return;
    }
  }
  TControl::WMContextMenu(message);
}

void TWinControl::WMMouseWheel(TMessage& message) {
  // The toolkit's own wheel message goes first; the inherited handling follows only if it returned
  // 0.
  message.Result = Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
  if (message.Result == 0) Inherited(&ClassInfo, message);
}

void TWinControl::WMDestroy(TMessage& message) {
  // Drops the record of a graphic child that captured through this window, since the capture ends
  // with the window.
  if (GetCaptureControl() == this || (captureControl && captureControl->Parent() == this))
    captureControl = nullptr;
  // Also for a child window going with its parent's.
  RevokeWindowDropTarget(FHandle);
  Inherited(&ClassInfo, message);
}

void TWinControl::WMNCDestroy(TMessage& message) {
  Inherited(&ClassInfo, message);
  // A child window goes with its parent's without DestroyWindowHandle.
  FShowing = false;
}

// ---- OLE drops

void TWinControl::SetDropTarget(IDropTarget* value) {
  if (value == FDropTarget) return;
  if (value) value->AddRef();
  // Revoked before the exchange, because RevokeWindowDropTarget tests FDropTarget: once that were
  // replaced by null, the old registration would stay. The new target gets its reference before
  // the old one loses its own.
  if (FHandle) RevokeWindowDropTarget(FHandle);
  if (IDropTarget* old = std::exchange(FDropTarget, value)) old->Release();
  if (FHandle) RegisterWindowDropTarget();
}

void TWinControl::RegisterWindowDropTarget() {
  if (!FDropTarget || ComponentState().Contains(csDesigning)) return;
  // Without OLE on this thread the registration fails and the window takes no drops; nothing else
  // depends on it. The first registration of a process is slow (it sets up OLE's marshalling): a
  // starting program shows its main window first.
  RunAfterStartup(this, [this] {
    // Tested again because this may run later, when the window or the target may be gone.
    if (FHandle && FDropTarget) RegisterDropTarget(FHandle, FDropTarget);
  });
}

void TWinControl::RevokeWindowDropTarget(HWND wnd) {
  // A registration still waiting is cancelled as well, so it cannot run after the window was given
  // up.
  if (Application) Application->CancelAfterStartup(this);
  if (FDropTarget && wnd && !ComponentState().Contains(csDesigning)) RevokeDropTarget(wnd);
}

// ---- streaming

void TWinControl::ReadState(TReader* reader) {
  // Holds the layout back while the children are read, so they are aligned in one pass at the end
  // and not once per child. The guard runs after UpdateControlState, when the window exists if the
  // control can show.
  DisableAlign();
  ScopeGuard enable([&] { EnableAlign(); });
  TControl::ReadState(reader);
  FixupTabList();
  if (FParent) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
  UpdateControlState();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Comes before Realign, because AlignControls hands the dock manager its bounds.
  UpdateDockManager();
  if (FHandle) Realign();
}

void TWinControl::Notification(TComponent* component, TOperation operation) {
  TControl::Notification(component, operation);
}

void TWinControl::ActionChange(TObject* sender, bool checkDefaults) {
  TControl::ActionChange(sender, checkDefaults);
  auto* action = dynamic_cast<TBasicAction*>(sender);
  // With checkDefaults set, the action's help context fills in only where the control has none; a
  // value of its own is kept. Without it, the action's value replaces the control's.
  if (action && ActionHasProp(action, "HelpContext") && (!checkDefaults || HelpContext() == 0))
    SetHelpContext(static_cast<int>(ActionOrdProp(action, "HelpContext", 0)));
}

TActionLinkClass TWinControl::GetActionLinkClass() { return &TWinControlActionLink::ClassInfo; }

}  // namespace tk
