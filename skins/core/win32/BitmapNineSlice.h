// The plain nine-slice copy between bitmaps (geometry: BitmapNineSlice.h), with BitBlt and StretchBlt: no
// mask, no alpha.
#pragma once

#include "skins/core/BitmapNineSlice.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

void PaintBitmapNineSlice(TBitmap* dst, TBitmap* src, const TRect& dstRect, const TRect& srcRect,
                          const TRect& margins, const TRect& innerMargins, const TRect& edgeModes,
                          int centreMode, bool fillCentre);

}  // namespace tk
