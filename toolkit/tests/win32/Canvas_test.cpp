// TCanvas on memory bitmaps and window DCs: errors without a device context, fonts selected again after a
// change, text in any script reaching the pixels, the lock, frames and patterns.
#include "toolkit/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace {

using namespace tk;

// A white 24-bit bitmap of the given size.
void MakeWhite(TBitmap& bitmap, int width, int height) {
  // The fill goes through the bitmap's own canvas and leaves its brush white, so a test that needs
  // another brush sets it after this call.
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
}

// Reads row by row from the top left, so pixel (x, y) lands at y * width + x: in a bitmap 40 wide,
// (2, 1) is element 42. Two results from bitmaps of one size are equal only when every pixel
// matches.
std::vector<TColor> Pixels(TBitmap& bitmap) {
  std::vector<TColor> pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Canvas()->Pixel(x, y));
  return pixels;
}

TEST(Canvas, WithoutADeviceContextDrawingRaises) {
  TCanvas canvas;
  try {
    // No handle was ever given to this canvas, so the call has nothing to draw on. An exception of
    // an unrelated type would pass the catch below and fail the test as well.
    canvas.FillRect(Rect(0, 0, 1, 1));
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Canvas does not allow drawing");
  }
}

// Black text on white, 40 x 40, 32 pixels high, at (2, 2).
std::vector<TColor> DrawText(const char16_t* text) {
  TBitmap bitmap;
  MakeWhite(bitmap, 40, 40);
  bitmap.Canvas()->Font()->SetHeight(-32);
  bitmap.Canvas()->Font()->SetColor(clBlack);
  bitmap.Canvas()->Brush()->SetStyle(bsClear);
  bitmap.Canvas()->TextOut(2, 2, WideString(text));
  return Pixels(bitmap);
}

TEST(Canvas, NonAsciiTextShowsInThePixels) {
  struct Row {
    const char* name;
    const char16_t* text;
    const char16_t* other;  // another letter of the same script
  };
  const Row rows[] = {
      {"Cyrillic", u"\u0416", u"\u0414"}, {"Greek", u"\u03A9", u"\u03A3"}, {"CJK", u"\u4E2D", u"\u6587"}};
  // What an 8-bit conversion would have drawn instead.
  const auto question = DrawText(u"?");
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const auto pixels = DrawText(r.text);
    // Only pixels of exactly clBlack count, so blended edges of smoothed glyphs do not. More than
    // 20 of the 40 x 40 = 1600 pixels shows that something was really drawn.
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), clBlack), 20);
    EXPECT_NE(pixels, question);
    // Real glyphs: two letters differ, where a font without them would draw the same box twice.
    EXPECT_NE(pixels, DrawText(r.other));
  });
}

// Skinned text changes the font's colour between writes of the same text: each write takes the colour set
// last, though the handle stays.
TEST(Canvas, EachWriteTakesTheFontColourSetLast) {
  TBitmap bitmap;
  MakeWhite(bitmap, 40, 40);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Font()->SetHeight(-32);
  canvas->Brush()->SetStyle(bsClear);
  // Each pass writes the same letter at the same place, so its strokes cover those of the pass
  // before and the bitmap need not be cleared.
  for (TColor color : {clRed, clBlue, clLime}) {
    canvas->Font()->SetColor(color);
    canvas->TextOut(2, 2, WideString(u"W"));
    const auto pixels = Pixels(bitmap);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), color), 20) << color;
  }
  const auto pixels = Pixels(bitmap);
  // A pure red pixel still here would mean that the blue and lime writes did not cover the first
  // one.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), clRed), 0);
}

TEST(Canvas, AFontChangeIsSelectedWithoutRefresh) {
  TBitmap bitmap;
  MakeWhite(bitmap, 10, 10);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Font()->SetSize(8);
  const int small = canvas->TextWidth("Wide text");
  canvas->Font()->SetSize(24);
  // Nothing but the size changed between the two measurements. It tripled from 8 to 24, so the
  // width should roughly triple; asking only for more than double leaves room for rounding and
  // hinting.
  const int large = canvas->TextWidth("Wide text");
  EXPECT_GT(large, 2 * small);
  EXPECT_GT(canvas->TextHeight("W"), 24);
}

