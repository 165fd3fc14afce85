// How the form provider joins its form and the skin: its start after construction and loading, the
// components it links as they come and go, the control handlers and the messages it sends itself.
#include <utility>

#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/CtrlAdapter.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SysSubMenu.h"
#include "skins/forms/win32/TitleBar.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/PopupMenu.h"

namespace tk {

void TsSkinProvider::AfterConstruction() {
  TComponent::AfterConstruction();
  TsSkinManager* manager = FSkinData->GetSkinManager();
  if (Dormant || InitPending || ComponentState().Contains(csDesigning) || !manager || !manager->Active())
    return;
  PrepareSkinning();
}

void TsSkinProvider::Loaded() {
  TComponent::Loaded();
  if (Dormant || InitPending || !FSkinData->GetSkinManager() || ComponentState().Contains(csDesigning))
    return;
  if (FSkinData->IsSkinned()) InitRuntime();
}

void TsSkinProvider::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Told of our own insertion before our construction is complete.
  if (!FSkinData) return;
  // A component that goes is compared by address: by now it is no more than a component. One that comes is
  // known by its class only once made whole: inserted from another owner, or told of again by a title bar
  // or a manager made onto the form once its construction is complete.
  if (operation == opRemove) {
    if (FSkinData->SkinManager() && component == FSkinData->SkinManager()) FSkinData->ForgetSkinManager();
    if (FTitleBar && component == FTitleBar) {
      // Its items are gone with it: the title shows none from now on.
      FTitleBar = nullptr;
      RepaintNonClient();
    }
    if (component == FSysSubMenu->PopupMenu()) FSysSubMenu->SetPopupMenu(nullptr);
    if (CtrlAdapter) CtrlAdapter->ForgetControl(component);
    return;
  }
  if (auto* manager = dynamic_cast<TsSkinManager*>(component); manager && !FSkinData->SkinManager())
    FSkinData->SetSkinManager(manager);
  if (auto* bar = dynamic_cast<TsTitleBar*>(component); bar && !FTitleBar) SetTitleBar(bar);
  if (auto* windowed = dynamic_cast<TWinControl*>(component); windowed && CtrlAdapter) AddToAdapter(windowed);
}

// Like the walk over all controls, a control that joins later is left alone while the rules leave other
// libraries' controls out.
void TsSkinProvider::AddToAdapter(TWinControl* control) {
  TsSkinManager* manager = FSkinData->GetSkinManager();
  if (!CtrlAdapter || !manager || !manager->SkinningRules().Contains(srThirdParty)) return;
  if (CtrlAdapter->IsSkinnable(control)) CtrlAdapter->AddNewItem(control);
}

void TsSkinProvider::AttachControlHandlers() {
  if (ComponentState().Contains(csDesigning) || !FSkinData->IsSkinned()) return;
  if (!CtrlAdapter) CtrlAdapter = Own(new TskCtrlAdapter(this));
  CtrlAdapter->AddAllItems(nullptr);
}

void TsSkinProvider::DetachControlHandlers() {
  if (ComponentState().Contains(csDesigning)) return;
  FreeCtrlAdapter();
}

void TsSkinProvider::FreeCtrlAdapter() {
  TOwned<TskCtrlAdapter> adapter = std::move(CtrlAdapter);
  if (!adapter) return;
  adapter->BroadcastToItems(TMessage{SkinCommandMessage, SkinCommandParam(CmdRemoveSkin), 0, 0});
}

void TsSkinProvider::ForwardToAdapter(TMessage& message) {
  if (ComponentState().Contains(csDesigning) || !CtrlAdapter) return;
  CtrlAdapter->BroadcastToItems(message);
}

LRESULT TsSkinProvider::SendToSelf(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  FormWndProc(message);
  return message.Result;
}

void TsSkinProvider::RefreshFrame() {
  FSkinData->BackgroundChanged = true;
  MenuLineChanged = true;
  MenuLineCount = -1;
  if (OwnerForm->HandleAllocated()) SendMessageW(OwnerForm->Handle(), WM_NCPAINT, 0, 0);
}

}  // namespace tk
