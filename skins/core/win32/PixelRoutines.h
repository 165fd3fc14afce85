// The skin painters' pixel routines on 32-bit bitmaps: the fills, blends and copy routines of
// PixelRects.h and MaskedCopies.h over the bitmaps' scan lines, and the stretched copies, which scale an
// image part and its mask rows with GDI or the resampler before blending them. Bitmaps that are not
// 32-bit are left alone; every routine clips. Mask rows lie `maskOffset` rows below their image rows.
#pragma once

#include "skins/core/win32/BitmapPlane.h"

namespace tk {

// The channel copy between a 32-bit and an 8-bit bitmap under the name the painters use.
inline void CopyByteChannel(TBitmap* bmp32, TBitmap* bmp8, int channel, bool toEight) {
  CopyBitmapChannel(bmp32, bmp8, channel, toEight);
}

void FillRectWithAlpha(TBitmap* bmp, const TRect& r, TColor color, Byte alpha);
void FillFrameWithAlpha(TBitmap* bmp, const TRect& r, int leftW, int topW, int rightW, int bottomW,
                        TColor color);
// Right and Bottom of `r` are its last pixels.
void BlendRectWithColor(TBitmap* bmp, const TRect& r, int percent, TColor color);
void BlendRectWithColorAlpha(TBitmap* bmp, const TRect& r, TColor color, int percent, Byte alpha);
void BlendBitmaps(TBitmap* result, TBitmap* first, TBitmap* second, TBitmap* weights, int weight);

void CopyMaskedRect(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, TBitmap* src,
                    const TsBackgroundCache& cache, bool fillFromCache, int maskOffset);
void CopyMaskedRectAlpha(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, TBitmap* src,
                         const TsBackgroundCache& cache, int maskOffset);
// The inclusive form of `r`: Right and Bottom its last column and row.
inline TRect LastPixels(const TRect& r) { return TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}; }
// Source rectangles inclusive.
void CopyTransparentRect(TBitmap* dst, TBitmap* src, int x, int y, const TRect& srcRect, TColor key,
                         const TsBackgroundCache& cache, bool fillFromCache);
void CopyRectSkipColor(TBitmap* dst, TBitmap* src, int x, int y, const TRect& srcRect, TColor key);
void CopyGlyphMasked(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, TBitmap* src, int mode,
                     int maskOffset);
void CopyMasterRectOverBackground(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, TBitmap* master,
                                  int maskOffset, const TsBackgroundCache& cache);
// Where `dst`'s own pixels in `dstRect` are fuchsia, `src`'s from `srcOrigin`.
void FillTransparentFromSource(TBitmap* dst, TBitmap* src, const TRect& dstRect, TPoint srcOrigin);
// A corner `r` of a control's cache bitmap where its skin image at `imageOrigin` of `image` is fuchsia takes
// what lies behind the control (`behind`, in the cache bitmap's coordinates). The plain form's rectangle is
// inclusive, the masked form's, for images with mask rows, exclusive.
void FillCornerFromParent(TBitmap* bmp, const TRect& r, TBitmap* image, TPoint imageOrigin,
                          const TsBackgroundCache& behind);
void FillCornerFromParentMasked(TBitmap* bmp, const TRect& r, TBitmap* image, TPoint imageOrigin,
                                const TsBackgroundCache& behind);
// The disabled look of a control's image: flag 2 turns it grey, then flag 1 fades it towards what lies
// behind it: 60 percent of the ready cache's pixels (at the cache's offset plus `offset`; its fuchsia
// pixels left out), or half way to the cache's colour, `ownColor` standing in for a colour of clFuchsia.
void FadeToParentBackground(TBitmap* bmp, int flags, const TsBackgroundCache& cache, TPoint offset,
                            TColor ownColor);

// The source part (srcX, srcY, srcW, srcH) and its mask rows stretched to w x h at (x, y) of `dst` and
// blended opaque. Without mask rows the part is simply stretched. A centre of one pixel blends that pixel
// over the whole rectangle; a part that shrinks one way only, or a centre, is resampled, anything else
// stretched by GDI. Nothing for a negative position, an empty size, a destination of one pixel or less
// either way, or a part (with its mask rows) beyond the source.
void StretchMaskedRect(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, TBitmap* dst,
                       TBitmap* src, int maskOffset, bool isCentre);
// The form for skins drawn with alpha: weighting by the mask's red value and keeping the destination's alpha.
void StretchMaskedRectAlpha(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, TBitmap* dst,
                            TBitmap* src, int maskOffset, bool isCentre);

}  // namespace tk
