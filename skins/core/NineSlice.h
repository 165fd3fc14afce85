// The geometry of nine-slice painting: a state image cut by four margins into corners, edges and a centre,
// each mapped onto its place in a rectangle of any size, and the tiles that fill an edge or the centre.
// Corners are copied as they are; edges and the centre are tiled or stretched. Portable.
//   const TNineSliceMargins m = FitMargins({4, 4, 4, 4}, RectWidth(r), RectHeight(r));
//   for (const TSlice& s : NineSlices(r, m, x0, y0, stateWidth, stateHeight)) ...
#pragma once

#include <vector>

#include "toolkit/rtl/Rect.h"

namespace tk {

struct TNineSliceMargins {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TNineSliceMargins&, const TNineSliceMargins&) = default;
};

// The margins shrunk to a rectangle narrower or lower than they are together: each loses half the excess,
// the right (bottom) one the odd pixel more, and neither goes below 0.
TNineSliceMargins FitMargins(TNineSliceMargins m, int width, int height);

enum class TNineSlicePart { TopLeft, Left, Top, BottomLeft, Bottom, BottomRight, TopRight, Right, Centre };

struct TSlice {
  TNineSlicePart Part;
  TRect Dst;  // in the destination rectangle
  TRect Src;  // in the state image's bitmap
};

// The nine parts in the order they are painted, corners as they are and the rest to be filled, for the state
// image of stateWidth x stateHeight at (x0, y0) and rectangle `r`; none when the margins leave the image no
// centre.
std::vector<TSlice> NineSlices(const TRect& r, const TNineSliceMargins& m, int x0, int y0, int stateWidth,
                               int stateHeight);

struct TTileSpan {
  int Pos;
  int Length;
  friend bool operator==(const TTileSpan&, const TTileSpan&) = default;
};

// Tiles of `size` from `start` while a whole one fits before `end`, then one cut at `end`; none for a size of
// 0 or less.
std::vector<TTileSpan> TileSpans(int start, int end, int size);

}  // namespace tk
