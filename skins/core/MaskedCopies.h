// The skin painters' copy routines on 32-bit pixel planes: image rows blended into a destination by the
// mask rows below them, copies that leave out or fill in a transparent key colour, and the blends of the
// stretched parts. A mask pixel's channel m (0..255) is the weight of what the destination holds already:
// 0 shows the image, 255 keeps the destination. Source pixels of the key colour show what lies behind,
// taken from a cache of the parent's background. Every routine clips to its planes. Portable: the Windows
// forms over bitmaps (win32/PixelRoutines.h) hand their scan lines here.
#pragma once

#include "skins/core/PixelRects.h"

namespace tk {

// What lies behind the destination: when Ready with pixels, destination point (x, y) shows Plane's pixel
// (x + X, y + Y); otherwise the plain Color.
struct TPlaneCache {
  TPixelPlane Plane;
  int X = 0;
  int Y = 0;
  TColor Color = 0;
  bool Ready = false;
};

// `srcRect` of `src` into `dstRect` of `dst`, each colour channel blended by the mask pixel `maskOffset`
// rows below its image pixel: c := s + ((d - s) * m >> 8). Source pixels equal to 0x00FF00FF: with a
// ready cache and `fillFromCache` they take the cache's pixel behind them (none beyond its edges) and
// every written pixel is opaque; a ready cache without it blends them too, opaque; an unready cache with
// it writes its Color (its high byte the alpha); neither leaves them out, alpha untouched.
void CopyMaskedRect(TRect dstRect, TRect srcRect, const TPixelPlane& dst, const TPixelPlane& src,
                    const TPlaneCache& cache, bool fillFromCache, int maskOffset);
// The form for skins drawn with alpha, weighting by the mask's red value m: c := (d * m + s * (255 - m)) >>
// 8, and the destination's alpha raised to at least 255 - m (0 becomes 255 - m, 255 stays). Key pixels take
// the ready cache's pixel, or without one turn transparent.
void CopyMaskedRectAlpha(TRect dstRect, TRect srcRect, const TPixelPlane& dst, const TPixelPlane& src,
                         const TPlaneCache& cache, int maskOffset);
// `srcRect` (Right and Bottom are its last pixels) to (x, y), pixels whose red, green and blue are those
// of `key` transparent: with `fillFromCache` and a ready cache they take the cache's pixel behind them,
// or, when `dst` is the cache's plane itself, are left and the rest copied opaque; a ready cache
// otherwise leaves them; an unready cache writes its Color with alpha 0. Other pixels are copied.
void CopyTransparentRect(const TPixelPlane& dst, const TPixelPlane& src, int x, int y, TRect srcRect,
                         TColor key, const TPlaneCache& cache, bool fillFromCache);
// `srcRect` (inclusive) to (x, y), leaving out the pixels whose red, green and blue are those of `key`.
void CopyRectSkipColor(const TPixelPlane& dst, const TPixelPlane& src, int x, int y, TRect srcRect,
                       TColor key);
// A glyph: `srcRect` (inclusive) into `dstRect`. With mask rows `maskOffset` rows below, 0x00FF00FF
// pixels and those whose mask red is 255 are left out; mode 1 blends as CopyMaskedRect does, any other
// mode with every weight raised by 100 (a paler glyph); alpha := alpha + ((255 - alpha) * (255 - mask
// red) >> 8). A `maskOffset` of 0 copies skipping clFuchsia.
void CopyGlyphMasked(TRect dstRect, TRect srcRect, const TPixelPlane& dst, const TPixelPlane& src, int mode,
                     int maskOffset);
// `srcRect` of the master image over a background: master pixels of fuchsia red, green and blue show the
// background (a cache Color of clFuchsia: the ready cache's pixel; another Color: its red, green and blue;
// unready: the Color with its high byte as alpha, nothing for clFuchsia); others blend by the mask pixel
// `maskOffset` rows below: c := ((d - s) * m + s * 256) >> 8.
void CopyMasterRectOverBackground(TRect dstRect, TRect srcRect, const TPixelPlane& dst,
                                  const TPixelPlane& master, int maskOffset, const TPlaneCache& cache);
// Where the reference image (at `refOrigin` of `ref`) has fuchsia red, green and blue, the destination
// pixel of `dstRect` takes the `src` pixel at the same offset from `srcOrigin`. The rows and columns are the
// fewest that `dstRect`, `src` and `ref` hold.
void FillTransparentFromSource(const TPixelPlane& dst, const TPixelPlane& src, TRect dstRect,
                               TPoint srcOrigin, const TPixelPlane& ref, TPoint refOrigin);
// The same with the destination its own reference.
void FillTransparentFromSource(const TPixelPlane& dst, const TPixelPlane& src, TRect dstRect,
                               TPoint srcOrigin);
// A corner of a control's image filled from what lies behind it where the corner's skin image (at
// `refOrigin` of `ref`) has fuchsia red, green and blue: the ready cache's pixel (none beyond its edges) or
// the cache Color, opaque.
void FillCornerFromBackground(const TPixelPlane& dst, TRect dstRect, const TPixelPlane& ref, TPoint refOrigin,
                              const TPlaneCache& behind);

// The last step of a stretched part: `image` and `mask`, both of the part's size, blended opaque onto
// `dst` at (x, y): c := ((d - i) * m + i * 256) >> 8.
void BlendStretchedPart(const TPixelPlane& dst, int x, int y, const TPixelPlane& image,
                        const TPixelPlane& mask);
// The form for skins drawn with alpha, by the mask's red value g: 0 copies the image opaque, 255 leaves the
// pixel, otherwise with k := min(g, alpha): c := (k * d + (255 - k) * i) >> 8, alpha := max(alpha, 255 - g).
void BlendStretchedPartAlpha(const TPixelPlane& dst, int x, int y, const TPixelPlane& image,
                             const TPixelPlane& mask);
// A centre of one image pixel `pixel` with mask red `e` over `r`: 255 leaves it, 0 fills it with the
// pixel opaque, otherwise red and green := (e * (d - c) + c * 256) >> 8 and blue := c - ((e * (c - d) +
// 255) >> 8), opaque.
void BlendCentrePixel(const TPixelPlane& dst, TRect r, Cardinal pixel, int e);
// `color` laid onto `dst` at (x, y) through `mask`, a rendering in black on white: each channel of a mask
// pixel is the weight of what the destination holds, c := (m * (d - colour) + colour * 256) >> 8, opaque;
// white pixels, whatever their alpha, are left out.
void BlendColorThroughMask(const TPixelPlane& dst, int x, int y, const TPixelPlane& mask, TColor color);
// The form for skins drawn with alpha: with k := min(e, alpha) as BlendStretchedPartAlpha blends.
void BlendCentrePixelAlpha(const TPixelPlane& dst, TRect r, Cardinal pixel, int e);

}  // namespace tk
