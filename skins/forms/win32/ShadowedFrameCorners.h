// The frame corners of a window image drawn with a border window's shadow: where the skin cuts a corner
// (its fuchsia pixels), the shadow shows through.
//   CutShadowedFrameCorners(manager, cache, wholeShadow.get(), shadowMargins, titleMask, borderMask);
#pragma once

#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TsSkinManager;

// The top corners follow the title's border item `titleMask` (its full corner size) when there is one,
// else `borderMask` limited to 8 x 8 pixels; the bottom corners follow `borderMask`. `border` holds the
// whole shadow at the cache's size; the frame lies inside `shadow`'s margins.
void CutShadowedFrameCorners(TsSkinManager* manager, TBitmap* cache, TBitmap* border, const TRect& shadow,
                             int titleMask, int borderMask);

}  // namespace tk
