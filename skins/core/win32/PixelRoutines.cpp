// The skin painters' pixel routines on 32-bit bitmaps.
#include "skins/core/win32/PixelRoutines.h"

#include <algorithm>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/ScratchBitmaps.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/platform/SystemColors.h"

namespace tk {

// Lets the painters call the pixel-plane routines with bitmaps: most functions here wrap each
// bitmap with Plane32 and the cache with PlaneCacheOf, turn colours into RGB, and pass on to the
// overload of the same name. The work done here itself is fading an image towards its background
// and the stretched copies. The plain and alpha forms of the latter share one function, which
// scales the image part and its mask alike before blending them.
void FillRectWithAlpha(TBitmap* bmp, const TRect& r, TColor color, Byte alpha) {
  FillRectWithAlpha(Plane32(bmp), r, ColorToRGB(color), alpha);
}

void FillFrameWithAlpha(TBitmap* bmp, const TRect& r, int leftW, int topW, int rightW, int bottomW,
                        TColor color) {
  FillFrameWithAlpha(Plane32(bmp), r, leftW, topW, rightW, bottomW, ColorToRGB(color));
}

void BlendRectWithColor(TBitmap* bmp, const TRect& r, int percent, TColor color) {
  BlendRectWithColor(Plane32(bmp), r, percent, ColorToRGB(color));
}

void BlendRectWithColorAlpha(TBitmap* bmp, const TRect& r, TColor color, int percent, Byte alpha) {
  BlendRectWithColorAlpha(Plane32(bmp), r, ColorToRGB(color), percent, alpha);
}

void BlendBitmaps(TBitmap* result, TBitmap* first, TBitmap* second, TBitmap* weights, int weight) {
  const TPixelPlane w = Plane32(weights);
  // Null weights are allowed and go on as a null pointer, leaving `weight` alone to decide;
  // weights that were given but have no 32-bit pixels stop the blend.
  if (weights && !HasPixels32(w)) return;
  BlendBitmaps(Plane32(result), Plane32(first), Plane32(second), weights ? &w : nullptr, weight);
}

void CopyMaskedRect(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, TBitmap* src,
                    const TsBackgroundCache& cache, bool fillFromCache, int maskOffset) {
  CopyMaskedRect(dstRect, srcRect, Plane32(dst), Plane32(src), PlaneCacheOf(cache), fillFromCache,
                 maskOffset);
}

void CopyMaskedRectAlpha(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, TBitmap* src,
                         const TsBackgroundCache& cache, int maskOffset) {
  CopyMaskedRectAlpha(dstRect, srcRect, Plane32(dst), Plane32(src), PlaneCacheOf(cache), maskOffset);
}

void CopyTransparentRect(TBitmap* dst, TBitmap* src, int x, int y, const TRect& srcRect, TColor key,
                         const TsBackgroundCache& cache, bool fillFromCache) {
  CopyTransparentRect(Plane32(dst), Plane32(src), x, y, srcRect, ColorToRGB(key), PlaneCacheOf(cache),
                      fillFromCache);
}

void CopyRectSkipColor(TBitmap* dst, TBitmap* src, int x, int y, const TRect& srcRect, TColor key) {
  CopyRectSkipColor(Plane32(dst), Plane32(src), x, y, srcRect, ColorToRGB(key));
}

void CopyGlyphMasked(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, TBitmap* src, int mode,
                     int maskOffset) {
  CopyGlyphMasked(dstRect, srcRect, Plane32(dst), Plane32(src), mode, maskOffset);
}

void CopyMasterRectOverBackground(const TRect& dstRect, const TRect& srcRect, TBitmap* dst, TBitmap* master,
                                  int maskOffset, const TsBackgroundCache& cache) {
  CopyMasterRectOverBackground(dstRect, srcRect, Plane32(dst), Plane32(master), maskOffset,
                               PlaneCacheOf(cache));
}

void FillTransparentFromSource(TBitmap* dst, TBitmap* src, const TRect& dstRect, TPoint srcOrigin) {
  FillTransparentFromSource(Plane32(dst), Plane32(src), dstRect, srcOrigin);
}

void FillCornerFromParent(TBitmap* bmp, const TRect& r, TBitmap* image, TPoint imageOrigin,
                          const TsBackgroundCache& behind) {
  // Adding 1 turns the inclusive rectangle into the exclusive one the masked form expects: last
  // column 4 becomes Right = 5.
  FillCornerFromParentMasked(bmp, TRect{r.Left, r.Top, r.Right + 1, r.Bottom + 1}, image, imageOrigin,
                             behind);
}

void FillCornerFromParentMasked(TBitmap* bmp, const TRect& r, TBitmap* image, TPoint imageOrigin,
                                const TsBackgroundCache& behind) {
  FillCornerFromBackground(Plane32(bmp), r, Plane32(image), imageOrigin, PlaneCacheOf(behind));
}

void FadeToParentBackground(TBitmap* bmp, int flags, const TsBackgroundCache& cache, TPoint offset,
                            TColor ownColor) {
  if (!bmp || bmp->Empty()) return;
  // Grey comes before the fade, so that the background mixed in afterwards keeps its colours.
  if (flags & 2) GrayscaleBitmap(bmp);
  if (!(flags & 1)) return;
  if (cache.Ready && cache.Bitmap) {
    // The source rectangle is inclusive, hence the - 1 below: an image 20 wide at x = 5 reads
    // columns 5 to 24. The 0.4 is the image's own share, the cache giving the rest.
    const Longint x = cache.X + offset.X, y = cache.Y + offset.Y;
    BlendBitmapRect(bmp, 0, 0, cache.Bitmap, TRect{x, y, x + bmp->Width() - 1, y + bmp->Height() - 1}, 0.4,
                    clFuchsia);
  } else {
    BlendRectWithColor(bmp, TRect{0, 0, bmp->Width() - 1, bmp->Height() - 1}, 50,
                       cache.Color == clFuchsia ? ownColor : cache.Color);
  }
}

namespace {

// The part (x, y, srcW, srcH) of `in` resampled into all of `out`. A single column or row is doubled first,
// as the resampler needs two pixels each way; a part of out's size is copied as it is.
void ResamplePart(const TPixelPlane& in, int x, int y, int srcW, int srcH, const TPixelPlane& out,
                  TResampleFilter filter) {
  // A source of 1 x 8 becomes a part of 2 x 8, with min(i, srcW - 1) reading column 0 twice. The
  // reads from `in` are not checked here; the caller has made sure that the part lies inside it.
  TPixelBuffer part(std::max(srcW, 2), std::max(srcH, 2));
  const TPixelPlane& p = part.Plane;
  for (int j = 0; j < p.Height; ++j)
    for (int i = 0; i < p.Width; ++i)
      PixelRow(p, j)[i] = PixelRow(in, y + std::min(j, srcH - 1))[x + std::min(i, srcW - 1)];
  // The comparison uses the size after doubling, so a single column going to a width of 2 at equal
  // height is copied without filtering.
  if (p.Width != out.Width || p.Height != out.Height) return ResamplePixels(p, out, filter);
  for (int j = 0; j < p.Height; ++j) std::copy_n(PixelRow(p, j), p.Width, PixelRow(out, j));
}

// Rows `top` to `top + height` of a plane.
TPixelPlane RowsOf(const TPixelPlane& p, int top, int height) {
  // No pixels are copied: the view shares the memory of `p`, which must outlive it. The row range
  // is not checked.
  return {p.Bits + top * p.Stride, p.Width, height, p.Stride, p.PixelSize};
}

// Both public forms end here; `alpha` picks the blend and the mask's filter. The cases are tried
// in order and each ends the call: no mask rows, a centre of one pixel, resampling in memory, and
// last a GDI stretch into a scratch bitmap.
void StretchMasked(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, TBitmap* dst,
                   TBitmap* src, int maskOffset, bool isCentre, bool alpha) {
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || !dst || !src || dst->Width() <= 1 || dst->Height() <= 1) return;
  // Without a mask there is nothing to blend, so GDI writes straight to the destination, ahead of
  // the checks for 32-bit pixels and source bounds that the masked cases need.
  if (maskOffset == 0) {
    StretchBlt(dst->Canvas()->Handle(), x, y, w, h, src->Canvas()->Handle(), srcX, srcY, srcW, srcH, SRCCOPY);
    return;
  }
  const TPixelPlane out = Plane32(dst), in = Plane32(src);
  // The unchecked row reads below rely on these bounds. The mask rows count too: srcY = 0, srcH =
  // 10 and maskOffset = 30 need a source of 40 rows. The sums are taken in Int64 so that large
  // values cannot wrap around and pass.
  if (!HasPixels32(out) || !HasPixels32(in) || srcX < 0 || srcY < 0 || srcW <= 0 || srcH <= 0 ||
      maskOffset < 0 || Int64(srcX) + srcW > in.Width || Int64(srcY) + srcH + maskOffset > in.Height)
    return;
  if (isCentre && srcW == 1 && srcH == 1) {
    const Cardinal pixel = PixelRow(in, srcY)[srcX];
    // The one mask pixel gives the weight for the whole rectangle, so neither image nor mask has
    // to be scaled.
    const int e = ChannelOf(PixelRow(in, srcY + maskOffset)[srcX], 2);
    const TRect r{x, y, x + w, y + h};
    return alpha ? BlendCentrePixelAlpha(out, r, pixel, e) : BlendCentrePixel(out, r, pixel, e);
  }
  // True for 20 x 10 going to 12 x 10, but not to 12 x 8, which shrinks both ways, nor to 30 x 10,
  // which grows.
  const bool shrinksOneWay = (w < srcW && h == srcH) || (w == srcW && h < srcH);
  auto blend = [&](const TPixelPlane& image, const TPixelPlane& mask) {
    return alpha ? BlendStretchedPartAlpha(out, x, y, image, mask)
                 : BlendStretchedPart(out, x, y, image, mask);
  };
  // A target of a single column or row cannot be resampled, so even a centre then takes the GDI
  // way below.
  if ((shrinksOneWay || isCentre) && w > 1 && h > 1) {
    // Held in memory: no device context needs to see them, and under Wine making a bitmap with one costs
    // far more than the blend.
    TPixelBuffer image(w, h), mask(w, h);
    ResamplePart(in, srcX, srcY, srcW, srcH, image.Plane, TResampleFilter::Mitchell);
    // The mask is cut and scaled with the same sizes as the image, so that each weight stays with
    // its pixel.
    ResamplePart(in, srcX, srcY + maskOffset, srcW, srcH, mask.Plane,
                 alpha ? TResampleFilter::Hermite : TResampleFilter::Mitchell);
    return blend(image.Plane, mask.Plane);
  }
  // The image above its mask in one bitmap: one device context for both stretches.
  TScratchBmp32 parts(w, 2 * h);
  HDC dc = parts->Canvas()->Handle(), srcDC = src->Canvas()->Handle();
  // COLORONCOLOR drops surplus rows and columns instead of combining their colours, so no mixed
  // values arise in image or mask.
  const int mode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 0, 0, w, h, srcDC, srcX, srcY, srcW, srcH, SRCCOPY);
  StretchBlt(dc, 0, h, w, h, srcDC, srcX, srcY + maskOffset, srcW, srcH, SRCCOPY);
  SetStretchBltMode(dc, mode);
  const TPixelPlane both = Plane32(parts.get());
  // Two views split the scratch bitmap: with h = 6 the image is rows 0 to 5 and the mask rows 6 to
  // 11.
  blend(RowsOf(both, 0, h), RowsOf(both, h, h));
}

}  // namespace

void StretchMaskedRect(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, TBitmap* dst,
                       TBitmap* src, int maskOffset, bool isCentre) {
  StretchMasked(x, y, w, h, srcX, srcY, srcW, srcH, dst, src, maskOffset, isCentre, /*alpha=*/false);
}

void StretchMaskedRectAlpha(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, TBitmap* dst,
                            TBitmap* src, int maskOffset, bool isCentre) {
  StretchMasked(x, y, w, h, srcX, srcY, srcW, srcH, dst, src, maskOffset, isCentre, /*alpha=*/true);
}

}  // namespace tk
