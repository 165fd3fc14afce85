// A window region with the holes its skin's border items cut into its corners, and the query that tells
// whether another library owns the region.
//   HRGN region = RegionWithHoles(0, 0, width, height, holes);   // the caller owns the region
#pragma once

#include "skins/core/BorderHoles.h"
#include "skins/core/win32/SkinMessages.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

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
