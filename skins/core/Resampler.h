// Two-pass filtered resampling of 24- and 32-bit pixels: each pass is a list of contributors per
// destination pixel (source byte offsets and 16.16 weights), computed once and applied along every line.
#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

extern const char* const SSourceTooSmall;  // "Source bitmap is too small"

// The seven filters, by their numbers in skin settings.
enum class TResampleFilter { Box, Triangle, Hermite, Bell, BSpline, WindowedSine, Mitchell };
constexpr int kResampleFilterCount = 7;

struct TContributor {
  std::ptrdiff_t Offset;  // bytes from the start of the source line
  int Weight;             // 16.16 fixed point; may be negative
};
using TContributorList = std::vector<std::vector<TContributor>>;  // one list per destination pixel

// The contributors of a pass from `srcSize` pixels to `dstSize`, a source pixel being `stride` bytes
// from the next. Sources are mirrored at both edges and kept inside them however far the filter reaches.
TContributorList MakeFilterContributors(int dstSize, int srcSize, std::ptrdiff_t stride,
                                        TResampleFilter filter);
// One line: destination pixel i (`dstStep` bytes from the previous) of 3 or 4 bytes from the contributors
// of list entry i, each channel clamped to 0..255.
void ApplyContributors24(const TContributorList& list, const Byte* src, Byte* dst, std::ptrdiff_t dstStep);
void ApplyContributors32(const TContributorList& list, const Byte* src, Byte* dst, std::ptrdiff_t dstStep);
// Empties the list and gives its memory back.
void FreeContributors(TContributorList& list);

// Pixels in memory: `Stride` bytes from one row to the next (negative for bottom-up bitmaps).
struct TPixelPlane {
  Byte* Bits = nullptr;  // row 0; borrowed: the bitmap's or buffer's memory
  int Width = 0;
  int Height = 0;
  std::ptrdiff_t Stride = 0;
  int PixelSize = 4;  // 3 or 4
};

// Resamples all of `src` into all of `dst` (same pixel size), rows first. A source narrower or lower
// than 2 pixels raises Exception "Source bitmap is too small".
void ResamplePixels(const TPixelPlane& src, const TPixelPlane& dst, TResampleFilter filter);

}  // namespace tk
