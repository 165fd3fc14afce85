// The system's caption font for the skinned title.
#include "skins/forms/win32/CaptionFont.h"

#include "skins/core/win32/SystemSettings.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"

namespace tk {

void SetCanvasCaptionFont(TCanvas* canvas, Byte charset) {
  HFONT font = CreateCaptionFont();
  if (!font) return;
  // Adopted at once, so that no path out of a paint leaves the handle behind.
  TFont* canvasFont = canvas->Font();
  canvasFont->SetHandle(font);
  canvasFont->SetCharset(charset);
}

}  // namespace tk
