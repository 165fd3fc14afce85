// The skin engine's 32-bit bitmap routines.
#include "skins/core/win32/SkinGraphics.h"

#include <algorithm>
#include <cmath>

#include "skins/core/SkinColors.h"
#include "skins/core/SkinUtils.h"
#include "toolkit/base/Endian.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Color.h"

namespace tk {

TOwned<TBitmap> CreateBmp32(int width, int height) {
  auto bmp = Own(Create<TBitmap>());
  // Format and handle type are set before the size, so that the pixels are allocated once, as a
  // 32-bit DIB whose rows can be read directly.
  bmp->SetPixelFormat(pf32bit);
  bmp->SetHandleType(bmDIB);
  bmp->SetSize(width, height);
  return bmp;
}

// Takes over format and size only; the pixels are not copied.
TOwned<TBitmap> CreateBmpLike(TBitmap* bmp) {
  auto copy = Own(Create<TBitmap>());
  copy->SetPixelFormat(bmp->PixelFormat());
  copy->SetSize(bmp->Width(), bmp->Height());
  return copy;
}

// Nothing is checked: the bitmap must be 32-bit and the point inside it. WritePixel32 is the one
// that tests both.
Cardinal ReadPixel32(TBitmap* bmp, int x, int y) { return static_cast<const Cardinal*>(bmp->ScanLine(y))[x]; }

// `bmp8` must hold one byte a pixel and be at least as large as `bmp32`. Channels 0 to 3 are blue,
// green, red and alpha, in memory order, and the other three are left alone.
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
  // FillRect takes the brush itself: the device context is left as it is, without saving and restoring it
  // (under Wine a restore selects the font again, as long as the fill).
  HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(color)));
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

namespace {

// The alpha byte is ignored. Red and blue are equal in fuchsia, so the test holds in either byte
// order.
bool IsFuchsia(Cardinal pixel) { return (pixel & 0xFFFFFF) == 0xFF00FF; }

// Clips the two rectangles to each other and to their bitmaps; negative coordinates shift the other side.
bool ClipRects(TRect& d, TRect& s, TBitmap* dst, TBitmap* src) {
  // Rectangles of different sizes are cut to the smaller one; nothing is stretched.
  int w = std::min(RectWidth(d, true), RectWidth(s, true));
  int h = std::min(RectHeight(d, true), RectHeight(s, true));
  // With d.Left -5, s.Left 0 and width 20, the source start moves to 5, the width falls to 15 and
  // d.Left becomes 0, so the same pixels still meet.
  auto shift = [&](Longint& a, Longint& b, int& size) {
    if (a < 0) b -= a, size += a, a = 0;
  };
  shift(d.Left, s.Left, w);
  shift(s.Left, d.Left, w);
  shift(d.Top, s.Top, h);
  shift(s.Top, d.Top, h);
  // Starts beyond a bitmap's edge make this negative, which the next test catches.
  w = std::min({w, dst->Width() - d.Left, src->Width() - s.Left});
  h = std::min({h, dst->Height() - d.Top, src->Height() - s.Top});
  if (w <= 0 || h <= 0) return false;
  // Both rectangles come back with the same size, so callers take width and height from either.
  d.Right = d.Left + w, d.Bottom = d.Top + h;
  s.Right = s.Left + w, s.Bottom = s.Top + h;
  return true;
}

// The weight runs from 0 (all `d`) to 256 (all `s`): 200 over 100 at 128 gives 150. An alpha of
// 255 falls just short of full, so 255 over 0 gives 254.
inline Byte Blend(int s, int d, int w) { return Byte(((s - d) * w + d * 256) >> 8); }

}  // namespace

