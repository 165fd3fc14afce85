// The base skin handler: its construction, attaching and giving back, and the messages it takes
// whether a skin is active or not. The command message once a skin is active: MainWndCommands.cpp.
#include "skins/controls/win32/MainWnd.h"

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/WindowProcLink.h"
#include "skins/controls/win32/WindowText.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Themes.h"

namespace tk {

bool ForceCustomFont = false;
bool SkinningDialogControls = false;

TK_IMPLEMENT_CLASS(TskMainWnd, TObject)

TskMainWnd::TskMainWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                       bool Repaint)
    : HandledWnd(Wnd), SkinManager(SkinManager), FSection(std::move(Section)), FRepaint(Repaint) {
  if (SkinData) {
    this->SkinData = SkinData;
    if (!SkinManager) this->SkinManager = SkinData->GetSkinManager();
  } else {
    OwnedSkinData = std::make_unique<TsCommonData>(nullptr, /*createCacheBmp=*/true);
    this->SkinData = OwnedSkinData.get();
  }
  this->SkinData->SetCustomFont(ForceCustomFont || this->SkinData->CustomFont());
  if (this->SkinData->SkinSection().empty()) this->SkinData->SetSkinSection(FSection);
  InDialogMode = SkinningDialogControls;
}

TskMainWnd::~TskMainWnd() = default;

void TskMainWnd::AfterConstruction() {
  // The skin draws the frame of every window but a dialog's and a popup menu's; a form provider that leaves
  // the non-client area to the system keeps its visual style too.
  TCustomForm* providerForm = SkinData->ProviderForm();
  const auto setTheme = ThemeServices().SetWindowThemeFunction();
  if (setTheme && !providerForm && FSection != "DIALOG" && !SkinningDialogControls && !KeepsVisualStyle()) {
    setTheme(HandledWnd, L" ", L" ");
    FVisualStyleOff = true;
  }
  SaveNativeLook();
  SkinLookApplied = false;
  CaptionText = ReadWindowText(HandledWnd);
  Attach(FRepaint);
  if (TControl* owner = SkinData->OwnerControl) {
    SavedControlStyle = owner->ControlStyle();
    TControlStyle style = SavedControlStyle;
    style.Include(csOpaque);
    owner->SetControlStyle(style);
    FControlStyleSaved = true;
  }
}

void TskMainWnd::Attach(bool) { AttachWndHandler(this, HandledWnd); }

void TskMainWnd::BeforeDestruction() {
  // Unhooked even without a manager: the window's property and chain must not lead here once freed.
  if (!Detached) GiveWindowBack();
  Detached = true;
}

TControl* TskMainWnd::HookedControl() const {
  if (TCustomForm* form = SkinData->ProviderForm()) return form;
  return SkinData->OwnerControl;
}

bool TskMainWnd::GiveWindowBack() {
  if (FControlStyleSaved && SkinData->OwnerControl) {
    SkinData->OwnerControl->SetControlStyle(SavedControlStyle);
    FControlStyleSaved = false;
  }
  bool unhooked = false;
  if (ToolkitWindowProc) {
    unhooked = ToolkitWindowProc.release()->Unhook();
  } else if (WndProcStub && UnhookForeignWindow(HandledWnd)) {
    OrigWndProc = nullptr;
    WndProcStub = false;
    unhooked = true;
  }
  // A handler attached since owns the property now.
  if (GetWndHandler(HandledWnd) == this) SetWndHandler(HandledWnd, nullptr);
  RestoreNativeLook();
  if (std::exchange(FVisualStyleOff, false))
    if (const auto setTheme = ThemeServices().SetWindowThemeFunction())
      setTheme(HandledWnd, nullptr, nullptr);
  return unhooked;
}

LRESULT TskMainWnd::CallOriginalProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM& LParam) {
  if (ToolkitWindowProc) {
    TMessage message{Msg, WParam, LParam, 0};
    ToolkitWindowProc->Saved()(message);
    LParam = message.LParam;
    return message.Result;
  }
  return CallForeignProc({OrigWndProc, OrigWndProcUnicode}, Wnd, Msg, WParam, LParam);
}

void TskMainWnd::PassOn(TMessage& Message) {
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
}

void TskMainWnd::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      HandleDestroy(Message);
      return;
    case WM_SIZE:
      SkinData->BackgroundChanged = true;
      break;
    case WM_SETTEXT:
      PassOn(Message);
      CaptionText = ReadWindowText(HandledWnd);
      return;
    case WM_CONTEXTMENU:
      // The control's popup menu is drawn skinned while the skin is active.
      if (SkinData->OwnerControl && SkinData->OwnerControl->PopupMenu() && SkinManager)
        SkinManager->SkinableMenus()->HookMenuComponent(SkinData->OwnerControl->PopupMenu(),
                                                        SkinManager->Active());
      break;
    case WM_MOUSEMOVE:
      if (DefaultManager && !DefaultManager->ComponentState().Contains(csDesigning) &&
          IsWindowEnabled(HandledWnd) && DefaultManager->HotControl != HandledWnd)
        if (auto setHot = SkinManagerServices().SetHotControl) setHot(DefaultManager, HandledWnd);
      break;
    case WM_UPDATEUISTATE:
      return;
    case WM_PRINT:
      // One painting path for the whole family: the DC to print into travels as WM_PAINT's wParam.
      Message.Result = SendMessageW(HandledWnd, WM_PAINT, Message.WParam, Message.LParam);
      return;
  }
  const TsSkinManager* manager = SkinData->GetSkinManager();
  if (!manager || !manager->Active() || Message.Msg != SkinCommandMessage)
    PassOn(Message);
  else
    HandleCommand(Message);
}

void TskMainWnd::HandleDestroy(TMessage& Message) {
  // Speed buttons hooked by their own handlers give their WindowProc back before the parent goes.
  if (auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl))
    for (int i = 0; i < owner->ControlCount(); ++i)
      if (auto* button = dynamic_cast<TSpeedButton*>(owner->Controls(i))) button->Perform(WM_DESTROY, 0, 0);
  SkinData->HideGlow();
  if (!ToolkitWindowProc && !OrigWndProc) {
    // Nothing to pass the message to; sending it to the window again would come back here.
    Message.Result = IsWindowUnicode(HandledWnd)
                         ? DefWindowProcW(HandledWnd, Message.Msg, Message.WParam, Message.LParam)
                         : DefWindowProcA(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  PassOn(Message);
  if (Message.Result != 0) return;
  try {
    DetachDestroyed();
  } catch (...) {
    // The window is going either way; the handler is freed by its keeper.
  }
}

void TskMainWnd::DetachDestroyed() {
  TskMainWnd* self = this;
  DetachWndHandler(HandledWnd, /*freeIt=*/false, /*frameChanged=*/false, self);
}

}  // namespace tk
