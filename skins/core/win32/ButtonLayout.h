// Where a skinned button puts its glyph and its caption.
#pragma once

#include "toolkit/controls/ButtonGlyph.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

struct TButtonLayoutPlaces {
  TPoint GlyphPos;
  TRect CaptionRect;
};

// The glyph and caption placed in `client`: centred across the layout's axis, along it by `margin` (from
// the edge) and `spacing` (between the two), each -1 for "share what is left"; the alignment applies to
// glyphs left and right of the caption. Right-to-left reading exchanges left and right glyphs.
TButtonLayoutPlaces CalcButtonLayout(const TRect& client, TSize glyph, TSize caption, TButtonLayout layout,
                                     TAlignment alignment, int margin, int spacing, bool rightToLeft);

}  // namespace tk
