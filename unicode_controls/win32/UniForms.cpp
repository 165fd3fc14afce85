// TUniForm and TUniApplication.
#include "unicode_controls/win32/UniForms.h"

#include "toolkit/controls/DockZoneRow.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/WideStreamProps.h"
#include "unicode_controls/win32/UniActions.h"
#include "unicode_controls/win32/UniExtCtrls.h"
#include "unicode_controls/win32/UniMenus.h"

namespace tk {

namespace {

// Gives forms Unicode windows and keeps a wide hint and title for the application object, which
// itself holds an 8-bit hint. One TUniApplication is attached to Application at unit start. Forms
// send it the hint of the selected menu item and have it refresh the hint under the mouse during
// action updates; a main form of another class gets a small control whose action does that
// refresh. A wide text is matched to the application's hint by narrowing it and comparing the two,
// so a hint set elsewhere in 8-bit form is noticed.
TUniApplication* uniApplication = nullptr;

const TUnitRegistration kUniFormsUnit({TUnitId::UniControls,
                                       [] {
                                         RegisterClass(&TUniForm::ClassInfo);
                                         uniApplication = Create<TUniApplication>(nullptr);
                                         uniApplication->Attach(Application);
                                       },
                                       [] {
                                         // The pointer is cleared after Free and not before: the
                                         // destructor frees the idle-event control, whose own
                                         // destructor still reaches the instance through
                                         // UniApplication().
                                         Free(uniApplication);
                                         uniApplication = nullptr;
                                         UnregisterClass(&TUniForm::ClassInfo);
                                       }});

}  // namespace

// Null before the unit starts and after it stops, so callers test the result.
TUniApplication* UniApplication() { return uniApplication; }

// ---- TUniForm

TK_IMPLEMENT_CLASS(TUniForm, TForm)
TK_PROPERTIES(TUniForm, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniForm, TK_MESSAGE(CM_HINTSHOW, CMHintShow), TK_MESSAGE(WM_MENUSELECT, WMMenuSelect),
            TK_MESSAGE(CM_BIDIMODECHANGED, CMBiDiModeChanged),
            TK_MESSAGE(WM_WINDOWPOSCHANGING, WMWindowPosChanging))

void TUniForm::CreateWindowHandle(const TCreateParams& params) {
  if (!UnicodePlatform) {
    TForm::CreateWindowHandle(params);
    return;
  }
  // A running MDI child keeps the toolkit's way of creating the window and only swaps in the name
  // of a registered Unicode window class. In the designer it takes the ordinary path below.
  if (FormStyle() == fsMDIChild && !ComponentState().Contains(csDesigning)) {
    TCreateParams child = params;
    child.WinClassName = RegisterUnicodeClass(params);
    TForm::CreateWindowHandle(child);
    return;
  }
  // The toolkit gives the new window its layered style and attributes once it is made.
  TCreateParams own = params;
  own.ExStyle &= ~static_cast<DWORD>(WS_EX_LAYERED);
  CreateUnicodeHandle(this, own, nullptr);
}

std::unique_ptr<TDockZoneRow> TUniForm::CreateDockManager() {
  // A form that already has a manager, or does not dock, is not forced to create its window early.
  if (!DockManager() && DockSite() && UseDockManager()) HandleNeeded();
  return TForm::CreateDockManager();
}

void TUniForm::UpdateActions() {
  TForm::UpdateActions();
  if (UniApplication()) UniApplication()->RefreshWideHint();
}

void TUniForm::WMMenuSelect(TMessage& message) {
  auto* menu = dynamic_cast<TMenu*>(Menu());
  if (!menu || !UniApplication()) {
    Inherited(&ClassInfo, message);
    return;
  }
  // The high word of WParam holds the flags, the low word the command id or submenu position, and
  // LParam the menu handle. Flags of 0xFFFF with no handle mean the menu has closed.
  const UINT flags = HIWORD(message.WParam);
  auto* handle = reinterpret_cast<HMENU>(message.LParam);
  if (flags == 0xFFFF && !handle) {
    UniApplication()->SetHint(WideString());
    return;
  }
  UINT_PTR id = LOWORD(message.WParam);
  TFindItemKind kind = fkCommand;
  // For a submenu the low word is a position, while FindItem needs a handle. With WParam
  // 0x00100002 the flags are 0x0010 (MF_POPUP) and the position is 2, so the handle of the third
  // entry's submenu is looked up.
  if (flags & MF_POPUP) {
    kind = fkHandle;
    id = handle ? reinterpret_cast<UINT_PTR>(GetSubMenu(handle, static_cast<int>(id))) : 0;
  }
  TMenuItem* item = menu->FindItem(id, kind);
  // An entry not found in the form's menu clears the hint, so the text of the previously selected
  // item does not linger.
  UniApplication()->SetHint(item ? WideLongHint(GetMenuItemHint(item)) : WideString());
}

void TUniForm::CMBiDiModeChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  // Goes through the components the form owns, so its popup menus are refreshed as well as its
  // main menu.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TMenu*>(Components(i))) RefreshFirstVisibleItem(menu);
}

