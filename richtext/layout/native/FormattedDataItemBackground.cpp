// What an item paints under itself in the host build: the colour only, as there is no picture to draw.
#include "richtext/layout/FormattedData.h"
#include "richtext/model/ParaStyle.h"

namespace tk {

void TCustomRPFormattedData::PrepareItemBackground(int itemNo, TRect&, bool, TColor& color, TOwned<TBitmap>&,
                                                   bool& useBitmap) {
  useBitmap = false;
  color = GetItemParaStyle(itemNo)->Background.Color;
  if (color == clNone) color = GetColor();
}

}  // namespace tk
