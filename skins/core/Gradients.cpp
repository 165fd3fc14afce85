// Multi-stop gradients of skin sections.
#include "skins/core/Gradients.h"

#include <algorithm>

#include "skins/core/SkinColors.h"
#include "skins/core/SkinLoadError.h"
#include "skins/core/SkinWords.h"
#include "toolkit/rtl/Conversions.h"

namespace tk {

namespace {

const char* const STooManyStops = "A gradient of the skin has more than 256 stops";

}  // namespace

// Word by word, so that a text of millions of words ends at the bound before it is split whole.
void ParseGradientData(std::string_view text, TsGradArray& grad) {
  grad.clear();
  const TCharSet delims = MakeCharSet(";");
  std::string_view w[5];
  size_t count = 0, at = 0;
  while (true) {
    while (at < text.size() && CharInDelims(text[at], delims)) ++at;
    if (at == text.size()) break;
    const size_t start = at;
    while (at < text.size() && !CharInDelims(text[at], delims)) ++at;
    w[count++] = text.substr(start, at - start);
    if (count < 5) continue;
    count = 0;
    if (grad.size() == MaxGradientStops) throw ESkinLoadError(STooManyStops);
    grad.push_back({std::max(0, StrToInt(w[0])), std::max(0, StrToInt(w[1])),
                    std::clamp(StrToInt(w[2]), 0, 100), StrToInt(w[3])});
  }
}

namespace {

// Step k of n from the stop's first colour to its second, as an opaque-less pixel.
Cardinal BandPixel(const TsGradientStop& stop, int k, int n) {
  const Cardinal from = SwapRB(Cardinal(stop.Color1)) & 0xFFFFFF,
                 to = SwapRB(Cardinal(stop.Color2)) & 0xFFFFFF;
  if (from == to || n == 0) return from;
  Cardinal pixel = 0;
  for (int c = 0; c < 3; ++c) {
    const int a = ChannelOf(from, c);
    pixel |= Cardinal(RoundToByte(a + k * ((ChannelOf(to, c) - a) / double(n)))) << (8 * c);
  }
  return pixel;
}

// Calls f(row, pixel) for every row of the vertical bands of `r` (inside the plane). A band shares its
// first row with the end of the one before, which the later band paints again.
template <class F>
void ForEachBandRow(const TRect& r, const TsGradArray& grad, int extraHeight, F f) {
  const int bottom = r.Bottom - 1, length = extraHeight + (r.Bottom - r.Top);
  int start = r.Top + extraHeight;
  bool painted = false;
  for (size_t i = 0; i < grad.size(); ++i) {
    int end = start + length * grad[i].Percent / 100;
    if (i + 1 == grad.size() || end > bottom) end = bottom;
    if (end < start) continue;
    // Once a band reaches the last row the stops after it have nothing left; a rectangle of one row
    // still takes its first colour.
    if (end == start && painted) break;
    for (int y = start; y <= end; ++y) f(y, BandPixel(grad[i], y - start, end - start));
    painted = true;
    start = end;
  }
}

// The colours of the horizontal bands of `r` (inside the plane), one per column from r.Left.
std::vector<Cardinal> BandColumns(const TRect& r, const TsGradArray& grad) {
  std::vector<Cardinal> row(r.Right - r.Left);
  const int right = r.Right - 1, width = r.Right - r.Left;
  int start = r.Left;
  for (size_t i = 0; i < grad.size(); ++i) {
    int end = std::min(RoundHalfEven(grad[i].Percent * width / 100.0 + start), right);
    if (i + 1 == grad.size()) end = right;
    if (end < start) continue;
    for (int x = start; x <= end; ++x) row[x - r.Left] = BandPixel(grad[i], x - start, end - start);
    start = end;
  }
  return row;
}

// A tile repeated over the plane from its origin, blended onto band colours by a constant weight.
struct TTile {
  const TPixelPlane* Image = nullptr;  // none: the bands alone
  TRect Rect;
  int Weight = 0;

  Cardinal Over(Cardinal band, int x, int y) const {
    if (!Image) return band;
    const int w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
    const Cardinal pixel = PixelRow(*Image, Rect.Top + y % h)[Rect.Left + x % w];
    Cardinal out = 0;
    for (int c = 0; c < 3; ++c) {
      const int g = ChannelOf(band, c);
      out |= Cardinal((Weight * (ChannelOf(pixel, c) - g) + g * 256) >> 8) << (8 * c);
    }
    return out;
  }
};

void PaintBands(const TPixelPlane& bmp, TRect r, const TsGradArray& grad, int extraHeight, Byte alpha,
                const TTile& tile) {
  if (grad.empty() || !ClipToPlane(r, bmp)) return;
  const Cardinal opacity = Cardinal(alpha) << 24;
  const int width = r.Right - r.Left;
  switch (TsGradientMode(grad[0].Mode)) {
    case TsGradientMode::Vertical:
      ForEachBandRow(r, grad, extraHeight, [&](int y, Cardinal band) {
        Cardinal* row = PixelRow(bmp, y) + r.Left;
        if (!tile.Image) return FillDWords(row, width, band | opacity);
        for (int x = 0; x < width; ++x) row[x] = tile.Over(band, r.Left + x, y) | opacity;
      });
      break;
    case TsGradientMode::Horizontal: {
      const std::vector<Cardinal> bands = BandColumns(r, grad);
      for (int y = r.Top; y < r.Bottom; ++y) {
        Cardinal* row = PixelRow(bmp, y) + r.Left;
        for (int x = 0; x < width; ++x) row[x] = tile.Over(bands[x], r.Left + x, y) | opacity;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

void PaintGradient(const TPixelPlane& bmp, TRect r, const TsGradArray& grad, int extraHeight) {
  PaintBands(bmp, r, grad, extraHeight, 255, TTile());
}

void PaintGradientTextured(const TPixelPlane& bmp, TRect r, const TsGradArray& grad, const TPixelPlane& image,
                           TRect srcRect, int imageWeight, Byte alpha) {
  if (IsRectEmpty(srcRect)) srcRect = TRect{0, 0, image.Width, image.Height};
  TTile tile{&image, srcRect, imageWeight};
  if (!ClipToPlane(tile.Rect, image)) tile.Image = nullptr;  // an empty tile: nothing to repeat
  PaintBands(bmp, r, grad, 0, alpha, tile);
}

}  // namespace tk
