// What lies under an item printed through a bitmap: the paragraph's colour, the page's background
// picture or the document's colour, and the item's own background, so that the bitmap goes to the page
// in one piece without hiding what is under it.
#include "richtext/layout/PrintableData.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// Builds the backdrop of the current draw item in a bitmap, in two layers: first what the page
// shows at that spot, then the item's own background over it. Positions arrive in screen pixels,
// while items are placed in device units, so each offset is converted through res. A nested
// rectangle without a paragraph colour asks its parent for the first layer, shifting the position
// into the parent's page.
TColor CurParaColor(TCustomPrintableRPData& data) {
  if (!data.CurDrawItem) return clNone;
  return data.GetItemParaStyle(data.CurDrawItem->ItemNo)->Background.Color;
}

void FillBitmap(TBitmap* bitmap, TColor color, TRPColorMode mode) {
  TCanvas* c = bitmap->Canvas();
  c->Pen()->SetColor(color);
  c->Brush()->SetStyle(bsSolid);
  // FillRect paints with the brush, so this is the colour that has to follow the colour mode.
  c->Brush()->SetColor(ApplyColorModeToBack(color, mode));
  c->FillRect({0, 0, bitmap->Width(), bitmap->Height()});
}

}  // namespace

void TCustomPrintableRPData::AddCurItemPos(Longint& x, Longint& y, const TRPScreenAndDevice& res) {
  if (!CurDrawItem) return;
  x += DeviceToScreenX(CurDrawItem->Left, res);
  // CurItemY counts from the document's top, so the page's offset comes off first: 5000 less 4800
  // is 200 device units, or 32 pixels from 600 to 96 dpi.
  y += DeviceToScreenY(CurItemY - GetPageTopOffset(), res);
}

void TCustomPrintableRPData::FillFromPage(Longint x, Longint y, TBitmap* bitmap) {
  TColor color = CurParaColor(*this);
  // The paragraph's colour covers the picture, so the picture is used only without one. The copy
  // is the same size on both sides, hence unscaled.
  if (color == clNone && PageBackgroundBitmap) {
    const Longint w = bitmap->Width(), h = bitmap->Height();
    bitmap->Canvas()->CopyRect({0, 0, w, h}, PageBackgroundBitmap->Canvas(), {x, y, x + w, y + h});
    return;
  }
  if (color == clNone) color = GetColor();
  // A fill needs a real colour, so white stands for paper when the document has none either.
  if (color == clNone) color = clWhite;
  FillBitmap(bitmap, color, GetColorMode());
}

void TCustomPrintableRPData::DrawCurItemBackground(Longint x, Longint y, TBitmap* bitmap,
                                                   const TRPScreenAndDevice& res, int backgroundLevel) {
  if (backgroundLevel == 0 || !CurDrawItem) return;
  // Made relative to the bitmap: an item at 32 with the bitmap starting at 40 gives -8, so the
  // bitmap begins 8 pixels inside the item.
  const Longint left = DeviceToScreenX(CurDrawItem->Left, res) - x;
  const Longint top = DeviceToScreenY(CurItemY - GetPageTopOffset(), res) - y;
  const TRect itemRect{left, top, left + DeviceToScreenX(CurDrawItem->Width, res),
                       top + DeviceToScreenY(CurDrawItem->Height, res)};
  GetItem(CurDrawItem->ItemNo)
      ->DrawBackgroundForPrinting(bitmap->Canvas(), {0, 0, bitmap->Width(), bitmap->Height()},
                                  backgroundLevel, GetColorMode(), itemRect);
}

void TCustomPrintableRPData::DrawItemPartToBitmap(Longint x, Longint y, TBitmap* bitmap,
                                                  const TRPScreenAndDevice& res, int backgroundLevel,
                                                  bool addItemPos) {
  // With addItemPos the position is relative to the item; without it, it already counts from the
  // page.
  if (addItemPos) AddCurItemPos(x, y, res);
  FillFromPage(x, y, bitmap);
  DrawCurItemBackground(x, y, bitmap, res, backgroundLevel);
}

void TRectPtblRPData::DrawItemPartToBitmap(Longint x, Longint y, TBitmap* bitmap,
                                           const TRPScreenAndDevice& res, int backgroundLevel,
                                           bool addItemPos) {
  if (addItemPos) AddCurItemPos(x, y, res);
  if (const TColor color = CurParaColor(*this); color != clNone) {
    FillBitmap(bitmap, color, GetColorMode());
  } else if (ParentBackground) {
    // The parent draws what lies under this rectangle of its page.
    const int parentPage = ParentPrintData->CurPageNo;
    // Adds the distance between the two page origins: lefts of 300 and 100 add 200 device units.
    // The result is a page position, so addItemPos is false, and the non-zero level lets the
    // parent's item draw its background too.
    ParentPrintData->DrawItemPartToBitmap(
        x + DeviceToScreenX(GetPageLeft(CurPageNo) - ParentPrintData->GetPageLeft(parentPage), res),
        y + DeviceToScreenY(GetPageTopOffset() - ParentPrintData->GetPageTopOffset(), res), bitmap, res, -1,
        false);
  } else {
    FillFromPage(x, y, bitmap);
  }
  DrawCurItemBackground(x, y, bitmap, res, backgroundLevel);
}

}  // namespace tk