void AlphaCompositeRectEx(TRect dstRect, TRect srcRect, TBitmap* dst, TBitmap* src,
                          const TsBackgroundCache& cache, bool fillFromCache, TColor tint, int transparency,
                          bool reflected) {
  if (!dst || !src) return;
  // The caller's source is converted for good. `dst` is not converted, so it must already be
  // 32-bit, since its rows are stepped four bytes a pixel.
  src->SetPixelFormat(pf32bit);
  if (!ClipRects(dstRect, srcRect, dst, src)) return;
  // Fuchsia counts as see-through only with a ready cache; without one it is blended like any
  // other colour.
  const bool cacheReady = cache.Ready && cache.Bitmap;
  const bool tinted = tint != clNone;
  const TColor tintRgb = tinted ? ColorToRGB(tint) : 0;
  // A TColor has red in its low byte, while the pixels start with blue; hence the order tb, tg, tr
  // further down.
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
          // The cached pixel is a TColor, so its bytes are turned round to blue, green, red, and
          // the result made opaque. In the blending branches the destination's alpha stays as it
          // was.
          d[0] = Byte(c >> 16), d[1] = Byte(c >> 8), d[2] = Byte(c), d[3] = 255;
        }
        continue;
      }
      // `transparency` is a percentage taken off the source's alpha: 40 with alpha 200 gives 120,
      // and 100 hides the source.
      const int weight = transparency == 0 ? s[3] : (100 - transparency) * s[3] / 100;
      if (!tinted) {
        for (int c = 0; c < 3; ++c) d[c] = Blend(s[c], d[c], weight);
      } else {
        // Tinting drops the source's own colour and keeps its brightness: a grey of 100 with a
        // tint channel of 128 becomes 50.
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
  // The reflection gets at most half the source's height and only the room below the item. The 1
  // taken off keeps row Bottom + k inside the bitmap for the last k.
  const int rows = std::min(half, dst->Height() - dstRect.Bottom - 1);
  if (rows < 1 || half < 1) return;
  for (int k = 1, fade = 255; k <= rows; ++k, fade = std::max(0, fade - 255 / half)) {
    // The source is read upwards while the destination goes down, which mirrors it.
    const int sy = srcRect.Bottom - k - 1;
    if (sy < 0) break;
    const Byte* s = static_cast<const Byte*>(src->ScanLine(sy)) + 4 * srcRect.Left;
    Byte* d = static_cast<Byte*>(dst->ScanLine(dstRect.Bottom + k)) + 4 * dstRect.Left;
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      const auto pixel = static_cast<Cardinal>(LoadLE<3>(s));  // the alpha byte left out
      if (IsFuchsia(pixel)) continue;
      const int a = s[3];
      // A reflection starts at about a third of the strength: alpha 255 at full fade gives 85, and
      // with `transparency` 40 it gives 51.
      const int weight =
          std::max(0, transparency ? (100 - transparency) * a / 300 * fade / 255 : fade * (a / 3) / 255);
      for (int c = 0; c < 3; ++c) d[c] = Blend(s[c], d[c], weight);
    }
  }
}

namespace {

// Null, empty and non-32-bit bitmaps all fail here, so the routines that ask first can use Row
// without further tests.
bool Is32(TBitmap* bmp) { return bmp && bmp->PixelFormat() == pf32bit && !bmp->Empty(); }
Cardinal* Row(TBitmap* bmp, int y) { return static_cast<Cardinal*>(bmp->ScanLine(y)); }

// `r` cut to the bitmap; false when nothing is left.
bool ClipToBitmap(TRect& r, TBitmap* bmp) {
  r.Left = std::max<Longint>(r.Left, 0), r.Top = std::max<Longint>(r.Top, 0);
  r.Right = std::min<Longint>(r.Right, bmp->Width()), r.Bottom = std::min<Longint>(r.Bottom, bmp->Height());
  return r.Left < r.Right && r.Top < r.Bottom;
}

// Cuts the source rectangle to the source and its destination, starting at `d`, to the destination;
// what one side loses at its left or top the other loses too.
bool ClipCopy(TPoint& d, TRect& s, TBitmap* dst, TBitmap* src) {
  ClipCopyStarts(d, s);
  // The right edge is the smallest of three limits. With s.Left 10, s.Right 50, a source 40 wide
  // and a destination 30 wide starting at 5, that is min(50, 40, 35) = 35. Starts must be cut
  // before this, as both limits depend on them.
  s.Right = std::min<Longint>({s.Right, src->Width(), s.Left + dst->Width() - d.X});
  s.Bottom = std::min<Longint>({s.Bottom, src->Height(), s.Top + dst->Height() - d.Y});
  return s.Left < s.Right && s.Top < s.Bottom;
}

// Calls `f` on every pixel of a 32-bit bitmap.
template <class F>
void ForEachPixel(TBitmap* bmp, F f) {
  // A bitmap of another format is silently left unchanged, which holds for every effect built on
  // this.
  if (!Is32(bmp)) return;
  for (int y = 0; y < bmp->Height(); ++y) {
    Cardinal* row = Row(bmp, y);
    for (int x = 0; x < bmp->Width(); ++x) f(row[x]);
  }
}

void SetChannel(Cardinal& pixel, int n, int value) {
  // The value is cut to its low byte, not clamped: 260 would store 4. Callers must keep it between
  // 0 and 255. Setting channel 1 of 0x11223344 to 0xFF gives 0x1122FF44.
  pixel = (pixel & ~(0xFFu << (8 * n))) | Cardinal(Byte(value)) << (8 * n);
}

}  // namespace

