// Skin gradients on 32-bit bitmaps.
#include "skins/core/win32/GradientPainting.h"

#include "skins/core/win32/BitmapPlane.h"
#include "skins/core/win32/SkinBindings.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// GradientFill wants 16-bit channels, so each colour byte goes into the high half: the low byte of
// 0x0000FF, red, becomes 0xFF00.
TRIVERTEX Vertex(Longint x, Longint y, Longint color) {
  auto channel = [&](int n) { return COLOR16((color >> (8 * n) & 0xFF) << 8); };
  return TRIVERTEX{x, y, channel(0), channel(1), channel(2), 0xFF00};
}

void PaintTriangles(TBitmap* bmp, TRect r, const TsGradArray& grad) {
  const auto fill = SkinBindings().GradientFill;
  const TPixelPlane pixels = Plane32(bmp);
  // `r` is a copy, and the corners below are worked out after the clipping, so the centre is the
  // middle of the clipped rectangle.
  if (!fill || !ClipToPlane(r, pixels)) return;
  const TPoint corners[5] = {{r.Left, r.Top},
                             {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2},
                             {r.Right, r.Top},
                             {r.Right, r.Bottom},
                             {r.Left, r.Bottom}};
  TRIVERTEX vertices[5];
  Longint color = grad[0].Color1;
  for (size_t i = 0; i < 5; ++i) {
    // `color` outlives its iteration: with two stops, vertices 2, 3 and 4 all repeat stop 1's
    // colour.
    if (i < grad.size()) color = grad[i].Color1;
    vertices[i] = Vertex(corners[i].X, corners[i].Y, color);
  }
  // The indices point into `corners`: top, right, left and bottom triangle in turn. All share
  // vertex 1, the centre, so the order of `corners` must not change alone.
  GRADIENT_TRIANGLE triangles[4] = {{0, 1, 2}, {1, 2, 3}, {0, 1, 4}, {4, 1, 3}};
  fill(bmp->Canvas()->Handle(), vertices, 5, triangles, 4, GRADIENT_FILL_TRIANGLE);
  // GDI may batch the fill; flushing completes it before other code touches the pixels directly in
  // memory.
  GdiFlush();
}

}  // namespace

void PaintGradient(TBitmap* bmp, const TRect& r, const TsGradArray& grad, int extraHeight) {
  if (grad.empty()) return;
  // The first stop alone decides the mode for the whole array; the triangle fill makes no use of
  // `extraHeight`.
  if (TsGradientMode(grad[0].Mode) == TsGradientMode::Triangles)
    PaintTriangles(bmp, r, grad);
  else
    PaintGradient(Plane32(bmp), r, grad, extraHeight);
}

void PaintGradientTextured(TBitmap* bmp, const TRect& r, const TsGradArray& grad, TBitmap* image,
                           const TRect& srcRect, int imageWeight, Byte alpha) {
  PaintGradientTextured(Plane32(bmp), r, grad, Plane32(image), srcRect, imageWeight, alpha);
}

}  // namespace tk
