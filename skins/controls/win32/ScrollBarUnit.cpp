// The window handlers' library-wide lists, freed with the program.
#include "skins/controls/win32/ScrollBarUnit.h"

#include "skins/controls/win32/MnuWnd.h"
#include "skins/controls/win32/PageWnd.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

void StartScrollBarUnit() { RegisterPopupMenuHandlers(); }

void FreeScrollBarUnit() {
  if (auto freeHandlers = SkinManagerServices().FreePopupMenuHandlers) freeHandlers();
  FreePageHandlers();
  // The providers outlive a manager that never removed its skin: they go with the library.
  FreeDialogProviders();
}

namespace {
const TUnitRegistration kScrollBarUnit({TUnitId::SkinScrollBars, &StartScrollBarUnit, &FreeScrollBarUnit});
}  // namespace

}  // namespace tk