void AlphaCompositeRect(TRect dstRect, TRect srcRect, TBitmap* dst, TBitmap* src,
                        const TsBackgroundCache& cache, bool fillFromCache) {
  // Unlike AlphaCompositeRectEx this converts nothing: a source that is not 32-bit draws nothing.
  if (!Is32(dst) || !Is32(src) || !ClipRects(dstRect, srcRect, dst, src)) return;
  const bool cacheReady = cache.Ready && cache.Bitmap;
  const int w = RectWidth(dstRect, true), h = RectHeight(dstRect, true);
  for (int y = 0; y < h; ++y) {
    const Cardinal* s = Row(src, srcRect.Top + y) + srcRect.Left;
    Cardinal* d = Row(dst, dstRect.Top + y) + dstRect.Left;
    for (int x = 0; x < w; ++x) {
      if (cacheReady && IsFuchsia(s[x])) {
        if (fillFromCache)
          d[x] = 0xFF000000u | SwapRB(Cardinal(cache.Bitmap->Canvas()->Pixel(dstRect.Left + x + cache.X,
                                                                             dstRect.Top + y + cache.Y)) &
                                      0xFFFFFF);
        continue;
      }
      const int a = ChannelOf(s[x], 3);
      Cardinal pixel = d[x];
      for (int c = 0; c < 3; ++c) {
        const int dc = ChannelOf(pixel, c);
        SetChannel(pixel, c, dc + (((ChannelOf(s[x], c) - dc) * a) >> 8));
      }
      // The destination's alpha grows with what is laid on it and cannot pass 255: 128 over 128
      // gives 128 + 128 * 127 / 255 = 191. AlphaCompositeRectEx leaves that byte alone.
      if (a > 0) {
        const int alpha = ChannelOf(pixel, 3);
        SetChannel(pixel, 3, alpha + a * (255 - alpha) / 255);
      }
      d[x] = pixel;
    }
  }
}

void WritePixel32(TBitmap* bmp, int x, int y, Cardinal value) {
  // A point outside the bitmap is ignored, so callers may write across the edge.
  if (Is32(bmp) && x >= 0 && y >= 0 && x < bmp->Width() && y < bmp->Height()) Row(bmp, y)[x] = value;
}

void SetRectAlpha(TBitmap* bmp, TRect r, Byte alpha, TColor key) {
  if (!Is32(bmp) || !ClipToBitmap(r, bmp)) return;
  for (int y = r.Top; y < r.Bottom; ++y) {
    Cardinal* row = Row(bmp, y);
    for (int x = r.Left; x < r.Right; ++x)
      if (key == clNone || row[x] != Cardinal(key)) SetChannel(row[x], 3, alpha);
  }
}

void PremultiplyAlphaRect(TBitmap* bmp, TRect r) {
  if (!Is32(bmp) || !ClipToBitmap(r, bmp)) return;
  for (int y = r.Top; y < r.Bottom; ++y) {
    Cardinal* row = Row(bmp, y);
    for (int x = r.Left; x < r.Right; ++x) {
      // A shortcut only: with alpha 0 the multiplication below would give 0 as well.
      if (row[x] == 0x00FFFFFFu) {
        row[x] = 0;
        continue;
      }
      const int a = ChannelOf(row[x], 3);
      // The shift divides by 256, so without this test an opaque 255 would drop to 254. Run the
      // routine once per picture: partly transparent pixels would darken again on a second pass.
      if (a == 255) continue;  // an opaque pixel is its own premultiplied form
      for (int c = 0; c < 3; ++c) SetChannel(row[x], c, (ChannelOf(row[x], c) * a) >> 8);
    }
  }
}

