// What an item paints under itself (pictures with transparency, hosted controls): its paragraph's
// background colour, else the view's colour with the view's background picture under the item's area.
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/CustomRPItemInfo.h"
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
  TCustomRPItemInfo* item = GetItem(itemNo);
  const int n = GetItemFirstDrawItem(itemNo);
  if (n < 0 || n >= DrawItems.Count()) return;
  useBitmap = true;
  const TRPDrawLineInfo* d = DrawItems[n];
  if (forImage) {
    const Int64 left = Int64{d->Left} + item->GetBorderWidth(), top = Int64{d->Top} + item->GetBorderHeight();
    rect = {Clamp32(left), Clamp32(top), Clamp32(left + item->GetImageWidth(GetRPStyle())),
            Clamp32(top + item->GetImageHeight(GetRPStyle()))};
  } else {
    rect = {d->Left, d->Top, Clamp32(Int64{d->Left} + d->Width), Clamp32(Int64{d->Top} + d->Height)};
  }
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
