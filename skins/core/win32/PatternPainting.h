// The pattern layer of a section background: a picture of the pattern array tiled, or a pattern item's
// image drawn in its draw mode (PatternModes.h), plainly or, for an item with mask rows, over what lies
// behind.
//   TRect rest = r;
//   PaintPattern(bmp->Canvas(), rest, nullptr, item.DrawMode, &item);  // rest: left for the colour
#pragma once

#include "skins/core/SkinData.h"
#include "skins/core/win32/SkinGraphics.h"

namespace tk {

class TCanvas;
class TGraphic;

// `picture`, when it has a size, tiled over `r`; else the first state image of `item` drawn in `mode` with
// BitBlt or StretchBlt. `r` becomes the part left uncovered (empty when none is); nothing is drawn, and
// `r` stays, for an item without a state image or an unknown mode.
void PaintPattern(TCanvas* canvas, TRect& r, TGraphic* picture, int mode, const TsMaskData* item);
// The state image of an item with mask rows tiled over `r` of `bmp` through its mask onto the background
// `cache` gives (CopyMasterRectOverBackground). Mode 0 tiles all of `r`, cutting the last tiles; mode 10
// whole tiles only, the right column and bottom row left over taking the ready cache's pixels or its colour.
void PaintPatternMasked(TBitmap* bmp, const TRect& r, const TsBackgroundCache& cache, int mode,
                        const TsMaskData& item);

}  // namespace tk
