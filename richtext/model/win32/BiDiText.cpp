// Painting part of a bidirectional text run through the system's character placement.
#include "richtext/model/win32/BiDiText.h"

#include "richtext/model/CharPlacement.h"
#include "richtext/model/UnicodeText.h"
#include "richtext/model/win32/GdiTextMeasurer.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

bool DrawBiDiText(Longint x, Longint y, Longint expectedWidth, Longint height, std::string_view text,
                  TCanvas* canvas, int from, int to, Byte options) {
  const int length = GetItemTextLength(text, options);
  if (from < 1 || to > length || from > to) return false;
  canvas->TextExtent(AnsiString("-"));  // the font selected into the device context before placing
  TRPGdiCharPlacer placer(canvas->Handle());
  TRPCharPlacement placed;
  if (!PlaceChecked(placer, text, options, expectedWidth, placed)) return false;
  // Each stretch clipped to its rectangle; the opaque output fills it with the selection's background.
  const TBrushStyle saved = canvas->Brush()->Style();
  canvas->Brush()->SetStyle(bsSolid);
  const bool unicode = options & rpUnicodeOption;
  const WideString wide = unicode ? RawUnicodeToWide(text) : WideString();
  for (const TRPVisualSpan& span : VisualSpans(placed, length, from, to)) {
    const TRect r{x + span.X, y, x + span.X + span.Width, y + height};
    if (unicode)
      canvas->TextRect(r, x, y, wide);
    else
      canvas->TextRect(r, x, y, AnsiString(text));
  }
  canvas->Brush()->SetStyle(saved);
  return true;
}

bool DrawBiDiTextIfNeeded(Longint x, Longint y, Longint expectedWidth, Longint height, std::string_view text,
                          TCanvas* canvas, int from, int to, Byte options, bool biDiActive) {
  return biDiActive && DrawBiDiText(x, y, expectedWidth, height, text, canvas, from, to, options);
}

}  // namespace tk
