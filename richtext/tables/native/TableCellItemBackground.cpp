// What lies behind an item of a cell in the host build, which has no pictures: the colour of the top layer
// that has one, down to the document around the table.
#include "richtext/tables/TableCellData.h"

namespace tk {

void TRPTableCellData::PrepareItemBackground(int itemNo, TRect&, bool, TColor& color, TOwned<TBitmap>&,
                                             bool& useBitmap) {
  useBitmap = false;
  color = ItemColorAbovePictures(itemNo);
  // The cell's own colour, else the table's, else the colour around the table.
  if (color == clNone) color = GetColor();
}

}  // namespace tk
