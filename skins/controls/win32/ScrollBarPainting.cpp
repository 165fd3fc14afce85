// Painting the skinned bars of a window.
#include "skins/controls/win32/ScrollBarPainting.h"

#include "skins/controls/win32/ScrollBar.h"

namespace tk {

void PaintScrollBars(HWND, HDC, int) {}

void PaintScrollBar(TskScrollBar* bar, HWND wnd, HDC dc, const TRect& rect, int pressedPart,
                    int thumbPosOverride) {
  if (!bar) return;
  if (bar->Horizontal())
    PaintHorzBar(bar, wnd, dc, rect, pressedPart, thumbPosOverride);
  else
    PaintVertBar(bar, wnd, dc, rect, pressedPart, thumbPosOverride);
}

void PaintHorzBar(TskScrollBar*, HWND, HDC, const TRect&, int, int) {}
void PaintVertBar(TskScrollBar*, HWND, HDC, const TRect&, int, int) {}
void DrawCenteredGlyph(TBitmap*, int, int, TsSkinManager*, const TRect&) {}

}  // namespace tk
