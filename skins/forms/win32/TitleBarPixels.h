// The pixel routines a title bar's pictures are made with: 32-bit pixels in memory order blue, green, red,
// alpha, clFuchsia (0x00FF00FF) standing for transparent pixels. All of them clip to their bitmaps.
//   PremultiplyOpaque(plate);                    // a 24-bit picture made ready for a layered window
//   DrawNineSlice(dst, plate, r, {17, 0, 34, 20}, {8, 2, 8, 4});
#pragma once

#include "skins/core/SkinColors.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;

// The red and blue bytes of a colour exchanged (SwapRB under the title bar's name).
inline TColor ExchangeRedBlue(TColor color) { return TColor(SwapRB(Cardinal(color))); }
// Every pixel of `r` := `color` with alpha 255; a bitmap one pixel high is filled along its width.
void FillRect32(TBitmap* bmp, TRect r, TColor color);
// The alpha byte of every pixel of `r` := `alpha`, fuchsia pixels left alone with `skipTransparent`.
void SetAlphaInRect(TBitmap* bmp, TRect r, Byte alpha, bool skipTransparent);
// Every pixel but fuchsia ones: alpha := 255 - alpha, colour bytes multiplied by that alpha (>> 8). A
// 24-bit picture made 32-bit (alpha 0) becomes opaque and premultiplied.
void PremultiplyOpaque(TBitmap* bmp);
// `srcRect` of `src` to (x, y) of `dst`, fuchsia pixels left out.
void CopyKeyedPixels(TBitmap* dst, TBitmap* src, int x, int y, const TRect& srcRect);
// `srcRect` of `src` into `dstRect` of `dst`: the corners (of `margins`' sizes) copied keyed, the edges and
// the centre stretched.
void DrawNineSlice(TBitmap* dst, TBitmap* src, const TRect& dstRect, const TRect& srcRect,
                   const TRect& margins);
// The size of `text` in `font` on the screen; 0 x 0 when it cannot be measured.
TSize GetTextSize(HFONT font, const WideString& text);

}  // namespace tk
