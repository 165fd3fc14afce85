// The blurred glow mask of one text, kept by its owner (a control's skin data) from one paint to the next:
// rendering and blurring the mask costs far more than laying the glow through it, and a control paints the
// same caption over and over.
//   TsTextGlowMask glow;                          // a member of the text's owner
//   glow.Draw(cache, caption, r, glowColor, glowSize, kGlowAllSides, DT_CENTER | DT_SINGLELINE);
#pragma once

#include <cstdint>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TsTextGlowMask {
 public:
  // DrawTextGlow's glow onto `bmp`, through the kept mask while everything the mask's pixels depend on (the
  // text, bmp's canvas font, the rectangle's size, the glow size, the sides and the format) is what it was
  // last time; otherwise the mask is rendered anew. The colour, the rectangle's position and the clip
  // (DrawTextGlow's) are free.
  void Draw(TBitmap* bmp, const WideString& text, const TRect& r, TColor color, int glowSize, int flags,
            UINT format, const TRect* clip = nullptr);
  // Frees the mask: the next Draw renders one.
  void Clear();
  // How many masks Draw has rendered so far.
  std::uint32_t Renders() const { return FRenders; }

 private:
  struct Key {
    WideString Text;
    LOGFONTA Font{};
    int Width = 0, Height = 0, GlowSize = 0, Flags = 0;
    UINT Format = 0;
    bool operator==(const Key& other) const;
  };

  TOwned<TBitmap> FMask;
  Key FKey;
  std::uint32_t FRenders = 0;
};

}  // namespace tk
