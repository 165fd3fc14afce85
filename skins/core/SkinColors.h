// Colour arithmetic of the skin painters on TColor values (0x00BBGGRR) and pixels (0xAARRGGBB): mixing,
// saturation and hue shifts. The high byte of the colour given first is always kept.
#pragma once

#include <algorithm>
#include <cmath>

#include "toolkit/base/ColorValues.h"
#include "toolkit/base/Types.h"

namespace tk {

// Halves to even, as every skin painter rounds.
inline int RoundHalfEven(double v) { return static_cast<int>(std::lrint(v)); }
inline Byte RoundToByte(double v) { return Byte(std::clamp(RoundHalfEven(v), 0, 255)); }

// Byte n of a colour or pixel (0 the lowest).
constexpr Byte ChannelOf(Cardinal v, int n) { return Byte(v >> (8 * n)); }

// The value with its lowest and third bytes exchanged: a TColor to a pixel and back.
constexpr Cardinal SwapRB(Cardinal c) { return (c & 0xFF00FF00u) | (c & 0xFF) << 16 | (c >> 16 & 0xFF); }
// The name the skin's byte-level callers use for it.
constexpr Cardinal SwapRBBytes(Cardinal c) { return SwapRB(c); }

// Per channel Round(weight * first + (1 - weight) * second), weight from 0 to 1.
TColor MixColors(TColor first, TColor second, double weight);
// Each channel moved away from (positive amount) or towards (negative) the channels' average by
// amount percent of its distance; -100 gives grey. Clamped to 0..255.
TColor ChangeColorSaturation(int amount, TColor color);
inline TColor ApplySaturation(TColor color, int amount) {
  return amount == 0 ? color : ChangeColorSaturation(amount, color);
}
// The pixel's hue turned by `degrees` with its saturation and value kept; grey pixels stay as they are.
Cardinal ChangePixelHue(int degrees, Cardinal pixel);
// The same for a TColor.
TColor ChangeColorHue(int degrees, TColor color);

}  // namespace tk
