// The MDI client handler's slots, answered by the form's provider.
#include "skins/forms/win32/MdiClientServices.h"

#include "skins/controls/win32/MdiClientWnd.h"
#include "skins/forms/win32/MdiForm.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"

namespace tk {

namespace {

// Where the form window lies in the provider's picture: past the shadow and the outer border window's
// own border and title, when the provider has one.
TPoint MdiFormOriginInCache(TsSkinProvider* provider) {
  if (!provider->ExtBorderForm) return TPoint{};
  const TRect shadow = provider->GetShadowMargins();
  return TPoint{shadow.Left + provider->ExtraBorderWidth(), shadow.Top + provider->ExtraTitleHeight()};
}

void MdiMenuLineChanged(TsSkinProvider* provider) {
  provider->MenuLineCount = -1;
  provider->MenuLineChanged = true;
}

}  // namespace

void RegisterMdiClientServices() {
  TMdiProviderServices& services = MdiProviderServices();
  services.AnimBusy = [](TsSkinProvider* provider) { return provider && provider->AnimBusy; };
  services.FormColor = [](TsSkinProvider* provider) {
    return provider ? provider->GetFormColor() : TColor(clBtnFace);
  };
  services.PaintFormCache = [](TsSkinProvider* provider) {
    if (provider) provider->PaintFormCache();
  };
  services.FormOriginInCache = [](TsSkinProvider* provider) {
    return provider ? MdiFormOriginInCache(provider) : TPoint{};
  };
  services.HasBorderWindow = [](TsSkinProvider* provider) { return provider && provider->ExtBorderForm; };
  services.MenuLineChanged = [](TsSkinProvider* provider) {
    if (provider) MdiMenuLineChanged(provider);
  };
  services.RepaintNonClient = [](TsSkinProvider* provider) {
    if (provider) provider->RepaintNonClient();
  };
  services.RefreshSystemMenu = [](TsSkinProvider* provider) {
    if (provider && provider->SysMenu) provider->SysMenu->UpdateItems(true);
  };
  services.RefreshProviderFrame = [](TsSkinProvider* provider) {
    if (provider && provider->MDIHelper)
      provider->MDIHelper->RefreshProviderFrame();
    else if (provider)
      provider->RefreshFrame();
  };
}

}  // namespace tk
