// The pattern layer of a section background.
#include "skins/core/win32/PatternPainting.h"

#include "skins/core/PatternModes.h"
#include "skins/core/win32/MaskItemCopies.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/TileFilling.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// Draws a pattern either straight onto a canvas or through an item's mask rows onto a background.
// The plain painter prefers a picture that has a size; otherwise PatternArea splits the rectangle
// into the part to cover and a rest, which goes back to the caller through `r`. The masked painter
// returns no rest and fills what whole tiles leave over itself. When tiling an item, both build a
// widened tile first and copy from that.
bool HasSize(TGraphic* picture) { return picture && picture->Width() > 0 && picture->Height() > 0; }

// The part of `area` whole tiles of w x h cover from its top-left corner.
TRect WholeTilesArea(const TRect& area, int w, int h) {
  // Integer division drops the partial tile: a width of 100 with w = 30 gives 100 / 30 * 30 = 90.
  // Both callers rule out a zero w or h first, and an area smaller than one tile comes out empty.
  return TRect{area.Left, area.Top, area.Left + (area.Right - area.Left) / w * w,
               area.Top + (area.Bottom - area.Top) / h * h};
}

}  // namespace

void PaintPattern(TCanvas* canvas, TRect& r, TGraphic* picture, int mode, const TsMaskData* item) {
  if (HasSize(picture)) {
    TileBitmap(canvas, r, picture);
    // GDI may batch its calls, so they are flushed before other code reads or writes the pixels
    // directly.
    GdiFlush();
    r = TRect{r.Left, r.Top, r.Left, r.Top};
    return;
  }
  if (!item) return;
  TBitmap* image = MaskSourceBitmap(*item);
  const int w = MaskStateWidth(*item), h = MaskStateHeight(*item);
  if (!image || w <= 0 || h <= 0) return;
  const auto patternMode = TsPatternMode(mode);
  TRect rest;
  const TRect area = PatternArea(patternMode, r, w, h, rest);
  // Leaves `r` as it came although `rest` has been worked out, so the caller still sees the whole
  // rectangle as uncovered.
  if (area.Right <= area.Left || area.Bottom <= area.Top) return;
  HDC dc = canvas->Handle();
  const TPoint origin{item->SrcRect.Left, item->SrcRect.Top};
  if (IsStretchedPattern(patternMode)) {
    // The context belongs to the canvas, so its former stretch mode is put back after the copy.
    const int saved = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top,
               image->Canvas()->Handle(), origin.X, origin.Y, w, h, SRCCOPY);
    SetStretchBltMode(dc, saved);
  } else {
    const TRect tiled = patternMode == TsPatternMode::WholeTiles ? WholeTilesArea(area, w, h) : area;
    const TWideTile tile(image, TRect{origin.X, origin.Y, origin.X + w, origin.Y + h}, 0,
                         tiled.Right - tiled.Left, tiled.Bottom - tiled.Top);
    HDC from = tile.Bitmap()->Canvas()->Handle();
    ForEachTile(tiled, tile, [&](const TRect& d, const TRect& s) {
      BitBlt(dc, d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top, from, s.Left, s.Top, SRCCOPY);
    });
  }
  GdiFlush();
  r = rest;
}

void PaintPatternMasked(TBitmap* bmp, const TRect& r, const TsBackgroundCache& cache, int mode,
                        const TsMaskData& item) {
  TBitmap* image = MaskSourceBitmap(item);
  const int w = MaskStateWidth(item), h = MaskStateHeight(item);
  if (!bmp || !image || w <= 0 || h <= 0) return;
  const bool whole = TsPatternMode(mode) == TsPatternMode::WholeTiles;
  if (!whole && TsPatternMode(mode) != TsPatternMode::Tile) return;
  const TRect tiled = whole ? WholeTilesArea(r, w, h) : r;
  // The pixel routines leave an image of another format alone, and so must its widened tile, always 32-bit.
  if (image->PixelFormat() == pf32bit) {
    // The tile has mask rows at a distance of its own, which is why the copy below takes
    // tile.MaskOffset() and not the item's offset.
    const TWideTile tile(
        image, TRect{item.SrcRect.Left, item.SrcRect.Top, item.SrcRect.Left + w, item.SrcRect.Top + h},
        StateMaskOffset(item), tiled.Right - tiled.Left, tiled.Bottom - tiled.Top);
    ForEachTile(tiled, tile, [&](const TRect& d, const TRect& s) {
      CopyMasterRectOverBackground(d, s, bmp, tile.Bitmap(), tile.MaskOffset(), cache);
    });
  }
  if (!whole) return;
  // What whole tiles leave at the right and the bottom shows the background.
  const Longint coveredRight = tiled.Right, coveredBottom = tiled.Bottom;
  // The right column takes the full height and the bottom row stops where it begins, so their
  // common corner is painted once. With r = {0, 0, 100, 50} and tiles of 30 x 20, the parts are
  // {90, 0, 100, 50} and {0, 40, 90, 50}.
  const TRect leftOver[] = {{coveredRight, r.Top, r.Right, r.Bottom},
                            {r.Left, coveredBottom, coveredRight, r.Bottom}};
  for (const TRect& part : leftOver) {
    if (part.Right <= part.Left || part.Bottom <= part.Top) continue;
    // Adding cache.X and cache.Y turns a position in `bmp` into one in the cache's bitmap.
    if (cache.Ready && cache.Bitmap)
      BitBlt(bmp->Canvas()->Handle(), part.Left, part.Top, part.Right - part.Left, part.Bottom - part.Top,
             cache.Bitmap->Canvas()->Handle(), part.Left + cache.X, part.Top + cache.Y, SRCCOPY);
    else
      FillRectWithAlpha(bmp, part, ColorToRGB(cache.Color), 0xFF);
  }
  GdiFlush();
}

}  // namespace tk
