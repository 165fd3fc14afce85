// The holes a border item cuts into a window's region, read from the item's image (BorderHoles.h).
#pragma once

#include "skins/core/BorderHoles.h"

namespace tk {

// The fuchsia runs of border item `mask`'s corner rows (the top ones, or with `bottom` the bottom ones) as
// rectangles of a window `width` wide, the first row at `y`.
void AddBorderHoleRects(TAOR& rects, int width, const TsMaskData& mask, bool bottom, int y);

}  // namespace tk
