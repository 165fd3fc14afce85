// Wide text output and measuring on a toolkit canvas, and the picture type of the Unicode image.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;

// Draws at (x, y) with the canvas's font, brush and text flags (a right-to-left canvas draws to the left
// of x) and leaves the pen after the text.
void WideCanvasTextOut(TCanvas* canvas, int x, int y, const WideString& text);
TSize WideCanvasTextExtent(TCanvas* canvas, const WideString& text);
int WideCanvasTextWidth(TCanvas* canvas, const WideString& text);
int WideCanvasTextHeight(TCanvas* canvas, const WideString& text);
// WideDrawText in `rect` with the canvas's font and its colour; the background is left as it is. With
// DT_CALCRECT, `rect` takes the size measured. Returns the text's height.
int WideCanvasDrawText(TCanvas* canvas, const WideString& text, TRect& rect, UINT flags);

// The picture of a Unicode image control; it adds nothing to the toolkit's.
class TUniPicture : public TPicture {
  TK_CLASS(TUniPicture)
  using TPicture::TPicture;
};

}  // namespace tk
