// A button's glyph on a skinned button: one image, or a strip of images for the up, disabled, down and
// held states, each with the colour of its bottom-left pixel transparent.
//   DrawButtonGlyph(glyph, bmp, glyphRect, /*down=*/false, 0, state, 2, control->Enabled(), 4);
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// While set, a strip's disabled and down images are not used: its first image stands for them.
extern bool SingleDisabledGlyph;

// Draws `glyph` (a strip of `numGlyphs` images side by side) at r's top-left of the 32-bit `dst` for
// `state` (0 normal, 1 hot, 2 pressed, 3 held; any other draws nothing). A disabled single image turns grey
// with `disabledFlags` bit 2 and pale with bit 1; `blendPercent` fades the normal image towards what lies
// beneath.
void DrawButtonGlyph(TBitmap* glyph, TBitmap* dst, const TRect& r, bool down, int blendPercent, int state,
                     int disabledFlags, bool enabled, int numGlyphs);

}  // namespace tk
