// The scroll handler of a provider's own form.
#include "skins/forms/win32/FormScrollHandler.h"

#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"

namespace tk {

void UpdateProviderScrollHandler(TsSkinProvider* provider, bool skinned) {
  TOwned<TskScrollWnd>& handler = provider->ScrollHandler;
  TForm* form = provider->OwnerForm;
  const HWND wnd = form && form->HandleAllocated() ? form->Handle() : nullptr;
  if (!skinned || !wnd) {
    DetachScrollHandler(wnd, /*freeIt=*/true, /*frameChanged=*/wnd != nullptr, handler);
    return;
  }
  // A handler whose window was recreated under it is of no use to the new one.
  if (handler && handler->Detached)
    DetachScrollHandler(wnd, /*freeIt=*/true, /*frameChanged=*/false, handler);
  if (handler) return;
  TsCommonData* data = provider->SkinData();
  handler.reset(Create<TskScrollWnd>(wnd, data, data->GetSkinManager(), data->SkinSection(), true));
}

}  // namespace tk
