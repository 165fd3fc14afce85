// The styles of a document background and where the copies of its picture go for one repaint: the
// arithmetic of the background, apart from its drawing.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

enum TBackgroundStyle : Byte {
  bsNoBitmap,          // the colour only
  bsStretched,         // one copy over the whole area
  bsTiled,             // tiles fixed to the window
  bsTiledAndScrolled,  // tiles that move with the document
  bsCentered,
  bsTopLeft,
  bsTopRight,
  bsBottomLeft,
  bsBottomRight,
};
TK_ENUM_INFO(TBackgroundStyle, bsNoBitmap, bsStretched, bsTiled, bsTiledAndScrolled, bsCentered, bsTopLeft,
             bsTopRight, bsBottomLeft, bsBottomRight)

// The reduced style of table and cell backgrounds.
enum TRPItemBackgroundStyle : Byte { rpbsColor, rpbsStretched, rpbsTiled, rpbsCentered };
TK_ENUM_INFO(TRPItemBackgroundStyle, rpbsColor, rpbsStretched, rpbsTiled, rpbsCentered)

TRPItemBackgroundStyle ItemBackStyleOf(TBackgroundStyle style);
TBackgroundStyle BackgroundStyleOf(TRPItemBackgroundStyle style);

// One picture laid out in the area (the centre and the corners): the colour shows around it.
inline bool IsPlacedStyle(TBackgroundStyle style) { return style >= bsCentered; }

// What one repaint of a background asks of the layout, all in background coordinates (the area's origin
// at 0, 0).
struct TRPBackgroundRepaint {
  TBackgroundStyle Style = bsNoBitmap;
  TRect Part;            // the repainted part
  int PictureWidth = 0;  // of the picture
  int PictureHeight = 0;
  int FullWidth = 0;  // of the area the background covers
  int FullHeight = 0;
  int HScroll = 0;  // the document's scroll position in pixels; only bsTiledAndScrolled moves with it
  int VScroll = 0;
};

// The copies of the picture for one repaint, relative to the repainted part's top-left corner: a grid of
// Columns x Rows copies, the first at First and the others stepped by its size. One copy for the stretched
// and placed styles; for the tiled ones every tile that meets the part (a grid rather than a list: a tiny
// tile over a large part would make millions of rectangles).
struct TRPBackgroundCopies {
  TRect First;
  int Columns = 0;
  int Rows = 0;
  bool Empty() const { return Columns <= 0 || Rows <= 0; }
  // Copy (column, row) of the grid.
  TRect At(int column, int row) const;
};

// None for bsNoBitmap or an empty picture.
TRPBackgroundCopies BackgroundCopies(const TRPBackgroundRepaint& repaint);

}  // namespace tk
