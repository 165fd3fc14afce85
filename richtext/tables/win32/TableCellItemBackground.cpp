// What lies behind an item of a cell, layer over layer: the cell's colour and picture, then the table's,
// then what the document around the table shows there, which for a nested table asks its cell in turn.
#include <algorithm>

#include "richtext/layout/LayoutMath.h"
#include "richtext/model/win32/Background.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

TRPBackground* VisiblePicture(const TRPItemBackground& background) {
  TRPBackground* picture = background.Get();
  return picture && picture->IsVisible() ? picture : nullptr;
}

// The bitmap (made when missing) takes the area's size and, unless clNone, the colour.
void PrepareBitmap(TOwned<TBitmap>& bitmap, const TRect& rect, TColor color, bool& useBitmap) {
  if (!bitmap) bitmap.reset(Create<TBitmap>());
  const int width = std::max(0, rect.Right - rect.Left), height = std::max(0, rect.Bottom - rect.Top);
  bitmap->SetSize(width, height);
  if (color != clNone) {
    bitmap->Canvas()->Brush()->SetStyle(bsSolid);
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->FillRect({0, 0, width, height});
  }
  useBitmap = true;
}

}  // namespace

void TRPTableCellData::PrepareItemBackground(int itemNo, TRect& rect, bool forImage, TColor& color,
                                             TOwned<TBitmap>& bitmap, bool& useBitmap) {
  useBitmap = false;
  color = ItemColorAbovePictures(itemNo);
  if (color != clNone) return;
  // While the cell is edited its items are the editor's, whose document lies inside the padding already.
  auto* content = static_cast<TCustomRPFormattedData*>(GetContentData());
  if (forImage) content->GetItemImageRect(itemNo, rect);
  const Int64 padding = content == this ? GetPadding() : 0;
  // rect's corner in the cell's own rectangle.
  const Int64 cornerX = Int64{rect.Left} + padding, cornerY = Int64{rect.Top} + padding + GetVAlignOffset();
  // A picture whose area starts at (left, top) of the cell's rectangle, over the bitmap.
  auto drawPicture = [&](TRPBackground* picture, Int64 left, Int64 top, Longint width, Longint height) {
    picture->Draw(bitmap->Canvas(), {0, 0, bitmap->Width(), bitmap->Height()}, 0, 0, Clamp32(left - cornerX),
                  Clamp32(top - cornerY), width, height, clNone, /*clip=*/false);
  };

  color = Color;
  TRPBackground* own = VisiblePicture(Background);
  if (!own && color != clNone) return;
  if (own && (color != clNone || !own->NeedsColorFill())) {
    // The cell's picture covers everything behind it.
    PrepareBitmap(bitmap, rect, color, useBitmap);
    return drawPicture(own, 0, 0, Width, Height);
  }
  // The cell lets the table show through.
  if (TRPTableItemInfo* table = GetTable()) {
    TRPBackground* tablePicture = VisiblePicture(table->Background);
    const Longint tableWidth = table->FormattingInfo ? table->FormattingInfo->TableWidth : 0;
    const Longint tableHeight = table->FormattingInfo ? table->FormattingInfo->TableHeight : 0;
    color = table->GetTableColor(/*useDocumentColor=*/false);
    if (color == clNone && (!tablePicture || tablePicture->NeedsColorFill())) {
      // So does the table: the document around it paints the same area.
      auto* doc = dynamic_cast<TCustomRPFormattedData*>(table->GetDocument());
      const int tableNo = doc ? table->GetMyItemNo() : -1;
      Longint tableX = 0, tableY = 0;
      if (tableNo >= 0 && doc->GetItemPosition(tableNo, tableX, tableY)) {
        const Int64 left = Int64{tableX} + Left + cornerX, top = Int64{tableY} + Top + cornerY;
        TRect outer{Clamp32(left), Clamp32(top), Clamp32(left + rect.Right - rect.Left),
                    Clamp32(top + rect.Bottom - rect.Top)};
        doc->PrepareItemBackground(tableNo, outer, /*forImage=*/false, color, bitmap, useBitmap);
      }
    }
    if (tablePicture) {
      if (!useBitmap) PrepareBitmap(bitmap, rect, color, useBitmap);
      drawPicture(tablePicture, -Int64{Left}, -Int64{Top}, tableWidth, tableHeight);
    }
  }
  if (!own) return;
  if (!useBitmap) PrepareBitmap(bitmap, rect, color, useBitmap);
  drawPicture(own, 0, 0, Width, Height);
}

}  // namespace tk
