// The print component outliving the viewer it prints: the print control shares the viewer's item list,
// so the viewer's going leaves it an empty document without pages instead of a list that no longer exists.
#include "richtext/layout/win32/PrintComponent.h"

namespace tk {

void TRPPrint::Notification(TComponent* component, TOperation operation) {
  TCustomRPPrint::Notification(component, operation);
  if (operation != opRemove || component != FSource) return;
  FSource = nullptr;
  if (!PrintControl()) return;
  TCustomMainPtblRPData* data = PrintControl()->PrintData();
  // By now the source's list is freed: it is let go of before anything walks the items.
  data->DetachSharedItems();
  data->Clear();
  data->Pages.Clear();
}

}  // namespace tk