void TUniForm::WMWindowPosChanging(TMessage& message) {
  Inherited(&ClassInfo, message);
  // A form without a menu passes null, which RefreshFirstVisibleItem accepts. The call is cheap
  // while a window is dragged: it returns at once outside Middle East locales and otherwise
  // rewrites an entry only when its text differs.
  RefreshFirstVisibleItem(dynamic_cast<TMenu*>(Menu()));
}

// ---- TUniApplication

TK_IMPLEMENT_CLASS(TUniApplication, TComponent)

TUniApplication::TUniApplication(TComponent* owner) : TComponent(owner) {}

// The control's destructor resets FIdleEventControl itself. Detaching then removes the window
// hook, which would otherwise call into a destroyed object.
TUniApplication::~TUniApplication() {
  if (FIdleEventControl) Free(FIdleEventControl);
  Attach(nullptr);
}

// Called for each hooked message until a main form exists, then does its work once. The flag is
// set before the control is created, so messages sent during creation do not add a second one. The
// form owns the control.
void TUniApplication::NoteMainForm() {
  if (FMainFormSeen || !FApplication || !FApplication->MainForm()) return;
  FMainFormSeen = true;
  TForm* form = FApplication->MainForm();
  if (Is<TUniForm>(form)) return;
  auto* control = Create<TUniAppIdleEventControl>(form);
  control->SetParent(form);
}

// Attaching the same application again does nothing, so the hook is not added twice. The old
// application is unhooked before FApplication changes. If the new one has no window yet, a waiting
// title is left for WM_CREATE.
void TUniApplication::Attach(TApplication* app) {
  if (app == FApplication) return;
  const TWindowHook hook(this, &TUniApplication::AppWindowHook);
  if (FApplication) FApplication->UnhookMainWindow(hook);
  FApplication = app;
  if (!app) return;
  app->HookMainWindow(hook);
  if (app->Handle() && !FWideTitlePending.empty()) SetTitle(FWideTitlePending);
}

// Returns true only when it has run a wide hint action in place of the toolkit's; other messages
// are just observed.
bool TUniApplication::AppWindowHook(TMessage& message) {
  NoteMainForm();
  switch (message.Msg) {
    case WM_CREATE:
      if (!FWideTitlePending.empty()) SetTitle(FWideTitlePending);
      return false;
    case CM_ACTIONEXECUTE: {
      auto* action = reinterpret_cast<TBasicAction*>(message.LParam);
      // The class must be exactly THintAction. The TUniHintAction executed below is of another
      // class, so it is not replaced again if it comes back through this hook.
      auto* hintAction = dynamic_cast<THintAction*>(action);
      // The toolkit's hint action for the 8-bit form of the wide hint: a wide one goes in its place.
      if (!hintAction || action->ClassType() != &THintAction::ClassInfo || FWideHint.empty() ||
          hintAction->Hint() != WideToAnsi(FWideHint))
        return false;
      message.Result = 1;
      TOwned<TUniHintAction> wide(Create<TUniHintAction>(this));
      wide->SetHint(FWideHint);
      wide->Execute();
      return true;
    }
    default:
      return false;
  }
}

