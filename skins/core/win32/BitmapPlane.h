// Bitmaps seen as the portable pixel loops see them: their scan lines as a plane, a painter's background
// cache as a plane cache.
#pragma once

#include "skins/core/MaskedCopies.h"
#include "skins/core/win32/SkinGraphics.h"

namespace tk {

// The bitmap's pixels of `pixelSize` bytes; rows of a bottom-up bitmap are a negative stride apart.
TPixelPlane PlaneOf(TBitmap* bmp, int pixelSize);
// A 32-bit bitmap's pixels; an empty plane for none or any other format, which the loops leave alone.
TPixelPlane Plane32(TBitmap* bmp);
// The cache over its bitmap's pixels, a system colour made plain.
TPlaneCache PlaneCacheOf(const TsBackgroundCache& cache);

}  // namespace tk
