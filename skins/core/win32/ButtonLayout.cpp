// Where a skinned button puts its glyph and its caption.
#include "skins/core/win32/ButtonLayout.h"

#include <algorithm>

#include "skins/core/SkinUtils.h"

namespace tk {

// Computes both places relative to the client's corner, which is added only in the result. Reading
// direction first settles the layout, then margins and spacings of -1 are resolved, and the switch
// places glyph and caption from those values, so this order matters.
TButtonLayoutPlaces CalcButtonLayout(const TRect& client, TSize glyph, TSize caption, TButtonLayout layout,
                                     TAlignment alignment, int margin, int spacing, bool rightToLeft) {
  if (rightToLeft && layout == blGlyphLeft)
    layout = blGlyphRight;
  else if (rightToLeft && layout == blGlyphRight)
    layout = blGlyphLeft;
  const int W = RectWidth(client, false), H = RectHeight(client, false);
  const int gw = glyph.cx, gh = glyph.cy, cw = caption.cx, ch = caption.cy;
  const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
  TPoint g, c;
  int captionWidth = cw;
  // Across the layout's axis both are centred.
  if (horizontal)
    g.Y = (H - gh + 1) / 2, c.Y = (H + 1 - ch) / 2;
  else
    g.X = (W - gw + 1) / 2, c.X = (W + 1 - cw) / 2;

  // With only one of the two present there is no gap, and a spacing of -1 becomes 0 before the
  // sharing below.
  if (cw == 0 || gw == 0) spacing = 0;
  const int S = horizontal ? W : H, gs = horizontal ? gw : gh, cs = horizontal ? cw : ch;
  if (margin == -1 && spacing == -1) {
    // For 100 pixels, a glyph of 16 and a caption of 40, both become 44 / 3 = 14.
    spacing = margin = (S - gs - cs) / 3;
  } else if (margin == -1) {
    // Centred, the margin is half of what is left, rounded towards zero when the two do not fit.
    margin = alignment == taCenter ? (S - (spacing + gs + cs) + 1) / 2 : 2;
  } else if (spacing == -1) {
    spacing = (S - margin - gs - cs) / 2;
  }

  switch (layout) {
    case blGlyphLeft:
      if (alignment == taLeftJustify) {
        g.X = margin;
        c.X = margin + gw + spacing;
        // Only here is the caption narrowed: at width 60, margin 4, glyph 16 and spacing 4 it
        // starts at 24 and gets at most 32.
        captionWidth = std::min(cw, W - margin - c.X);
      } else if (alignment == taRightJustify) {
        c.X = W - margin - cw;
        g.X = c.X - spacing - gw;
      } else {
        g.X = std::max((W - cw - spacing - gw) / 2, margin);
        c.X = g.X + gw + spacing;
      }
      break;
    case blGlyphRight:
      if (alignment == taLeftJustify) {
        c.X = margin;
        g.X = margin + cw + spacing;
      } else if (alignment == taRightJustify) {
        g.X = W - margin - gw;
        c.X = g.X - spacing - cw;
      } else {
        c.X = (W - cw - spacing - gw) / 2;
        g.X = c.X + cw + spacing;
      }
      break;
    case blGlyphTop:
      g.Y = (H - gh - spacing - ch) / 2;
      c.Y = g.Y + gh + spacing;
      break;
    case blGlyphBottom:
      // Measured from the bottom, so an odd leftover pixel lands above the caption: height 50,
      // glyph 16, spacing 4 and caption 13 leave 17, putting the glyph at 26 and the caption at 9.
      g.Y = H - (H - gh - spacing - ch) / 2 - gh;
      c.Y = g.Y - spacing - ch;
      break;
  }
  return {{client.Left + g.X, client.Top + g.Y},
          {client.Left + c.X, client.Top + c.Y, client.Left + c.X + captionWidth, client.Top + c.Y + ch}};
}

}  // namespace tk