void PremultiplyAlpha(TBitmap* bmp) {
  if (bmp) PremultiplyAlphaRect(bmp, TRect{0, 0, bmp->Width(), bmp->Height()});
}

void GrayscaleBitmap(TBitmap* bmp) {
  ForEachPixel(bmp, [](Cardinal& p) {
    const int grey = (ChannelOf(p, 0) + ChannelOf(p, 1) + ChannelOf(p, 2)) / 3;
    // Multiplying copies the grey into all three colour bytes. The average is at most 255, so
    // nothing carries over, and the alpha is kept: 30, 60 and 90 all become 60.
    p = (p & 0xFF000000u) | Cardinal(grey) * 0x010101u;
  });
}

namespace {

bool IsGrey(Cardinal p) { return ChannelOf(p, 0) == ChannelOf(p, 1) && ChannelOf(p, 1) == ChannelOf(p, 2); }

}  // namespace

void ChangeBitmapHue(TBitmap* bmp, int degrees) {
  ForEachPixel(bmp, [&](Cardinal& p) {
    // Fuchsia marks see-through places and must stay exact for later tests. Greys have no hue to
    // turn.
    if (!IsFuchsia(p) && !IsGrey(p)) p = ChangePixelHue(degrees, p);
  });
}

void ChangeBitmapSaturation(TBitmap* bmp, int amount) {
  // Saturation treats the three channels alike, so the pixel's byte order does not matter.
  ForEachPixel(bmp, [&](Cardinal& p) {
    if (!IsFuchsia(p) && !IsGrey(p)) p = Cardinal(ChangeColorSaturation(amount, TColor(p)));
  });
}

void BlendBitmapWithColor(TBitmap* bmp, TColor color, double factor) {
  // The colour is brought into the pixels' byte order, so that channel c means the same on both
  // sides.
  const Cardinal rgb = SwapRB(Cardinal(color));
  // Each channel's 256 outcomes worked out once: the rounding costs far more per pixel than a look-up.
  Byte blended[3][256];
  for (int c = 0; c < 3; ++c) {
    const int k = ChannelOf(rgb, c);
    // `factor` is the share of the old pixel that stays: 1 changes nothing and 0 gives the plain
    // colour. With 0.25, a value of 200 over a colour channel of 100 becomes 125.
    for (int v = 0; v < 256; ++v) blended[c][v] = RoundToByte(factor * (v - k) + k);
  }
  ForEachPixel(bmp, [&](Cardinal& p) {
    // Only fuchsia with alpha 0 is spared here; with another alpha it is blended.
    if (p == 0x00FF00FFu) return;
    for (int c = 0; c < 3; ++c) SetChannel(p, c, blended[c][ChannelOf(p, c)]);
  });
}

void BlendColorByMask(TBitmap* bmp, TBitmap* mask, TColor color) {
  if (!Is32(bmp) || !Is32(mask) || bmp->Width() != mask->Width() || bmp->Height() != mask->Height()) return;
  const Cardinal rgb = SwapRB(Cardinal(color));
  for (int y = 0; y < bmp->Height(); ++y) {
    Cardinal* row = Row(bmp, y);
    const Cardinal* weights = Row(mask, y);
    for (int x = 0; x < bmp->Width(); ++x)
      for (int c = 0; c < 3; ++c) {
        const int k = ChannelOf(rgb, c);
        // The mask weighs each channel by itself: 0 gives the colour and 255 nearly keeps the
        // pixel. With pixel 200, colour 100 and mask 128 the result is 150. The alpha is not
        // touched.
        SetChannel(row[x], c, k + (((ChannelOf(row[x], c) - k) * ChannelOf(weights[x], c)) >> 8));
      }
  }
}

