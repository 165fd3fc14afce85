// The window handlers' library-wide lists, freed with the program.
#include "skins/controls/win32/ScrollBarUnit.h"

#include "skins/controls/win32/MainWnd.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

std::unique_ptr<TPageHandlerList>& PageHandlerList() {
  static std::unique_ptr<TPageHandlerList> list;
  return list;
}

void FreeScrollBarUnit() {
  if (auto freeHandlers = SkinManagerServices().FreePopupMenuHandlers) freeHandlers();
  if (std::unique_ptr<TPageHandlerList>& pages = PageHandlerList()) {
    // Always the first entry: a handler going may take its own entry out of the list.
    while (!pages->empty()) {
      TOwned<TskMainWnd> first = std::move(pages->front());
      pages->erase(pages->begin());
      first.reset();
    }
    pages.reset();
  }
  // The providers outlive a manager that never removed its skin: they go with the library.
  FreeDialogProviders();
}

namespace {
const TUnitRegistration kScrollBarUnit({TUnitId::SkinScrollBars, nullptr, &FreeScrollBarUnit});
}  // namespace

}  // namespace tk
