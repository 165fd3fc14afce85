// The skin painters' fills and blends over rectangles of 32-bit pixels.
#include "skins/core/PixelRects.h"

#include <algorithm>

#include "skins/core/SkinColors.h"
#include "skins/core/SkinUtils.h"

namespace tk {

namespace {

// Fills, mixes and clips rectangles of 32-bit pixels in memory. The rectangle painters take `r` by
// value, cut it with ClipToPlane and stop when nothing is left, so their row loops need no bounds
// tests. SwapRB brings a colour into the pixels' channel order before it is stored or mixed.
// Blends towards one colour go through a table per channel, while BlendBitmaps computes each
// pixel, since its result depends on two images and perhaps a third of weights.
Cardinal WithChannel(Cardinal pixel, int n, int value) {
  // Only the low byte of `value` is kept, so a negative or too large one cannot spill into the
  // neighbouring channels.
  return (pixel & ~(0xFFu << (8 * n))) | Cardinal(Byte(value)) << (8 * n);
}

// Calls `f` on every pixel of `r`, which lies inside the plane.
template <class F>
void ForEachInRect(const TPixelPlane& p, const TRect& r, F f) {
  for (int y = r.Top; y < r.Bottom; ++y) {
    Cardinal* row = PixelRow(p, y);
    for (int x = r.Left; x < r.Right; ++x) f(row[x]);
  }
}

// What a per-channel blend makes of each of the 256 values of each colour channel, worked out once: the
// blend's rounding per pixel costs far more than a look-up, and a table of the same expression gives the
// same bytes.
struct TChannelTable {
  Byte Out[3][256];
  template <class Blend>
  explicit TChannelTable(Blend blend) {
    for (int c = 0; c < 3; ++c)
      for (int v = 0; v < 256; ++v) Out[c][v] = blend(c, v);
  }
  Cardinal Apply(Cardinal p) const {
    // Channel 0 is the lowest byte, the same numbering as in WithChannel; alpha passes through
    // unchanged.
    return (p & 0xFF000000u) | Cardinal(Out[0][p & 0xFF]) | Cardinal(Out[1][(p >> 8) & 0xFF]) << 8 |
           Cardinal(Out[2][(p >> 16) & 0xFF]) << 16;
  }
};

}  // namespace

bool ClipToPlane(TRect& r, const TPixelPlane& p) {
  if (!HasPixels32(p)) return false;
  r.Left = std::max<Longint>(r.Left, 0), r.Top = std::max<Longint>(r.Top, 0);
  r.Right = std::min<Longint>(r.Right, p.Width), r.Bottom = std::min<Longint>(r.Bottom, p.Height);
  return r.Left < r.Right && r.Top < r.Bottom;
}

TPixelPlane PlanePart(const TPixelPlane& p, TRect r) {
  if (!ClipToPlane(r, p)) return {};
  // The part borrows the plane's memory and keeps its stride, so stepping a row still skips the
  // pixels outside the part, in bottom-up planes too.
  return {p.Bits + r.Top * p.Stride + r.Left * p.PixelSize, int(r.Right - r.Left), int(r.Bottom - r.Top),
          p.Stride, p.PixelSize};
}

bool ClipPlaneCopy(TPoint& d, TRect& s, const TPixelPlane& dst, const TPixelPlane& src) {
  if (!HasPixels32(dst) || !HasPixels32(src)) return false;
  ClipCopyStarts(d, s);
  // The starts must be settled first, as the room left in `dst` is counted from them: s.Left 4,
  // d.X 90 and a width of 100 allow s.Right 14 at most.
  s.Right = std::min<Longint>({s.Right, Longint(src.Width), s.Left + dst.Width - d.X});
  s.Bottom = std::min<Longint>({s.Bottom, Longint(src.Height), s.Top + dst.Height - d.Y});
  return s.Left < s.Right && s.Top < s.Bottom;
}

void FillDWords(Cardinal* p, int count, Cardinal value) {
  if (count > 0) std::fill_n(p, count, value);
}

void FillRectWithAlpha(const TPixelPlane& bmp, TRect r, TColor color, Byte alpha) {
  if (!ClipToPlane(r, bmp)) return;
  // The mask drops the colour's top byte, so that `alpha` alone sets the pixel's.
  const Cardinal pixel = Cardinal(alpha) << 24 | (SwapRB(Cardinal(color)) & 0xFFFFFF);
  for (int y = r.Top; y < r.Bottom; ++y) FillDWords(PixelRow(bmp, y) + r.Left, r.Right - r.Left, pixel);
}

void FillFrameWithAlpha(const TPixelPlane& bmp, const TRect& r, int leftW, int topW, int rightW, int bottomW,
                        TColor color) {
  // The strips share out the corners: the top one takes both upper corners, the left one the lower
  // left and the bottom one the lower right. In a 10 x 10 frame with widths of 2 the right strip
  // is x 8..9, y 2..7, and no pixel is filled twice.
  FillRectWithAlpha(bmp, TRect{r.Left, r.Top, r.Right, r.Top + topW}, color, 255);
  FillRectWithAlpha(bmp, TRect{r.Left, r.Top + topW, r.Left + leftW, r.Bottom}, color, 255);
  FillRectWithAlpha(bmp, TRect{r.Left + leftW, r.Bottom - bottomW, r.Right, r.Bottom}, color, 255);
  FillRectWithAlpha(bmp, TRect{r.Right - rightW, r.Top + topW, r.Right, r.Bottom - bottomW}, color, 255);
}

void BlendRectWithColor(const TPixelPlane& bmp, TRect r, int percent, TColor color) {
  // Made exclusive before the clip; done after it, a rectangle reaching the plane's edge would run
  // one pixel past it.
  ++r.Right, ++r.Bottom;
  if (!ClipToPlane(r, bmp)) return;
  const double f = percent / 100.0;
  const Cardinal k = SwapRB(Cardinal(color));
  // `percent` is the share of the old pixel: at 75, channel 200 and colour 100 give 175.
  const TChannelTable table([&](int c, int v) { return RoundToByte(f * v + (1 - f) * ChannelOf(k, c)); });
  ForEachInRect(bmp, r, [&](Cardinal& p) { p = table.Apply(p); });
}

void BlendRectWithColorAlpha(const TPixelPlane& bmp, TRect r, TColor color, int percent, Byte alpha) {
  if (!ClipToPlane(r, bmp)) return;
  const Cardinal k = SwapRB(Cardinal(color));
  // Here `percent` is the share of the colour, the reverse of BlendRectWithColor: at 75, channel
  // 200 and colour 100 give 125.
  const TChannelTable table(
      [&](int c, int v) { return RoundToByte(v - percent * (v - ChannelOf(k, c)) / 100.0); });
  ForEachInRect(bmp, r, [&](Cardinal& p) { p = WithChannel(table.Apply(p), 3, alpha); });
}

void BlendBitmaps(const TPixelPlane& result, const TPixelPlane& first, const TPixelPlane& second,
                  const TPixelPlane* weights, int weight) {
  auto sameSize = [&](const TPixelPlane& p) {
    return HasPixels32(p) && p.Width == first.Width && p.Height == first.Height;
  };
  if (!sameSize(first) || !sameSize(second) || !sameSize(result) || (weights && !sameSize(*weights))) return;
  for (int y = 0; y < first.Height; ++y) {
    const Cardinal *a = PixelRow(first, y), *b = PixelRow(second, y);
    const Cardinal* w = weights ? PixelRow(*weights, y) : nullptr;
    Cardinal* o = PixelRow(result, y);
    for (int x = 0; x < first.Width; ++x) {
      // Starting from the old result pixel keeps its alpha. It is stored only after all three
      // channels are read, so `result` may be the same plane as an input.
      Cardinal pixel = o[x];
      for (int c = 0; c < 3; ++c) {
        const int k = w ? ChannelOf(w[x], c) : weight, s = ChannelOf(b[x], c);
        // Weights count in 256ths: 256 gives `first`, 0 gives `second`, and 128 with 200 and 100
        // gives 38400 >> 8 = 150.
        pixel = WithChannel(pixel, c, (k * (ChannelOf(a[x], c) - s) + s * 256) >> 8);
      }
      o[x] = pixel;
    }
  }
}

}  // namespace tk
