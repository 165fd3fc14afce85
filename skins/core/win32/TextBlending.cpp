// Text laid onto 32-bit skin bitmaps by its anti-aliased rendering.
#include "skins/core/win32/TextBlending.h"

#include "skins/core/win32/BitmapPlane.h"
#include "skins/core/win32/SkinDrawing.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/platform/SystemColors.h"

namespace tk {

// Text is first drawn black on white into a scratch bitmap the size of the rectangle, and that
// rendering then serves as the mask through which the wanted colour is blended onto the target.
// The contoured form repeats this for each contour side that has a colour, and once more for the
// text itself.
void DrawTextBlended(TBitmap* bmp, const WideString& text, TColor color, UINT format, const TRect& r) {
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  if (!bmp || w <= 0 || h <= 0) return;
  auto rendered = CreateBmp32(w, h);
  TCanvas* canvas = rendered->Canvas();
  canvas->Font()->Assign(bmp->Canvas()->Font());
  // The text's real colour stays out of the rendering, which has to hold coverage alone; it enters
  // only at the final blend.
  canvas->Font()->SetColor(clBlack);
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, w, h});
  HDC dc = canvas->Handle();
  const HGDIOBJ oldFont = SelectObject(dc, canvas->Font()->Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawPlainText(dc, text, TRect{0, 0, w, h}, format);
  SelectObject(dc, oldFont);
  BlendColorThroughMask(Plane32(bmp), r.Left, r.Top, Plane32(rendered.get()), ColorToRGB(color));
}

void DrawTextContoured(TBitmap* bmp, const WideString& text, bool contoured, UINT format,
                       const TsContourColors& colors, const TRect& r) {
  if (text.empty() || r.Right <= r.Left || r.Bottom <= r.Top) return;
  if (contoured) {
    const struct {
      TColor color;
      int dx, dy;
    } sides[] = {{colors.Left, -1, 0}, {colors.Top, 0, -1}, {colors.Right, 1, 0}, {colors.Bottom, 0, 1}};
    // Each copy's rectangle moves without changing size, so `format` lays the text out alike: a
    // Left of 10 becomes 9 for the left side.
    for (const auto& side : sides)
      if (side.color != -1)
        DrawTextBlended(bmp, text, side.color, format,
                        TRect{r.Left + side.dx, r.Top + side.dy, r.Right + side.dx, r.Bottom + side.dy});
  }
  // Drawn last, so the text covers the contour copies where they overlap.
  DrawTextBlended(bmp, text, colors.Font, format, r);
}

}  // namespace tk
