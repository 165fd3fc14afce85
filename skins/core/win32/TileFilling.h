// Tiles of an image laid over a rectangle with a bounded number of copies. A tile that would be copied
// more than kMostPlainTiles times is first repeated, by doubling, into a scratch bitmap at least
// kMinTileSide pixels wide and high (or as large as the rectangle), its mask rows with it, and that is laid
// instead: a skin of 1-pixel tiles costs a copy per kMinTileSide x kMinTileSide pixels, not one per pixel.
//   const TWideTile wide(src, TRect{x, y, x + 1, y + 1}, maskOffset, RectWidth(r), RectHeight(r));
//   ForEachTile(r, wide, [&](const TRect& d, const TRect& s) { BitBlt(... d ..., wide.Bitmap(), s ...); });
#pragma once

#include <atomic>
#include <optional>

#include "skins/core/NineSlice.h"
#include "skins/core/win32/ScratchBitmaps.h"
#include "toolkit/base/Types.h"

namespace tk {

// The least side of a widened tile, where the rectangle is as large.
inline constexpr int kMinTileSide = 32;
// A rectangle takes up to this many tiles as they are; more, and a tile smaller than kMinTileSide is widened.
inline constexpr Int64 kMostPlainTiles = 64;

// The tile copies the painters made in this process so far, each a GDI copy or one pixel loop, widening
// included: the work of a paint, counted.
inline std::atomic<Int64> SkinTileCopies{0};
inline void CountTileCopy() { SkinTileCopies.fetch_add(1, std::memory_order_relaxed); }

class TWideTile {
 public:
  // `tile` (exclusive) of `src`, with mask rows `maskOffset` rows below it (0: none), to be laid over a
  // rectangle of width x height. A tile or mask rows not wholly inside `src` stay as they are.
  TWideTile(TBitmap* src, const TRect& tile, int maskOffset, int width, int height);
  TWideTile(const TWideTile&) = delete;
  TWideTile& operator=(const TWideTile&) = delete;

  // The bitmap the tile is in (`src` itself when not widened), the tile there and its mask rows' offset.
  TBitmap* Bitmap() const { return FWide ? FWide->get() : FSrc; }
  const TRect& Tile() const { return FTile; }
  int MaskOffset() const { return FMaskOffset; }

 private:
  TBitmap* FSrc;  // borrowed
  std::optional<TScratchBmp32> FWide;
  TRect FTile;
  int FMaskOffset;
};

// `tile` laid over `dst` from its top-left corner, the last of each row and column cut: `copy(d, s)` for
// each part `d` of `dst` and its source `s` in tile.Bitmap(), both exclusive.
template <class Copy>
void ForEachTile(const TRect& dst, const TWideTile& tile, Copy copy) {
  const TRect& t = tile.Tile();
  for (const TTileSpan& row : TileSpans(dst.Top, dst.Bottom, t.Bottom - t.Top))
    for (const TTileSpan& column : TileSpans(dst.Left, dst.Right, t.Right - t.Left)) {
      CountTileCopy();
      copy(TRect{column.Pos, row.Pos, column.Pos + column.Length, row.Pos + row.Length},
           TRect{t.Left, t.Top, t.Left + column.Length, t.Top + row.Length});
    }
}

}  // namespace tk
