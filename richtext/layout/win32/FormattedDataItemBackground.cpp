// What an item paints under itself (pictures with transparency, hosted controls): its paragraph's
// background colour, else the view's colour with the view's background picture under the item's area.
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/win32/Background.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

void TCustomRPFormattedData::PrepareItemBackground(int itemNo, TRect& rect, bool forImage, TColor& color,
                                                   TOwned<TBitmap>& bitmap, bool& useBitmap) {
  useBitmap = false;
  color = GetItemParaStyle(itemNo)->Background.Color;
  if (color != clNone) return;
  color = GetColor();
  TRPBackground* background = GetBackground();
  if (!background || background->Style == bsNoBitmap) return;
  if (!bitmap) bitmap.reset(Create<TBitmap>());
  if (forImage && !GetItemImageRect(itemNo, rect)) return;
  useBitmap = true;
  const int width = std::max(0, rect.Right - rect.Left), height = std::max(0, rect.Bottom - rect.Top);
  bitmap->SetSize(width, height);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect({0, 0, width, height});
  // The part of the view's background that the item's client rectangle shows.
  const Longint h = GetHOffs(), v = GetVOffs();
  const TRect client{Clamp32(Int64{rect.Left} - h), Clamp32(Int64{rect.Top} - v),
                     Clamp32(Int64{rect.Right} - h), Clamp32(Int64{rect.Bottom} - v)};
  background->Draw(canvas, client, h, v, 0, 0, GetAreaWidth(), GetAreaHeight(), color, false);
}

}  // namespace tk
