// The holes a border mask cuts into a window's region: the fuchsia runs of its corners' outer rows, one
// rectangle per run. Portable; win32/BorderHoleRects.h reads the items' images.
//   TAOR holes;
//   AddBorderHoleRects(holes, windowWidth, mask, /*bottom=*/false, 0, image, width, height, read);
#pragma once

#include <vector>

#include "skins/core/SkinData.h"

namespace tk {

// Rectangles, as the region code collects them.
using TAOR = std::vector<TRect>;

// Appends the 1-pixel-high runs of fuchsia (0x00FF00FF) pixels of the first state image's top BorderTop
// rows (with `bottom`, its last BorderBottom rows) in the left corner (BorderLeft wide, placed at x 0) and
// the right one (BorderRight wide, placed at the right of a window `width` wide), row n of them at y + n.
// `image` is `imageWidth` x `imageHeight` pixels read through `read`; pixels outside it are none.
void AddBorderHoleRects(TAOR& rects, int width, const TsMaskData& mask, bool bottom, int y, const void* image,
                        int imageWidth, int imageHeight, TMaskPixelReader read);

}  // namespace tk
