// TBevel.
#include "toolkit/controls/Bevel.h"

#include <utility>

namespace tk {

// Draws a bevel from one-pixel lines in two system colours, shadow and highlight. The setters
// store a changed value and invalidate, so the new look appears at the next Paint, which reads
// shape, style and current size afresh.
TK_IMPLEMENT_CLASS(TBevel, TGraphicControl)
TK_PROPERTIES(TBevel, TK_PROPERTY(Shape, Shape, SetShape, TK_DEFAULT(bsBox)),
              TK_PROPERTY(Style, Style, SetStyle, TK_DEFAULT(bsLowered)))

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 50, 50);
}

// An unchanged value returns early, which saves a repaint.
void TBevel::SetShape(TBevelShape value) {
  if (value == FShape) return;
  FShape = value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* canvas = Canvas();
  // Raised swaps the two colours; the shapes below only know first and second.
  TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  canvas->Pen()->SetWidth(1);
  auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
    canvas->Pen()->SetColor(color);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
  };
  auto box = [&](const TRect& r, TColor topLeft, TColor bottomRight) {
    canvas->Pen()->SetColor(topLeft);
    // GDI leaves out a polyline's last pixel, so each path starts on the corner where the other
    // ends.
    const TPoint upper[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
    canvas->Polyline(upper);
    canvas->Pen()->SetColor(bottomRight);
    const TPoint lower[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    canvas->Polyline(lower);
  };
  const int w = Width(), h = Height();
  switch (FShape) {
    case bsBox:
      // Right and bottom are drawn on, hence the -1: width 50 puts the right edge at x = 49.
      box(Rect(0, 0, w - 1, h - 1), first, second);
      break;
    case bsFrame:
      box(Rect(1, 1, w - 1, h - 1), second, second);
      // Drawn last, so first wins where the two offset rectangles cross.
      box(Rect(0, 0, w - 2, h - 2), first, first);
      break;
    case bsTopLine:
      line(first, 0, 0, w, 0);
      line(second, 0, 1, w, 1);
      break;
    case bsBottomLine:
      line(first, 0, h - 2, w, h - 2);
      line(second, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      line(first, 0, 0, 0, h);
      line(second, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(first, w - 2, 0, w - 2, h);
      line(second, w - 1, 0, w - 1, h);
      break;
    case bsSpacer:
      break;
  }
}

}  // namespace tk
