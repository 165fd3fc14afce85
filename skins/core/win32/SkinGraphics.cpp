// The skin engine's 32-bit bitmap routines.
#include "skins/core/win32/SkinGraphics.h"

#include <algorithm>
#include <cmath>

#include "skins/core/SkinUtils.h"
#include "toolkit/base/Endian.h"
#include "toolkit/graphics/Color.h"

namespace tk {

TOwned<TBitmap> CreateBmp32(int width, int height) {
  auto bmp = Own(Create<TBitmap>());
  bmp->SetPixelFormat(pf32bit);
  bmp->SetHandleType(bmDIB);
  bmp->SetSize(width, height);
  return bmp;
}

TOwned<TBitmap> CreateBmpLike(TBitmap* bmp) {
  auto copy = Own(Create<TBitmap>());
  copy->SetPixelFormat(bmp->PixelFormat());
  copy->SetSize(bmp->Width(), bmp->Height());
  return copy;
}

Cardinal ReadPixel32(TBitmap* bmp, int x, int y) { return static_cast<const Cardinal*>(bmp->ScanLine(y))[x]; }

void CopyBitmapChannel(TBitmap* bmp32, TBitmap* bmp8, int channel, bool toByteMap) {
  const int width = bmp32->Width(), height = bmp32->Height();
  for (int y = 0; y < height; ++y) {
    Byte* wide = static_cast<Byte*>(bmp32->ScanLine(y));
    Byte* narrow = static_cast<Byte*>(bmp8->ScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (toByteMap)
        narrow[x] = wide[4 * x + channel];
      else
        wide[4 * x + channel] = narrow[x];
    }
  }
}

void FillRectSolid(HDC dc, const TRect& r, TColor color) {
  const int saved = SaveDC(dc);
  HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(color)));
  SelectObject(dc, brush);
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  FillRect(dc, &rect, brush);
  RestoreDC(dc, saved);
  DeleteObject(brush);
}

namespace {

bool IsFuchsia(Cardinal pixel) { return (pixel & 0xFFFFFF) == 0xFF00FF; }

// Clips the two rectangles to each other and to their bitmaps; negative coordinates shift the other side.
bool ClipRects(TRect& d, TRect& s, TBitmap* dst, TBitmap* src) {
  int w = std::min(RectWidth(d, true), RectWidth(s, true));
  int h = std::min(RectHeight(d, true), RectHeight(s, true));
  auto shift = [&](Longint& a, Longint& b, int& size) {
    if (a < 0) b -= a, size += a, a = 0;
  };
  shift(d.Left, s.Left, w);
  shift(s.Left, d.Left, w);
  shift(d.Top, s.Top, h);
  shift(s.Top, d.Top, h);
  w = std::min({w, dst->Width() - d.Left, src->Width() - s.Left});
  h = std::min({h, dst->Height() - d.Top, src->Height() - s.Top});
  if (w <= 0 || h <= 0) return false;
  d.Right = d.Left + w, d.Bottom = d.Top + h;
  s.Right = s.Left + w, s.Bottom = s.Top + h;
  return true;
}

inline Byte Blend(int s, int d, int w) { return Byte(((s - d) * w + d * 256) >> 8); }

}  // namespace

void AlphaCompositeRectEx(TRect dstRect, TRect srcRect, TBitmap* dst, TBitmap* src,
                          const TsBackgroundCache& cache, bool fillFromCache, TColor tint, int transparency,
                          bool reflected) {
  if (!dst || !src) return;
  src->SetPixelFormat(pf32bit);
  if (!ClipRects(dstRect, srcRect, dst, src)) return;
  const bool cacheReady = cache.Ready && cache.Bitmap;
  const bool tinted = tint != clNone;
  const TColor tintRgb = tinted ? ColorToRGB(tint) : 0;
  const double tr = (tintRgb & 0xFF) / 255.0, tg = ((tintRgb >> 8) & 0xFF) / 255.0,
               tb = ((tintRgb >> 16) & 0xFF) / 255.0;
  const int w = RectWidth(dstRect, true), h = RectHeight(dstRect, true);
  for (int y = 0; y < h; ++y) {
    const Byte* s = static_cast<const Byte*>(src->ScanLine(srcRect.Top + y)) + 4 * srcRect.Left;
    Byte* d = static_cast<Byte*>(dst->ScanLine(dstRect.Top + y)) + 4 * dstRect.Left;
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      const Cardinal pixel = LoadU32LE(s);
      if (cacheReady && IsFuchsia(pixel)) {
        if (fillFromCache) {
          const TColor c =
              cache.Bitmap->Canvas()->Pixel(dstRect.Left + x + cache.X, dstRect.Top + y + cache.Y);
          d[0] = Byte(c >> 16), d[1] = Byte(c >> 8), d[2] = Byte(c), d[3] = 255;
        }
        continue;
      }
      const int weight = transparency == 0 ? s[3] : (100 - transparency) * s[3] / 100;
      if (!tinted) {
        for (int c = 0; c < 3; ++c) d[c] = Blend(s[c], d[c], weight);
      } else {
        const int grey = (s[0] + s[1] + s[2]) / 3;
        const double fraction[3] = {tb, tg, tr};
        for (int c = 0; c < 3; ++c) {
          const int t = std::clamp(int(std::lround(grey * fraction[c])), 0, 255);
          d[c] = Byte(d[c] + (((t - d[c]) * weight) >> 8));
        }
      }
    }
  }
  if (!reflected) return;
  const int half = src->Height() / 2;
  const int rows = std::min(half, dst->Height() - dstRect.Bottom - 1);
  if (rows < 1 || half < 1) return;
  for (int k = 1, fade = 255; k <= rows; ++k, fade = std::max(0, fade - 255 / half)) {
    const int sy = srcRect.Bottom - k - 1;
    if (sy < 0) break;
    const Byte* s = static_cast<const Byte*>(src->ScanLine(sy)) + 4 * srcRect.Left;
    Byte* d = static_cast<Byte*>(dst->ScanLine(dstRect.Bottom + k)) + 4 * dstRect.Left;
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      const auto pixel = static_cast<Cardinal>(LoadLE<3>(s));  // the alpha byte left out
      if (IsFuchsia(pixel)) continue;
      const int a = s[3];
      const int weight =
          std::max(0, transparency ? (100 - transparency) * a / 300 * fade / 255 : fade * (a / 3) / 255);
      for (int c = 0; c < 3; ++c) d[c] = Blend(s[c], d[c], weight);
    }
  }
}

}  // namespace tk
