// The palette and progress questions of a document, answered by its root (the control-bound document asks
// its control), and giving the items the palette settings again.
#include "richtext/model/CustomRPData.h"
#include "richtext/model/CustomRPItemInfo.h"

namespace tk {

void* TCustomRPData::GetRPPalette() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetRPPalette() : nullptr;
}

const void* TCustomRPData::GetRPLogPalette() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetRPLogPalette() : nullptr;
}

void TCustomRPData::UpdateItemsPaletteInfo() {
  // Shared items belong to the document that owns them; it updates them.
  if (ShareItems()) return;
  const bool mode = GetDoInPaletteMode();
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->UpdatePaletteInfo(mode, false);
}

}  // namespace tk
