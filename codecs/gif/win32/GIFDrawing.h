// Drawing image buffers and GIF frames on toolkit canvases: stretched or tiled, opaque or through their
// transparency.
#pragma once

#include "toolkit/graphics/Canvas.h"
#include "toolkit/imaging/ImageBuffer.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TGIFSubImage;

// Draws `image` stretched onto `dest`; with `transparent` its alpha-0 pixels leave the canvas as it is.
void DrawImageBuffer(TCanvas* canvas, const TRect& dest, const TImageBuffer& image, bool transparent);

// The frame's place in `r` when the picture's logical screen is stretched onto `r` (rounded to nearest).
TRect ScaleFrameRect(const TGIFSubImage* frame, const TRect& r);

// Draws the frame: scaled to its place in `r`, or with `tile` at its own size from r's top-left corner,
// repeated every picture width and height while inside `r`; `transparent` draws through its mask.
void DrawFrame(TGIFSubImage* frame, TCanvas* canvas, const TRect& r, bool transparent, bool tile);

// Calls `draw` for every tile of `size` from `origin` stepping by `step` while inside `r`; a step of zero
// or less gives the first tile only.
template <class F>
void ForEachTile(const TRect& r, int originX, int originY, int stepX, int stepY, F&& draw) {
  for (int x = originX; x < r.Right; x += stepX) {
    for (int y = originY; y < r.Bottom; y += stepY) {
      draw(x, y);
      if (stepY <= 0) break;
    }
    if (stepX <= 0) break;
  }
}

}  // namespace tk
