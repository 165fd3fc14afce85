// The geometry of the plain nine-slice copy between bitmaps: L-shaped corners, four edges each tiled or
// stretched, and a centre. Portable; win32/BitmapNineSlice.h copies the parts.
//   for (const TNineSliceCopy& part : BitmapNineSliceParts(dst, src, margins, inner, modes, 1, true)) ...
#pragma once

#include <vector>

#include "toolkit/rtl/Rect.h"

namespace tk {

// One part: `Src` copied onto `Dst`, stretched or tiled from Dst's top-left (the last tiles cut).
struct TNineSliceCopy {
  TRect Dst;
  TRect Src;
  bool Stretch = false;
  friend bool operator==(const TNineSliceCopy&, const TNineSliceCopy&) = default;
};

// The parts of `srcRect` fitted to `dstRect`, in the order they are copied (centre, edges, corners).
// `margins` and `innerMargins` are four values each (Left, Top, Right, Bottom): a corner is `margins` wide
// for its first min(inner, margin) rows from the outer edge and the narrower of its two widths below them;
// an edge is that narrower width thick and runs between the corners' margins. `edgeModes` gives each edge's
// mode the same way (0 tiles, 1 stretches); an edge whose source length is 0 or less is left out. The
// centre only with `fillCentre`: `centreMode` 1 stretches it, 0 tiles it, when both its sizes are positive.
std::vector<TNineSliceCopy> BitmapNineSliceParts(const TRect& dstRect, const TRect& srcRect,
                                                 const TRect& margins, const TRect& innerMargins,
                                                 const TRect& edgeModes, int centreMode, bool fillCentre);

}  // namespace tk
