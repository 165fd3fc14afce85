// 8-bit glow masks: blur and colour blending.
#include "skins/core/GlowMasks.h"

#include <algorithm>
#include <cmath>

#include "skins/core/PixelRects.h"
#include "skins/core/SkinColors.h"

namespace tk {
namespace {

constexpr int kMaxKernelSize = 100;
// Taps whose weights together stay below half a byte step change no rounded result.
constexpr double kNegligibleWeight = 1.0 / (2 * 255);

void Normalise(std::vector<double>& weights) {
  double sum = 0;
  for (double w : weights) sum += w;
  for (double& w : weights) w /= sum;
}

// One line of `count` bytes `step` apart convolved in place through `scratch`.
void BlurLine(Byte* line, int count, std::ptrdiff_t step, const TGaussianKernel& kernel,
              std::vector<Byte>& scratch) {
  for (int i = 0; i < count; ++i) {
    double sum = 0;
    for (int k = -kernel.Size; k <= kernel.Size; ++k) {
      const int source = std::clamp(i + k, 0, count - 1);
      sum += kernel.Weights[size_t(k + kernel.Size)] * line[source * step];
    }
    // Rounded half away from zero as lround does, without its library call: a glow blurs every pixel of
    // its mask twice, and the call took as long as the sums. The weights and samples are not negative.
    const long whole = static_cast<long>(sum);
    const long rounded = whole + (sum - static_cast<double>(whole) >= 0.5 ? 1 : 0);
    scratch[size_t(i)] = Byte(std::clamp(rounded, 0L, 255L));
  }
  for (int i = 0; i < count; ++i) line[i * step] = scratch[size_t(i)];
}

}  // namespace

TGaussianKernel MakeGaussianKernel(double radius) {
  std::vector<double> full(2 * kMaxKernelSize + 1);
  for (int i = -kMaxKernelSize; i <= kMaxKernelSize; ++i) {
    const double t = i / radius;
    full[size_t(i + kMaxKernelSize)] = std::exp(-t * t / 2);
  }
  Normalise(full);
  // The outermost taps whose weights, on both sides together, stay below the limit are left out.
  int size = 1;
  double outer = 0;
  for (int j = kMaxKernelSize; j >= 2; --j) {
    outer += 2 * full[size_t(j + kMaxKernelSize)];
    if (outer >= kNegligibleWeight) {
      size = j;
      break;
    }
  }
  TGaussianKernel kernel;
  kernel.Size = size;
  kernel.Weights.assign(full.begin() + (kMaxKernelSize - size), full.begin() + (kMaxKernelSize + size + 1));
  Normalise(kernel.Weights);
  return kernel;
}

void BlurPlane8(const TPixelPlane& plane, double radius) {
  if (!(radius > 0) || !plane.Bits || plane.PixelSize != 1 || plane.Width <= 0 || plane.Height <= 0) return;
  const TGaussianKernel kernel = MakeGaussianKernel(radius);
  std::vector<Byte> scratch(size_t(std::max(plane.Width, plane.Height)));
  for (int y = 0; y < plane.Height; ++y)
    BlurLine(plane.Bits + y * plane.Stride, plane.Width, 1, kernel, scratch);
  for (int x = 0; x < plane.Width; ++x) BlurLine(plane.Bits + x, plane.Height, plane.Stride, kernel, scratch);
}

void BlendColorThroughMask8(const TPixelPlane& dst, int x, int y, const TPixelPlane& mask, TColor color) {
  if (!HasPixels32(dst) || !mask.Bits || mask.PixelSize != 1) return;
  TRect r{x, y, x + mask.Width, y + mask.Height};
  if (!ClipToPlane(r, dst)) return;
  const Cardinal pixel = SwapRB(Cardinal(color));
  for (int row = r.Top; row < r.Bottom; ++row) {
    Cardinal* out = PixelRow(dst, row);
    const Byte* weights = mask.Bits + (row - y) * mask.Stride;
    for (int col = r.Left; col < r.Right; ++col) {
      const int v = weights[col - x];
      if (v == 255) continue;
      const Cardinal d = out[col];
      Cardinal result = 0;
      for (int n = 0; n < 3; ++n) {
        const int c = ChannelOf(pixel, n);
        result |= Cardinal(c + (ChannelOf(d, n) - c) * v / 255) << (8 * n);
      }
      const int alpha = ChannelOf(d, 3);
      out[col] = result | Cardinal(alpha + (255 - v) * (255 - alpha) / 255) << 24;
    }
  }
}

}  // namespace tk
