// TCustomForm and TForm: top-level windows made from their streamed definitions, with their event order
// (create, show, activate, close query, close), modal showing, the focus of their controls, keyboard
// shortcuts and dialog keys, border styles and the layered-window look.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/ScrollingWinControl.h"

namespace tk {

class TIcon;

TK_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
TK_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
using TBorderIcons = TSet<TBorderIcon>;
TK_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
TK_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
        poDesktopCenter, poMainFormCenter, poOwnerFormCenter)
TK_ENUM(TFormStateFlag, fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated)
using TFormState = TSet<TFormStateFlag>;

using TShortCutEvent = TMethodPtr<void(TMessage& Msg, bool& Handled)>;

// What a form needs of its main menu. The menus unit's TMainMenu implements it; a form's Menu property
// takes any component that does.
class IFormMenu {
 public:
  // The Windows menu the form shows in its menu bar.
  virtual HMENU MenuHandle() = 0;
  // The menu messages a form receives (WM_COMMAND from a menu, WM_INITMENUPOPUP, WM_MENUSELECT,
  // WM_DRAWITEM and WM_MEASUREITEM of menu items, WM_MENUCHAR); true when the menu answered it.
  virtual bool MenuMessage(TMessage& message) = 0;
  // Runs the item whose shortcut a key message (WM_KEYDOWN, WM_SYSKEYDOWN) is; true when one ran.
  virtual bool IsShortCut(TMessage& message) = 0;
  // Lets the items update themselves from their actions (the idle processing).
  virtual void UpdateItems() = 0;
  // The menu shows in the bar of the main form (an MDI child's in its frame's) while its form is active,
  // not in a bar of its own form.
  virtual bool IsAutoMerge() = 0;
  // Shows the items of `menu` in this bar in place of the own items of the same GroupIndex, or (with
  // `merge` false) takes them out again when they are the ones shown.
  virtual void MergeMenu(IFormMenu* menu, bool merge) = 0;

 protected:
  ~IFormMenu() = default;
};

// A component of a form that runs commands for keyboard shortcuts (action lists); the form asks each it
// owns after its menu.
class IShortCutHandler {
 public:
  virtual bool IsShortCut(TMessage& message) = 0;

 protected:
  ~IShortCutHandler() = default;
};

// CreateNew: a form made without reading any definition.
struct TCreateNew {};
inline constexpr TCreateNew CreateNew{};

class TCustomForm : public TScrollingWinControl {
  TK_CLASS(TCustomForm)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  // A form of a class below DefinitionRoot (TForm) reads its definitions (the definition of every class
  // from there down, inherited ones first) when it is made through tk::Create, a class reference or
  // Application->CreateForm: after all constructors have run.
  explicit TCustomForm(TComponent* owner);
  TCustomForm(TComponent* owner, TCreateNew);
  ~TCustomForm() override;
  // Reads the definitions and fires OnCreate (unless OldCreateOrder fired it already).
  void AfterConstruction() override;
  // Fires OnDestroy while the whole form still exists.
  void BeforeDestruction() override;

