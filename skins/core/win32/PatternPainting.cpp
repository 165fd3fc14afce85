// The pattern layer of a section background.
#include "skins/core/win32/PatternPainting.h"

#include "skins/core/PatternModes.h"
#include "skins/core/win32/MaskItemCopies.h"
#include "skins/core/win32/SkinDrawing.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

bool HasSize(TGraphic* picture) { return picture && picture->Width() > 0 && picture->Height() > 0; }

void BlitTiles(HDC dst, const TRect& area, HDC src, TPoint srcOrigin, int w, int h) {
  for (const TTileSpan& row : TileSpans(area.Top, area.Bottom, h))
    for (const TTileSpan& column : TileSpans(area.Left, area.Right, w))
      BitBlt(dst, column.Pos, row.Pos, column.Length, row.Length, src, srcOrigin.X, srcOrigin.Y, SRCCOPY);
}

}  // namespace

void PaintPattern(TCanvas* canvas, TRect& r, TGraphic* picture, int mode, const TsMaskData* item) {
  if (HasSize(picture)) {
    TileBitmap(canvas, r, picture);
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
  if (area.Right <= area.Left || area.Bottom <= area.Top) return;
  HDC dc = canvas->Handle(), src = image->Canvas()->Handle();
  const TPoint origin{item->SrcRect.Left, item->SrcRect.Top};
  if (IsStretchedPattern(patternMode)) {
    const int saved = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top, src, origin.X,
               origin.Y, w, h, SRCCOPY);
    SetStretchBltMode(dc, saved);
  } else if (patternMode == TsPatternMode::WholeTiles) {
    for (const TTileSpan& row : WholeTileSpans(area.Top, area.Bottom, h))
      for (const TTileSpan& column : WholeTileSpans(area.Left, area.Right, w))
        BitBlt(dc, column.Pos, row.Pos, w, h, src, origin.X, origin.Y, SRCCOPY);
  } else {
    BlitTiles(dc, area, src, origin, w, h);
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
  const auto rows = whole ? WholeTileSpans(r.Top, r.Bottom, h) : TileSpans(r.Top, r.Bottom, h);
  const auto columns = whole ? WholeTileSpans(r.Left, r.Right, w) : TileSpans(r.Left, r.Right, w);
  const int maskOffset = StateMaskOffset(item);
  for (const TTileSpan& row : rows)
    for (const TTileSpan& column : columns)
      CopyMasterRectOverBackground(
          TRect{column.Pos, row.Pos, column.Pos + column.Length, row.Pos + row.Length},
          TRect{item.SrcRect.Left, item.SrcRect.Top, item.SrcRect.Left + column.Length,
                item.SrcRect.Top + row.Length},
          bmp, image, maskOffset, cache);
  if (!whole) return;
  // What whole tiles leave at the right and the bottom shows the background.
  const Longint coveredRight = r.Left + Longint(columns.size()) * w,
                coveredBottom = r.Top + Longint(rows.size()) * h;
  const TRect leftOver[] = {{coveredRight, r.Top, r.Right, r.Bottom},
                            {r.Left, coveredBottom, coveredRight, r.Bottom}};
  for (const TRect& part : leftOver) {
    if (part.Right <= part.Left || part.Bottom <= part.Top) continue;
    if (cache.Ready && cache.Bitmap)
      BitBlt(bmp->Canvas()->Handle(), part.Left, part.Top, part.Right - part.Left, part.Bottom - part.Top,
             cache.Bitmap->Canvas()->Handle(), part.Left + cache.X, part.Top + cache.Y, SRCCOPY);
    else
      FillRectWithAlpha(bmp, part, ColorToRGB(cache.Color), 0xFF);
  }
  GdiFlush();
}

}  // namespace tk