// ---- TUniAppIdleEventControl

TK_IMPLEMENT_CLASS(TUniAppIdleEventControl, TControl)

TUniAppIdleEventControl::TUniAppIdleEventControl(TComponent* owner) : TControl(owner) {
  SetParentFont(false);
  // The control owns the action, so both go together. Updating and executing it have the same
  // effect.
  auto* action = Create<TUniAction>(this);
  action->OnExecute = TNotifyEvent(this, &TUniAppIdleEventControl::RefreshHint);
  action->OnUpdate = TNotifyEvent(this, &TUniAppIdleEventControl::RefreshHint);
  SetAction(action);
  if (UniApplication()) UniApplication()->FIdleEventControl = this;
}

// Clears the pointer only if it still refers to this control; after shutdown there is no instance
// to tell.
TUniAppIdleEventControl::~TUniAppIdleEventControl() {
  if (UniApplication() && UniApplication()->FIdleEventControl == this)
    UniApplication()->FIdleEventControl = nullptr;
}

void TUniAppIdleEventControl::RefreshHint(TObject*) {
  if (UniApplication()) UniApplication()->RefreshWideHint();
}

WideString TUniApplication::MouseControlHint() const {
  TControl* control = FApplication ? FApplication->MouseControl() : nullptr;
  return control ? WideLongHint(GetWideHintFromParents(control)) : WideString();
}

// Reading can change FWideHint: when the 8-bit hint matches the control under the mouse, that
// control's wide text is taken first. With no such control and an empty 8-bit hint, both sides are
// empty and an old wide hint is dropped.
WideString TUniApplication::Hint() {
  if (!FApplication) return FWideHint;
  const WideString underMouse = MouseControlHint();
  if (FApplication->Hint() == WideToAnsi(underMouse)) FWideHint = underMouse;
  return GetSyncedWideString(FWideHint, FApplication->Hint());
}

// Without an application just the wide text is kept; otherwise the callback passes the 8-bit form
// on.
void TUniApplication::SetHint(const WideString& value) {
  if (!FApplication) {
    FWideHint = value;
    return;
  }
  SetSyncedWideString(value, FWideHint, FApplication->Hint(),
                      [this](const AnsiString& hint) { FApplication->SetHint(hint); });
}

void TUniApplication::RefreshWideHint() {
  if (!FApplication) return;
  const WideString underMouse = MouseControlHint();
  if (FApplication->Hint() == WideToAnsi(underMouse)) SetHint(underMouse);
}

WideString TUniApplication::Title() const {
  if (FApplication && FApplication->Handle()) return FApplication->WideTitle();
  return FWideTitlePending;
}

void TUniApplication::SetTitle(const WideString& value) {
  if (FApplication && FApplication->Handle()) {
    FApplication->SetWideTitle(value);
    FWideTitlePending.clear();  // after: `value` may be the pending title itself
    return;
  }
  FWideTitlePending = value;
}

// The variant follows the dialog window's own kind, not UnicodePlatform, so the message is handled
// in the character set that window uses.
bool TUniApplication::IsDialogMessageOf(MSG& msg) {
  HWND dialog = FApplication ? FApplication->DialogHandle() : nullptr;
  if (!dialog) return false;
  return IsWindowUnicode(dialog) ? IsDialogMessageW(dialog, &msg) : IsDialogMessageA(dialog, &msg);
}

}  // namespace tk
