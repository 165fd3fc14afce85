// TCustomForm: definitions, window styles, showing and closing, modal loop, focus, keys and menus.
#include "toolkit/controls/Form.h"

#include <algorithm>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/SyncObjs.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Runs a form from construction to release. AfterConstruction reads a definition per class level,
// binds the published fields and fires OnCreate; CreateParams and CreateWnd turn stored properties
// into a window. CMShowingChanged calls OnShow or OnHide around the actual showing, and ShowModal
// pumps messages until FModalResult is set. FActiveControl is the control meant to have the focus,
// while FFocusedControl is how far the enter and exit notifications have come. Event handlers may
// free the form, so the showing and closing code checks a TAlive before touching members again.
const char* const SCannotFocus = "Cannot focus a disabled or invisible window";
const char* const SCannotShowModal = "Cannot make a visible window modal";
const char* const SVisibleChanged = "Cannot change Visible in OnShow or OnHide";

namespace {

// An optional source of definitions that is asked before the program's resources; nil means
// resources only.
TDefinitionFinder definitionFinder = nullptr;

// Counts focus changes, so that a focus notification can tell whether its handler moved the focus.
int focusCount = 0;

// The definition of `className` among the program's RT_RCDATA resources.
bool FindResourceDefinition(std::string_view className, AnsiString& definition) {
  // The resource is named after the class. A missing or unloadable one returns false and leaves
  // `definition` untouched, so a class level without a definition is not an error here.
  const WideString name = AnsiToWide(className);
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceW(module, platform::win32::WideArg(name), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!info) return false;
  HGLOBAL data = LoadResource(module, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return false;
  definition.assign(static_cast<const char*>(bytes), SizeofResource(module, info));
  return true;
}

bool FindDefinition(std::string_view className, AnsiString& definition) {
  // A finder that returns false does not end the search: the resources are still tried.
  if (definitionFinder && definitionFinder(className, definition)) return true;
  return FindResourceDefinition(className, definition);
}

BOOL CALLBACK DisableWindow(HWND wnd, LPARAM data) {
  auto* context = reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(data);
  // Only windows that are enabled now are recorded. With nested modal dialogs, the inner list
  // therefore leaves out what the outer one disabled, and closing the inner dialog keeps those
  // windows disabled.
  if (wnd != context->first && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
    context->second->push_back(wnd);
    EnableWindow(wnd, FALSE);
  }
  // TRUE keeps the enumeration going to the next window.
  return TRUE;
}

}  // namespace

void SetDefinitionFinder(TDefinitionFinder finder) { definitionFinder = finder; }

// Accepts a definition in binary or text form. Binary is recognized by its four signature bytes;
// anything else, including a definition shorter than that, is taken as text and converted first.
// Both streams are rewound before reading, since writing leaves the position at the end.
void ReadComponentDefinition(const AnsiString& definition, TComponent* instance) {
  TMemoryStream input;
  if (!definition.empty()) input.WriteBuffer(definition.data(), static_cast<Longint>(definition.size()));
  input.SetPosition(0);
  TMemoryStream binary;
  TStream* source = &input;
  if (definition.compare(0, 4, std::string_view(FilerSignature, 4)) != 0) {
    ObjectTextToBinary(&input, &binary);
    binary.SetPosition(0);
    source = &binary;
  }
  TReader reader(source);
  reader.AllowedClasses = {&TComponent::ClassInfo};
  reader.ReadRootComponent(instance);
}

// Applies the definitions along the class chain, ancestor first, so that a descendant's definition
// can change what its ancestor set. `root` and `base` both end the walk and are not read
// themselves. For TfrmChild derived from TfrmBase derived from TForm, with TForm as root, the
// levels are collected as child, base and read as base, child. Returns whether at least one level
// had a definition.
bool ReadInheritedDefinitions(TComponent* instance, TClass root, TClass base) {
  std::vector<TClass> levels;
  for (TClass cls = instance->ClassType(); cls && cls != root && cls != base; cls = cls->Parent)
    levels.push_back(cls);
  std::reverse(levels.begin(), levels.end());
  TGlobalLoading loading;
  bool found = false;
  for (TClass cls : levels) {
    AnsiString definition;
    if (!FindDefinition(cls->Name, definition)) continue;
    ReadComponentDefinition(definition, instance);
    found = true;
  }
  // Finishing waits until each level is read, so loading is completed once for the whole set and
  // not per definition.
  loading.Finish();
  return found;
}

TCustomForm* ValidParentForm(TControl* control) {
  TCustomForm* form = control->GetParentForm();
  if (!form) throw EInvalidOperation(SParentRequired, {control->Name()});
  return form;
}

std::vector<HWND> DisableTaskWindows(HWND activeWindow) {
  std::vector<HWND> list;
  std::pair<HWND, std::vector<HWND>*> context{activeWindow, &list};
  EnumThreadWindows(GetCurrentThreadId(), &DisableWindow, reinterpret_cast<LPARAM>(&context));
  return list;
}

void EnableTaskWindows(const std::vector<HWND>& windows) {
  // A recorded window may have been destroyed while the modal loop ran, so each handle is tested
  // before use.
  for (HWND wnd : windows)
    if (IsWindow(wnd)) EnableWindow(wnd, TRUE);
}

// ---- TCustomForm

TK_IMPLEMENT_CLASS(TCustomForm, TScrollingWinControl)
TK_IMPLEMENT_CLASS(TForm, TCustomForm)
TK_PROPERTIES(TCustomForm, TK_PROPERTY(ActiveControl, ActiveControl, SetActiveControl),
              TK_PROPERTY(AlphaBlend, AlphaBlend, SetAlphaBlend, TK_DEFAULT(false)),
              TK_PROPERTY(AlphaBlendValue, AlphaBlendValue, SetAlphaBlendValue, TK_DEFAULT(255)),
              TK_PROPERTY(BorderIcons, BorderIcons, SetBorderIcons,
                          TK_DEFAULT((TBorderIcons{biSystemMenu, biMinimize, biMaximize}))),
              TK_PROPERTY(BorderStyle, BorderStyle, SetBorderStyle, TK_DEFAULT(bsSizeable)),
              TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(ClientHeight, ClientHeightValue, SetClientHeightValue),
              TK_PROPERTY(ClientWidth, ClientWidthValue, SetClientWidthValue),
              TK_PROPERTY(FormStyle, FormStyle, SetFormStyle, TK_DEFAULT(fsNormal)),
              TK_PROPERTY(KeyPreview, KeyPreview, SetKeyPreview, TK_DEFAULT(false)),
              TK_PROPERTY(Menu, Menu, SetMenu),
              TK_PROPERTY(OldCreateOrder, OldCreateOrder, SetOldCreateOrder),
              TK_PROPERTY(PixelsPerInch, PixelsPerInch, SetPixelsPerInch),
              TK_PROPERTY(Position, Position, SetPosition, TK_DEFAULT(poDesigned)),
              TK_PROPERTY(Scaled, Scaled, SetScaled, TK_DEFAULT(true)),
              TK_PROPERTY(TextHeight, TextHeight, SetTextHeight),
              TK_PROPERTY(TransparentColor, TransparentColor, SetTransparentColor, TK_DEFAULT(false)),
              TK_PROPERTY(TransparentColorValue, TransparentColorValue, SetTransparentColorValue,
                          TK_DEFAULT(0), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(WindowMenu, WindowMenu, SetWindowMenu),
              TK_PROPERTY(WindowState, WindowState, SetWindowState, TK_DEFAULT(wsNormal)),
              TK_PROPERTY(OnActivate, OnActivate, OnActivate), TK_PROPERTY(OnClose, OnClose, OnClose),
              TK_PROPERTY(OnCloseQuery, OnCloseQuery, OnCloseQuery),
              TK_PROPERTY(OnCreate, OnCreate, OnCreate),
              TK_PROPERTY(OnDeactivate, OnDeactivate, OnDeactivate),
              TK_PROPERTY(OnDestroy, OnDestroy, OnDestroy), TK_PROPERTY(OnHide, OnHide, OnHide),
              TK_PROPERTY(OnPaint, OnPaint, OnPaint), TK_PROPERTY(OnShortCut, OnShortCut, OnShortCut),
              TK_PROPERTY(OnShow, OnShow, OnShow))

TK_MESSAGES(TCustomForm, TK_MESSAGE(WM_CLOSE, WMClose), TK_MESSAGE(WM_ACTIVATE, WMActivate),
            TK_MESSAGE(WM_SYSCOMMAND, WMSysCommand), TK_MESSAGE(WM_QUERYENDSESSION, WMQueryEndSession),
            TK_MESSAGE(WM_COMMAND, WMCommand), TK_MESSAGE(WM_INITMENUPOPUP, WMMenuMessage),
            TK_MESSAGE(WM_MENUSELECT, WMMenuMessage), TK_MESSAGE(WM_MENUCHAR, WMMenuMessage),
            TK_MESSAGE(WM_DRAWITEM, WMDrawItem), TK_MESSAGE(WM_MEASUREITEM, WMMeasureItem),
            TK_MESSAGE(WM_PAINT, WMPaint), TK_MESSAGE(WM_SIZE, WMSize),
            TK_MESSAGE(WM_GETMINMAXINFO, WMGetMinMaxInfo), TK_MESSAGE(WM_SETTINGCHANGE, WMSettingChange),
            TK_MESSAGE(CM_ACTIVATE, CMActivate), TK_MESSAGE(CM_DEACTIVATE, CMDeactivate),
            TK_MESSAGE(CM_DIALOGKEY, CMDialogKey), TK_MESSAGE(CM_SHOWINGCHANGED, CMShowingChanged),
            TK_MESSAGE(CM_VISIBLECHANGED, CMVisibleChanged), TK_MESSAGE(CM_TEXTCHANGED, CMTextChanged),
            TK_MESSAGE(CM_MENUCHANGED, CMMenuChanged), TK_MESSAGE(CM_RELEASE, CMRelease),
            TK_MESSAGE(CM_ACTIONEXECUTE, CMActionExecute), TK_MESSAGE(CM_ACTIONUPDATE, CMActionUpdate),
            TK_MESSAGE(CM_ICONCHANGED, CMIconChanged), TK_MESSAGE(WM_MDIACTIVATE, WMMDIActivate),
            TK_MESSAGE(WM_NCLBUTTONDOWN, WMNCLButtonDown))

TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner) { Init(); }

// Marks the form as built in code, which makes AfterConstruction skip the definitions and the
// field binding. FCreatedNew must be set before AfterConstruction runs; OnCreate is still called.
TCustomForm::TCustomForm(TComponent* owner, TCreateNew) : TScrollingWinControl(owner) {
  FCreatedNew = true;
  Init();
}

void TCustomForm::Init() {
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  // Forms start hidden, with a provisional size that a definition or the caller can replace.
  FVisible = false;
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 320, 240);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  FCanvas->SetControl(this);
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  if (Screen) Screen->RemoveForm(this);
}

