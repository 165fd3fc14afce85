// A window region with the holes its skin's border items cut into its corners, and the query that tells
// whether another library owns the region.
//   HRGN region = RegionWithHoles(0, 0, width, height, holes);   // the caller owns the region
#pragma once

#include "skins/core/BorderHoles.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// Another component library owns a skinned window's region when the window answers this query with its
// argument: the skin then leaves the region alone.
inline constexpr UINT kRegionOwnerQuery = 0xBC4D;
inline constexpr WPARAM kRegionOwnerAnswer = 16802;

// The rectangle (x, y, x + width, y + height) without each non-empty rectangle of `holes` moved by (x, y).
inline HRGN RegionWithHoles(int x, int y, int width, int height, const TAOR& holes) {
  HRGN region = CreateRectRgn(x, y, x + width, y + height);
  for (const TRect& r : holes) {
    if (IsRectEmpty(r)) continue;
    HRGN hole = CreateRectRgn(r.Left + x, r.Top + y, r.Right + x, r.Bottom + y);
    CombineRgn(region, region, hole, RGN_DIFF);
    DeleteObject(hole);
  }
  return region;
}

}  // namespace tk
