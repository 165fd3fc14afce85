// 8-bit glow masks of skinned text: their Gaussian blur and the colour they lay onto 32-bit pixels. A mask
// byte is the weight of what the destination holds: 0 where the text is, 255 where it leaves the pixel.
// Portable: the Windows forms over bitmaps (win32/TextGlow.h) hand their scan lines here.
#pragma once

#include <vector>

#include "skins/core/Resampler.h"
#include "toolkit/base/ColorValues.h"

namespace tk {

// Gaussian weights for the offsets -Size..Size (Weights[i + Size]), summing to 1.
struct TGaussianKernel {
  std::vector<double> Weights;
  int Size = 0;
};
// The kernel of `radius` (above 0): w(i) = exp(-(i / radius)² / 2) over -100..100, cut where the taps left
// out would move a byte value by less than half a step, never below -1..1.
TGaussianKernel MakeGaussianKernel(double radius);

// Blurs the 8-bit plane (PixelSize 1) in place, rows first, then columns, a line's ends repeated beyond
// it. Each result is rounded to the nearest byte: truncating would turn a flat 255 into 254 wherever the
// weights' floating sum falls short of 1. A radius of 0 or less leaves the plane as it is.
void BlurPlane8(const TPixelPlane& plane, double radius);

// Lays `color` onto the 32-bit `dst` through the 8-bit `mask` placed at (x, y), cut to dst: for a mask
// byte v below 255, channel := colour + (channel - colour) * v / 255 and alpha := alpha + (255 - v) *
// (255 - alpha) / 255, both rounded towards zero.
void BlendColorThroughMask8(const TPixelPlane& dst, int x, int y, const TPixelPlane& mask, TColor color);

}  // namespace tk
