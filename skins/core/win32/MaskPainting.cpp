// The painters of the skin's image items.
#include "skins/core/win32/MaskPainting.h"

#include <algorithm>

#include "skins/core/NineSlice.h"
#include "skins/core/win32/MaskItemCopies.h"
#include "skins/core/win32/TileFilling.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// DrawMode's bits.
constexpr Word kStretch = 1, kNoneInStateZero = 2, kFillCentre = 4;

// Corners keep their own size, while the other parts are stretched or tiled, so PaintBorderItem
// treats them apart.
bool IsCorner(TNineSlicePart part) {
  using P = TNineSlicePart;
  return part == P::TopLeft || part == P::TopRight || part == P::BottomLeft || part == P::BottomRight;
}

// `part` of the source (its mask rows `maskOffset` rows below) copied in tiles of its size over its place,
// the last of each row and column cut: `copyTile(d, s, from, offset)` from bitmap `from`.
template <class CopyTile>
void Tile(const TSlice& part, TBitmap* src, int maskOffset, CopyTile copyTile) {
  // The tile may be a widened copy instead of `src`, so the callback must use the bitmap and mask
  // offset the tile reports, not the ones passed in here.
  const TWideTile tile(src, part.Src, maskOffset, part.Dst.Right - part.Dst.Left,
                       part.Dst.Bottom - part.Dst.Top);
  ForEachTile(part.Dst, tile,
              [&](const TRect& d, const TRect& s) { copyTile(d, s, tile.Bitmap(), tile.MaskOffset()); });
}

