// Hosted-control items in the portable build: there are no window controls, so a hosted component has no
// size, place or focus, and nothing is drawn or printed for it.
#include "richtext/model/ControlItemControls.h"

#include "richtext/model/ControlItemInfo.h"

namespace tk {

Longint HostedControlWidth(const TComponent*) { return 0; }
Longint HostedControlHeight(const TComponent*) { return 0; }
void SetHostedControlWidth(TComponent*, Longint) {}
void SetHostedControlSize(TComponent*, Longint, Longint) {}
void HideHostedControl(TComponent*, TObject*) {}
void SetHostedControlParent(TComponent*, TObject*) {}
void ShowHostedControl(TComponent*, bool) {}
void PlaceHostedControl(TComponent*, Longint, Longint, bool, bool) {}
bool HostedControlIsFocusable(const TComponent*) { return false; }
void FocusHostedControl(TComponent*) {}

void TRPControlItemInfo::Paint(Longint, Longint, TCanvas*, TRPItemDrawStates, TRPStyle*, TRPDrawLineInfo*) {}
bool TRPControlItemInfo::PrintToBitmap(TBitmap*, bool, TObject*, TRPDrawLineInfo*, int, TRPColorMode) {
  return false;
}

}  // namespace tk
