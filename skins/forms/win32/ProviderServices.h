// What a form provider asks of the parts that stand beside it and are not built yet: the MDI helper, the
// skinned menus and the title bar's items. Each part fills its slots from its unit's start-up and owns what
// it makes for a provider (freeing it through the same slots); until then a slot is empty and the provider
// goes on without that part: no MDI helper, menus drawn by the system.
//   if (auto skinMenu = ProviderServices().SkinMenu) skinMenu(menu, true);
#pragma once

namespace tk {

class TComponent;
class TsSkinProvider;

struct TProviderServices {
  // `on`: a helper made for the MDI parent, attached to its client window; else freed.
  void (*SetMdiHelper)(TsSkinProvider* provider, bool on) = nullptr;
  // Re-attaches the MDI helper to the client window.
  void (*ReattachMdiHelper)(TsSkinProvider* provider) = nullptr;

  // Switches a main menu, popup menu or menu item to skinned drawing, or back.
  void (*SkinMenu)(TComponent* menu, bool skinned) = nullptr;
  // Gives every item of the provider's title bar its section and its painter.
  void (*PrepareTitleBarItems)(TsSkinProvider* provider) = nullptr;
};
TProviderServices& ProviderServices();

}  // namespace tk