  // ---- showing and closing
  void Show();
  void Hide() { SetVisible(false); }
  // Shows the form modally: the other windows of the program are disabled until ModalResult is set (by
  // a button, by Close, or by code) and CloseQuery and OnClose let the form go. Returns ModalResult.
  virtual int ShowModal();
  // OnCloseQuery, then OnClose; hides (or frees, minimises) the form, or ends the program for the main
  // form. A modal form takes the cancel path: ModalResult := mrCancel.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages queued now have been handled.
  void Release();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }
  TFormState FormState() const { return FFormState; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }

  // ---- focus
  TWinControl* ActiveControl() const { return FActiveControl; }
  // A control on this form that can take the focus (or any while the form is being read); nil for none.
  // EInvalidOperation "Cannot focus a disabled or invisible window" for another.
  void SetActiveControl(TWinControl* control);
  // The form is the active window of the program.
  bool Active() const { return FActive; }
  // Makes `control` the active control and focuses the form's window when it is not active.
  void FocusControl(TWinControl* control);
  // The focus moved to `control`: CM_EXIT and CM_ENTER along the way, CM_FOCUSCHANGED to the form.
  // False when a handler moved the focus elsewhere meanwhile.
  bool SetFocusedControl(TWinControl* control);
  // `control` is hidden, disabled or removed: the focus leaves it.
  void DefocusControl(TWinControl* control, bool removing);
  void SetFocus() override;
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  // A key message for `control` that the form takes itself (a designer would); none by default.
  virtual bool WantChildKey(TControl* control, TMessage& message) { return false; }
  // The form's shortcuts: OnShortCut, the main menu, then the shortcut handlers it owns.
  virtual bool IsShortCut(TMessage& message);

  // ---- appearance
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value);
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState value);
  WideString Caption() { return GetText(); }
  void SetCaption(const WideString& value) { SetText(value); }
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool value);
  Byte AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(Byte value);
  bool TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool value);
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor value);
  TCanvas* Canvas() const { return FCanvas.get(); }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int value) { FTextHeight = value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool value) { FScaled = value; }
  // The big and small icon of the window; borrowed handles, nil for the application's.
  HICON IconHandle() const { return FIcon; }
  void SetIconHandle(HICON value);
  // The form's own icon, else the application's.
  HICON ShownIcon() const;

  // A component implementing IFormMenu, or nil; EInvalidCast for any other.
  TComponent* Menu() const { return FMenu; }
  void SetMenu(TComponent* value);
  // The menu changed its Windows menu (CM_MENUCHANGED): the menu bar shows the new one.
  void MenuChanged();
  // The menu item (of the Menu) under which an MDI frame lists its child forms; nil, or a TMenuItem
  // (EInvalidCast for anything else).
  TComponent* WindowMenu() const { return FWindowMenu; }
  void SetWindowMenu(TComponent* value);
  // Shows the Menu in the bar of the main form, or of the frame for an MDI child, or takes it out again.
  // An MDI child's menu always merges (its window has no bar); another form's only with AutoMerge.
  void MergeMenu(bool mergeState);

  // ---- MDI: a frame (fsMDIForm) holds its child forms (fsMDIChild) in a client window
  // The client window of a frame; nil for other forms.
  HWND ClientHandle() const { return FClientHandle; }
  // The child forms of a frame, the active one first; none for other forms. MDIChildren raises
  // EListError outside 0..MDIChildCount-1.
  int MDIChildCount() const;
  TCustomForm* MDIChildren(int index) const;
  TCustomForm* ActiveMDIChild() const;
  void Cascade();
  void Tile();
  void ArrangeIcons();
  void Next();
  void Previous();

  // The idle processing: the form's and its visible controls' actions update themselves.
  virtual void UpdateActions();

  // The client size read from a definition applies once the window can be measured.
  int ClientWidthValue() { return ClientWidth(); }
  void SetClientWidthValue(int value);
  int ClientHeightValue() { return ClientHeight(); }
  void SetClientHeightValue(int value);

  TNotifyEvent OnActivate;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TNotifyEvent OnShow;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TShortCutEvent OnShortCut;

 protected:
  friend class TApplication;
  friend class TWinControl;

  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  // An MDI child's window is made by its frame's client window.
  void CreateWindowHandle(const TCreateParams& params) override;
  void DestroyWindowHandle() override;
  // A frame's client window takes what its aligned controls leave.
  void AlignControls(TControl* control, TRect& rect) override;
  void ReadState(TReader* reader) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void DefaultHandler(TMessage& message) override;
  void PaintWindow(HDC dc) override;
  void VisibleChanging() override;
  bool IsTopLevel() const { return !FParent && !ParentWindow(); }

  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Paint();
  // The modal loop's close step: CloseQuery and OnClose; a refusal keeps the form open.
  void CloseModal();
  void SetActive(bool value);
  void SetWindowFocus();
  // Reads the definitions of every class below DefinitionRoot down to this one's; false when there was
  // none.
  bool InitInheritedComponent();
  // The class whose forms (and whose ancestors' forms) have no definitions: TForm. A base form class of
  // another library that has none of its own names itself.
  virtual TClass DefinitionRoot() const;

  void WMClose(TMessage& message);
  void WMActivate(TMessage& message);
  void WMSysCommand(TMessage& message);
  void WMQueryEndSession(TMessage& message);
  void WMCommand(TMessage& message);
  void WMMenuMessage(TMessage& message);
  void WMDrawItem(TMessage& message);
  void WMMeasureItem(TMessage& message);
  void WMPaint(TMessage& message);
  void WMGetMinMaxInfo(TMessage& message);
  void WMSettingChange(TMessage& message);
  void WMSize(TMessage& message);
  void CMActivate(TMessage& message);
  void CMDeactivate(TMessage& message);
  void CMDialogKey(TMessage& message);
  void CMShowingChanged(TMessage& message);
  void CMVisibleChanged(TMessage& message);
  void CMTextChanged(TMessage& message);
  void CMMenuChanged(TMessage& message);
  void CMRelease(TMessage& message);
  void CMActionExecute(TMessage& message);
  void CMActionUpdate(TMessage& message);
  void CMIconChanged(TMessage& message);
  void WMMDIActivate(TMessage& message);
  void WMNCLButtonDown(TMessage& message);

  // Descendants that make their MDI child windows themselves keep fsCreatedMDIChild up to date.
  TFormState FFormState;

 private:
  void Init();
  void ApplyLayeredAttributes();
  void ApplyPosition();
  // The default procedure of a frame (DefFrameProcW) or an MDI child (DefMDIChildProcW).
  void MDICreateParams(TCreateParams& params);
  void CreateClientWindow();
  // The bar the window shows: nil for an MDI child, or when the menu merges into another form's bar.
  HMENU OwnMenuBar();
  // Gives the window its bar, and a frame's client window the bar and the window menu.
  void ApplyMenuBar();
  // The form whose menu bar this form's menu merges into; nil for none.
  TCustomForm* MergeHost();
  std::vector<TCustomForm*> MDIChildList() const;

  TWinControl* FActiveControl = nullptr;   // borrowed
  TWinControl* FFocusedControl = nullptr;  // borrowed
  bool FActive = false;
  bool FKeyPreview = false;
  bool FCreatedNew = false;
  bool FOldCreateOrder = false;
  TModalResult FModalResult = mrNone;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  bool FAlphaBlend = false;
  Byte FAlphaBlendValue = 255;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = 0;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FScaled = true;
  int FClientWidth = 0;  // read from the definition, applied in ReadState
  int FClientHeight = 0;
  HICON FIcon = nullptr;              // borrowed
  TComponent* FMenu = nullptr;        // borrowed, free notification
  TComponent* FWindowMenu = nullptr;  // borrowed
  HWND FClientHandle = nullptr;
  std::unique_ptr<TControlCanvas> FCanvas;
};

