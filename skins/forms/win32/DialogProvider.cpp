// The dialog hook's provider: its life, the dialogs and forms it skins, and the printing of a dialog's
// children. The class table that gives a child its handler: DialogControlTable.cpp.
#include "skins/forms/win32/DialogProvider.h"

#include <algorithm>

#include "skins/controls/win32/MainWnd.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinMessageBox.h"
#include "skins/forms/win32/DialogSkinning.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"

namespace tk {

namespace {

// The hook's list lets go of `provider` without freeing it: its owner form frees it, or it failed.
void ReleaseProviderSlots(const TskProvider* provider) {
  if (TDialogProviderList* list = DialogProviders())
    for (TOwned<TObject>& slot : *list)
      if (slot.get() == provider) (void)slot.release();
}

}  // namespace

TK_IMPLEMENT_CLASS(TskProvider, TComponent)

TskProvider::TskProvider(TComponent* owner) : TComponent(owner) {}

TskProvider::~TskProvider() {
  // Taken out first: a handler let go may send what brings the hook's sweep here.
  std::vector<TOwned<TskMainWnd>> handlers = std::move(ControlHandlers);
  handlers.clear();
  // The dialog's handler goes while the hook's list still names the provider, as the children's did.
  DialogHandler.reset();
  ReleaseProviderSlots(this);
}

bool TskProvider::InitDialog(HWND wnd) {
  DialogHandle = wnd;
  ControlHandlers.clear();
  if (DialogHandler || !DefaultManager || !DefaultManager->Active()) return true;
  DialogStyle = GetWindowLongW(wnd, GWL_STYLE);
  AttachDialogHandler(wnd, DialogHandler, this);
  // The asked position comes before the children are skinned, so that they paint in their final place.
  if (MessageBoxPosX != -1 || MessageBoxPosY != -1)
    SetWindowPos(wnd, HWND_TOP, MessageBoxPosX, MessageBoxPosY, 0, 0,
                 SWP_NOSIZE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
  if (!InitChildControls(wnd)) {
    ReleaseProviderSlots(this);
    return false;
  }
  if (auto* dialog = dynamic_cast<TskDialogWnd*>(DialogHandler.get())) dialog->InitFrame();
  SendSkinCommand(wnd, CmdSetNewSkin, reinterpret_cast<LPARAM>(DefaultManager));
  return true;
}

void TskProvider::InitForm(TCustomForm* form) {
  auto* skinned = dynamic_cast<TForm*>(form);
  if (!skinned) return;
  FormProvider = TsSkinProvider::CreateAuto(skinned);
  FormProvider->SetUseGlobalColor(false);
  const HWND wnd = skinned->Handle();
  if (IsDwmCompositionOn()) {
    if (!FormProvider->CtrlAdapter) FormProvider->Loaded();
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SendMessageW(wnd, WM_NCPAINT, 0, 0);
  } else if (!DebuggerPresent()) {
    UpdateWindow(wnd);
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }
  FormProvider->SetMakeSkinMenu(false);
}

bool TskProvider::InitChildControls(HWND wnd) {
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!InitChildControls(child)) return false;
    if ((GetWindowLongW(child, GWL_STYLE) & WS_CHILD) && !InitControl(child)) return false;
  }
  return true;
}

void TskProvider::PrintChildren(HWND wnd, HDC dc) {
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int saved = SaveDC(dc);
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&r), 2);
    OffsetWindowOrgEx(dc, -r.left, -r.top, nullptr);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if ((style & WS_CHILD) && (style & WS_VISIBLE)) {
      SendSkinCommand(child, CmdSetPrintTarget, reinterpret_cast<LPARAM>(dc));
      SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), 0);
      SendSkinCommand(child, CmdSetPrintTarget, 0);
    }
    PrintChildren(child, dc);
    RestoreDC(dc, saved);
  }
}

}  // namespace tk