void TintRectRounded(TBitmap* bmp, const TRect& r, int percent, TColor color, int edgeWidth, int roundness) {
  if (!Is32(bmp)) return;
  const int w = RectWidth(r, true), h = RectHeight(r, true);
  if (w == 0 || h == 0) return;
  // The work is done on a copy of the area, because BlendColorByMask needs two bitmaps of equal
  // size.
  auto part = CreateBmp32(w, h);
  HDC partDC = part->Canvas()->Handle();
  BitBlt(partDC, 0, 0, w, h, bmp->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
  // Half the shorter side is the most an inset can take before the rectangle turns inside out.
  const int limit = std::min(w / 2, h / 2);
  edgeWidth = std::min(edgeWidth, limit), roundness = std::min(roundness, limit);
  // `percent` is the share of the picture that stays in the middle, turned into a mask grey: 60
  // gives 153, and 100 gives 255.
  const int E = percent * 255 / 100;
  auto mask = CreateBmp32(w, h);
  HDC maskDC = mask->Canvas()->Handle();
  // Outline and fill in one grey: RoundRect covers exactly its rectangle that way.
  auto fill = [&](int t, int grey) {
    const COLORREF c = RGB(grey, grey, grey);
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HBRUSH brush = CreateSolidBrush(c);
    HGDIOBJ oldPen = SelectObject(maskDC, pen), oldBrush = SelectObject(maskDC, brush);
    RoundRect(maskDC, t, t, w - t, h - t, roundness, roundness);
    SelectObject(maskDC, oldPen), SelectObject(maskDC, oldBrush);
    DeleteObject(pen), DeleteObject(brush);
  };
  // Each fill covers the whole inside of the one before, so the outermost must come first. With
  // `percent` 60 and edgeWidth 3 the mask reads 255, 229, 204 and then 153 from the outside in, a
  // soft edge towards the tinted middle.
  for (int t = 0; t <= edgeWidth; ++t)
    fill(t, t == 0 ? 255 : E + RoundHalfEven(double(255 - E) / (edgeWidth + 1) * (edgeWidth - t + 1)));
  fill(edgeWidth, E);
  // GDI may still hold drawing calls back, while BlendColorByMask reads the pixels directly. The
  // flush makes sure the mask is complete.
  GdiFlush();
  BlendColorByMask(part.get(), mask.get(), color);
  BitBlt(bmp->Canvas()->Handle(), r.Left, r.Top, w, h, partDC, 0, 0, SRCCOPY);
}

void BlendBitmapRect(TBitmap* dst, int x, int y, TBitmap* src, TRect srcRect, double factor, TColor key) {
  if (!Is32(dst) || !Is32(src)) return;
  // The right and bottom edges passed in are inclusive, unlike those BlendRectConstAlpha takes.
  ++srcRect.Right, ++srcRect.Bottom;
  TPoint d{x, y};
  if (!ClipCopy(d, srcRect, dst, src)) return;
  for (int j = 0; j < srcRect.Bottom - srcRect.Top; ++j) {
    const Cardinal* s = Row(src, srcRect.Top + j) + srcRect.Left;
    Cardinal* o = Row(dst, d.Y + j) + d.X;
    for (int i = 0; i < srcRect.Right - srcRect.Left; ++i) {
      // The whole 32-bit value is compared, so a pixel of the key's colour with another alpha is
      // blended.
      if (s[i] == Cardinal(key)) continue;
      for (int c = 0; c < 3; ++c) {
        const int sc = ChannelOf(s[i], c);
        // `factor` is the destination's share: 0 copies the source and 1 changes nothing. Source
        // 200 over 100 at 0.25 gives 175.
        SetChannel(o[i], c, RoundToByte(sc - (sc - ChannelOf(o[i], c)) * factor));
      }
    }
  }
}

void BlendRectConstAlpha(TBitmap* dst, TBitmap* src, int alpha, TRect srcRect, TPoint dstOrigin) {
  if (!Is32(dst) || !Is32(src) || !ClipCopy(dstOrigin, srcRect, dst, src)) return;
  for (int j = 0; j < srcRect.Bottom - srcRect.Top; ++j) {
    const Cardinal* s = Row(src, srcRect.Top + j) + srcRect.Left;
    Cardinal* o = Row(dst, dstOrigin.Y + j) + dstOrigin.X;
    // The channels spelled out, each kept to its byte, so that the compiler can run the row in vectors.
    for (int i = 0; i < srcRect.Right - srcRect.Left; ++i) {
      const Cardinal sp = s[i], op = o[i];
      auto blend = [&](int shift) {
        const int sc = int((sp >> shift) & 0xFF), oc = int((op >> shift) & 0xFF);
        // `alpha` is the destination's weight out of 256, so 0 copies the source: at 64, source
        // 200 over 100 gives 175. The destination keeps its own alpha byte.
        return Cardinal(Byte((alpha * (oc - sc) + sc * 256) >> 8)) << shift;
      };
      o[i] = (op & 0xFF000000u) | blend(0) | blend(8) | blend(16);
    }
  }
}

void CopyBitmapTransparent(TBitmap* dst, TBitmap* src, int x, int y, TColor color) {
  if (!Is32(dst) || !src || src->Empty()) return;
  const bool wide = src->PixelFormat() == pf32bit;
  // The source itself is converted and stays 24-bit afterwards. `wide` was read before, so it
  // still tells which pixel size to step by.
  if (!wide) src->SetPixelFormat(pf24bit);
  const Cardinal key = SwapRB(Cardinal(color));
  TRect s{0, 0, src->Width(), src->Height()};
  TPoint d{x, y};
  if (!ClipCopy(d, s, dst, src)) return;
  for (int j = 0; j < s.Bottom - s.Top; ++j) {
    const Byte* in = static_cast<const Byte*>(src->ScanLine(s.Top + j));
    Cardinal* o = Row(dst, d.Y + j) + d.X;
    for (int i = 0; i < s.Right - s.Left; ++i) {
      const int sx = s.Left + i;
      const Cardinal pixel = wide ? LoadU32LE(in + 4 * sx) : Cardinal(LoadLE<3>(in + 3 * sx));
      // A 32-bit pixel must match the key with its alpha byte, a 24-bit one has only the colour to
      // compare. Pixels that are copied become opaque.
      if (wide ? pixel == key : pixel == (key & 0xFFFFFF)) continue;
      o[i] = 0xFF000000u | (pixel & 0xFFFFFF);
    }
  }
}

bool HasAnyAlpha(TBitmap* bmp) {
  bool found = false;
  // Anything above 0xFFFFFF has a non-zero alpha byte. A bitmap that is not 32-bit has none and
  // gives false.
  ForEachPixel(bmp, [&](Cardinal& p) { found = found || p > 0xFFFFFFu; });
  return found;
}

void AddOpaqueAlpha(TBitmap* bmp) {
  if (!Is32(bmp) || HasAnyAlpha(bmp)) return;
  // The bottom-left pixel names the see-through colour. Pixels equal to it keep alpha 0 and all
  // others become opaque. A bitmap that already has some alpha is left as it is.
  const Cardinal key = Row(bmp, bmp->Height() - 1)[0];
  ForEachPixel(bmp, [&](Cardinal& p) {
    if (p != key) p |= 0xFF000000u;
  });
}

int GetScreenBitsPerPixel() {
  HDC dc = GetDC(nullptr);
  const int bits = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(nullptr, dc);
  return bits;
}

// The binding is null where the system lacks the function; TskSkinEffects::AllowGlowing relies on
// this answer.
bool LayeredWindowsAvailable() { return UpdateLayeredWindowBinding() != nullptr; }

// Both stay 0 until InitCheckBoxGlyphSize has run, and also when the system bitmap cannot be
// loaded.
int CheckBoxGlyphWidth = 0, CheckBoxGlyphHeight = 0;

void InitCheckBoxGlyphSize() {
  constexpr int kCheckBoxes = 32759;  // OBM_CHECKBOXES: four glyphs across, three down
  HBITMAP boxes = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kCheckBoxes));
  BITMAP info{};
  if (boxes && GetObjectW(boxes, sizeof info, &info)) {
    // The sheet is divided into its grid, so a 52 x 39 bitmap gives glyphs of 13 x 13.
    CheckBoxGlyphWidth = info.bmWidth / 4;
    CheckBoxGlyphHeight = info.bmHeight / 3;
  }
  if (boxes) DeleteObject(boxes);
}

}  // namespace tk
