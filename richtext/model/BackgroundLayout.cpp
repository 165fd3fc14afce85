// Background styles and the placement of the picture's copies.
#include "richtext/model/BackgroundLayout.h"

#include <cstdint>

#include "richtext/model/SaturatingMath.h"

namespace tk {

TRPItemBackgroundStyle ItemBackStyleOf(TBackgroundStyle style) {
  switch (style) {
    case bsNoBitmap:
      return rpbsColor;
    case bsStretched:
      return rpbsStretched;
    case bsTiled:
    case bsTiledAndScrolled:
      return rpbsTiled;
    default:
      return rpbsCentered;
  }
}

TBackgroundStyle BackgroundStyleOf(TRPItemBackgroundStyle style) {
  switch (style) {
    case rpbsStretched:
      return bsStretched;
    case rpbsTiled:
      return bsTiled;
    case rpbsCentered:
      return bsCentered;
    default:
      return bsNoBitmap;
  }
}

namespace {

// Rounds toward minus infinity: a part that starts left of (or above) the origin still gets the tile
// that covers its first pixels, where truncation would start one tile too late and leave a gap.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A w x h copy at (x, y) in background coordinates, relative to the part's corner.
TRect CopyAt(const TRPBackgroundRepaint& r, int64_t x, int64_t y, int64_t w, int64_t h) {
  x -= r.Part.Left;
  y -= r.Part.Top;
  return {Clamp32(x), Clamp32(y), Clamp32(x + w), Clamp32(y + h)};
}

}  // namespace

TRect TRPBackgroundCopies::At(int column, int row) const {
  const int64_t w = int64_t{First.Right} - First.Left, h = int64_t{First.Bottom} - First.Top;
  const int64_t x = First.Left + column * w, y = First.Top + row * h;
  return {Clamp32(x), Clamp32(y), Clamp32(x + w), Clamp32(y + h)};
}

TRPBackgroundCopies BackgroundCopies(const TRPBackgroundRepaint& r) {
  TRPBackgroundCopies copies;
  const int64_t w = r.PictureWidth, h = r.PictureHeight;
  if (r.Style == bsNoBitmap || w <= 0 || h <= 0) return copies;
  auto one = [&](int64_t x, int64_t y, int64_t cw, int64_t ch) {
    copies.First = CopyAt(r, x, y, cw, ch);
    copies.Columns = copies.Rows = 1;
  };
  const int64_t fullW = r.FullWidth, fullH = r.FullHeight;
  switch (r.Style) {
    case bsStretched:
      one(0, 0, fullW, fullH);
      break;
    case bsTiled:
    case bsTiledAndScrolled: {
      // The scrolled tiles sit at (i * w - HScroll, j * h - VScroll): the grid moves with the document.
      const bool scrolled = r.Style == bsTiledAndScrolled;
      const int64_t dx = scrolled ? r.HScroll : 0, dy = scrolled ? r.VScroll : 0;
      const int64_t firstRow = FloorDiv(dy + r.Part.Top, h), lastRow = FloorDiv(dy + r.Part.Bottom, h);
      const int64_t firstCol = FloorDiv(dx + r.Part.Left, w), lastCol = FloorDiv(dx + r.Part.Right, w);
      copies.First = CopyAt(r, firstCol * w - dx, firstRow * h - dy, w, h);
      copies.Columns = Clamp32(lastCol - firstCol + 1);
      copies.Rows = Clamp32(lastRow - firstRow + 1);
      break;
    }
    case bsCentered:
      // Division truncates toward zero: a picture wider than the area is cut on both sides.
      one((fullW - w) / 2, (fullH - h) / 2, w, h);
      break;
    case bsTopLeft:
      one(0, 0, w, h);
      break;
    case bsTopRight:
      one(fullW - w, 0, w, h);
      break;
    case bsBottomLeft:
      one(0, fullH - h, w, h);
      break;
    case bsBottomRight:
      one(fullW - w, fullH - h, w, h);
      break;
    default:
      break;
  }
  return copies;
}

}  // namespace tk
