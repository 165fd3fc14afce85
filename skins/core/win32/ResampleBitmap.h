// Filtered resampling of bitmaps: skin images scaled where StretchBlt's quality would show.
#pragma once

#include "skins/core/Resampler.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// `src` resampled into `dst` of newWidth x newHeight. A 32-bit source keeps its alpha; any other becomes
// 24-bit in place first, and `dst` takes its format. Equal sizes copy; a size of 0 or less makes nothing; a
// source narrower or lower than 2 pixels raises Exception "Source bitmap is too small".
void ResampleBitmap(TBitmap* src, TBitmap* dst, int newWidth, TResampleFilter filter, int newHeight);

}  // namespace tk
