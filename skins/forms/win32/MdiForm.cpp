// The MDI parent's companion: the client window's handler made, renewed and freed with the provider's skin.
#include "skins/forms/win32/MdiForm.h"

#include <utility>

#include "skins/controls/win32/MdiClientWnd.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"

namespace tk {

TK_IMPLEMENT_CLASS(TsMDIForm, TPersistent)

TsMDIForm::TsMDIForm(TsSkinProvider* provider) : Provider(provider) {
  if (!provider || !provider->OwnerForm) return;
  OwnerForm = provider->OwnerForm;
  OwnerForm->HandleNeeded();
}

TsMDIForm::~TsMDIForm() { FreeClientHandler(); }

void TsMDIForm::Reattach() {
  if (ClientHandler || (OwnerForm && OwnerForm->ComponentState().Contains(csDesigning))) return;
  ConnectToClient();
}

void TsMDIForm::ConnectToClient() {
  FreeClientHandler();
  TsCommonData* skinData = Provider ? Provider->SkinData() : nullptr;
  const HWND client = OwnerForm ? OwnerForm->ClientHandle() : nullptr;
  if (!client || !skinData || !skinData->IsSkinned(false)) return;
  ClientHandler.reset(
      Create<TskMDIWnd>(client, nullptr, skinData->GetSkinManager(), AnsiString("CHECKBOX"), true));
  ClientHandler->OwnerForm = OwnerForm;
  ClientHandler->FormSkinData = skinData;
  ClientHandler->Provider = Provider;
}

void TsMDIForm::FreeClientHandler() {
  if (!ClientHandler) return;
  // A client window already gone left its handler detached: only the object remains to be freed.
  DetachScrollHandler(ClientHandler->HandledWnd, /*freeIt=*/true, /*frameChanged=*/false, ClientHandler);
}

void TsMDIForm::RefreshProviderFrame() {
  if (Provider) Provider->RefreshFrame();
}

}  // namespace tk
