// Device-context drawing of the skin painters: frames, border strips, dotted outlines, tiling, and text
// measured and cut to a width.
#pragma once

#include "toolkit/graphics/Canvas.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TFont;
class TGraphic;
class TWinControl;

// Four strips of the given widths inside `r` in one colour: top and bottom across, left and right between.
void FillFrameDC(HDC dc, const TRect& r, int leftW, TColor color, int bottomW, int rightW, int topW);
// Copies the four strips of width `w` along the edges of a width x height rectangle from `src` at
// (srcX, srcY) to `dst` at (x, y).
void CopyBorderStrips(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int w);
// `width` rings of a 3D frame inside `r`: top and left in color1, bottom and right in color2.
void Draw3DFrame(HDC dc, TRect r, TColor color1, TColor color2, int width);
// Every third pixel of the outline of `r` in color1, the pixel before it in color2.
void DrawDottedRect(TCanvas* canvas, const TRect& r, TColor color2, TColor color1);
// Leaves the bounds of the visible graphic (windowless) children of `control`, shifted by (x, y), out of
// the context's clipping region, so that painting behind them does not flicker through; nothing while
// GraphicControlsPaintedApart.
void ExcludeGraphicChildren(HDC dc, TWinControl* control, int x, int y);
// The picture repeated from the top-left of `r`, cut to it.
void TileBitmap(TCanvas* canvas, const TRect& r, TGraphic* picture);
// The whole text drawn by DrawText with `format`.
void DrawPlainText(HDC dc, const WideString& text, TRect r, UINT format);
// The text's size in the context's font (GetTextExtentPoint32); 0 x 0 when it cannot be measured.
TSize MeasureText(HDC dc, const WideString& text);
// The canvas's width, size and clipped drawing of a text.
inline int TextWidthOf(TCanvas* canvas, const WideString& text) { return canvas->TextExtent(text).cx; }
inline TSize TextExtentOf(TCanvas* canvas, const WideString& text) { return canvas->TextExtent(text); }
inline void TextRectOf(TCanvas* canvas, const TRect& r, int x, int y, const WideString& text) {
  canvas->TextRect(r, x, y, text);
}
// The text's size in the font; 0 x 0 when it cannot be measured.
TSize FontTextExtent(TFont* font, const WideString& text);
// The text as it fits `maxWidth`: whole when it fits, else cut at its end and followed by "..."; empty
// when not even "..." and one character fit.
WideString CutTextToWidth(TCanvas* canvas, const WideString& text, int maxWidth);

}  // namespace tk
