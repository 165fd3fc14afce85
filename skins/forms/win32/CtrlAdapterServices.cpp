// The provider's slots for its control adapter: made and filled when the form gets its handlers, told of
// the form's messages and of controls that come and go, freed with the skin.
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/CtrlAdapter.h"
#include "skins/forms/win32/ProviderServices.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

namespace {

void AttachProviderControls(TsSkinProvider* provider) {
  if (!provider->CtrlAdapter) provider->CtrlAdapter = new TskCtrlAdapter(provider);
  provider->CtrlAdapter->AddAllItems(nullptr);
}

void DetachProviderControls(TsSkinProvider* provider) {
  TskCtrlAdapter* adapter = std::exchange(provider->CtrlAdapter, nullptr);
  if (!adapter) return;
  adapter->BroadcastToItems(TMessage{SkinCommandMessage, SkinCommandParam(CmdRemoveSkin), 0, 0});
  Free(adapter);
}

void PassToAdapter(TsSkinProvider* provider, TMessage& message) {
  if (provider->CtrlAdapter) provider->CtrlAdapter->BroadcastToItems(message);
}

// Like the walk over all controls, a control that joins later is left alone while the rules leave other
// libraries' controls out.
void AddAdapterControl(TsSkinProvider* provider, TWinControl* control) {
  TskCtrlAdapter* adapter = provider->CtrlAdapter;
  TsSkinManager* manager = provider->SkinData()->GetSkinManager();
  if (!adapter || !manager || !manager->SkinningRules().Contains(srThirdParty)) return;
  if (adapter->IsSkinnable(control)) adapter->AddNewItem(control);
}

void ForgetAdapterControl(TsSkinProvider* provider, TComponent* component) {
  if (provider->CtrlAdapter) provider->CtrlAdapter->ForgetControl(component);
}

}  // namespace

void RegisterCtrlAdapter() {
  TProviderServices& services = ProviderServices();
  services.AttachControls = &AttachProviderControls;
  services.DetachControls = &DetachProviderControls;
  services.AdapterMessage = &PassToAdapter;
  services.AdapterAddControl = &AddAdapterControl;
  services.AdapterRemoveControl = &ForgetAdapterControl;
}

}  // namespace tk
