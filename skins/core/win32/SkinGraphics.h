// The skin engine's 32-bit bitmap routines: making bitmaps, reading and writing pixels, copying one byte
// channel, solid fills, blending with a constant factor or per-pixel alpha, colour effects over whole
// bitmaps, and the layered-window start-up. Pixels are 0xAARRGGBB; routines on pixels do nothing for
// bitmaps that are not 32-bit, and every one clips to its bitmaps.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// A parent's background a composite may take pixels from; an empty record means none.
struct TsBackgroundCache {
  TBitmap* Bitmap = nullptr;  // borrowed
  int X = 0;
  int Y = 0;
  TColor Color = 0;
  bool Ready = false;
};

// A new 32-bit DIB bitmap of that size.
TOwned<TBitmap> CreateBmp32(int width, int height);
// A new bitmap of the size and pixel format of `bmp`, contents unset.
TOwned<TBitmap> CreateBmpLike(TBitmap* bmp);
// The four bytes at offset 4 x of scan line y, whatever the pixel format; no range check.
Cardinal ReadPixel32(TBitmap* bmp, int x, int y);
// Copies byte `channel` (0 blue .. 3 alpha) of every pixel of the 32-bit bitmap into the 8-bit one
// (toByteMap) or back, over the 32-bit bitmap's size.
void CopyBitmapChannel(TBitmap* bmp32, TBitmap* bmp8, int channel, bool toByteMap);
// Fills a rectangle of a device context with a solid brush, leaving the context as it was.
void FillRectSolid(HDC dc, const TRect& r, TColor color);
// Composites `srcRect` of the 32-bit `src` onto `dstRect` of the 32-bit `dst` by the source's alpha.
// `transparency` is a percentage (0 none); tint clNone means none; `reflected` adds a fading mirror image
// below the destination rectangle. Rectangles are clipped to both bitmaps.
void AlphaCompositeRectEx(TRect dstRect, TRect srcRect, TBitmap* dst, TBitmap* src,
                          const TsBackgroundCache& cache, bool fillFromCache, TColor tint, int transparency,
                          bool reflected);
// The same by the source's alpha alone, and adding the source's alpha to the destination's. With a ready
// cache, fuchsia source pixels are skipped, or with `fillFromCache` take the cache's pixel behind them.
void AlphaCompositeRect(TRect dstRect, TRect srcRect, TBitmap* dst, TBitmap* src,
                        const TsBackgroundCache& cache, bool fillFromCache);

// Stores one pixel; nothing outside the bitmap.
void WritePixel32(TBitmap* bmp, int x, int y, Cardinal value);
// The alpha of every pixel of `r` (clipped) := alpha, skipping pixels equal to `key` unless it is clNone.
void SetRectAlpha(TBitmap* bmp, TRect r, Byte alpha, TColor key);
// Colour channels of `r` (clipped) multiplied by their alpha; transparent white becomes 0.
void PremultiplyAlphaRect(TBitmap* bmp, TRect r);
void PremultiplyAlpha(TBitmap* bmp);

// Blue, green and red := their average, alpha kept.
void GrayscaleBitmap(TBitmap* bmp);
// Every pixel but fuchsia and grey ones turned in hue / saturation (see SkinColors.h).
void ChangeBitmapHue(TBitmap* bmp, int degrees);
void ChangeBitmapSaturation(TBitmap* bmp, int amount);
// Every pixel but 0x00FF00FF moved towards `color`: channel := factor * (channel - colour) + colour.
void BlendBitmapWithColor(TBitmap* bmp, TColor color, double factor);
// Each channel between `color` (mask 0) and itself (mask 255) by the same channel of the same-sized mask.
void BlendColorByMask(TBitmap* bmp, TBitmap* mask, TColor color);
// Tints `r` with `color`, `percent` in its middle, fading to none over `edgeWidth` pixels at its rounded
// edge.
void TintRectRounded(TBitmap* bmp, const TRect& r, int percent, TColor color, int edgeWidth, int roundness);

// `srcRect` (inclusive: Right and Bottom are its last pixels) of `src` blended onto `dst` at (x, y):
// channel := s - (s - d) * factor, so 0 gives the source; source pixels equal to `key` are left out.
void BlendBitmapRect(TBitmap* dst, int x, int y, TBitmap* src, TRect srcRect, double factor, TColor key);
// `srcRect` of `src` blended onto `dst` at `dstOrigin` with the constant weight `alpha` of the
// destination: channel := (alpha * (d - s) + s * 256) >> 8.
void BlendRectConstAlpha(TBitmap* dst, TBitmap* src, int alpha, TRect srcRect, TPoint dstOrigin);
// All of `src` onto the 32-bit `dst` at (x, y) with alpha 255, leaving out the pixels of colour `color`.
void CopyBitmapTransparent(TBitmap* dst, TBitmap* src, int x, int y, TColor color);

// Some pixel of the 32-bit bitmap has alpha above 0.
bool HasAnyAlpha(TBitmap* bmp);
// A 32-bit bitmap without any alpha made opaque, but for the pixels of its bottom-left pixel's colour,
// which stay transparent: a picture without an alpha channel, its key colour taken as transparent.
void AddOpaqueAlpha(TBitmap* bmp);
// The screen's colour depth.
int GetScreenBitsPerPixel();

// Layered windows can be given per-pixel-alpha pictures (UpdateLayeredWindow exists).
bool LayeredWindowsAvailable();
// The system check box's glyph size, measured at start-up by InitCheckBoxGlyphSize.
extern int CheckBoxGlyphWidth, CheckBoxGlyphHeight;
void InitCheckBoxGlyphSize();

}  // namespace tk
