// Printing of items that are not drawn through a bitmap, and the split draw items of pictures and hosted
// controls printed over several pages.
#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/PrintParts.h"

namespace tk {

void TCustomRPItemInfo::Print(TCanvas* canvas, Longint x, Longint y, Longint right, bool, bool,
                              const TRPScreenAndDevice&, TObject*, TRPDrawLineInfo* drawItem, int,
                              TRPColorMode, TCustomRPData* rpData) {
  TRPStyle* style = rpData ? rpData->GetRPStyle() : nullptr;
  if (GetBoolProperty(TRPItemBoolProperty::ibpFullLine))
    PaintFullWidth(x, right, y, canvas, 0, style);
  else
    Paint(x, y, canvas, 0, style, drawItem);
}

TRPDrawLineInfo* TRPGraphicItemInfo::CreatePrintingDrawItem(TCustomRPData*, const TRPScreenAndDevice& res) {
  // A picture stretched to another height has no rows of its own to cut at.
  if (ImageHeight > 0 && ImageHeight != GraphicHeight(Image.get())) return nullptr;
  return MakeImagePrintDrawItem(this, res);
}

TRPDrawLineInfo* TRPControlItemInfo::CreatePrintingDrawItem(TCustomRPData*, const TRPScreenAndDevice& res) {
  return MakeImagePrintDrawItem(this, res);
}

}  // namespace tk