TEST(Canvas, ChangingSelectedObjectsLeaksNothing) {
  TBitmap bitmap;
  MakeWhite(bitmap, 20, 20);
  TCanvas* canvas = bitmap.Canvas();
  // One write and one rectangle before counting, so that objects made on first use are already
  // part of the starting number.
  canvas->TextOut(0, 0, AnsiString("a"));
  canvas->Rectangle(0, 0, 5, 5);
  const DWORD before = graphicstest::GdiObjectCount();
  for (int i = 0; i < 30; ++i) {
    // Sizes run from 8 to 37 and the colours through 30 shades, and the two drawing calls put the
    // changed font, pen and brush to use in each pass.
    canvas->Font()->SetSize(8 + i);
    canvas->Pen()->SetColor(RGBToColor(Byte(i), 0, 0));
    canvas->Brush()->SetColor(RGBToColor(0, Byte(i), 0));
    canvas->TextOut(0, 0, AnsiString("a"));
    canvas->Rectangle(0, 0, 5, 5);
  }
  // Keeping the old font, pen and brush of each pass would add about 90 objects; one more than
  // before is allowed.
  EXPECT_LE(graphicstest::GdiObjectCount(), before + 1);
}

TEST(Canvas, DrawingAGraphicKeepsTheCanvasColours) {
  TBitmap bitmap, other;
  MakeWhite(bitmap, 20, 20);
  other.SetSize(2, 2);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clYellow);
  canvas->Font()->SetColor(clBlue);
  canvas->TextOut(0, 0, AnsiString("x"));
  canvas->Draw(15, 15, &other);
  // The colours are read from the device context itself, as the canvas's own properties would not
  // show a change made there by Draw. The plain casts work because these two colours are direct
  // RGB values; a system colour such as clBtnFace would need ColorToRGB.
  EXPECT_EQ(GetBkColor(canvas->Handle()), static_cast<COLORREF>(clYellow));
  EXPECT_EQ(GetTextColor(canvas->Handle()), static_cast<COLORREF>(clBlue));
}

TEST(Canvas, RefreshSelectsAgainAfterRawChanges) {
  TBitmap bitmap;
  MakeWhite(bitmap, 10, 10);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Font()->SetSize(10);
  const int before = canvas->TextWidth("abc");
  // A raw font selected behind the canvas's back...
  HFONT raw = CreateFontA(-40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
  HGDIOBJ old = SelectObject(canvas->Handle(), raw);
  // The canvas does not notice the foreign font and measures with whatever the device context
  // holds, here letters 40 pixels high.
  EXPECT_GT(canvas->TextWidth("abc"), before);
  // The canvas's font goes back in first, because GDI does not properly delete a font that is
  // still selected into a device context.
  SelectObject(canvas->Handle(), old);
  DeleteObject(raw);
  canvas->Refresh();
  EXPECT_EQ(canvas->TextWidth("abc"), before);
}

TEST(Canvas, TextRectClipsAndFills) {
  TBitmap bitmap;
  MakeWhite(bitmap, 40, 20);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clYellow);
  canvas->Font()->SetHeight(-16);
  // Eight letters of this height are far wider than the 10 pixels of the rectangle, so unclipped
  // text would run past x = 15.
  canvas->TextRect(Rect(0, 0, 10, 20), 0, 0, AnsiString("WWWWWWWW"));
  EXPECT_EQ(canvas->Pixel(15, 10), clWhite);  // outside: untouched
  // The right and bottom edges are exclusive, so (9, 19) is the last pixel that still belongs to
  // the rectangle.
  EXPECT_NE(canvas->Pixel(9, 19), clWhite);   // inside: filled
}

TEST(Canvas, PenModesAndClearStyles) {
  TBitmap bitmap;
  MakeWhite(bitmap, 10, 10);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Pen()->SetMode(pmNot);
  canvas->MoveTo(0, 0);
  // GDI leaves out the end point of a line, so this draws x = 0 to 9, the full width of the
  // bitmap, while the pen position becomes (10, 0).
  canvas->LineTo(10, 0);
  EXPECT_EQ(canvas->Pixel(5, 0), clBlack);  // white inverted
  canvas->Pen()->SetMode(pmCopy);
  canvas->Pen()->SetStyle(psClear);
  canvas->Brush()->SetStyle(bsClear);
  // With a clear pen there is no outline and with a clear brush no filling, so both the corner and
  // the middle checked below stay white.
  canvas->Rectangle(2, 2, 8, 8);
  EXPECT_EQ(canvas->Pixel(2, 2), clWhite);
  EXPECT_EQ(canvas->Pixel(5, 5), clWhite);
  // Rectangle neither uses nor moves the pen position, so it is still where LineTo left it.
  EXPECT_EQ(canvas->PenPos(), (TPoint{10, 0}));
}

