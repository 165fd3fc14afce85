// Styles drawn on a memory bitmap: border lines, background rectangles and the colours of draw states.
#include <gtest/gtest.h>

#include "richtext/model/RPStyle.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

// Draws borders, backgrounds and text on small white bitmaps, then reads back single pixels or the
// font and brush left on the canvas. WhiteBitmap supplies the surface, and BlackColumns and
// AnyDark scan it for what was painted. Tests of text styles take them by index from a newly
// created sheet, so they rely on its default styles. The event test sends the sheet's drawing
// callback through a static pointer to a TEventProbe.
TOwned<TBitmap> WhiteBitmap(int w, int h) {
  auto bmp = Own(Create<TBitmap>());
  bmp->SetWidth(w);
  bmp->SetHeight(h);
  bmp->Canvas()->Brush()->SetColor(clWhite);
  bmp->Canvas()->FillRect(TRect{0, 0, w, h});
  return bmp;
}

// The x of every black pixel on row y.
std::vector<int> BlackColumns(TBitmap* bmp, int y, int width) {
  // Collected from left to right, so the result is in ascending order and can be compared with a
  // literal list.
  std::vector<int> xs;
  for (int x = 0; x < width; ++x)
    if (bmp->Canvas()->Pixel(x, y) == clBlack) xs.push_back(x);
  return xs;
}

TEST(StyleDrawing, DoubleBorderLinesThreePixelsApart) {
  auto bmp = WhiteBitmap(40, 40);
  TRPBorder border;
  border.Style = rpbDouble;
  border.Color = clBlack;
  border.Width = 1;
  border.InternalWidth = 2;
  border.Draw(TRect{10, 10, 30, 30}, bmp->Canvas());
  // Row 20 lies midway and crosses only the vertical lines. One line runs on the rectangle's
  // edges, 10 and 30; the other is further out by the gap of 2 plus the line width of 1, at 7 and
  // 33.
  EXPECT_EQ(BlackColumns(bmp.get(), 20, 40), (std::vector<int>{7, 10, 30, 33}));
}

TEST(StyleDrawing, NoBorderDrawsNothing) {
  auto bmp = WhiteBitmap(20, 20);
  TRPBorder border;
  // The style stays at its default; the colour is set so that a line drawn by mistake would show
  // up.
  border.Color = clBlack;
  border.Draw(TRect{5, 5, 15, 15}, bmp->Canvas());
  for (int y = 0; y < 20; ++y) EXPECT_TRUE(BlackColumns(bmp.get(), y, 20).empty());
}

TEST(StyleDrawing, BackgroundFillsOnePixelMore) {
  auto bmp = WhiteBitmap(20, 20);
  TRPBackgroundRect back;
  back.Color = clRed;
  back.Draw(TRect{2, 2, 10, 10}, bmp->Canvas(), false, rpcmColor);
  // The right and bottom edges of 10 are filled too, unlike in a plain FillRect, which would stop
  // at 9.
  EXPECT_EQ(bmp->Canvas()->Pixel(10, 10), clRed);
  EXPECT_EQ(bmp->Canvas()->Pixel(11, 11), clWhite);
  back.Color = clBlue;
  back.Draw(TRect{2, 2, 10, 10}, bmp->Canvas(), true, rpcmBlackAndWhite);  // nothing in black and white
  // Still the red of the first call, which shows that the blue one painted nothing.
  EXPECT_EQ(bmp->Canvas()->Pixel(5, 5), clRed);
}

TEST(StyleDrawing, ColoursOfDrawStates) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  auto bmp = WhiteBitmap(4, 4);
  TCanvas* c = bmp->Canvas();
  TFontInfo* link = sheet->TextStyles()->GetItem(4);
  link->ApplyColor(c, sheet.get(), {rptsSelected, rptsControlFocused}, false, rpcmColor);
  EXPECT_EQ(c->Brush()->Color(), clHighlight);
  EXPECT_EQ(c->Font()->Color(), clHighlightText);
  sheet->HoverColor = clRed;
  link->ApplyColor(c, sheet.get(), {rptsHover}, false, rpcmColor);
  EXPECT_EQ(c->Font()->Color(), clRed);
  // The style has no background colour of its own, so the text is drawn without one.
  EXPECT_EQ(c->Brush()->Style(), bsClear);
  link->ApplyColor(c, sheet.get(), {}, true, rpcmBlackOnWhite);
  EXPECT_EQ(c->Font()->Color(), clBlack);
  link->BackColor = clNavy;
  // This mode leaves two tones: the lighter of text and background becomes white and the other
  // black.
  link->ApplyColor(c, sheet.get(), {}, true, rpcmBlackAndWhite);  // green text lighter than navy
  EXPECT_EQ(c->Font()->Color(), clWhite);
  EXPECT_EQ(c->Brush()->Color(), clBlack);
}

TEST(StyleDrawing, ApplySelectsTheFont) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  auto bmp = WhiteBitmap(4, 4);
  TFontInfo* s = sheet->TextStyles()->GetItem(1);
  s->Size = 14;
  s->Apply(bmp->Canvas(), rpbdUnspecified, false);
  EXPECT_EQ(bmp->Canvas()->Font()->Size(), 14);
  // Bold comes from the default style at index 1; the test sets only the size.
  EXPECT_TRUE(bmp->Canvas()->Font()->Style().Contains(fsBold));
  s->CharSpacing = 3;
  s->BiDiMode = rpbdRightToLeft;
  s->Apply(bmp->Canvas(), rpbdUnspecified, false);
  EXPECT_EQ(GetTextCharacterExtra(bmp->Canvas()->Handle()), 0);  // no spacing for directed text
  s->BiDiMode = rpbdUnspecified;
  // The same spacing of 3 takes effect once the direction is unspecified again, so it was held
  // back before, not lost.
  s->ApplyBiDiMode(bmp->Canvas(), rpbdUnspecified);
  EXPECT_EQ(GetTextCharacterExtra(bmp->Canvas()->Handle()), 3);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Records the drawing events of a sheet.
