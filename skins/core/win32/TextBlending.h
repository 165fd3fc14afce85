// Text laid onto 32-bit skin bitmaps by its anti-aliased rendering, so that the text keeps its smoothing
// over any background, plain or with a one-pixel contour in four colours.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// `text` drawn by DrawText with `format` into `r` of the 32-bit `bmp` in `color` and the font of bmp's
// canvas, blended by the rendering's coverage; cut at the bitmap's edges.
void DrawTextBlended(TBitmap* bmp, const WideString& text, TColor color, UINT format, const TRect& r);

// The colours of a contoured text: the text's own and the contour's on each side, -1 for none there.
struct TsContourColors {
  TColor Font = 0;
  TColor Left = -1;
  TColor Top = -1;
  TColor Right = -1;
  TColor Bottom = -1;
};
// `text` drawn blended in colors.Font; with `contoured` first in each contour colour one pixel to its
// side. Nothing for an empty text or rectangle.
void DrawTextContoured(TBitmap* bmp, const WideString& text, bool contoured, UINT format,
                       const TsContourColors& colors, const TRect& r);

}  // namespace tk
