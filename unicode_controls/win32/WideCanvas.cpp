// Wide canvas text, through the canvas's own wide text calls.
#include "unicode_controls/win32/WideCanvas.h"

#include "toolkit/graphics/Canvas.h"
#include "unicode_controls/win32/WideCalls.h"

namespace tk {

// Passes wide text to the canvas's own output and measuring calls, and draws formatted text in a
// rectangle straight on its device context. Width and height each measure the text anew, so a
// caller needing both does better with the extent.
TK_IMPLEMENT_CLASS(TUniPicture, TPicture)

void WideCanvasTextOut(TCanvas* canvas, int x, int y, const WideString& text) { canvas->TextOut(x, y, text); }

TSize WideCanvasTextExtent(TCanvas* canvas, const WideString& text) { return canvas->TextExtent(text); }

int WideCanvasTextWidth(TCanvas* canvas, const WideString& text) {
  return WideCanvasTextExtent(canvas, text).cx;
}

int WideCanvasTextHeight(TCanvas* canvas, const WideString& text) {
  return WideCanvasTextExtent(canvas, text).cy;
}

int WideCanvasDrawText(TCanvas* canvas, const WideString& text, TRect& rect, UINT flags) {
  canvas->Changing();
  canvas->TextExtent(WideString());  // selects the font and its colour
  HDC dc = canvas->Handle();
  // DrawText would otherwise fill behind the characters. The old mode is put back because the
  // device context belongs to the canvas.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const int height = WideDrawText(dc, text.c_str(), -1, reinterpret_cast<RECT*>(&rect), flags);
  SetBkMode(dc, oldMode);
  canvas->Changed();
  return height;
}

}  // namespace tk
