// Drawing of the item resizer: its handles over the painted document and its drag rectangle.
#include "richtext/editing/ItemResizer.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

void TRPItemResizer::PaintHandles(TCanvas* canvas, Longint hScroll, Longint vScroll) const {
  if (!canvas) return;
  TPen* pen = canvas->Pen();
  pen->SetWidth(1);
  pen->SetColor(clBlack);
  pen->SetStyle(psSolid);
  canvas->Brush()->SetStyle(bsClear);
  for (int i = 0; i < HandleCount; ++i) {
    const TPoint p = GetHandlePoint(i);
    const Longint x = p.X + FPlace.Left - hScroll, y = p.Y + FPlace.Top - vScroll;
    // A black outline with an inverted inside, visible on any background.
    pen->SetMode(pmCopy);
    canvas->Rectangle(x - 3, y - 3, x + 3, y + 3);
    pen->SetMode(pmNot);
    canvas->Rectangle(x - 2, y - 2, x + 2, y + 2);
    canvas->Rectangle(x - 1, y - 1, x + 1, y + 1);
  }
  pen->SetMode(pmCopy);
}

void TRPItemResizer::DrawDragRect(TCanvas* canvas, Longint hScroll, Longint vScroll) const {
  if (!canvas) return;
  TPen* pen = canvas->Pen();
  pen->SetWidth(1);
  pen->SetColor(clBlack);
  pen->SetStyle(psDot);
  pen->SetMode(pmNot);
  canvas->Brush()->SetStyle(bsClear);
  const Longint x = FPlace.Left - hScroll, y = FPlace.Top - vScroll;
  canvas->Rectangle(x + FDragRect.Left, y + FDragRect.Top, x + FDragRect.Right, y + FDragRect.Bottom);
  pen->SetMode(pmCopy);
  pen->SetStyle(psSolid);
}

}  // namespace tk
