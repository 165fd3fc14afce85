// Wide canvas text, through the canvas's own wide text calls.
#include "unicode_controls/win32/WideCanvas.h"

#include "toolkit/graphics/Canvas.h"

namespace tk {

TK_IMPLEMENT_CLASS(TUniPicture, TPicture)

void WideCanvasTextOut(TCanvas* canvas, int x, int y, const WideString& text) { canvas->TextOut(x, y, text); }

TSize WideCanvasTextExtent(TCanvas* canvas, const WideString& text) { return canvas->TextExtent(text); }

int WideCanvasTextWidth(TCanvas* canvas, const WideString& text) {
  return WideCanvasTextExtent(canvas, text).cx;
}

int WideCanvasTextHeight(TCanvas* canvas, const WideString& text) {
  return WideCanvasTextExtent(canvas, text).cy;
}

}  // namespace tk
