// Tiles laid with a bounded number of copies.
#include "skins/core/win32/TileFilling.h"

#include <algorithm>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

namespace {

// How many times a tile of `side` repeats in a widened one, for `count` tiles across the rectangle.
int Repeats(int side, Int64 count) {
  if (side >= kMinTileSide) return 1;
  return int(std::min<Int64>(count, (kMinTileSide + side - 1) / side));
}

}  // namespace

TWideTile::TWideTile(TBitmap* src, const TRect& tile, int maskOffset, int width, int height)
    : FSrc(src), FTile(tile), FMaskOffset(maskOffset) {
  const int w = tile.Right - tile.Left, h = tile.Bottom - tile.Top;
  if (!src || w <= 0 || h <= 0 || width <= 0 || height <= 0 || maskOffset < 0) return;
  const Int64 across = (Int64{width} + w - 1) / w, down = (Int64{height} + h - 1) / h;
  if (across * down <= kMostPlainTiles) return;
  if (tile.Left < 0 || tile.Top < 0 || tile.Right > src->Width() ||
      Int64{tile.Bottom} + maskOffset > src->Height())
    return;
  const int wideW = w * Repeats(w, across), wideH = h * Repeats(h, down);
  const int layers = maskOffset > 0 ? 2 : 1;  // the image rows, then the mask rows
  FWide.emplace(wideW, wideH * layers);
  HDC wide = (*FWide)->Canvas()->Handle(), from = src->Canvas()->Handle();
  for (int layer = 0; layer < layers; ++layer) {
    const int top = layer * wideH;
    CountTileCopy();
    BitBlt(wide, 0, top, w, h, from, tile.Left, tile.Top + layer * maskOffset, SRCCOPY);
    for (int done = w; done < wideW; done *= 2) {
      CountTileCopy();
      BitBlt(wide, done, top, std::min(done, wideW - done), h, wide, 0, top, SRCCOPY);
    }
    for (int done = h; done < wideH; done *= 2) {
      CountTileCopy();
      BitBlt(wide, 0, top + done, wideW, std::min(done, wideH - done), wide, 0, top, SRCCOPY);
    }
  }
  GdiFlush();
  FTile = TRect{0, 0, wideW, wideH};
  FMaskOffset = layers > 1 ? wideH : 0;
}

}  // namespace tk