void TCustomForm::AfterConstruction() {
  TScrollingWinControl::AfterConstruction();
  if (!FCreatedNew && ClassType() != DefinitionRoot() && !ComponentState().Contains(csDesigning)) {
    // Class and component names stay put while the definitions of every level are read.
    TWriteLock nameSpace(GlobalNameSpace());
    // The guard clears the flag even when reading throws, for example because no class level has a
    // definition.
    FFormState.Include(fsCreating);
    ScopeGuard clear([&] { FFormState.Exclude(fsCreating); });
    if (!InitInheritedComponent()) throw EResNotFound(SResNotFound, {ClassName()});
    // Binding needs the owned components, so it follows the reading and comes before OnCreate,
    // whose handler can then use the fields.
    BindFields(this);
  }
  DoCreate();
  // An activation that arrived during reading was only noted by CMActivate. It is delivered now,
  // so OnActivate comes after OnCreate.
  if (FFormState.Contains(fsActivated)) {
    FFormState.Exclude(fsActivated);
    Activate();
  }
  // An MDI child shows as soon as it is complete: the client window lists only what it shows.
  if (FFormStyle == fsMDIChild && !ComponentState().Contains(csDesigning)) Show();
}

// The class at which the search for definitions stops. A form whose own class is this root reads
// none.
TClass TCustomForm::DefinitionRoot() const { return &TForm::ClassInfo; }

