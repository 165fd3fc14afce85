// The skin painters' copy routines on 32-bit pixel planes.
#include "skins/core/MaskedCopies.h"

#include <algorithm>

#include "skins/core/SkinColors.h"

namespace tk {

namespace {

// Compared with the whole pixel, alpha byte included: 0xFFFF00FF is not this key and gets blended
// like any colour, while IsFuchsia24 accepts it.
constexpr Cardinal kFuchsiaPixel = 0x00FF00FFu;  // the key as a whole pixel, transparent
constexpr Cardinal kOpaque = 0xFF000000u;

bool IsFuchsia24(Cardinal pixel) { return (pixel & 0xFFFFFF) == 0xFF00FF; }

// Each colour channel of `s` moved towards `d` by the same channel of `m`; d's alpha kept. Equal to
// ((d - s) * m + s * 256) >> 8: the product may be negative, and >> rounds it down.
Cardinal MaskBlend(Cardinal d, Cardinal s, Cardinal m) {
  Cardinal out = d & kOpaque;
  for (int c = 0; c < 3; ++c) {
    const int sc = ChannelOf(s, c);
    // The sum stays within 0..255, so the cast to Byte cuts nothing off. With s = 255, d = 0, m =
    // 128 the product -32640 shifts to -128 and the channel becomes 127. A weight of 255 can end
    // one step short of d: s = 0, d = 255 gives 254.
    out |= Cardinal(Byte(sc + (((ChannelOf(d, c) - sc) * ChannelOf(m, c)) >> 8))) << (8 * c);
  }
  return out;
}

// The blend of skins drawn with alpha by mask weight g, the destination's alpha limiting how much of it
// shows.
Cardinal AlphaMaskBlend(Cardinal d, Cardinal i, int g) {
  if (g == 0) return i | kOpaque;
  // Returning early keeps the pixel exactly, alpha included; the weights below add up to 255 but
  // are divided by 256, which would darken it slightly.
  if (g == 255) return d;
  // A destination that is itself faint may not count for more than its alpha. With a = 64 and g =
  // 128, k is 64 and the new alpha max(64, 127) = 127; a channel of 200 under an image channel of
  // 100 becomes (64 * 200 + 191 * 100) >> 8 = 124.
  const int a = ChannelOf(d, 3), k = std::min(g, a);
  Cardinal out = Cardinal(std::max(a, 255 - g)) << 24;
  for (int c = 0; c < 3; ++c)
    out |= Cardinal((k * ChannelOf(d, c) + (255 - k) * ChannelOf(i, c)) >> 8) << (8 * c);
  return out;
}

// The cache's pixel behind destination point (x, y); nullptr without one there.
const Cardinal* Behind(const TPlaneCache& cache, int x, int y) {
  // The bounds are tested after the shift into the cache plane's coordinates. Ready is not looked
  // at here, so callers test it first, and on nullptr they leave the destination pixel as it is.
  x += cache.X, y += cache.Y;
  if (!HasPixels32(cache.Plane) || x < 0 || y < 0 || x >= cache.Plane.Width || y >= cache.Plane.Height)
    return nullptr;
  return PixelRow(cache.Plane, y) + x;
}

// Calls f(destination pixel, source pixel, mask pixel, x, y) for every pixel of `s` copied to `d`, both
// clipped; the mask pixel lies `maskOffset` rows below its image pixel (0: none, and the mask pixel 0).
template <class F>
void ForEachCopied(TPoint d, TRect s, const TPixelPlane& dst, const TPixelPlane& src, int maskOffset, F f) {
  // Cuts the rows whose mask row would lie below the plane, before the general clipping, which is
  // not told about the offset. With a height of 40 and an offset of 20, copying stops at row 20
  // and the last mask row read is 39.
  if (maskOffset > 0) s.Bottom = std::min<Longint>(s.Bottom, src.Height - Longint(maskOffset));
  if (!ClipPlaneCopy(d, s, dst, src)) return;
  for (int j = 0; j < s.Bottom - s.Top; ++j) {
    const Cardinal* in = PixelRow(src, s.Top + j) + s.Left;
    // The mask shares the image's columns and differs in its row alone. Without a mask f gets 0,
    // the weight that shows the image fully.
    const Cardinal* mask = maskOffset > 0 ? PixelRow(src, s.Top + j + maskOffset) + s.Left : nullptr;
    Cardinal* out = PixelRow(dst, d.Y + j) + d.X;
    for (int i = 0; i < s.Right - s.Left; ++i)
      f(out[i], in[i], mask ? mask[i] : 0u, int(d.X) + i, int(d.Y) + j);
  }
}

// The same from one rectangle into another: the copy is the smaller of the two.
template <class F>
void ForEachCopiedRect(const TRect& dstRect, TRect s, const TPixelPlane& dst, const TPixelPlane& src,
                       int maskOffset, F f) {
  // Nothing is scaled: both rectangles are aligned at their top left corners, and a source 16 wide
  // going into a destination 10 wide loses its last 6 columns.
  s.Right = std::min<Longint>(s.Right, s.Left + (dstRect.Right - dstRect.Left));
  s.Bottom = std::min<Longint>(s.Bottom, s.Top + (dstRect.Bottom - dstRect.Top));
  ForEachCopied(TPoint{dstRect.Left, dstRect.Top}, s, dst, src, maskOffset, f);
}

// Turns a rectangle whose Right and Bottom are its last pixels into the half-open form the loops
// expect: 0..15 becomes 0..16, sixteen columns.
TRect Exclusive(TRect r) { return TRect{r.Left, r.Top, r.Right + 1, r.Bottom + 1}; }

}  // namespace

void CopyMaskedRect(TRect dstRect, TRect srcRect, const TPixelPlane& dst, const TPixelPlane& src,
                    const TPlaneCache& cache, bool fillFromCache, int maskOffset) {
  ForEachCopiedRect(dstRect, srcRect, dst, src, maskOffset,
                    [&](Cardinal& d, Cardinal s, Cardinal m, int x, int y) {
                      if (s == kFuchsiaPixel && fillFromCache) {
                        // Color is a TColor with red in the low byte, whereas pixels hold red in
                        // bits 16 to 23, hence SwapRB: 0x0000FF becomes 0xFF0000.
                        if (!cache.Ready)
                          d = SwapRB(Cardinal(cache.Color));
                        else if (const Cardinal* behind = Behind(cache, x, y))
                          d = *behind | kOpaque;
                        return;
                      }
                      // Key pixels get this far without `fillFromCache`. With a ready cache they
                      // go on to the blend as plain fuchsia.
                      if (s == kFuchsiaPixel && !cache.Ready) return;
                      d = MaskBlend(d, s, m) | (cache.Ready ? kOpaque : 0);
                    });
}

void CopyMaskedRectAlpha(TRect dstRect, TRect srcRect, const TPixelPlane& dst, const TPixelPlane& src,
                         const TPlaneCache& cache, int maskOffset) {
  ForEachCopiedRect(dstRect, srcRect, dst, src, maskOffset,
                    [&](Cardinal& d, Cardinal s, Cardinal m, int x, int y) {
                      if (s == kFuchsiaPixel) {
                        // Clearing the alpha byte alone leaves the old red, green and blue in the
                        // pixel.
                        if (!cache.Ready || !HasPixels32(cache.Plane))
                          d &= ~kOpaque;
                        else if (const Cardinal* behind = Behind(cache, x, y))
                          d = *behind;
                        return;
                      }
                      // Red serves as the weight for all three channels, so the mask is read as
                      // grey. Unlike in AlphaMaskBlend, the destination's alpha does not limit the
                      // weight of its colour; it affects the new alpha only: a = 0 and g = 100
                      // give 155.
                      const int g = ChannelOf(m, 2), a = ChannelOf(d, 3);
                      Cardinal out = Cardinal(a == 255 ? 255 : std::max(a, 255 - g)) << 24;
                      for (int c = 0; c < 3; ++c)
                        out |= Cardinal((ChannelOf(d, c) * g + ChannelOf(s, c) * (255 - g)) >> 8) << (8 * c);
                      d = out;
                    });
}

void CopyTransparentRect(const TPixelPlane& dst, const TPixelPlane& src, int x, int y, TRect srcRect,
                         TColor key, const TPlaneCache& cache, bool fillFromCache) {
  const Cardinal key24 = SwapRB(Cardinal(key)) & 0xFFFFFF;
  const bool fromCache = fillFromCache && cache.Ready && HasPixels32(cache.Plane);
  // Equal Bits mean the destination is the background plane itself. What lies behind a key pixel
  // is then already in place, so it is left, and the other pixels are made opaque.
  const bool intoCache = fromCache && cache.Plane.Bits == dst.Bits;
  ForEachCopied(TPoint{x, y}, Exclusive(srcRect), dst, src, 0,
                [&](Cardinal& d, Cardinal s, Cardinal, int dx, int dy) {
                  // The alpha bytes of source and key play no part in the comparison. Outside the
                  // `intoCache` case a copied pixel brings its own alpha along.
                  if ((s & 0xFFFFFF) != key24)
                    d = intoCache ? s | kOpaque : s;
                  else if (fromCache && !intoCache) {
                    if (const Cardinal* behind = Behind(cache, dx, dy)) d = *behind;
                  } else if (!cache.Ready)
                    d = SwapRB(Cardinal(cache.Color)) & 0xFFFFFF;
                });
}

void CopyRectSkipColor(const TPixelPlane& dst, const TPixelPlane& src, int x, int y, TRect srcRect,
                       TColor key) {
  const Cardinal key24 = SwapRB(Cardinal(key)) & 0xFFFFFF;
  ForEachCopied(TPoint{x, y}, Exclusive(srcRect), dst, src, 0,
                [&](Cardinal& d, Cardinal s, Cardinal, int, int) {
                  if ((s & 0xFFFFFF) != key24) d = s;
                });
}

void CopyGlyphMasked(TRect dstRect, TRect srcRect, const TPixelPlane& dst, const TPixelPlane& src, int mode,
                     int maskOffset) {
  if (maskOffset <= 0) {
    // Both rectangles are inclusive here, so the extra pixel cancels out: a destination of 0..15
    // and a source of 32..63 give Right = 47, sixteen columns. CopyRectSkipColor takes the result
    // still inclusive and widens it itself.
    srcRect.Right = std::min(srcRect.Right, srcRect.Left + dstRect.Right - dstRect.Left);
    srcRect.Bottom = std::min(srcRect.Bottom, srcRect.Top + dstRect.Bottom - dstRect.Top);
    CopyRectSkipColor(dst, src, dstRect.Left, dstRect.Top, srcRect, clFuchsia);
    return;
  }
  ForEachCopiedRect(Exclusive(dstRect), Exclusive(srcRect), dst, src, maskOffset,
                    [&](Cardinal& d, Cardinal s, Cardinal m, int, int) {
                      // Read before the weights are raised below, so both the skip test and the
                      // new alpha follow the mask as drawn, whatever the mode.
                      const int red = ChannelOf(m, 2);
                      if (s == kFuchsiaPixel || red == 255) return;
                      if (mode != 1) {
                        // A raised weight lets more of the destination through: a mask channel of
                        // 0 becomes 100, and one of 200 stops at 255.
                        Cardinal paler = m & kOpaque;
                        for (int c = 0; c < 3; ++c)
                          paler |= Cardinal(std::min(ChannelOf(m, c) + 100, 255)) << (8 * c);
                        m = paler;
                      }
                      const int a = ChannelOf(d, 3);
                      // MaskBlend's result carries the old alpha, so it is masked off and
                      // replaced. With a = 100 and red = 55 the new alpha is 100 + (155 * 200 >>
                      // 8) = 221.
                      d = (MaskBlend(d, s, m) & 0xFFFFFF) | Cardinal(a + (((255 - a) * (255 - red)) >> 8))
                                                                << 24;
                    });
}

void CopyMasterRectOverBackground(TRect dstRect, TRect srcRect, const TPixelPlane& dst,
                                  const TPixelPlane& master, int maskOffset, const TPlaneCache& cache) {
  const Cardinal color = SwapRB(Cardinal(cache.Color));
  ForEachCopiedRect(dstRect, srcRect, dst, master, maskOffset,
                    [&](Cardinal& d, Cardinal s, Cardinal m, int x, int y) {
                      // Tested without alpha, unlike the whole-pixel key of CopyMaskedRect, so an
                      // opaque fuchsia pixel also shows the background.
                      if (!IsFuchsia24(s))
                        d = MaskBlend(d, s, m);
                      else if (cache.Color != clFuchsia)
                        d = cache.Ready ? (d & kOpaque) | (color & 0xFFFFFF) : color;
                      else if (const Cardinal* behind = cache.Ready ? Behind(cache, x, y) : nullptr)
                        d = *behind;
                    });
}

namespace {

bool Inside(const TPixelPlane& p, Longint x, Longint y) {
  return x >= 0 && y >= 0 && x < p.Width && y < p.Height;
}

// Calls f(destination pixel, i, j) for the pixels (i, j) of `dstRect` inside `dst` whose counterpart in the
// reference image at `refOrigin` has fuchsia red, green and blue.
template <class F>
void ForEachKeyOfReference(const TPixelPlane& dst, const TRect& dstRect, const TPixelPlane& ref,
                           TPoint refOrigin, F f) {
  if (!HasPixels32(dst) || !HasPixels32(ref)) return;
  // Walks the whole of `dstRect` and tests each point instead of clipping first, so that i and j
  // stay offsets from its corner and can be added to the other images' origins.
  for (Longint j = 0; j < dstRect.Bottom - dstRect.Top; ++j)
    for (Longint i = 0; i < dstRect.Right - dstRect.Left; ++i) {
      const Longint dx = dstRect.Left + i, dy = dstRect.Top + j, rx = refOrigin.X + i, ry = refOrigin.Y + j;
      if (Inside(dst, dx, dy) && Inside(ref, rx, ry) && IsFuchsia24(PixelRow(ref, int(ry))[rx]))
        f(PixelRow(dst, int(dy))[dx], int(i), int(j));
    }
}

}  // namespace

void FillTransparentFromSource(const TPixelPlane& dst, const TPixelPlane& src, TRect dstRect,
                               TPoint srcOrigin, const TPixelPlane& ref, TPoint refOrigin) {
  if (!HasPixels32(src)) return;
  ForEachKeyOfReference(dst, dstRect, ref, refOrigin, [&](Cardinal& d, int i, int j) {
    const Longint sx = srcOrigin.X + i, sy = srcOrigin.Y + j;
    if (Inside(src, sx, sy)) d = PixelRow(src, int(sy))[sx];
  });
}

void FillCornerFromBackground(const TPixelPlane& dst, TRect dstRect, const TPixelPlane& ref, TPoint refOrigin,
                              const TPlaneCache& behind) {
  // The plain colour is made opaque, whereas a pixel taken from the cache below keeps the alpha it
  // has there.
  const Cardinal color = SwapRB(Cardinal(behind.Color)) | kOpaque;
  const bool fromPixels = behind.Ready && HasPixels32(behind.Plane);
  ForEachKeyOfReference(dst, dstRect, ref, refOrigin, [&](Cardinal& d, int i, int j) {
    if (!fromPixels)
      d = color;
    else if (const Cardinal* pixel = Behind(behind, int(dstRect.Left) + i, int(dstRect.Top) + j))
      d = *pixel;
  });
}

void FillTransparentFromSource(const TPixelPlane& dst, const TPixelPlane& src, TRect dstRect,
                               TPoint srcOrigin) {
  // Each pixel is tested just before it is replaced and visited once, so using the destination as
  // its own reference is not disturbed by pixels already filled.
  FillTransparentFromSource(dst, src, dstRect, srcOrigin, dst, TPoint{dstRect.Left, dstRect.Top});
}

void BlendStretchedPart(const TPixelPlane& dst, int x, int y, const TPixelPlane& image,
                        const TPixelPlane& mask) {
  // The loop clips to `dst` and `image` only; equal sizes are what keep the mask lookup below
  // within its plane.
  if (!HasPixels32(mask) || mask.Width != image.Width || mask.Height != image.Height) return;
  ForEachCopied(TPoint{x, y}, TRect{0, 0, image.Width, image.Height}, dst, image, 0,
                [&](Cardinal& d, Cardinal i, Cardinal, int dx, int dy) {
                  // Subtracting the origin turns destination coordinates back into a place in the
                  // part, also after clipping: with x = -3 the first column drawn is dx = 0, mask
                  // column 3.
                  d = MaskBlend(d, i, PixelRow(mask, dy - y)[dx - x]) | kOpaque;
                });
}

void BlendStretchedPartAlpha(const TPixelPlane& dst, int x, int y, const TPixelPlane& image,
                             const TPixelPlane& mask) {
  if (!HasPixels32(mask) || mask.Width != image.Width || mask.Height != image.Height) return;
  ForEachCopied(TPoint{x, y}, TRect{0, 0, image.Width, image.Height}, dst, image, 0,
                [&](Cardinal& d, Cardinal i, Cardinal, int dx, int dy) {
                  d = AlphaMaskBlend(d, i, ChannelOf(PixelRow(mask, dy - y)[dx - x], 2));
                });
}

void BlendColorThroughMask(const TPixelPlane& dst, int x, int y, const TPixelPlane& mask, TColor color) {
  const Cardinal pixel = SwapRB(Cardinal(color));
  ForEachCopied(TPoint{x, y}, TRect{0, 0, mask.Width, mask.Height}, dst, mask, 0,
                [&](Cardinal& d, Cardinal m, Cardinal, int, int) {
                  // White pixels are skipped rather than blended, because blending could shift the
                  // colour by a step and would make the pixel opaque. The weights work per
                  // channel, so a mask pixel with unequal red, green and blue is honoured.
                  if ((m & 0xFFFFFF) != 0xFFFFFF) d = MaskBlend(d, pixel, m) | kOpaque;
                });
}

void BlendCentrePixel(const TPixelPlane& dst, TRect r, Cardinal pixel, int e) {
  if (e == 255 || !ClipToPlane(r, dst)) return;
  // The fill takes a TColor, so red and blue are swapped back.
  if (e == 0) return FillRectWithAlpha(dst, r, TColor(SwapRB(pixel)), 255);
  const int red = ChannelOf(pixel, 2), green = ChannelOf(pixel, 1), blue = ChannelOf(pixel, 0);
  for (int y = r.Top; y < r.Bottom; ++y) {
    Cardinal* row = PixelRow(dst, y);
    for (int x = r.Left; x < r.Right; ++x) {
      const Cardinal d = row[x];
      const int r8 = (e * (ChannelOf(d, 2) - red) + red * 256) >> 8;
      const int g8 = (e * (ChannelOf(d, 1) - green) + green * 256) >> 8;
      // Adding 255 before the shift rounds the subtracted part up, which equals rounding the whole
      // down as red and green do: c = 255, d = 0, e = 128 gives 255 - 128 = 127 both ways.
      const int b8 = blue - ((e * (blue - ChannelOf(d, 0)) + 255) >> 8);
      row[x] = kOpaque | Cardinal(r8) << 16 | Cardinal(g8) << 8 | Cardinal(b8);
    }
  }
}

void BlendCentrePixelAlpha(const TPixelPlane& dst, TRect r, Cardinal pixel, int e) {
  if (!ClipToPlane(r, dst)) return;
  for (int y = r.Top; y < r.Bottom; ++y) {
    Cardinal* row = PixelRow(dst, y);
    // No shortcut is needed for the extremes: AlphaMaskBlend returns the opaque image pixel for e
    // = 0 and the unchanged destination for 255.
    for (int x = r.Left; x < r.Right; ++x) row[x] = AlphaMaskBlend(row[x], pixel, e);
  }
}

}  // namespace tk