// The one painter behind DrawSkinMask and DrawSkinMaskAlpha.
void PaintBorderItem(TBitmap* bmp, const TRect& r, const TsBackgroundCache& cache, const TsMaskData& mask,
                     int state, bool fillCorners, bool alpha) {
  // A manager is required even for an item that brings its own bitmap.
  if (!bmp || !mask.SkinManager) return;
  if (state == 0 && (mask.DrawMode & kNoneInStateZero)) return;
  const int width = r.Right - r.Left, height = r.Bottom - r.Top;
  if (width < 2 || height < 2) return;
  const int w = MaskStateWidth(mask), h = MaskStateHeight(mask);
  TBitmap* src = MaskSourceBitmap(mask);
  if (w <= 0 || h <= 0 || !src) return;
  // The margins are fitted to the target's size before slicing, so a small control gets borders
  // other than the item's nominal ones.
  const TNineSliceMargins margins =
      FitMargins({mask.BorderLeft, mask.BorderTop, mask.BorderRight, mask.BorderBottom}, width, height);
  // A state past the last shows the last: state 5 of 3 gives 2. The outer max also turns the -1
  // that a StateCount of 0 yields into 0.
  const int shown = std::max(0, std::min(state, mask.StateCount - 1));
  const bool masked = mask.MaskKind != 0, stretch = mask.DrawMode & kStretch;
  // The pixel routines leave a source of another format alone; a widened tile, always 32-bit, must too.
  const bool maskRowsRead = src->PixelFormat() == pf32bit;
  HDC dc = bmp->Canvas()->Handle();
  // COLORONCOLOR drops surplus rows and columns instead of mixing them, so shrinking makes no
  // colours the image lacks. It affects the plain StretchBlt below, which draws on this same dc.
  if (stretch) SetStretchBltMode(dc, COLORONCOLOR);
  // Tiled edges and centre get this empty cache: the background behind the control is passed to
  // the corners alone.
  const TsBackgroundCache none{};
  // State images lie side by side, so the source moves right by whole states: with Left 10 and w
  // 20, state 2 starts at column 50.
  for (const TSlice& part : NineSlices(r, margins, mask.SrcRect.Left + shown * w, mask.SrcRect.Top, w, h)) {
    // Parts can be empty, for instance the middle ones when the margins use up the full width.
    if (part.Dst.Right <= part.Dst.Left || part.Dst.Bottom <= part.Dst.Top) continue;
    const int dstW = part.Dst.Right - part.Dst.Left, dstH = part.Dst.Bottom - part.Dst.Top;
    const int srcW = part.Src.Right - part.Src.Left, srcH = part.Src.Bottom - part.Src.Top;
    if (IsCorner(part.Part)) {
      // `fillCorners` has no say in the alpha copy, which gets the cache in every case; the two
      // other copies obey it.
      if (masked && alpha)
        CopyMaskedRectAlpha(part.Dst, part.Src, bmp, src, cache, mask);
      else if (masked)
        CopyMaskedRect(part.Dst, part.Src, bmp, src, cache, fillCorners, mask);
      else
        CopyTransparentRect(bmp, src, part.Dst.Left, part.Dst.Top, LastPixels(part.Src), clFuchsia, cache,
                            fillCorners);
      continue;
    }
    const bool centre = part.Part == TNineSlicePart::Centre;
    // Without kFillCentre the pixels already in the middle of `bmp` stay as they are.
    if (centre && !(mask.DrawMode & kFillCentre)) continue;
    if (stretch && masked && alpha)
      StretchMaskedRectAlpha(part.Dst.Left, part.Dst.Top, dstW, dstH, part.Src.Left, part.Src.Top, srcW, srcH,
                             bmp, src, mask, centre);
    else if (stretch && masked)
      StretchMaskedRect(part.Dst.Left, part.Dst.Top, dstW, dstH, part.Src.Left, part.Src.Top, srcW, srcH, bmp,
                        src, mask, centre);
    else if (stretch)
      StretchBlt(dc, part.Dst.Left, part.Dst.Top, dstW, dstH, src->Canvas()->Handle(), part.Src.Left,
                 part.Src.Top, srcW, srcH, SRCCOPY);
    else if (masked && !maskRowsRead)
      continue;
    else if (masked && alpha)
      Tile(part, src, NineSliceMaskOffset(mask),
           [&](const TRect& d, const TRect& s, TBitmap* from, int offset) {
             CopyMaskedRectAlpha(d, s, bmp, from, none, offset);
           });
    else if (masked)
      Tile(part, src, NineSliceMaskOffset(mask),
           [&](const TRect& d, const TRect& s, TBitmap* from, int offset) {
             CopyMaskedRect(d, s, bmp, from, none, false, offset);
           });
    else
      Tile(part, src, 0, [&](const TRect& d, const TRect& s, TBitmap* from, int) {
        // Unmasked tiles are copied opaquely, with no transparent colour, unlike unmasked corners,
        // where fuchsia is left out.
        BitBlt(dc, d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top, from->Canvas()->Handle(), s.Left, s.Top,
               SRCCOPY);
      });
  }
}

}  // namespace

void DrawSkinMask(TBitmap* bmp, const TRect& r, const TsBackgroundCache& cache, const TsMaskData& mask,
                  int state, bool updateCorners) {
  // Corners are filled from the cache when the caller asks for it and the item has a CornerKind
  // above 0.
  PaintBorderItem(bmp, r, cache, mask, state, updateCorners && mask.CornerKind > 0, false);
}

void DrawSkinMaskAlpha(TBitmap* bmp, const TRect& r, const TsBackgroundCache& cache, const TsMaskData& mask,
                       int state) {
  // `fillCorners` is fixed at true; it matters for items without a mask, whose corners go through
  // the plain transparent copy.
  PaintBorderItem(bmp, r, cache, mask, state, true, true);
}

