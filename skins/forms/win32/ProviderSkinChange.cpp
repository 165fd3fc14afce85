// The form provider's answers to a skin change.
#include "skins/forms/win32/ProviderSkinChange.h"

#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"

namespace tk {

namespace {

// Answers the skin manager's questions about an object by casting it to a form provider; null or
// an object of another class yields no manager, no drawn frame and no refresh.
TsSkinManager* ManagerOf(TObject* object) {
  auto* provider = dynamic_cast<TsSkinProvider*>(object);
  return provider && provider->SkinData() ? provider->SkinData()->GetSkinManager() : nullptr;
}

bool DrawsFrame(TObject* object) {
  auto* provider = dynamic_cast<TsSkinProvider*>(object);
  return provider && provider->DrawNonClientArea();
}

void RefreshFrameOf(TObject* object) {
  if (auto* provider = dynamic_cast<TsSkinProvider*>(object)) provider->RefreshFrame();
}

}  // namespace

// Plain function pointers are stored, so a repeated call merely sets the same values again.
void RegisterProviderSkinChange() {
  TSkinManagerServices& services = SkinManagerServices();
  services.ProviderManager = &ManagerOf;
  services.ProviderDrawsNonClient = &DrawsFrame;
  services.RefreshProviderFrame = &RefreshFrameOf;
}

}  // namespace tk
