// A real Win32 window on the test display shows non-ANSI text: the wide title survives, and the drawn
// pixels of "Ж" differ from those of the "?" an ANSI conversion would have left.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/platform/win32/Win32.h"

namespace {

// Checks that a title outside the ANSI range survives in a window and reaches the screen. One test
// reads the title back from a hidden control; the other renders two titles that differ only in
// their last character and compares the pixels. Render makes the window, PaintProc draws its title
// and counts the paint in `paints`, PumpUntilPainted waits on that count, and Render then copies
// the client area. The count is shared, so it goes back to zero before each wait.
const wchar_t kText[] = L"Zelmo \u00e9 \u0416";
const wchar_t kLossyText[] = L"Zelmo \u00e9 ?";
constexpr int kWidth = 360, kHeight = 80;
int paints = 0;

LRESULT CALLBACK PaintProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProcW(wnd, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(wnd, &ps);
  RECT r{0, 0, kWidth, kHeight};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Without smoothing, the glyphs' pixels have the plain text colour, so CountDark sees whole
  // strokes and not grey edges.
  HFONT font =
      CreateFontW(48, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Tahoma");
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  wchar_t title[64];
  GetWindowTextW(wnd, title, 64);
  DrawTextW(dc, title, -1, &r, DT_SINGLELINE | DT_LEFT | DT_TOP);
  // The inner call puts the old font back and returns ours, which may be deleted only once no DC
  // holds it.
  DeleteObject(SelectObject(dc, old));
  EndPaint(wnd, &ps);
  ++paints;
  return 0;
}

// Dispatches messages until the window has painted (or two seconds have passed).
void PumpUntilPainted() {
  MSG msg;
  for (int i = 0; i < 200 && paints == 0; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (paints == 0) Sleep(10);
  }
}

// Shows a window titled `text`, paints it and returns its client pixels (0x00RRGGBB, top row first).
std::vector<DWORD> Render(const wchar_t* text) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = PaintProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ZelmoWindowTextTest";
  RegisterClassW(&wc);
  HWND wnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, text, WS_POPUP | WS_VISIBLE, 10, 10, kWidth,
                             kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  EXPECT_NE(wnd, nullptr);
  paints = 0;
  UpdateWindow(wnd);
  PumpUntilPainted();
  EXPECT_GT(paints, 0);

  std::vector<DWORD> pixels(kWidth * kHeight);
  HDC screen = GetDC(wnd);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = kWidth;
  bi.bmiHeader.biHeight = -kHeight;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, kWidth, kHeight, screen, 0, 0, SRCCOPY);
  // GDI may batch the BitBlt; the flush finishes it before the DIB's memory is read directly.
  GdiFlush();
  std::copy_n(static_cast<DWORD*>(bits), pixels.size(), pixels.begin());
  // The DIB must leave the DC before it can be deleted.
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(wnd, screen);
  DestroyWindow(wnd);
  return pixels;
}

int CountDark(const std::vector<DWORD>& pixels) {
  int n = 0;
  for (DWORD p : pixels)
    if ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 64) ++n;
  return n;
}

TEST(WindowText, WideTitleRoundTripsThroughTheWindow) {
  HWND wnd = CreateWindowExW(0, L"STATIC", kText, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  wchar_t back[64] = {};
  GetWindowTextW(wnd, back, 64);
  EXPECT_STREQ(back, kText);
  DestroyWindow(wnd);
}

TEST(WindowText, NonAnsiGlyphIsDrawn) {
  std::vector<DWORD> text = Render(kText);
  std::vector<DWORD> lossy = Render(kLossyText);
  EXPECT_GT(CountDark(text), 500) << "the title was not drawn";
  EXPECT_NE(text, lossy) << "\"\u0416\" drew like \"?\"";
}

}  // namespace