void DrawMaskGlyph(TBitmap* bmp, TPoint p, int state, const TsBackgroundCache& cache, const TsMaskData& mask,
                   int mode) {
  const int w = MaskStateWidth(mask), h = MaskStateHeight(mask);
  if (!bmp || w <= 0 || h <= 0) return;
  const int shown = std::max(0, std::min(state, mask.StateCount - 1));
  // Columns and rows left of or above the bitmap are cut off the state image.
  const int skipX = std::max(0, -p.X), skipY = std::max(0, -p.Y);
  // Tested before the rectangles are built, because a glyph wholly left of or above the bitmap
  // would give them a negative size.
  if (skipX >= w || skipY >= h) return;
  // Both rectangles are inclusive, hence the -1. With Left 0, w 16, state 1 and p.X -3, the source
  // runs from column 19 to 31 and the target from 0 to 12.
  const TRect src{mask.SrcRect.Left + shown * w + skipX, mask.SrcRect.Top + skipY,
                  mask.SrcRect.Left + (shown + 1) * w - 1, mask.SrcRect.Top + h - 1};
  const Longint x = p.X + skipX, y = p.Y + skipY;
  const TRect dst{x, y, x + src.Right - src.Left, y + src.Bottom - src.Top};
  if (mask.Bitmap) {
    // An own bitmap too small for SrcRect paints nothing, and there is no falling back to the
    // master bitmap.
    if (mask.Bitmap->Width() >= mask.SrcRect.Right && mask.Bitmap->Height() >= mask.SrcRect.Bottom)
      CopyGlyphMasked(dst, src, bmp, mask, mode, mask.Bitmap);
    return;
  }
  TBitmap* master = MaskSourceBitmap(mask);
  if (!master) return;
  // Masked glyphs hand `mode` on to the copy. Without a mask, mode 1 draws the glyph solid and
  // another value blends it at half strength; fuchsia is the transparent colour in both.
  if (mask.MaskKind > 0)
    CopyGlyphMasked(dst, src, bmp, mask, mode, master);
  else if (mode == 1)
    CopyTransparentRect(bmp, master, x, y, src, clFuchsia, cache, true);
  else
    BlendBitmapRect(bmp, x, y, master, src, 0.5, clFuchsia);
}

void PaintCornersFromParent(TBitmap* bmp, int width, int height, const TsMaskData& mask, int state,
                            int corners, const TsBackgroundCache& behind) {
  if (!bmp || !mask.SkinManager) return;
  // Worked on as a copy, so the defaults filled in below never reach the caller's item.
  TsMaskData item = mask;
  // An item with a bitmap but no states counts as three masked states covering the whole bitmap.
  // This must come before the state's size is measured from these fields.
  if (item.StateCount == 0 && item.Bitmap) {
    item.StateCount = 3;
    item.MaskKind = 1;
    item.SrcRect = TRect{0, 0, item.Bitmap->Width(), item.Bitmap->Height()};
  }
  const int w = MaskStateWidth(item), h = MaskStateHeight(item);
  TBitmap* image = MaskSourceBitmap(item);
  if (w <= 0 || h <= 0 || !image) return;
  const int l = item.BorderLeft, t = item.BorderTop, rt = item.BorderRight, b = item.BorderBottom;
  const int x0 = item.SrcRect.Left + w * std::max(0, std::min(state, item.StateCount - 1)),
            y0 = item.SrcRect.Top;
  // First column and row of the right and bottom borders within the shown state: with x0 20, w 20
  // and a right border of 4, `right` is 36, which lands on column width - 4 of the target.
  const int right = x0 + w - rt, bottom = y0 + h - b;
  const struct {
    int bit;
    TRect dst;  // exclusive
    TPoint image;
  } parts[] = {{kCornerBitTopLeft, {0, 0, l, t}, {x0, y0}},
               {kCornerBitBottomLeft, {0, height - b, l, height}, {x0, bottom}},
               {kCornerBitBottomRight, {width - rt, height - b, width, height}, {right, bottom}},
               {kCornerBitTopRight, {width - rt, 0, width, t}, {right, y0}}};
  for (const auto& part : parts) {
    // Corners whose bit is missing from `corners` keep their pixels, so a caller can leave out
    // those that should not show the parent.
    if (!(corners & part.bit)) continue;
    if (item.MaskKind > 0)
      FillCornerFromParentMasked(bmp, part.dst, image, part.image, behind);
    else
      FillCornerFromParent(bmp, LastPixels(part.dst), image, part.image, behind);
  }
}

}  // namespace tk
