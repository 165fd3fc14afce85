// Pixels of windows and bitmaps as the skin handlers' tests and the skins sample's check of the native
// look compare them: what a window prints through WM_PRINT into a DIB or shows on the screen, and where two
// pictures differ. Text is never compared with pixels of its own: only where it lies, or with the same text
// written by the same code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk::skintests {

using TPixels = std::vector<std::uint32_t>;

// The pixels of `bmp`'s `w` x `h` area at (x, y), alpha left out, row by row.
inline TPixels PixelsOf(TBitmap* bmp, int x, int y, int w, int h) {
  TPixels pixels;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) pixels.push_back(ReadPixel32(bmp, x + col, y + row) & 0xFFFFFF);
  return pixels;
}

// What the window prints into a fresh 32-bit bitmap filled white.
inline TPixels Printed(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  PatBlt(bmp->Canvas()->Handle(), 0, 0, w, h, WHITENESS);
  SendMessageW(wnd, WM_PRINT, WPARAM(bmp->Canvas()->Handle()), PRF_CLIENT | PRF_NONCLIENT);
  return PixelsOf(bmp.get(), 0, 0, w, h);
}

// What the window shows on the screen after a full repaint, frame included.
inline TPixels OnScreen(HWND wnd) {
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  RECT r{};
  GetWindowRect(wnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  TOwned<TBitmap> copy = CreateBmp32(w, h);
  HDC dc = GetWindowDC(wnd);
  BitBlt(copy->Canvas()->Handle(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ReleaseDC(wnd, dc);
  GdiFlush();
  return PixelsOf(copy.get(), 0, 0, w, h);
}

// What the screen shows in `r` (screen coordinates): as a user sees a window, where a mirrored window's own
// DC would copy it turned over.
inline TPixels ScreenArea(const TRect& r) {
  const int w = RectWidth(r), h = RectHeight(r);
  TOwned<TBitmap> copy = CreateBmp32(w, h);
  HDC screen = GetDC(nullptr);
  BitBlt(copy->Canvas()->Handle(), 0, 0, w, h, screen, r.Left, r.Top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  return PixelsOf(copy.get(), 0, 0, w, h);
}

// The smallest rectangle holding every pixel where two pictures of `width` columns differ; empty when
// none does.
inline TRect DifferingArea(const TPixels& a, const TPixels& b, int width) {
  TRect area{width, int(a.size()), -1, -1};
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) {
      const int x = int(i) % width, y = int(i) / width;
      area = TRect{std::min<int>(area.Left, x), std::min<int>(area.Top, y), std::max<int>(area.Right, x + 1),
                   std::max<int>(area.Bottom, y + 1)};
    }
  return area.Right < 0 ? TRect{} : area;
}

}  // namespace tk::skintests
