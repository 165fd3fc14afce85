// The copy routines of PixelRoutines.h in the forms the mask painters call: given the image item whose
// pixels they copy, they find its mask rows themselves. A border item's mask lies half its rectangle below
// its image (the nine-slice copies); a glyph's, a pattern's and a stretched part's one state image height
// below, none for an item without mask rows.
#pragma once

#include "skins/core/SkinData.h"
#include "skins/core/win32/PixelRoutines.h"

namespace tk {

// The image an item's pixels are in: its own, else its manager's master bitmap; nil for neither.
TBitmap* MaskSourceBitmap(const TsMaskData& mask);
// Rows between an item's image and its mask: half its rectangle for the nine-slice copies, one state
// image's height for the others; 0 without mask rows.
int NineSliceMaskOffset(const TsMaskData& mask);
int StateMaskOffset(const TsMaskData& mask);

inline void CopyMaskedRect(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, TBitmap* src,
                           const TsBackgroundCache& cache, bool fillFromCache, const TsMaskData& mask) {
  CopyMaskedRect(dstRect, srcRect, dst, src, cache, fillFromCache, NineSliceMaskOffset(mask));
}
inline void CopyMaskedRectAlpha(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, TBitmap* src,
                                const TsBackgroundCache& cache, const TsMaskData& mask) {
  CopyMaskedRectAlpha(dstRect, srcRect, dst, src, cache, NineSliceMaskOffset(mask));
}
inline void StretchMaskedRect(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH,
                              TBitmap* dst, TBitmap* src, const TsMaskData& mask, bool isCentre) {
  StretchMaskedRect(x, y, w, h, srcX, srcY, srcW, srcH, dst, src, StateMaskOffset(mask), isCentre);
}
inline void StretchMaskedRectAlpha(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH,
                                   TBitmap* dst, TBitmap* src, const TsMaskData& mask, bool isCentre) {
  StretchMaskedRectAlpha(x, y, w, h, srcX, srcY, srcW, srcH, dst, src, StateMaskOffset(mask), isCentre);
}
// Rectangles inclusive.
inline void CopyGlyphMasked(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, const TsMaskData& mask,
                            int mode, TBitmap* src) {
  CopyGlyphMasked(dstRect, srcRect, dst, src, mode, StateMaskOffset(mask));
}
// From the item's manager's master bitmap.
void CopyMasterRectOverBackground(const TRect& dstRect, const TRect& srcRect, TBitmap* dst,
                                  const TsMaskData& mask, const TsBackgroundCache& cache);

// The corners of a border item's first state image that FillTransparentFromSource can take as its
// reference.
enum : int { kCornerTopLeft = 13, kCornerTopRight = 14, kCornerBottomLeft = 16, kCornerBottomRight = 17 };
// `src` (from `srcOrigin`) into `dstRect` of `dst` where a reference pixel is fuchsia: with `maskIndex` -1
// the destination's own pixel, else the pixel of item `maskIndex`'s corner `cornerCode` (any other code
// the top-left one). `manager` nil means the default manager; nothing without one, for an index that names
// no item or for an item without a state image.
void FillTransparentFromSource(TBitmap* dst, TBitmap* src, const TRect& dstRect, TPoint srcOrigin,
                               int maskIndex, TsSkinManager* manager, int cornerCode);

}  // namespace tk
