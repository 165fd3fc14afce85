// The skin painters' fills and blends over rectangles of 32-bit pixels (0xAARRGGBB) held in memory, and the
// clipping every pixel loop of the painters shares. Portable: the Windows forms over bitmaps
// (win32/PixelRoutines.h) hand their scan lines here.
#pragma once

#include <vector>

#include "skins/core/Resampler.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// Row y of a 32-bit plane.
inline Cardinal* PixelRow(const TPixelPlane& p, int y) {
  return reinterpret_cast<Cardinal*>(p.Bits + y * p.Stride);
}
// The plane holds 32-bit pixels to work on.
inline bool HasPixels32(const TPixelPlane& p) {
  return p.Bits && p.Width > 0 && p.Height > 0 && p.PixelSize == 4;
}
// Pixels of a size held in memory, for parts that no device context needs to see.
struct TPixelBuffer {
  std::vector<Cardinal> Pixels;
  TPixelPlane Plane;

  TPixelBuffer(int width, int height)
      : Pixels(std::size_t(width) * height),
        Plane{reinterpret_cast<Byte*>(Pixels.data()), width, height, std::ptrdiff_t(width) * 4, 4} {}
  TPixelBuffer(const TPixelBuffer&) = delete;
  TPixelBuffer& operator=(const TPixelBuffer&) = delete;
};

// `r` cut to the plane; false when nothing is left.
bool ClipToPlane(TRect& r, const TPixelPlane& p);
// The part `r` of the plane (cut to it) as a plane of its own, whose row 0 and column 0 are r's top-left:
// painters given it reach nothing outside `r`. An empty plane when nothing is left.
TPixelPlane PlanePart(const TPixelPlane& p, TRect r);
// Cuts the source rectangle `s` (exclusive) to `src` and, placed at `d`, to `dst`: what one side loses at
// its left or top the other loses too. False when nothing is left.
bool ClipPlaneCopy(TPoint& d, TRect& s, const TPixelPlane& dst, const TPixelPlane& src);

// Stores `value` `count` times from `p` on; nothing for a count of 0 or less.
void FillDWords(Cardinal* p, int count, Cardinal value);

// Every pixel of `r` (clipped) := alpha << 24 with the colour's red, green and blue.
void FillRectWithAlpha(const TPixelPlane& bmp, TRect r, TColor color, Byte alpha);
// Four opaque strips of the given widths inside `r`: top and bottom run the whole width where the
// sides leave them, the sides between them.
void FillFrameWithAlpha(const TPixelPlane& bmp, const TRect& r, int leftW, int topW, int rightW, int bottomW,
                        TColor color);
// `r` (Right and Bottom are its last pixels; clipped) moved towards `color`: channel := Round(percent /
// 100 * channel + (1 - percent / 100) * colour); 100 leaves the pixels, 0 writes the colour. Alpha kept.
void BlendRectWithColor(const TPixelPlane& bmp, TRect r, int percent, TColor color);
// `r` (clipped): channel := Round(channel - percent * (channel - colour) / 100), alpha := `alpha`.
void BlendRectWithColorAlpha(const TPixelPlane& bmp, TRect r, TColor color, int percent, Byte alpha);
// result := (weight * (first - second) + second * 256) >> 8 per colour channel, alpha untouched; with a
// `weights` plane each channel takes the same channel of its pixel as the weight. Nothing unless every
// plane given has first's size.
void BlendBitmaps(const TPixelPlane& result, const TPixelPlane& first, const TPixelPlane& second,
                  const TPixelPlane* weights, int weight);

}  // namespace tk
