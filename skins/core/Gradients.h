// Multi-stop gradients of skin sections: the text form ("Color1;Color2;Percent;Mode;reserved;" per stop)
// parsed into stops, and the vertical and horizontal bands painted into 32-bit pixels, alone or with a
// tiled image blended over them in the same pass. The triangle fill (mode 2) goes through the system's
// gradient call: win32/GradientPainting.h.
//   TsGradArray grad;
//   ParseGradientData("255;16711680;50;0;0;16711680;255;50;0;0", grad);  // red to blue, blue to red
//   PaintGradient(plane, TRect{0, 0, 40, 20}, grad, 0);
#pragma once

#include <string_view>
#include <vector>

#include "skins/core/PixelRects.h"

namespace tk {

struct TsGradientStop {
  Longint Color1 = 0;   // TColor at the band's start
  Longint Color2 = 0;   // TColor at its end
  Longint Percent = 0;  // the band's share of the rectangle, 0..100
  Longint Mode = 0;     // read from the first stop: TsGradientMode
  friend bool operator==(const TsGradientStop&, const TsGradientStop&) = default;
};
using TsGradArray = std::vector<TsGradientStop>;

enum class TsGradientMode {
  Vertical = 0,    // bands from top to bottom
  Horizontal = 1,  // bands from left to right
  Triangles = 2,   // four triangles meeting in the middle, a corner or the centre per stop
};

// More stops than any skin's gradient needs (they hold two to five): every paint walks them all.
constexpr size_t MaxGradientStops = 256;

// `grad` := the stops of `text`, five ';'-separated integers each (an incomplete last stop is left out);
// colours below 0 become 0 and percentages are limited to 0..100. A word that is not an integer raises
// EConvertError, more than MaxGradientStops stops ESkinLoadError.
void ParseGradientData(std::string_view text, TsGradArray& grad);

// Paints the bands of a vertical or horizontal gradient into `r` (clipped), opaque; other modes paint
// nothing here. Each stop's band takes its percentage of the rectangle; the last runs to the end.
// `extraHeight` lengthens the rectangle when vertical band heights are measured.
void PaintGradient(const TPixelPlane& bmp, TRect r, const TsGradArray& grad, int extraHeight);
// The same with the tile `srcRect` of `image` (all of it when empty) repeated over the bands from the
// bitmap's origin and blended in: c := (imageWeight * (image - band) + band * 256) >> 8, `alpha` the alpha
// of every pixel. An empty tile leaves the bands alone.
void PaintGradientTextured(const TPixelPlane& bmp, TRect r, const TsGradArray& grad, const TPixelPlane& image,
                           TRect srcRect, int imageWeight, Byte alpha);

}  // namespace tk
