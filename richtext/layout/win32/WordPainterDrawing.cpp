// Drawing of word painters on a canvas.
#include "richtext/layout/WordPainters.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Pen.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Draws the zigzag that marks a misspelt word; painters of other kinds draw nothing.
// MakeMisspellZigzag turns the rectangle into points, which the canvas pen joins in one polyline.
void DrawWordPainter(TRPWordPainter* painter, TCanvas* canvas, TRPDrawLineInfo*, TCustomRPData* rpData,
                     const TRect& rect, int) {
  if (!dynamic_cast<TRPWordMisspellPainter*>(painter)) return;
  const std::vector<TPoint> points = MakeMisspellZigzag(rect);
  if (points.empty()) return;
  TPen* pen = canvas->Pen();
  const TColor oldColor = pen->Color();
  const int oldWidth = pen->Width();
  // The pen belongs to the caller's canvas, so its colour and width are put back however the
  // function is left, by an exception too.
  ScopeGuard restore([&] {
    pen->SetWidth(oldWidth);
    pen->SetColor(oldColor);
  });
  TRPStyle* style = rpData->GetRPStyle();
  pen->SetColor(style ? style->LiveSpellingColor : clRed);
  pen->SetWidth(1);
  canvas->Polyline(points);
}

}  // namespace tk
