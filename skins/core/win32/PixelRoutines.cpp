// The skin painters' pixel routines on 32-bit bitmaps.
#include "skins/core/win32/PixelRoutines.h"

#include <algorithm>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/ResampleBitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/platform/SystemColors.h"

namespace tk {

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
  FillCornerFromParentMasked(bmp, TRect{r.Left, r.Top, r.Right + 1, r.Bottom + 1}, image, imageOrigin,
                             behind);
}

void FillCornerFromParentMasked(TBitmap* bmp, const TRect& r, TBitmap* image, TPoint imageOrigin,
                                const TsBackgroundCache& behind) {
  FillCornerFromBackground(Plane32(bmp), r, Plane32(image), imageOrigin, PlaneCacheOf(behind));
}

namespace {

// The part (x, y, w, h) of `src` in a bitmap of at least 2 x 2 pixels, a single column or row doubled: the
// resampler needs two pixels each way.
TOwned<TBitmap> WidenedPart(TBitmap* src, int x, int y, int w, int h) {
  auto part = CreateBmp32(std::max(w, 2), std::max(h, 2));
  const TPixelPlane from = Plane32(src), to = Plane32(part.get());
  for (int j = 0; j < to.Height; ++j)
    for (int i = 0; i < to.Width; ++i)
      PixelRow(to, j)[i] = PixelRow(from, y + std::min(j, h - 1))[x + std::min(i, w - 1)];
  return part;
}

// The part (x, y, srcW, srcH) of `src` scaled to w x h, resampled by `filter` or stretched by GDI.
TOwned<TBitmap> ScaledPart(TBitmap* src, int x, int y, int srcW, int srcH, int w, int h, bool resample,
                           TResampleFilter filter) {
  auto out = CreateBmp32(w, h);
  if (resample) {
    auto part = WidenedPart(src, x, y, srcW, srcH);
    ResampleBitmap(part.get(), out.get(), w, filter, h);
  } else {
    HDC dc = out->Canvas()->Handle();
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, w, h, src->Canvas()->Handle(), x, y, srcW, srcH, SRCCOPY);
  }
  return out;
}

void StretchMasked(int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, TBitmap* dst,
                   TBitmap* src, int maskOffset, bool isCentre, bool alpha) {
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || !dst || !src || dst->Width() <= 1 || dst->Height() <= 1) return;
  if (maskOffset == 0) {
    StretchBlt(dst->Canvas()->Handle(), x, y, w, h, src->Canvas()->Handle(), srcX, srcY, srcW, srcH, SRCCOPY);
    return;
  }
  const TPixelPlane out = Plane32(dst), in = Plane32(src);
  if (!HasPixels32(out) || !HasPixels32(in) || srcX < 0 || srcY < 0 || srcW <= 0 || srcH <= 0 ||
      maskOffset < 0 || Int64(srcX) + srcW > in.Width || Int64(srcY) + srcH + maskOffset > in.Height)
    return;
  if (isCentre && srcW == 1 && srcH == 1) {
    const Cardinal pixel = PixelRow(in, srcY)[srcX];
    const int e = ChannelOf(PixelRow(in, srcY + maskOffset)[srcX], 2);
    const TRect r{x, y, x + w, y + h};
    return alpha ? BlendCentrePixelAlpha(out, r, pixel, e) : BlendCentrePixel(out, r, pixel, e);
  }
  const bool shrinksOneWay = (w < srcW && h == srcH) || (w == srcW && h < srcH);
  const bool resample = (shrinksOneWay || isCentre) && w > 1 && h > 1;
  auto image = ScaledPart(src, srcX, srcY, srcW, srcH, w, h, resample, TResampleFilter::Mitchell);
  auto mask = ScaledPart(src, srcX, srcY + maskOffset, srcW, srcH, w, h, resample,
                         alpha ? TResampleFilter::Hermite : TResampleFilter::Mitchell);
  const TPixelPlane imagePixels = Plane32(image.get()), maskPixels = Plane32(mask.get());
  if (alpha)
    BlendStretchedPartAlpha(Plane32(dst), x, y, imagePixels, maskPixels);
  else
    BlendStretchedPart(Plane32(dst), x, y, imagePixels, maskPixels);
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
