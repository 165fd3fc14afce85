// TsMDIForm: the companion a form provider makes for an MDI parent form. It puts the MDI client handler on
// the form's client window while the provider is skinned, hands it the provider and its skin data, and
// lets it go when the skin does; the provider owns it (MDIHelper) and keeps it in step.
//   provider->MDIHelper = new TsMDIForm(provider);
//   provider->MDIHelper->ConnectToClient();   // the client window shows the form's skin now
//   provider->MDIHelper->Reattach();          // later: a handler again only when the client has none
#pragma once

#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TCustomForm;
class TskMDIWnd;
class TsSkinProvider;

class TsMDIForm : public TPersistent {
  TK_CLASS(TsMDIForm)

  // Gives the provider's form its window, and so its client window.
  explicit TsMDIForm(TsSkinProvider* provider);
  ~TsMDIForm() override;

  // A handler for the client window unless one serves it already or the form is being designed.
  void Reattach();
  // A new handler for the client window while the provider is skinned (the old one goes first); none
  // while it is not, nor for a form without a client window.
  void ConnectToClient();
  void FreeClientHandler();
  // The provider's frame and menu line painted afresh.
  void RefreshProviderFrame();

  TCustomForm* OwnerForm = nullptr;  // borrowed: the MDI parent form
  TOwned<TskMDIWnd> ClientHandler;   // nil while the client window is not skinned; FreeClientHandler frees it
  TsSkinProvider* Provider = nullptr;  // borrowed: the provider that made it
};

}  // namespace tk