bool TCustomForm::InitInheritedComponent() {
  return ReadInheritedDefinitions(this, DefinitionRoot(), &TCustomForm::ClassInfo);
}

// Runs OnDestroy first, while the form is still whole, then takes its menu out of the merged bar
// and the form off the screen's list before the inherited teardown.
void TCustomForm::BeforeDestruction() {
  DoDestroy();
  MergeMenu(false);
  if (Screen) Screen->RemoveForm(this);
  // The taskbar button goes with the last visible form.
  if (Application && Visible()) Application->UpdateVisible();
  TScrollingWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (!OnDestroy) return;
  try {
    OnDestroy(this);
  } catch (...) {
    // The exception is reported and not passed on, so a failing OnDestroy cannot stop the
    // destruction halfway.
    if (Application) Application->HandleException(this);
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

// ---- streaming

void TCustomForm::ReadState(TReader* reader) {
  // Alignment is held off until the client size is final; otherwise aligned children would be laid
  // out against sizes that are still changing. The guard turns it on again if reading throws.
  DisableAlign();
  ScopeGuard enable([&] { EnableAlign(); });
  // Zero means that the definition gave no value. The setters below only store into these fields
  // while reading, since properties read later, such as the border style, can still change the
  // frame around the client area. If only ClientWidth 400 is given, the size applied is 400 by the
  // current client height.
  FClientWidth = FClientHeight = 0;
  TScrollingWinControl::ReadState(reader);
  if (FClientWidth > 0 || FClientHeight > 0) {
    const int w = FClientWidth > 0 ? FClientWidth : ClientWidth();
    const int h = FClientHeight > 0 ? FClientHeight : ClientHeight();
    TWinControl::SetClientSize(w, h);
  }
}

void TCustomForm::SetClientWidthValue(int value) {
  if (FControlState.Contains(csReadingState))
    FClientWidth = value;
  else
    SetClientWidth(value);
}

void TCustomForm::SetClientHeightValue(int value) {
  if (FControlState.Contains(csReadingState))
    FClientHeight = value;
  else
    SetClientHeight(value);
}

void TCustomForm::Loaded() {
  TScrollingWinControl::Loaded();
  if (FActiveControl) {
    TWinControl* control = FActiveControl;
    // Cleared first because SetActiveControl returns at once for an unchanged value. A control
    // that cannot take the focus is dropped quietly here, where the setter would throw.
    FActiveControl = nullptr;
    if (control->CanFocus()) SetActiveControl(control);
  }
}

// Drops each pointer the form holds to a component that is going away: menu, window menu,
// published fields, and active and focused controls. Leaving one out would leave it dangling. The
// window's menu bar is touched only while the form itself is not being destroyed.
void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FMenu) {
    FMenu = nullptr;
    if (FHandle && !ComponentState().Contains(csDestroying)) ::SetMenu(FHandle, nullptr);
  }
  if (component == FWindowMenu) {
    FWindowMenu = nullptr;
    if (FClientHandle && !ComponentState().Contains(csDestroying)) ApplyMenuBar();
  }
  if (component) ClearFieldsOf(this, component);
  if (component == FActiveControl) FActiveControl = nullptr;
  if (component == FFocusedControl) FFocusedControl = nullptr;
}

// ---- the window

void TCustomForm::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  if (IsTopLevel()) {
    // For a window without WS_CHILD this handle is its owner, not its parent, so the form stays
    // above the application's window and is hidden when that is minimized.
    params.WndParent = Application ? Application->Handle() : nullptr;
    params.Style &= ~(WS_CHILD | WS_GROUP | WS_TABSTOP);
  }
  params.WindowClass.style = CS_DBLCLKS;
  // The class carries the application's icon, which most forms show (see CreateWnd).
  params.WindowClass.hIcon = Application ? Application->Icon() : nullptr;
  if (FPosition == poDefault || FPosition == poDefaultPosOnly) params.X = params.Y = CW_USEDEFAULT;
  // Narrowed in a local copy, so FBorderIcons keeps what was asked for and applies again when the
  // border style changes.
  TBorderIcons icons = FBorderIcons;
  TFormBorderStyle style = FBorderStyle;
  switch (style) {
    case bsNone:
      if (IsTopLevel()) params.Style |= WS_POPUP;
      icons = {};
      break;
    case bsSingle:
    case bsToolWindow:
      params.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
    case bsSizeToolWin:
      params.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      params.Style |= WS_POPUP | WS_CAPTION;
      params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      if (!NewStyleControls) params.Style |= WS_DLGFRAME | DS_MODALFRAME;
      // An intersection: with system menu, minimize and maximize requested, a dialog keeps only
      // the system menu.
      icons = icons * TBorderIcons{biSystemMenu, biHelp};
      params.WindowClass.style = CS_DBLCLKS | CS_SAVEBITS | CS_BYTEALIGNWINDOW;
      break;
  }
  if (style == bsToolWindow || style == bsSizeToolWin) {
    params.ExStyle |= WS_EX_TOOLWINDOW;
    icons = icons * TBorderIcons{biSystemMenu};
  }
  if (style == bsSingle || style == bsSizeable || style == bsNone) {
    if (icons.Contains(biMinimize)) params.Style |= WS_MINIMIZEBOX;
    if (icons.Contains(biMaximize)) params.Style |= WS_MAXIMIZEBOX;
    // The state goes into the style bits, so the window is created minimized or maximized. Dialogs
    // and tool windows do not support that and fall back to wsNormal below.
    if (FWindowState == wsMinimized)
      params.Style |= WS_MINIMIZE;
    else if (FWindowState == wsMaximized)
      params.Style |= WS_MAXIMIZE;
  } else {
    FWindowState = wsNormal;
  }
  if (icons.Contains(biSystemMenu)) params.Style |= WS_SYSMENU;
  if (icons.Contains(biHelp)) params.ExStyle |= WS_EX_CONTEXTHELP;
  if (FFormStyle == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
  // A docked form is a plain pane of its site: its host shows the caption (a tab, a grabber).
  if (FHostDockSite) {
    // Runs after the border and button styles are added, because it must take them off again. The
    // properties keep their values, so a window created after undocking gets its frame back.
    params.Style &= ~(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_POPUP |
                      WS_DLGFRAME | WS_BORDER);
    params.ExStyle &= ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  }
  MDICreateParams(params);
}

