// Two-pass filtered resampling of 24- and 32-bit pixels.
#include "skins/core/Resampler.h"

#include <algorithm>
#include <cmath>

#include "toolkit/rtl/Exceptions.h"

namespace tk {

const char* const SSourceTooSmall = "Source bitmap is too small";

namespace {

constexpr double kPi = 3.14159265358979323846;

// The filter's reach in source pixels, kept as the 32-bit float it has always been.
double Radius(TResampleFilter filter) {
  static constexpr float kRadii[kResampleFilterCount] = {0.51f, 1.0f, 1.0f, 1.5f, 2.0f, 3.0f, 2.0f};
  return kRadii[static_cast<int>(filter)];
}

// The weight at signed distance `d`; the box takes its left edge and not its right one, so that a
// sample halfway between two pixels takes exactly one of them.
double Weight(TResampleFilter filter, double d) {
  const double x = std::fabs(d);
  switch (filter) {
    case TResampleFilter::Box:
      return x <= 0.5 && d != -0.5 ? 1.0 : 0.0;
    case TResampleFilter::Triangle:
      return 1.0 - x;
    case TResampleFilter::Hermite:
      return x * x * (2 * x - 3) + 1;
    case TResampleFilter::Bell:
      return x < 0.5 ? 0.75 - x * x : (x - 1.5) * (x - 1.5) / 2;
    case TResampleFilter::BSpline:
      return x < 1 ? x * x * (x / 2 - 1) + 2.0 / 3 : (2 - x) * (2 - x) * (2 - x) / 6;
    case TResampleFilter::WindowedSine:
      return x == 0 ? 1.0 : std::sin(kPi * x) * std::sin(x) / (kPi * x * x);
    case TResampleFilter::Mitchell:
      return x < 1 ? 7.0 / 6 * x * x * x - 2 * x * x + 8.0 / 9
                   : -7.0 / 18 * x * x * x + 2 * x * x - 10.0 / 3 * x + 16.0 / 9;
  }
  return 0;
}

// Mirrored at both edges, then held inside: a filter wider than the source reaches past the mirror too.
int SourceIndex(Int64 j, int size) {
  if (j < 0) j = -j;
  if (j >= size) j = 2 * Int64(size) - 1 - j;
  return static_cast<int>(std::clamp<Int64>(j, 0, size - 1));
}

// The 16.16 weights of one destination pixel, made to sum to exactly 1: sampled and rounded, a filter's
// weights miss it by a little, and a flat image would come out a level darker or lighter.
void NormaliseWeights(const std::vector<double>& weights, std::vector<TContributor>& contributors) {
  double total = 0;
  for (double w : weights) total += w;
  if (contributors.empty()) return;
  if (std::fabs(total) < 1e-9) total = 1;  // nothing to make whole: the weights as sampled
  int sum = 0;
  size_t largest = 0;
  for (size_t k = 0; k < weights.size(); ++k) {
    contributors[k].Weight = static_cast<int>(std::lrint(weights[k] / total * 65536));
    sum += contributors[k].Weight;
    if (std::fabs(weights[k]) > std::fabs(weights[largest])) largest = k;
  }
  contributors[largest].Weight += 65536 - sum;
}

}  // namespace

TContributorList MakeFilterContributors(int dstSize, int srcSize, std::ptrdiff_t stride,
                                        TResampleFilter filter) {
  TContributorList list(std::max(dstSize, 0));
  if (dstSize <= 0 || srcSize <= 0) return list;
  const double radius = Radius(filter);
  const double scale = dstSize < srcSize ? double(dstSize) / srcSize : 1.0;
  const double width = radius / scale;
  std::vector<double> weights;
  for (int i = 0; i < dstSize; ++i) {
    const double centre = double(srcSize) * i / dstSize;
    const auto first = static_cast<Int64>(std::floor(centre - width));
    const auto last = static_cast<Int64>(std::ceil(centre + width));
    weights.clear();
    for (Int64 j = first; j <= last; ++j) {
      const double d = (centre - double(j)) * scale;
      const double w = Weight(filter, d);
      if (std::fabs(d) >= radius || w == 0) continue;
      list[i].push_back({SourceIndex(j, srcSize) * stride, 0});
      weights.push_back(w * scale);
    }
    NormaliseWeights(weights, list[i]);
  }
  return list;
}

namespace {

// One line of `PixelSize`-byte pixels; the fixed size lets the channel loop unroll.
template <int PixelSize>
void ApplyContributorsOfSize(const TContributorList& list, const Byte* src, Byte* dst,
                             std::ptrdiff_t dstStep) {
  for (const auto& contributors : list) {
    for (int c = 0; c < PixelSize; ++c) {
      Int64 sum = 0;
      for (const TContributor& k : contributors) sum += Int64(k.Weight) * src[k.Offset + c];
      dst[c] = sum < 0 ? 0 : sum >= 0xFF0001 ? 255 : Byte(sum >> 16);
    }
    dst += dstStep;
  }
}

void ApplyContributorsFor(int pixelSize, const TContributorList& list, const Byte* src, Byte* dst,
                          std::ptrdiff_t dstStep) {
  if (pixelSize == 4)
    ApplyContributors32(list, src, dst, dstStep);
  else
    ApplyContributors24(list, src, dst, dstStep);
}

}  // namespace

void ApplyContributors24(const TContributorList& list, const Byte* src, Byte* dst, std::ptrdiff_t dstStep) {
  ApplyContributorsOfSize<3>(list, src, dst, dstStep);
}

void ApplyContributors32(const TContributorList& list, const Byte* src, Byte* dst, std::ptrdiff_t dstStep) {
  ApplyContributorsOfSize<4>(list, src, dst, dstStep);
}

void FreeContributors(TContributorList& list) { TContributorList().swap(list); }

void ResamplePixels(const TPixelPlane& src, const TPixelPlane& dst, TResampleFilter filter) {
  if (src.Width < 2 || src.Height < 2) throw Exception(SSourceTooSmall);
  if (dst.Width <= 0 || dst.Height <= 0) return;
  const int size = src.PixelSize;
  // Rows first, into a work plane of the new width and the old height.
  const std::ptrdiff_t workStride = std::ptrdiff_t(dst.Width) * size;
  std::vector<Byte> work(static_cast<std::size_t>(workStride) * src.Height);
  TContributorList across = MakeFilterContributors(dst.Width, src.Width, size, filter);
  for (int y = 0; y < src.Height; ++y)
    ApplyContributorsFor(size, across, src.Bits + y * src.Stride, work.data() + y * workStride, size);
  // A wide image's lists are large: the first is gone before the second is made.
  FreeContributors(across);
  const TContributorList down = MakeFilterContributors(dst.Height, src.Height, workStride, filter);
  for (int x = 0; x < dst.Width; ++x)
    ApplyContributorsFor(size, down, work.data() + std::ptrdiff_t(x) * size,
                         dst.Bits + std::ptrdiff_t(x) * size, dst.Stride);
}

}  // namespace tk
