// Whole rows of 8-bit RGB and RGBA samples moved into the chunk codec's buffer: colour in the bitmap's
// blue, green, red order, alpha into its own plane.
#pragma once

#include <cstddef>

#include "toolkit/base/Types.h"

namespace tk {

// `count` pixels of `rgba` as blue, green, red into `bgr` and their alphas into `alpha`. Writes nothing past
// the 3 x `count` bytes of `bgr` (a bottom-up buffer's next row in memory may already hold its pixels).
void RgbaRowToBgrAndAlpha(const Byte* rgba, Byte* bgr, Byte* alpha, std::size_t count);
// `count` pixels of `rgb` as blue, green, red into `bgr`, the same 3 x `count` bytes.
void RgbRowToBgr(const Byte* rgb, Byte* bgr, std::size_t count);

}  // namespace tk
