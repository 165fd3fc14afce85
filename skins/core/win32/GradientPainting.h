// Skin gradients on 32-bit bitmaps: the vertical and horizontal bands of Gradients.h over the bitmaps'
// scan lines, and the four-triangle fill through the system's GradientFill (SkinBindings), which paints
// nothing where the system lacks it.
#pragma once

#include "skins/core/Gradients.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Paints `grad` into `r` of the 32-bit `bmp` in the first stop's mode. The triangles meet at r's centre:
// the top-left corner takes stop 0's first colour, the centre stop 1's, then the top-right, bottom-right
// and bottom-left corners stops 2, 3 and 4; a missing stop repeats the colour before.
void PaintGradient(TBitmap* bmp, const TRect& r, const TsGradArray& grad, int extraHeight);
// The bands with the tile `srcRect` of the 32-bit `image` blended over them (Gradients.h).
void PaintGradientTextured(TBitmap* bmp, const TRect& r, const TsGradArray& grad, TBitmap* image,
                           const TRect& srcRect, int imageWeight, Byte alpha);

}  // namespace tk
