// The program's own icons, taken on first use.
#include "skins/core/win32/ApplicationIcons.h"

#include <optional>

#include "skins/core/win32/SystemSettings.h"
#include "toolkit/platform/Modules.h"

namespace tk {

namespace {

// Empty until asked; then the icon, or nullptr when the shell gave none.
std::optional<TOwned<TIcon>> smallIcon, largeIcon;

TIcon* ProgramIcon(std::optional<TOwned<TIcon>>& icon, UINT flags) {
  if (!icon) icon = GetFileIcon(platform::WideModuleFileName(0), flags);
  return icon->get();
}

}  // namespace

TIcon* AppSmallIcon() { return ProgramIcon(smallIcon, SHGFI_SMALLICON); }
TIcon* AppLargeIcon() { return ProgramIcon(largeIcon, 0); }

// Freeing the icons destroys their handles: the shell made them for us alone.
void FreeApplicationIcons() {
  smallIcon.reset();
  largeIcon.reset();
}

}  // namespace tk
