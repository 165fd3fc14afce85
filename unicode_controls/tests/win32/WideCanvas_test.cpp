// Wide text on a toolkit canvas: measuring matches the 8-bit measure for the same text, and output
// leaves the pen after the text.
#include "unicode_controls/win32/WideCanvas.h"

#include <gtest/gtest.h>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {
namespace {

TEST(WideCanvas, MeasuresAndDraws) {
  TBitmap bitmap;
  bitmap.SetSize(200, 40);
  TCanvas* canvas = bitmap.Canvas();
  EXPECT_EQ(WideCanvasTextWidth(canvas, u""), 0);
  EXPECT_EQ(WideCanvasTextWidth(canvas, u"Translate"), canvas->TextWidth("Translate"));
  EXPECT_EQ(WideCanvasTextHeight(canvas, u"Translate"), canvas->TextHeight("Translate"));
  const int width = WideCanvasTextWidth(canvas, u"\u65E5\u672C");
  EXPECT_GT(width, 0);
  WideCanvasTextOut(canvas, 5, 7, u"\u65E5\u672C");
  EXPECT_EQ(canvas->PenPos().X, 5 + width);
  EXPECT_EQ(canvas->PenPos().Y, 7);
}

}  // namespace
}  // namespace tk
