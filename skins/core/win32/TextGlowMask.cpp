// A text's glow mask kept between paints.
#include "skins/core/win32/TextGlowMask.h"

#include <cstring>

#include "skins/core/win32/TextGlow.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"

namespace tk {

bool TsTextGlowMask::Key::operator==(const Key& other) const {
  // LOGFONTA is plain data whose unused name bytes the font leaves zeroed, so bytes compare as fields do.
  return Text == other.Text && std::memcmp(&Font, &other.Font, sizeof Font) == 0 && Width == other.Width &&
         Height == other.Height && GlowSize == other.GlowSize && Flags == other.Flags &&
         Format == other.Format;
}

void TsTextGlowMask::Draw(TBitmap* bmp, const WideString& text, const TRect& r, TColor color, int glowSize,
                          int flags, UINT format, const TRect* clip) {
  if (!bmp || text.empty()) return;
  Key key{text,  bmp->Canvas()->Font()->LogFont(), r.Right - r.Left, r.Bottom - r.Top, glowSize, flags,
          format};
  if (!FMask || !(key == FKey)) {
    // DrawTextGlow keeps a mask of the right size as it is: without one it renders the text afresh.
    FMask.reset();
    FKey = std::move(key);
    ++FRenders;
  }
  DrawTextGlow(bmp, text, r, FMask, color, glowSize, flags, format, clip);
}

void TsTextGlowMask::Clear() { FMask.reset(); }

}  // namespace tk
