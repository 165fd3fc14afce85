// The title bar's pixel routines.
#include "skins/forms/win32/TitleBarPixels.h"

#include <algorithm>

#include "skins/core/win32/PixelRoutines.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// Works on the pixels of title bitmaps, with fuchsia marking the transparent ones, and measures
// caption text. SetAlphaInRect and PremultiplyOpaque pass a per-pixel function to ForEachPixelIn,
// which does the clipping. DrawNineSlice sends the corners through CopyKeyedPixels and stretches
// the edges and centre with GDI, which copies fuchsia like any other colour.
constexpr Cardinal kKeyColour = 0xFF00FF;  // fuchsia, the same in either byte order

// The alpha byte is masked off, so fuchsia counts as transparent whatever its alpha.
bool IsKeyPixel(Cardinal p) { return (p & 0xFFFFFF) == kKeyColour; }

// Every pixel of `r` of the 32-bit bitmap, clipped, through `f`.
template <class F>
void ForEachPixelIn(TBitmap* bmp, TRect r, F f) {
  // Bitmaps of another pixel format are left unchanged, without an error.
  if (!bmp || bmp->PixelFormat() != pf32bit) return;
  r.Left = std::max(r.Left, 0), r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, bmp->Width()), r.Bottom = std::min(r.Bottom, bmp->Height());
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) WritePixel32(bmp, x, y, f(ReadPixel32(bmp, x, y)));
}

}  // namespace

void FillRect32(TBitmap* bmp, TRect r, TColor color) {
  // The caller's top and bottom are ignored here: row 0 is filled even if `r` lies below it.
  if (bmp && bmp->Height() == 1) r.Top = 0, r.Bottom = 1;
  FillRectWithAlpha(bmp, r, color, 255);
}

void SetAlphaInRect(TBitmap* bmp, TRect r, Byte alpha, bool skipTransparent) {
  ForEachPixelIn(bmp, r, [&](Cardinal p) {
    return skipTransparent && IsKeyPixel(p) ? p : (p & 0xFFFFFF) | Cardinal(alpha) << 24;
  });
}

void PremultiplyOpaque(TBitmap* bmp) {
  if (!bmp) return;
  ForEachPixelIn(bmp, TRect{0, 0, bmp->Width(), bmp->Height()}, [](Cardinal p) {
    if (IsKeyPixel(p)) return p;
    // The stored alpha is read as inverted: 0 gives a = 255, and a white channel becomes 255 * 255
    // >> 8 = 254. Run this once per picture, since a second pass would read 255 as a = 0 and clear
    // the pixel.
    const Cardinal a = 255 - (p >> 24);
    auto channel = [&](int shift) { return ((p >> shift & 0xFF) * a >> 8) << shift; };
    return a << 24 | channel(16) | channel(8) | channel(0);
  });
}

void CopyKeyedPixels(TBitmap* dst, TBitmap* src, int x, int y, const TRect& srcRect) {
  // A zero margin gives an empty corner, which must stop here: the - 1 below would turn it into a
  // rectangle ending before it starts.
  if (IsRectEmpty(srcRect)) return;
  // The copy's source rectangle names its last pixels.
  CopyRectSkipColor(dst, src, x, y, TRect{srcRect.Left, srcRect.Top, srcRect.Right - 1, srcRect.Bottom - 1},
                    clFuchsia);
}

void DrawNineSlice(TBitmap* dst, TBitmap* src, const TRect& dstRect, const TRect& srcRect,
                   const TRect& margins) {
  if (!dst || !src) return;
  const TRect& d = dstRect;
  const TRect& s = srcRect;
  const TRect& m = margins;  // Left, Top, Right, Bottom: the corners' sizes
  src->SetTransparentColor(clFuchsia);
  dst->SetTransparentColor(clFuchsia);
  // GDI may batch drawing calls, so earlier ones are finished before the pixels are copied.
  GdiFlush();
  HDC to = dst->Canvas()->Handle(), from = src->Canvas()->Handle();
  // COLORONCOLOR drops or repeats whole pixels instead of blending them, so no mixed colours
  // appear.
  SetStretchBltMode(to, COLORONCOLOR);
  CopyKeyedPixels(dst, src, d.Left, d.Top, TRect{s.Left, s.Top, s.Left + m.Left, s.Top + m.Top});
  CopyKeyedPixels(dst, src, d.Right - m.Right, d.Top,
                  TRect{s.Right - m.Right, s.Top, s.Right, s.Top + m.Top});
  CopyKeyedPixels(dst, src, d.Left, d.Bottom - m.Bottom,
                  TRect{s.Left, s.Bottom - m.Bottom, s.Left + m.Left, s.Bottom});
  CopyKeyedPixels(dst, src, d.Right - m.Right, d.Bottom - m.Bottom,
                  TRect{s.Right - m.Right, s.Bottom - m.Bottom, s.Right, s.Bottom});
  auto stretch = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
    // StretchBlt mirrors the picture when a size is negative, as happens when `dstRect` is
    // narrower than its two margins; such pieces are skipped.
    if (dw > 0 && dh > 0 && sw > 0 && sh > 0) StretchBlt(to, dx, dy, dw, dh, from, sx, sy, sw, sh, SRCCOPY);
  };
  const int dMidW = RectWidth(d) - m.Left - m.Right, dMidH = RectHeight(d) - m.Top - m.Bottom;
  // A source 17 wide with margins of 8 and 8 leaves a middle of 1 column, which is stretched over
  // the whole of dMidW.
  const int sMidW = RectWidth(s) - m.Left - m.Right, sMidH = RectHeight(s) - m.Top - m.Bottom;
  if (sMidH > 0) {
    stretch(d.Left, d.Top + m.Top, m.Left, dMidH, s.Left, s.Top + m.Top, m.Left, sMidH);
    stretch(d.Right - m.Right, d.Top + m.Top, m.Right, dMidH, s.Right - m.Right, s.Top + m.Top, m.Right,
            sMidH);
  }
  if (sMidW > 0) {
    stretch(d.Left + m.Left, d.Top, dMidW, m.Top, s.Left + m.Left, s.Top, sMidW, m.Top);
    stretch(d.Left + m.Left, d.Bottom - m.Bottom, dMidW, m.Bottom, s.Left + m.Left, s.Bottom - m.Bottom,
            sMidW, m.Bottom);
  }
  stretch(d.Left + m.Left, d.Top + m.Top, dMidW, dMidH, s.Left + m.Left, s.Top + m.Top, sMidW, sMidH);
  GdiFlush();
}

TSize GetTextSize(HFONT font, const WideString& text) {
  TSize size{};
  HDC dc = GetDC(nullptr);
  if (!dc) return size;
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  if (GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &extent))
    size = TSize{extent.cx, extent.cy};
  // The old font goes back before the release, so the caller's font is not left selected in the
  // screen's DC.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

}  // namespace tk
