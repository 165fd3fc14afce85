// The control document's paint message: everything is painted into an off-screen bitmap of the clip
// rectangle and copied to the window in one operation, so the control does not flicker.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/Scroller.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

const char* const kPaintErrorPrefix = "Error:";

// A failed paint leaves its message in the control's top-left corner.
void ShowPaintError(TCanvas* canvas, const AnsiString& message) {
  TFont* font = canvas->Font();
  font->SetName("Arial");
  font->SetSize(10);
  font->SetColor(clRed);
  font->SetStyle({});
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clWhite);
  canvas->TextOut(0, 0, AnsiString(kPaintErrorPrefix) + message);
}

}  // namespace

void TRPControlData::DrawFocusMark(TCanvas* canvas) {
  std::vector<TRect> rects;
  GetFocusMarkRects(rects);
  if (rects.empty()) return;
  canvas->Font()->SetColor(clBlack);
  canvas->Brush()->SetStyle(bsSolid);
  for (const TRect& r : rects) canvas->DrawFocusRect(r);
}

void TRPControlData::Paint() {
  TCanvas* canvas = GetCanvas();
  const TRect clip = canvas->ClipRect();
  const int width = clip.Right - clip.Left, height = clip.Bottom - clip.Top;
  if (width <= 0 || height <= 0) return;
  HDC dc = canvas->Handle();
  // Both are drawn by XOR: off before the new pixels, on again after them.
  DrawFocusMark(canvas);
  DrawDropCaret(canvas, GetHOffs(), GetVOffs());

  HDC memDC = CreateCompatibleDC(dc);
  ScopeGuard freeDC([&] { DeleteDC(memDC); });
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  ScopeGuard freeBitmap([&] { DeleteObject(bitmap); });
  HGDIOBJ oldBitmap = SelectObject(memDC, bitmap);
  ScopeGuard restoreBitmap([&] { SelectObject(memDC, oldBitmap); });
  auto* scroller = dynamic_cast<TRPScroller*>(GetParentControl());
  HPALETTE palette = scroller ? scroller->GetPalette() : nullptr;
  HPALETTE oldPalette = nullptr;
  if (palette) {
    oldPalette = SelectPalette(memDC, palette, FALSE);
    RealizePalette(memDC);
  }
  ScopeGuard restorePalette([&] {
    if (palette) SelectPalette(memDC, oldPalette, FALSE);
  });

  bool failed = false;
  AnsiString message;
  {
    TCanvas memCanvas;
    memCanvas.SetHandle(memDC);
    ScopeGuard release([&] { memCanvas.SetHandle(nullptr); });
    PaintBackground(&memCanvas, clip);
    PrePaint(&memCanvas, clip);
    PrePaintDocument(&memCanvas, clip);
    try {
      PaintTo(&memCanvas, clip);
    } catch (const Exception& e) {
      // Whatever was painted is still shown, with the message over it.
      failed = true;
      message = e.Message;
    }
    PostPaint(&memCanvas, clip);
  }
  BitBlt(dc, clip.Left, clip.Top, width, height, memDC, 0, 0, SRCCOPY);
  if (failed) ShowPaintError(canvas, message);
  DrawDropCaret(canvas, GetHOffs(), GetVOffs());
  DrawFocusMark(canvas);
}

}  // namespace tk
