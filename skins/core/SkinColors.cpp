// Colour arithmetic of the skin painters.
#include "skins/core/SkinColors.h"

#include <algorithm>

namespace tk {

namespace {

// Does colour arithmetic one byte channel at a time. The functions split a value with ChannelOf,
// compute in floating point, round and clamp, then pack the bytes here under the high byte of the
// first colour. Hue is turned on pixels, so a TColor has its red and blue bytes swapped before and
// after.
Cardinal WithChannels(Cardinal high, int c0, int c1, int c2) {
  return (high & 0xFF000000u) | Cardinal(c2) << 16 | Cardinal(c1) << 8 | Cardinal(c0);
}

}  // namespace

TColor MixColors(TColor first, TColor second, double weight) {
  const auto a = Cardinal(first), b = Cardinal(second);
  int c[3];
  for (int n = 0; n < 3; ++n) c[n] = RoundToByte(weight * ChannelOf(a, n) + (1 - weight) * ChannelOf(b, n));
  return TColor(WithChannels(a, c[0], c[1], c[2]));
}

TColor ChangeColorSaturation(int amount, TColor color) {
  if (amount == 0) return color;
  const auto v = Cardinal(color);
  const double average = (ChannelOf(v, 0) + ChannelOf(v, 1) + ChannelOf(v, 2)) / 3.0;
  int c[3];
  for (int n = 0; n < 3; ++n) {
    const int channel = ChannelOf(v, n);
    // Channels 100, 130 and 160 average 130; an amount of 50 gives 85, 130 and 175.
    c[n] = RoundToByte(channel - (average - channel) * amount / 100.0);
  }
  return TColor(WithChannels(v, c[0], c[1], c[2]));
}

Cardinal ChangePixelHue(int degrees, Cardinal pixel) {
  const int r = ChannelOf(pixel, 2), g = ChannelOf(pixel, 1), b = ChannelOf(pixel, 0);
  const int max = std::max({r, g, b}), min = std::min({r, g, b});
  const double value = max, delta = max - min;
  const double saturation = max == 0 ? 0 : delta / value;
  // Grey has a delta of 0, which the hue formula would divide by.
  if (saturation == 0) return pixel;
  double hue = r == max   ? 60 * (g - b) / delta
               : g == max ? 120 + 60 * (b - r) / delta
                          : 240 + 60 * (r - g) / delta;
  if (hue < 0) hue += 360;
  // Rounding may reach 360, which the remainder turns into 0, keeping the sector within 0 to 5.
  int h = RoundHalfEven(degrees + hue) % 360;
  if (h < 0) h += 360;  // a negative turn goes the other way round
  const int sector = h / 60;
  const double f = h / 60.0 - sector;
  const double p = std::clamp(value * (1 - saturation), 0.0, 255.0);
  const double q = std::clamp(value * (1 - f * saturation), 0.0, 255.0);
  const double t = std::clamp(value * (1 - (1 - f) * saturation), 0.0, 255.0);
  // Red 200, green 100, blue 50 has hue 20; turned by 120 it falls in sector 2 and becomes 50,
  // 200, 100.
  const double rgb[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                            {p, q, value}, {t, p, value}, {value, p, q}};
  const double* s = rgb[sector];
  return WithChannels(pixel, RoundToByte(s[2]), RoundToByte(s[1]), RoundToByte(s[0]));
}

TColor ChangeColorHue(int degrees, TColor color) {
  if (degrees == 0) return color;
  return TColor(SwapRB(ChangePixelHue(degrees, SwapRB(Cardinal(color)))));
}

}  // namespace tk
