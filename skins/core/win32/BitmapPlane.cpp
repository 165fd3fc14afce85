// Bitmaps seen as the portable pixel loops see them.
#include "skins/core/win32/BitmapPlane.h"

#include "toolkit/platform/SystemColors.h"

namespace tk {

// Describes bitmap memory as pixel planes without copying, so a plane is valid only while its
// bitmap keeps those scan lines.
TPixelPlane PlaneOf(TBitmap* bmp, int pixelSize) {
  auto* first = static_cast<Byte*>(bmp->ScanLine(0));
  // Measured between two real rows, so its sign follows the row order; a single row has no second
  // line to ask for.
  const std::ptrdiff_t stride = bmp->Height() > 1 ? static_cast<Byte*>(bmp->ScanLine(1)) - first : 0;
  return {first, bmp->Width(), bmp->Height(), stride, pixelSize};
}

TPixelPlane Plane32(TBitmap* bmp) {
  if (!bmp || bmp->Empty() || bmp->PixelFormat() != pf32bit) return TPixelPlane();
  return PlaneOf(bmp, 4);
}

TPlaneCache PlaneCacheOf(const TsBackgroundCache& cache) {
  return {Plane32(cache.Bitmap), cache.X, cache.Y, ColorToRGB(cache.Color), cache.Ready};
}

}  // namespace tk