TEST(Canvas, Frame3DDrawsAndShrinksTheRectangle) {
  TBitmap bitmap;
  MakeWhite(bitmap, 6, 6);
  TRect r = Rect(0, 0, 6, 6);
  // The rectangle is passed by reference and comes back smaller by the frame's width on each side,
  // ready for an inner frame or the contents.
  Frame3D(bitmap.Canvas(), r, clRed, clBlue, 1);
  EXPECT_EQ(r, Rect(1, 1, 5, 5));
  TCanvas* c = bitmap.Canvas();
  EXPECT_EQ(c->Pixel(0, 0), clRed);
  EXPECT_EQ(c->Pixel(4, 0), clRed);
  EXPECT_EQ(c->Pixel(0, 4), clRed);
  // The second colour also takes the two corners that both colours could claim, (5, 0) and (0, 5);
  // the first one ends at 4 in its row and column.
  EXPECT_EQ(c->Pixel(5, 0), clBlue);
  EXPECT_EQ(c->Pixel(5, 5), clBlue);
  EXPECT_EQ(c->Pixel(0, 5), clBlue);
  EXPECT_EQ(c->Pixel(2, 2), clWhite);
}

TEST(Canvas, PatternBitmapIsSharedAndCheckered) {
  TBitmap* pattern = AllocPatternBitmap(clBtnFace, clBtnHighlight);
  // The same pair of colours gives the same bitmap again, so the pointer is shared and the test
  // does not free it.
  EXPECT_EQ(AllocPatternBitmap(clBtnFace, clBtnHighlight), pattern);
  EXPECT_NE(AllocPatternBitmap(clRed, clBlue), pattern);
  EXPECT_EQ(pattern->Width(), 8);
  // The highlight colour sits where x + y is even, the face colour where it is odd. The system
  // colours are resolved first because Pixel returns real RGB values.
  EXPECT_EQ(pattern->Canvas()->Pixel(0, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(pattern->Canvas()->Pixel(1, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(pattern->Canvas()->Pixel(1, 1), ColorToRGB(clBtnHighlight));
}

TEST(Canvas, LockKeepsOtherThreadsOut) {
  TCanvas canvas;
  {
    TCanvasLock lock(canvas);
    EXPECT_EQ(canvas.LockCount(), 1);
    EXPECT_TRUE(canvas.TryLock());  // re-entrant on the same thread
    // Pairs with the TryLock above; without it the count would still be 1 after the guard has
    // gone.
    canvas.Unlock();
    // Starts as the opposite of what is expected, so only the thread's own attempt can make the
    // check below pass; join ends the thread before the value is read.
    bool other = true;
    std::thread([&] { other = canvas.TryLock(); }).join();
    EXPECT_FALSE(other);
  }
  EXPECT_EQ(canvas.LockCount(), 0);
  bool other = false;
  std::thread([&] {
    other = canvas.TryLock();
    // The lock belongs to the thread that took it, so it is given back here and not after the
    // join.
    if (other) canvas.Unlock();
  }).join();
  EXPECT_TRUE(other);
}

TEST(Canvas, CopiesFromAWindowDCIntoABitmap) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ZelmoCanvasCopyTest";
  RegisterClassA(&wc);
  // Topmost and visible, so that other windows are unlikely to cover the pixels that are read back
  // through its device context.
  HWND wnd = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 20, 20, 40, 30,
                             nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(wnd, nullptr);
  UpdateWindow(wnd);
  HDC dc = GetDC(wnd);
  TCanvas windowCanvas;
  windowCanvas.SetHandle(dc);
  windowCanvas.Brush()->SetColor(clTeal);
  windowCanvas.FillRect(Rect(0, 0, 40, 30));
  // GDI may hold drawing calls back in a batch for the thread; flushing carries out the fill
  // before the copy reads the window.
  GdiFlush();

  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(40, 30);
  bitmap.Canvas()->CopyRect(Rect(0, 0, 40, 30), &windowCanvas, Rect(0, 0, 40, 30));
  EXPECT_EQ(bitmap.Canvas()->Pixel(20, 15), clTeal);

  windowCanvas.SetHandle(nullptr);  // let go before the DC goes
  ReleaseDC(wnd, dc);
  DestroyWindow(wnd);
}

}  // namespace
