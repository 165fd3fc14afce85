// The geometry of the plain nine-slice copy between bitmaps.
#include "skins/core/BitmapNineSlice.h"

#include <algorithm>

namespace tk {

namespace {

// Cuts a source and a destination rectangle into matching parts and returns them as a list,
// without touching a pixel. Distances are measured inwards from the outer sides of both
// rectangles, so borders keep their thickness and just the lengths between them differ. Each part
// passes one filter for empty areas, and the order of the list matters where parts overlap.
bool HasArea(const TRect& r) { return r.Right > r.Left && r.Bottom > r.Top; }

}  // namespace

// With all margins 10, inner margins 4, a 30x30 source and a 100x50 destination at 0,0, the
// borders are 4 thick. The centre fills (4,4)-(96,46), the top edge (10,0)-(90,4), and the top
// left corner is (0,0)-(10,4) plus (0,4)-(4,10).
std::vector<TNineSliceCopy> BitmapNineSliceParts(const TRect& d, const TRect& s, const TRect& m,
                                                 const TRect& inner, const TRect& edgeModes, int centreMode,
                                                 bool fillCentre) {
  // Rows of full corner width at the top and bottom; the edges' thickness.
  const Longint fullTop = std::min(inner.Top, m.Top), fullBottom = std::min(inner.Bottom, m.Bottom);
  const Longint left = std::min(m.Left, inner.Left), right = std::min(m.Right, inner.Right);
  const Longint top = fullTop, bottom = fullBottom;
  std::vector<TNineSliceCopy> parts;
  const auto add = [&](TRect dst, TRect src, bool stretch) {
    // A destination 15 wide with side margins of 10 would put the top edge from 10 to 5, so it is
    // dropped; the corners stay whole and overlap, the right one copied last.
    if (HasArea(dst) && HasArea(src)) parts.push_back({dst, src, stretch});
  };
  if (fillCentre) {
    const TRect dst{d.Left + left, d.Top + top, d.Right - right, d.Bottom - bottom};
    const TRect src{s.Left + left, s.Top + top, s.Right - right, s.Bottom - bottom};
    add(dst, src, centreMode == 1);
  }
  // Edges between the corners' margins, each as thick as the narrower of its two margins.
  add({d.Left + m.Left, d.Top, d.Right - m.Right, d.Top + top},
      {s.Left + m.Left, s.Top, s.Right - m.Right, s.Top + top}, edgeModes.Top == 1);
  add({d.Left + m.Left, d.Bottom - bottom, d.Right - m.Right, d.Bottom},
      {s.Left + m.Left, s.Bottom - bottom, s.Right - m.Right, s.Bottom}, edgeModes.Bottom == 1);
  add({d.Left, d.Top + m.Top, d.Left + left, d.Bottom - m.Bottom},
      {s.Left, s.Top + m.Top, s.Left + left, s.Bottom - m.Bottom}, edgeModes.Left == 1);
  add({d.Right - right, d.Top + m.Top, d.Right, d.Bottom - m.Bottom},
      {s.Right - right, s.Top + m.Top, s.Right, s.Bottom - m.Bottom}, edgeModes.Right == 1);
  // L-shaped corners: full width along the outer rows, the edge's thickness further in.
  const auto corner = [&](Longint dx, Longint sx, Longint w, Longint narrowDx, Longint narrowSx,
                          Longint narrowW, bool atTop) {
    const Longint full = atTop ? fullTop : fullBottom, height = atTop ? m.Top : m.Bottom;
    const Longint dOuter = atTop ? d.Top : d.Bottom - full, sOuter = atTop ? s.Top : s.Bottom - full;
    add({dx, dOuter, dx + w, dOuter + full}, {sx, sOuter, sx + w, sOuter + full}, false);
    // The narrow arm lies on the centre's side of the full rows: with a bottom margin of 10 and 4
    // full rows it covers the rows from 10 up to 4 above the lower side.
    const Longint dInner = atTop ? d.Top + full : d.Bottom - height,
                  sInner = atTop ? s.Top + full : s.Bottom - height;
    add({narrowDx, dInner, narrowDx + narrowW, dInner + height - full},
        {narrowSx, sInner, narrowSx + narrowW, sInner + height - full}, false);
  };
  corner(d.Left, s.Left, m.Left, d.Left, s.Left, left, true);
  corner(d.Right - m.Right, s.Right - m.Right, m.Right, d.Right - right, s.Right - right, right, true);
  corner(d.Left, s.Left, m.Left, d.Left, s.Left, left, false);
  corner(d.Right - m.Right, s.Right - m.Right, m.Right, d.Right - right, s.Right - right, right, false);
  return parts;
}

}  // namespace tk