class TForm : public TCustomForm {
  TK_CLASS(TForm)

  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
  TForm(TComponent* owner, TCreateNew) : TCustomForm(owner, CreateNew) {}
};

using TFormClass = const TForm::MetaClass*;

// Where form definitions come from: the named resource of type RT_RCDATA of the program's module (class
// name, the binary or the text form), unless a finder installed here gives one (tests, other modules).
// A finder returns false when it has no definition for the class.
using TDefinitionFinder = bool (*)(std::string_view className, AnsiString& definition);
void SetDefinitionFinder(TDefinitionFinder finder);
// Reads a definition (binary stream or text form) into `instance`: its properties and its components.
void ReadComponentDefinition(const AnsiString& definition, TComponent* instance);
// Reads into `instance` the definition of every class from its own up to (not including) `root` or
// `base`, the ancestors' first, so that each level changes what the levels above made; the components read
// are told Loaded together at the end (or at the end of an enclosing read). False when no level had one.
bool ReadInheritedDefinitions(TComponent* instance, TClass root, TClass base);

// The form of a control; EInvalidOperation "Control '%s' has no parent window" when it is on none.
TCustomForm* ValidParentForm(TControl* control);

// Disables every enabled visible top-level window of the thread except `activeWindow` and returns them;
// EnableTaskWindows enables them again (the modal loops of forms and message boxes).
std::vector<HWND> DisableTaskWindows(HWND activeWindow);
void EnableTaskWindows(const std::vector<HWND>& windows);

extern const char* const SCannotFocus;         // "Cannot focus a disabled or invisible window"
extern const char* const SCannotShowModal;     // "Cannot make a visible window modal"
extern const char* const SVisibleChanged;      // "Cannot change Visible in OnShow or OnHide"
extern const char* const SNoMDIForm;           // "Cannot create form. No MDI forms are currently active"
extern const char* const SMDIChildNotVisible;  // "Cannot hide an MDI Child Form"

}  // namespace tk