void TCustomForm::CreateWnd() {
  TScrollingWinControl::CreateWnd();
  if (FFormStyle == fsMDIForm && !ComponentState().Contains(csDesigning)) CreateClientWindow();
  ApplyMenuBar();
  // A window shows its class's icon already; only a form whose icon differs is given its own, since each
  // WM_SETICON has the system convert the icon for the display again.
  HICON icon = ShownIcon();
  if (icon && reinterpret_cast<HICON>(GetClassLongPtrW(FHandle, GCLP_HICON)) != icon) {
    SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  // A new window has lost the layered style and its attributes: they are given again.
  ApplyLayeredAttributes();
}

void TCustomForm::WMNCLButtonDown(TMessage& message) {
  // A dock client's caption drags a dock outline instead of the window itself.
  if (message.WParam != HTCAPTION || DragKind() != dkDock || ComponentState().Contains(csDesigning) ||
      IsIconic(FHandle)) {
    Inherited(&ClassInfo, message);
    return;
  }
  // Skipping the inherited handling also skips the activation a caption click brings. Without
  // SWP_NOACTIVATE, this call raises and activates the form itself.
  SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  BeginDrag(/*immediate=*/false);
}

void TCustomForm::DestroyWindowHandle() {
  // The menu belongs to the menu component; the window must not take it along.
  if (FHandle && FMenu && FFormStyle != fsMDIChild) ::SetMenu(FHandle, nullptr);
  if (FHandle && FFormState.Contains(fsCreatedMDIChild)) {
    // The client window keeps the list of its children: it destroys the child itself.
    FControlState.Include(csDestroyingHandle);
    ScopeGuard clear([&] { FControlState.Exclude(csDestroyingHandle); });
    SendMessageW(GetParent(FHandle), WM_MDIDESTROY, reinterpret_cast<WPARAM>(FHandle), 0);
  }
  FFormState.Exclude(fsCreatedMDIChild);
  TScrollingWinControl::DestroyWindowHandle();
  // The client window went with the frame's.
  FClientHandle = nullptr;
}

void TCustomForm::DefaultHandler(TMessage& message) { TScrollingWinControl::DefaultHandler(message); }

// Brings the window's layered style in line with the two properties. Without a window it does
// nothing, and CreateWnd calls it again once there is one.
void TCustomForm::ApplyLayeredAttributes() {
  if (!FHandle) return;
  const LONG ex = GetWindowLongW(FHandle, GWL_EXSTYLE);
  if (FAlphaBlend || FTransparentColor) {
    // The system accepts layered attributes only on a window that already has this style, so it is
    // set before the call below. Alpha and color key can be active together; a value whose flag is
    // missing is ignored.
    SetWindowLongW(FHandle, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    DWORD flags = 0;
    if (FAlphaBlend) flags |= LWA_ALPHA;
    if (FTransparentColor) flags |= LWA_COLORKEY;
    CallSetLayeredWindowAttributes(FHandle, static_cast<COLORREF>(ColorToRGB(FTransparentColorValue)),
                                   FAlphaBlendValue, flags);
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLongW(FHandle, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
    // Once the layered style is gone, the system needs the window, its frame and its children
    // repainted.
    RedrawWindow(FHandle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

void TCustomForm::SetAlphaBlend(bool value) {
  if (value == FAlphaBlend) return;
  FAlphaBlend = value;
  ApplyLayeredAttributes();
}

void TCustomForm::SetAlphaBlendValue(Byte value) {
  if (value == FAlphaBlendValue) return;
  FAlphaBlendValue = value;
  ApplyLayeredAttributes();
}

void TCustomForm::SetTransparentColor(bool value) {
  if (value == FTransparentColor) return;
  FTransparentColor = value;
  ApplyLayeredAttributes();
}

void TCustomForm::SetTransparentColorValue(TColor value) {
  if (value == FTransparentColorValue) return;
  FTransparentColorValue = value;
  ApplyLayeredAttributes();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // Border styles are worked out in CreateParams, so a change needs a new window. While loading,
  // the value is only stored.
  if (!ComponentState().Contains(csLoading)) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
  if (value == FBorderIcons) return;
  FBorderIcons = value;
  if (!ComponentState().Contains(csLoading)) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle value) {
  if (value == FFormStyle) return;
  const TFormStyle old = FFormStyle;
  FFormStyle = value;
  if (!FHandle) return;
  // Entering or leaving fsStayOnTop only changes the window's place in the Z order and can be done
  // live. Switching between other styles, such as to or from an MDI form, needs a new window.
  if (value == fsStayOnTop || old == fsStayOnTop)
    SetWindowPos(FHandle, value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  else
    RecreateWnd();
}

void TCustomForm::SetPosition(TPosition value) { FPosition = value; }

void TCustomForm::SetWindowState(TWindowState value) {
  if (value == FWindowState) return;
  FWindowState = value;
  // A form that is not showing only keeps the value; CreateParams and CMShowingChanged apply it
  // later.
  if (FHandle && Showing() && !ComponentState().Contains(csLoading)) {
    // Indexed by TWindowState, so the entries must stay in the order normal, minimized, maximized.
    static constexpr int kShow[] = {SW_RESTORE, SW_MINIMIZE, SW_SHOWMAXIMIZED};
    ShowWindow(FHandle, kShow[value]);
  }
}

void TCustomForm::SetIconHandle(HICON value) {
  if (value == FIcon) return;
  FIcon = value;
  Perform(CM_ICONCHANGED, 0, 0);
}

HICON TCustomForm::ShownIcon() const { return FIcon ? FIcon : (Application ? Application->Icon() : nullptr); }

void TCustomForm::CMIconChanged(TMessage&) {
  if (!FHandle) return;
  HICON icon = ShownIcon();
  // Sent without comparing with the old icon. When the form's own icon is cleared, ShownIcon falls
  // back to the application's, and that must replace the one the window still holds.
  SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void TCustomForm::SetMenu(TComponent* value) {
  if (value == FMenu) return;
  // The property is typed as a plain component, so the menu interface is checked here. Nil passes
  // and removes the menu.
  if (value && !dynamic_cast<IFormMenu*>(value)) RaiseInvalidCast(value, &TComponent::ClassInfo);
  // The old menu leaves the bar it was merged into.
  MergeMenu(false);
  // The free notification lets Notification clear FMenu when the menu is freed elsewhere. It moves
  // along with the pointer, so the old menu no longer reports to this form.
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = value;
  if (value) value->FreeNotification(this);
  MenuChanged();
  if (FActive) MergeMenu(true);
}

void TCustomForm::MenuChanged() {
  if (!FHandle || ComponentState().Contains(csLoading)) return;
  ApplyMenuBar();
}

void TCustomForm::CMMenuChanged(TMessage&) { MenuChanged(); }

void TCustomForm::PaintWindow(HDC dc) {
  TCanvasLock lock(*FCanvas);
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dc);
  // The canvas only borrows the DC. The guard detaches it even if OnPaint throws, so the canvas is
  // not left with a handle that is no longer valid.
  ScopeGuard release([&] { FCanvas->SetHandle(nullptr); });
  Paint();
}

void TCustomForm::WMPaint(TMessage& message) {
  if (FHandle && IsIconic(FHandle)) {
    Inherited(&ClassInfo, message);
    return;
  }
  // The flag covers just the inherited painting and is cleared on an exception too. A minimized
  // form takes the path above without it.
  FControlState.Include(csCustomPaint);
  ScopeGuard clear([&] { FControlState.Exclude(csCustomPaint); });
  Inherited(&ClassInfo, message);
}

// ---- showing and closing

void TCustomForm::Show() {
  const TAlive alive(this);  // OnShow may free the form
  SetVisible(true);
  if (alive) BringToFront();
}

void TCustomForm::VisibleChanging() {
  // Called before the change, so Visible() is still the old value: a visible MDI child is refused
  // because the change would hide it.
  if (FFormStyle == fsMDIChild && Visible() && !ComponentState().Contains(csDesigning))
    throw EInvalidOperation(SMDIChildNotVisible);
  // fsShowing is set while OnShow or OnHide runs. Changing Visible from such a handler would start
  // a second change inside the first.
  if (FFormState.Contains(fsShowing)) throw EInvalidOperation(SVisibleChanged);
}

void TCustomForm::CMVisibleChanged(TMessage& message) {
  const TAlive alive(this);  // OnShow and OnHide may free the form
  Inherited(&ClassInfo, message);
  if (!alive) return;
  if (Visible())
    FFormState.Include(fsVisible);
  else
    FFormState.Exclude(fsVisible);
}

void TCustomForm::ApplyPosition() {
  const TPosition position = FPosition;
  // The placement is used up by the first showing. Later ones find poDesigned and leave the form
  // where the user has moved it.
  FPosition = poDesigned;
  TRect area;
  switch (position) {
    case poScreenCenter:
      area = Screen ? Screen->MonitorFromWindow(FHandle).WorkareaRect : TRect{};
      break;
    case poDesktopCenter:
      area = Screen ? Screen->DesktopRect() : TRect{};
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* center = Application ? static_cast<TCustomForm*>(Application->MainForm()) : nullptr;
      if (position == poOwnerFormCenter) center = dynamic_cast<TCustomForm*>(Owner());
      if (center && center != this && center->HandleAllocated()) {
        RECT r;
        // Window coordinates are on the screen, as the work areas are, so both cases share the
        // centering below.
        GetWindowRect(center->FHandle, &r);
        area = {r.left, r.top, r.right, r.bottom};
      } else if (Screen) {
        area = Screen->MonitorFromWindow(FHandle).WorkareaRect;
      }
      break;
    }
    default:
      return;
  }
  if (IsRectEmpty(area)) return;
  // For an area from 0 to 1000 and a form 400 wide, x is (1000 - 400) / 2 = 300.
  int x = area.Left + (RectWidth(area) - FWidth) / 2;
  int y = area.Top + (RectHeight(area) - FHeight) / 2;
  // Never off the screen's top left corner, where the caption would be out of reach.
  if (Screen) {
    const TRect work = Screen->MonitorFromWindow(FHandle).WorkareaRect;
    x = std::max(x, work.Left);
    y = std::max(y, work.Top);
  }
  SetWindowPos(FHandle, nullptr, x, y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
}

void TCustomForm::CMShowingChanged(TMessage&) {
  if (FFormState.Contains(fsShowing)) throw EInvalidOperation(SVisibleChanged);
  if (Application) Application->UpdateVisible();
  // OnShow and OnHide may free the form: nothing of it is read or written after that.
  const TAlive alive(this);
  FFormState.Include(fsShowing);
  // Runs on each way out, but leaves the state alone when a handler has freed the form.
  ScopeGuard clear([&] {
    if (alive) FFormState.Exclude(fsShowing);
  });
  if (Showing()) {
    try {
      DoShow();
    } catch (...) {
      // A failing OnShow is reported and the form is shown all the same, so Visible and the real
      // window do not drift apart. OnHide is treated alike below.
      if (Application) Application->HandleException(this);
    }
    if (!alive) return;
    // Placed after OnShow, which may still resize the form or choose another position, and before
    // the window appears, so it does not jump.
    ApplyPosition();
    // Indexed by TWindowState. The minimized entry does not activate the window.
    static constexpr int kShow[] = {SW_SHOWNORMAL, SW_SHOWMINNOACTIVE, SW_SHOWMAXIMIZED};
    ShowWindow(FHandle, kShow[FWindowState]);
    if (FWindowState == wsNormal) BringWindowToTop(FHandle);
  } else {
    try {
      DoHide();
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
    if (!alive) return;
    MergeMenu(false);
    // SW_HIDE would let the system activate another window. For a modal form, ShowModal chooses
    // that window itself, so the form is hidden without any activation.
    if (FFormState.Contains(fsModal))
      SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
      ShowWindow(FHandle, SW_HIDE);
  }
}

bool TCustomForm::CloseQuery() {
  bool result = true;
  if (OnCloseQuery) OnCloseQuery(this, result);
  return result;
}

void TCustomForm::Close() {
  // The modal loop does the closing: it sees the result and calls CloseModal, which asks
  // OnCloseQuery and OnClose. Asking here as well would run them twice.
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  // OnCloseQuery and OnClose may free the form (or its owner, and the form with it).
  const TAlive alive(this);
  if (!CloseQuery() || !alive) return;
  // An MDI child cannot hide: it goes to an icon in its frame when it can.
  TCloseAction action = caHide;
  if (FFormStyle == fsMDIChild) action = FBorderIcons.Contains(biMinimize) ? caMinimize : caNone;
  DoClose(action);
  if (!alive || action == caNone) return;
  // For the main form any action other than caNone ends the program, so this test comes before
  // those for the single actions.
  if (Application && static_cast<TCustomForm*>(Application->MainForm()) == this)
    Application->Terminate();
  else if (action == caHide)
    Hide();
  else if (action == caMinimize)
    SetWindowState(wsMinimized);
  else
    Release();
}

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::Release() {
  // The message is posted, so the handlers now running on the form can return before CMRelease
  // frees it. Without a window there is no queue to use and the form is freed at once; callers
  // should treat it as gone either way.
  if (FHandle)
    PostPrivateMessage(FHandle, CM_RELEASE, 0);
  else
    Free(this);
}

void TCustomForm::CMRelease(TMessage&) { Free(this); }

void TCustomForm::CloseModal() {
  // OnCloseQuery and OnClose may free the dialog.
  const TAlive alive(this);
  try {
    // Starts as caNone so that a refused query and an OnClose that answers caNone end alike: the
    // result goes back to mrNone and the loop in ShowModal continues. Hiding is left to ShowModal.
    TCloseAction action = caNone;
    if (CloseQuery() && alive) {
      action = caHide;
      DoClose(action);
    }
    if (!alive) return;
    if (action == caNone) FModalResult = mrNone;
    if (action == caFree) Release();
  } catch (...) {
    // An exception counts as a refusal, so the dialog stays open after the error is reported.
    if (alive) FModalResult = mrNone;
    if (Application) Application->HandleException(alive ? this : nullptr);
  }
}

int TCustomForm::ShowModal() {
  // The form must be hidden, enabled and not already modal. DisableTaskWindows below relies on the
  // first of these.
  if (Visible() || !Enabled() || FFormState.Contains(fsModal)) throw EInvalidOperation(SCannotShowModal);
  // A control that holds the mouse, for example in a drag, is told to give up, since its window is
  // about to be disabled and would miss the button's release.
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  if (Application) Application->ModalStarted();
  ScopeGuard finished([] {
    if (Application) Application->ModalFinished();
  });
  FFormState.Include(fsModal);
  // The dialog may be freed while it is shown (by its owner's freeing, or by its own handlers): then the
  // loop ends, and what is put back leaves the dialog alone.
  const TAlive alive(this);
  HWND activeWindow = GetActiveWindow();
  const TCursor savedCursor = Screen ? Screen->Cursor() : crDefault;
  if (Screen) {
    // The focused forms are kept as a stack with the newest in front, so nested dialogs each put
    // back the form that was focused before them.
    Screen->FSaveFocusedList.insert(Screen->FSaveFocusedList.begin(), Screen->FFocusedForm);
    Screen->FFocusedForm = this;
    Screen->SetCursor(crDefault);
  }
  // Done before Show: the dialog is still invisible and so is not disabled with the rest, though
  // no window is named as an exception.
  const std::vector<HWND> disabled = DisableTaskWindows(nullptr);
  // Guards run in reverse order. The dialog is hidden first, while fsModal still makes that hiding
  // free of activation; then the other windows are enabled, and only then is the former one
  // activated, as a disabled window could not take over.
  ScopeGuard restore([&] {
    if (Screen) {
      Screen->SetCursor(savedCursor);
      if (!Screen->FSaveFocusedList.empty()) {
        Screen->FFocusedForm = Screen->FSaveFocusedList.front();
        Screen->FSaveFocusedList.erase(Screen->FSaveFocusedList.begin());
      } else {
        Screen->FFocusedForm = nullptr;
      }
    }
    EnableTaskWindows(disabled);
    if (activeWindow) SetActiveWindow(activeWindow);
    if (alive) FFormState.Exclude(fsModal);
  });
  Show();
  ScopeGuard hideAgain([&] {
    if (alive) Hide();
  });
  SendPrivateMessage(Handle(), CM_ACTIVATE, 0, 0);
  // Reset after showing, so a result left from an earlier run does not end the loop at once.
  FModalResult = mrNone;
  do {
    Application->HandleMessage();
    // Checked after each step that runs handlers; a dialog freed meanwhile counts as cancelled.
    if (!alive) return mrCancel;
    // When the program ends, CloseModal is passed over, so OnCloseQuery cannot keep the loop
    // alive.
    if (Application->Terminated())
      FModalResult = mrCancel;
    else if (FModalResult != mrNone)
      CloseModal();
    if (!alive) return mrCancel;
  } while (FModalResult == mrNone);
  SendPrivateMessage(Handle(), CM_DEACTIVATE, 0, 0);
  // If the user has meanwhile moved to another window, the former one is not pulled to the front.
  // The restore guard holds this variable by reference and sees the nil.
  if (GetActiveWindow() != FHandle) activeWindow = nullptr;
  return FModalResult;
}

// ---- focus

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (FActiveControl == control) return;
  // The control must lie on this form and be able to take the focus. While loading, the second
  // condition is put off, since the control may not be ready yet; Loaded tests it later.
  if (control && (control == this || control->GetParentForm() != this ||
                  (!ComponentState().Contains(csLoading) && !control->CanFocus())))
    throw EInvalidOperation(SCannotFocus);
  FActiveControl = control;
  // On an inactive form only the choice is kept, and SetActive moves the focus there on
  // activation.
  if (!ComponentState().Contains(csLoading) && FActive) SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
  HWND focus = FActiveControl ? FActiveControl->Handle() : Handle();
  if (focus) ::SetFocus(focus);
}

void TCustomForm::FocusControl(TWinControl* control) {
  const bool wasActive = FActive;
  SetActiveControl(control);
  // An active form has already moved the focus in SetActiveControl, while an inactive one has only
  // stored the control.
  if (!wasActive) SetFocus();
}

void TCustomForm::SetFocus() {
  if (!FActive) {
    if (!(Visible() && Enabled())) throw EInvalidOperation(SCannotFocus);
    SetWindowFocus();
  }
}

void TCustomForm::SetActive(bool value) {
  FActive = value;
  if (!value) return;
  MergeMenu(true);
  // Stored directly, without SetActiveControl, because the focus is set just below. With no tab
  // stop to be found this stays nil and the form's own window gets the focus.
  if (!FActiveControl && !ComponentState().Contains(csDesigning))
    FActiveControl =
        FindNextControl(nullptr, /*goForward=*/true, /*checkTabStop=*/true, /*checkParent=*/false);
  SetWindowFocus();
}

// Carries a focus change through the form: first the activation messages between forms, then
// CM_EXIT and CM_ENTER along the parent chain. Returns false when a handler moved the focus again,
// or when this control is already being focused; the nested call has then taken over, and going on
// would send notifications for a stale target.
bool TCustomForm::SetFocusedControl(TWinControl* control) {
  if (!Screen) return true;
  ++focusCount;
  FActiveControl = control != this ? control : nullptr;
  Screen->FormActivated(this, control);
  if (control->ControlState().Contains(csFocusing)) return false;
  control->FControlState.Include(csFocusing);
  ScopeGuard clear([control] { control->FControlState.Exclude(csFocusing); });
  auto send = [this](HWND wnd, UINT msg) {
    // The sent message runs its handlers before it returns. A focus change among them raises
    // focusCount, so a count that differs afterwards means this change has been overtaken.
    const int count = focusCount;
    SendPrivateMessage(wnd, msg, 0, 0);
    return focusCount == count;
  };
  if (Screen->FFocusedForm != this) {
    if (TCustomForm* previous = Screen->FFocusedForm) {
      // State is updated before each message here and below, so a nested focus change starts from
      // what has really been announced and does not repeat it.
      Screen->FFocusedForm = nullptr;
      if (!send(previous->Handle(), CM_DEACTIVATE)) return false;
    }
    Screen->FFocusedForm = this;
    if (!send(Handle(), CM_ACTIVATE)) return false;
  }
  if (!FFocusedControl) FFocusedControl = this;
  if (FFocusedControl != control) {
    // Climbs from the old control to the first container that also holds the new one. From an edit
    // on panel A to a button on panel B, CM_EXIT goes to the edit and then to A.
    while (FFocusedControl && !FFocusedControl->ContainsControl(control)) {
      HWND wnd = FFocusedControl->Handle();
      FFocusedControl = FFocusedControl->Parent();
      if (!send(wnd, CM_EXIT)) return false;
    }
    // Descends from the shared container one level at a time: `step` climbs from the target to the
    // child just below FFocusedControl. In the same example CM_ENTER goes to panel B and then to
    // the button.
    while (FFocusedControl != control) {
      TWinControl* step = control;
      while (step->Parent() != FFocusedControl) step = step->Parent();
      FFocusedControl = step;
      if (!send(step->Handle(), CM_ENTER)) return false;
    }
    for (TWinControl* p = control->Parent(); p; p = p->Parent())
      if (auto* scrolling = dynamic_cast<TScrollingWinControl*>(p)) scrolling->AutoScrollInView(control);
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
  }
  return true;
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
  // A control being removed may contain the focused one. The record moves to its parent, so the
  // next focus change does not climb from a control that is gone.
  if (removing && FFocusedControl && control->ContainsControl(FFocusedControl))
    FFocusedControl = control->Parent();
  if (FActiveControl && control->ContainsControl(FActiveControl)) SetActiveControl(nullptr);
}

void TCustomForm::WMActivate(TMessage& message) {
  // Only the low word holds the activation state; the high word tells whether the window is
  // minimized. An MDI frame is left out here.
  if (FFormStyle != fsMDIForm) SetActive(LOWORD(message.WParam) != WA_INACTIVE);
}

void TCustomForm::CMActivate(TMessage&) {
  // Activation can arrive while the form is still being read, before OnCreate. It is remembered,
  // and AfterConstruction delivers it.
  if (ComponentState().Contains(csReading))
    FFormState.Include(fsActivated);
  else
    Activate();
}

void TCustomForm::CMDeactivate(TMessage&) {
  if (!ComponentState().Contains(csReading)) Deactivate();
}

// ---- keys

bool TCustomForm::IsShortCut(TMessage& message) {
  // The first taker wins: the form's own event, then its menu, then the owned components in order.
  bool handled = false;
  if (OnShortCut) OnShortCut(message, handled);
  if (handled) return true;
  if (auto* menu = dynamic_cast<IFormMenu*>(FMenu); menu && menu->IsShortCut(message)) return true;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* handler = dynamic_cast<IShortCutHandler*>(Components(i));
        handler && handler->IsShortCut(message))
      return true;
  return false;
}

void TCustomForm::CMDialogKey(TMessage& message) {
  // GetKeyState is negative while a key is down, so this branch is for keys without Alt.
  if (GetKeyState(VK_MENU) >= 0) {
    switch (message.WParam) {
      case VK_TAB:
        // Tab moves forward, Shift+Tab backward, through the tab stops. Ctrl+Tab is left to the
        // inherited handling.
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
          message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (FActiveControl && FActiveControl->Parent()) {
          // Arrows move among the siblings in the active control's parent and, unlike Tab, do not
          // ask for tab stops, so a group of radio buttons can be walked through.
          FActiveControl->Parent()->SelectNext(
              FActiveControl, message.WParam == VK_RIGHT || message.WParam == VK_DOWN, false);
          message.Result = 1;
        }
        return;
      default:
        break;
    }
  }
  Inherited(&ClassInfo, message);
}

// ---- system messages

void TCustomForm::WMSysCommand(TMessage& message) {
  // The system uses the low four bits for itself. 0xF022, for example, is masked to 0xF020, which
  // is SC_MINIMIZE.
  const WPARAM command = message.WParam & 0xFFF0;
  if (command == SC_MINIMIZE && Application && static_cast<TCustomForm*>(Application->MainForm()) == this) {
    // Minimizing the main form minimizes the whole application, so the form's own handling is
    // skipped.
    Application->Minimize();
    return;
  }
  Inherited(&ClassInfo, message);
}

void TCustomForm::WMQueryEndSession(TMessage& message) {
  // Nonzero lets the session end. A form in the designer refuses without calling its handlers.
  message.Result = !ComponentState().Contains(csDesigning) && CloseQuery() ? 1 : 0;
}

void TCustomForm::WMGetMinMaxInfo(TMessage& message) {
  Inherited(&ClassInfo, message);
  auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
  if (!info) return;
  const TSizeConstraints* c = Constraints();
  // Applied over the inherited values. A constraint of 0 means no limit, and the system's own
  // value stays.
  if (c->MinWidth() > 0) info->ptMinTrackSize.x = c->MinWidth();
  if (c->MinHeight() > 0) info->ptMinTrackSize.y = c->MinHeight();
  if (c->MaxWidth() > 0) info->ptMaxTrackSize.x = c->MaxWidth();
  if (c->MaxHeight() > 0) info->ptMaxTrackSize.y = c->MaxHeight();
}

void TCustomForm::WMSettingChange(TMessage& message) {
  Inherited(&ClassInfo, message);
  // Each top-level form gets this broadcast; leaving it to the main form resets the shared fonts
  // once.
  if (Screen && Application && static_cast<TCustomForm*>(Application->MainForm()) == this)
    Screen->ResetFonts();
}

void TCustomForm::WMSize(TMessage& message) {
  // Follows sizing done by the user or the system. The field is written directly, as
  // SetWindowState would call ShowWindow for a change that has already happened.
  switch (message.WParam) {
    case SIZE_RESTORED:
      FWindowState = wsNormal;
      break;
    case SIZE_MINIMIZED:
      FWindowState = wsMinimized;
      break;
    case SIZE_MAXIMIZED:
      FWindowState = wsMaximized;
      break;
    default:
      break;
  }
  Inherited(&ClassInfo, message);
}

void TCustomForm::CMTextChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  // The frame's window menu lists the child by its caption; not every system renews the entry itself.
  if (FHandle && FFormState.Contains(fsCreatedMDIChild))
    SendMessageW(GetParent(FHandle), WM_MDIREFRESHMENU, 0, 0);
}

// ---- menus

void TCustomForm::WMCommand(TMessage& message) {
  // A command from the menu bar or an accelerator: no control window.
  if (message.LParam == 0) {
    // A command the menu does not recognize goes on to the inherited handling.
    if (auto* menu = dynamic_cast<IFormMenu*>(FMenu); menu && menu->MenuMessage(message)) return;
  }
  Inherited(&ClassInfo, message);
}

void TCustomForm::WMMenuMessage(TMessage& message) {
  if (auto* menu = dynamic_cast<IFormMenu*>(FMenu); menu && menu->MenuMessage(message)) return;
  Inherited(&ClassInfo, message);
}

void TCustomForm::WMDrawItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  // Owner-drawn controls send this message too; only menu items go to the menu, and the rest are
  // passed on to the controls.
  if (item && item->CtlType == ODT_MENU) {
    if (auto* menu = dynamic_cast<IFormMenu*>(FMenu); menu && menu->MenuMessage(message)) return;
  }
  Inherited(&ClassInfo, message);
}

void TCustomForm::WMMeasureItem(TMessage& message) {
  const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(message.LParam);
  if (item && item->CtlType == ODT_MENU) {
    if (auto* menu = dynamic_cast<IFormMenu*>(FMenu); menu && menu->MenuMessage(message)) return;
  }
  Inherited(&ClassInfo, message);
}

// ---- actions

void TCustomForm::UpdateActions() {
  if (ComponentState().Contains(csDesigning) || !Showing()) return;
  InitiateAction();
  if (auto* menu = dynamic_cast<IFormMenu*>(FMenu)) menu->UpdateItems();
  // A list of containers still to visit replaces recursion. One that is not showing is skipped
  // with all its children, so hidden pages cost nothing.
  std::vector<TWinControl*> pending{this};
  while (!pending.empty()) {
    TWinControl* container = pending.back();
    pending.pop_back();
    if (!container->Showing()) continue;
    for (int i = 0; i < container->ControlCount(); ++i) {
      TControl* c = container->Controls(i);
      if (c->ControlStyle().Contains(csActionClient) && c->Visible()) c->InitiateAction();
      if (auto* win = dynamic_cast<TWinControl*>(c)) pending.push_back(win);
    }
  }
}

namespace {
// Offers an action to `root` and the controls on it, the active control first; true when one took it.
template <class Offer>
bool OfferAction(TCustomForm* form, Offer offer) {
  // The order decides who handles the action: the active control, then the form, then the visible
  // controls on it. The search ends at the first that accepts.
  if (TWinControl* active = form->ActiveControl(); active && offer(active)) return true;
  if (offer(form)) return true;
  std::vector<TWinControl*> pending{form};
  while (!pending.empty()) {
    TWinControl* container = pending.back();
    pending.pop_back();
    for (int i = 0; i < container->ControlCount(); ++i) {
      TControl* c = container->Controls(i);
      if (c->Visible() && offer(c)) return true;
      if (auto* win = dynamic_cast<TWinControl*>(c)) pending.push_back(win);
    }
  }
  return false;
}
}  // namespace

void TCustomForm::CMActionExecute(TMessage& message) {
  auto* action = reinterpret_cast<TBasicAction*>(message.LParam);
  // Result is set only when a control took the action; otherwise it stays as it came, which tells
  // the sender that the form did not handle it.
  if (action && OfferAction(this, [action](TControl* c) { return c->ExecuteAction(action); }))
    message.Result = 1;
}

void TCustomForm::CMActionUpdate(TMessage& message) {
  auto* action = reinterpret_cast<TBasicAction*>(message.LParam);
  if (action && OfferAction(this, [action](TControl* c) { return c->UpdateAction(action); }))
    message.Result = 1;
}

}  // namespace tk
