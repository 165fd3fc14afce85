// A button's glyph on a skinned button.
#include "skins/core/win32/SkinButtonGlyph.h"

#include <algorithm>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/PixelRoutines.h"
#include "skins/core/win32/ScratchBitmaps.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

bool SingleDisabledGlyph = false;

namespace {

constexpr int kGreyFlag = 2, kPaleFlag = 1;

// The colour of the bottom-left pixel of image `index`, `width` wide, as a TColor.
TColor KeyOf(TBitmap* image, int index, int width) {
  return TColor(SwapRB(ReadPixel32(image, index * width, image->Height() - 1)) & 0xFFFFFF);
}

// The image to draw for `state`; -1 for none.
int ImageIndex(int state, bool down, bool enabled, int numGlyphs, bool single) {
  if (!enabled || state == 0) return 0;
  switch (state) {
    case 1:
      return single ? 0 : 1;
    case 2: {
      const int index = down ? 3 : 2;
      if (index < numGlyphs) return index;
      return single ? 0 : std::min(1, numGlyphs - 1);
    }
    case 3:
      // The held image is the fourth: a strip of three has none.
      return numGlyphs > 3 ? 3 : 0;
    default:
      return -1;
  }
}

}  // namespace

void DrawButtonGlyph(TBitmap* glyph, TBitmap* dst, const TRect& r, bool down, int blendPercent, int state,
                     int disabledFlags, bool enabled, int numGlyphs) {
  if (!glyph || glyph->Empty() || !dst) return;
  const int w = glyph->Width(), h = glyph->Height();
  // A 32-bit copy without alpha, so that a key pixel compares equal to its colour.
  TScratchBmp32 image(w, h);
  BitBlt(image->Canvas()->Handle(), 0, 0, w, h, glyph->Canvas()->Handle(), 0, 0, SRCCOPY);
  GdiFlush();
  SetRectAlpha(image.get(), TRect{0, 0, w, h}, 0, clNone);
  const int x = r.Left, y = r.Top;
  if (numGlyphs <= 1) {
    if (enabled && state == 0 && blendPercent >= 1)
      return BlendBitmapRect(dst, x, y, image.get(), TRect{0, 0, w - 1, h - 1}, blendPercent / 100.0,
                             clFuchsia);
    if (!enabled && (disabledFlags & kGreyFlag)) GrayscaleBitmap(image.get());
    // Read after greying: the key pixel has turned grey with the rest.
    const TColor key = KeyOf(image.get(), 0, w);
    if (!enabled && (disabledFlags & kPaleFlag))
      return BlendBitmapRect(dst, x, y, image.get(), TRect{0, 0, w - 1, h - 1}, 0.5,
                             TColor(SwapRB(Cardinal(key))));
    return CopyBitmapTransparent(dst, image.get(), x, y, key);
  }
  const int width = w / numGlyphs;
  const int index =
      ImageIndex(state, down, enabled, numGlyphs, glyph->PixelFormat() == pf4bit || SingleDisabledGlyph);
  if (width <= 0 || index < 0) return;
  const TRect src{index * width, 0, index * width + width - 1, h - 1};
  if (!enabled && state == 0 && blendPercent > 0)
    return BlendBitmapRect(dst, x, y, image.get(), src, blendPercent / 100.0, clFuchsia);
  CopyRectSkipColor(dst, image.get(), x, y, src, KeyOf(image.get(), enabled ? index : 0, width));
}

}  // namespace tk
