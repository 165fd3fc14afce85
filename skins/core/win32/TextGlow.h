// A soft glow of colour around skinned text: the text rendered into an 8-bit mask, blurred, and the colour
// laid onto a 32-bit bitmap through it.
//   TOwned<TBitmap> mask;                     // kept while the text and its rectangle stay the same
//   DrawTextGlow(cache, caption, r, mask, glowColor, glowSize, kGlowAllSides, DT_CENTER | DT_SINGLELINE);
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// Gaussian blur of an 8-bit DIB in place; nothing for other formats, device-dependent bitmaps or a radius
// of 0 or less.
void BlurBitmap8(TBitmap* bmp, double radius);

// The sides the glow's text is drawn again one pixel towards, thickening it before the blur.
enum : int {
  kGlowLeft = 0x1,
  kGlowUp = 0x2,
  kGlowRight = 0x4,
  kGlowDown = 0x8,
  kGlowAllSides = 0xF,
};

// `color`'s glow around `text` (drawn by DrawText with `format` in bmp's canvas font into `r`) laid onto the
// 32-bit `bmp`, one pixel right of and below the text, `glowSize` + 4 pixels beyond it on every side, but
// only inside `clip` when one is given (a control's text keeps to the rectangle it is written in).
// `maskCache` (the caller's) holds the blurred mask: one of the mask's size is used as it is, else it is
// made (or remade) and rendered.
void DrawTextGlow(TBitmap* bmp, const WideString& text, const TRect& r, TOwned<TBitmap>& maskCache,
                  TColor color, int glowSize, int flags, UINT format, const TRect* clip = nullptr);

}  // namespace tk