struct TEventProbe {
  // The start values differ from the 3 and 7 that the test passes, so a handler that was not
  // called is noticed.
  int ItemNo = -2;
  Longint Offset = -2;
  bool Suppress = false;
  void DrawStyleText(TRPStyle* sender, const AnsiString&, TCanvas*, Longint, Longint, Longint, Longint,
                     Longint, Longint, TRPTextDrawStates, bool& doDefault) {
    ItemNo = sender->DrawItemNo;
    Offset = sender->DrawOffsetInItem;
    // Tells the sheet whether to go on and draw the text itself.
    doDefault = !Suppress;
  }
};

// Counts whatever is not exactly white, so the pale edges of smoothed text count as well.
bool AnyDark(TBitmap* bmp, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (bmp->Canvas()->Pixel(x, y) != clWhite) return true;
  return false;
}

TEST(StyleDrawing, FontsAssignBothWays) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TFontInfo* style = sheet->TextStyles()->GetItem(0);
  // Set beforehand as a mark that assigning a font must leave alone.
  style->Jump = true;
  TFont font;
  font.SetName("Courier New");
  font.SetSize(15);
  font.SetColor(clMaroon);
  font.SetStyle({fsItalic});
  font.SetCharset(204);
  style->Assign(&font);
  EXPECT_EQ(style->FontName, "Courier New");
  EXPECT_EQ(style->Size, 15);
  EXPECT_EQ(style->Color, clMaroon);
  EXPECT_EQ(style->Style, (TFontStyles{fsItalic}));
  EXPECT_EQ(style->Charset, 204);
  EXPECT_TRUE(style->Jump);  // only the five font properties
  EXPECT_EQ(style->StyleName, "Normal text");

  TFont out;
  // The other direction: here the font is the target and reads its properties from the style.
  out.Assign(sheet->TextStyles()->GetItem(1));
  EXPECT_EQ(out.Name(), "Arial");
  EXPECT_EQ(out.Size(), 10);
  EXPECT_EQ(out.Color(), clBlue);
  EXPECT_EQ(out.Style(), (TFontStyles{fsBold}));
  EXPECT_EQ(out.Charset(), 1);
}

TEST(StyleSheetDrawing, DrawStyleTextEventAndDefault) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TEventProbe probe;
  // Static because the handler is a plain function pointer made from a lambda without captures,
  // which can reach a static but not the local probe.
  static TEventProbe* current = nullptr;
  current = &probe;
  sheet->OnDrawStyleText = +[](TRPStyle* s, const AnsiString& t, TCanvas* c, Longint n, Longint sb, Longint l,
                               Longint tp, Longint w, Longint h, TRPTextDrawStates st,
                               bool& d) { current->DrawStyleText(s, t, c, n, sb, l, tp, w, h, st, d); };
  auto bmp = WhiteBitmap(60, 30);
  // The font and the colours are put on the canvas by two separate calls before the text is drawn.
  sheet->ApplyStyle(bmp->Canvas(), 0, rpbdUnspecified, false);
  sheet->ApplyStyleColor(bmp->Canvas(), 0, {}, false, rpcmColor);
  probe.Suppress = true;
  sheet->DrawStyleText("Wm", bmp->Canvas(), 3, 7, 0, nullptr, 0, 2, 2, 50, 20, {}, false, false, rpcmColor,
                       rpbdUnspecified);
  // The handler gets the item number and offset from the sheet's fields, not its arguments, so the
  // sheet must set them before it calls.
  EXPECT_EQ(probe.ItemNo, 3);
  EXPECT_EQ(probe.Offset, 7);
  EXPECT_FALSE(AnyDark(bmp.get(), 60, 30));  // the handler said no
  probe.Suppress = false;
  sheet->DrawStyleText("Wm", bmp->Canvas(), 3, 7, 0, nullptr, 0, 2, 2, 50, 20, {}, false, false, rpcmColor,
                       rpbdUnspecified);
  EXPECT_TRUE(AnyDark(bmp.get(), 60, 30));
  // The static outlives the probe, so it must not keep pointing at it.
  current = nullptr;
}

TEST(StyleSheetDrawing, ParaBackgroundOfPlaceholderNumber) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  sheet->ParaStyles()->GetItem(1)->Background.Color = clRed;
  auto bmp = WhiteBitmap(10, 10);
  sheet->DrawParaBack(bmp->Canvas(), 1, TRect{0, 0, 4, 4}, false, rpcmColor);
  EXPECT_EQ(bmp->Canvas()->Pixel(2, 2), clRed);
  // No paragraph style has the number 50; the area must stay as it was.
  sheet->DrawParaBack(bmp->Canvas(), 50, TRect{5, 5, 8, 8}, false, rpcmColor);  // never raises
  EXPECT_EQ(bmp->Canvas()->Pixel(6, 6), clWhite);
}

}  // namespace
}  // namespace tk
