// Filtered resampling of bitmaps.
#include "skins/core/win32/ResampleBitmap.h"

#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {

// The bitmap's pixels as the resampler sees them; rows of a bottom-up bitmap are a negative stride apart.
TPixelPlane PlaneOf(TBitmap* bmp, int pixelSize) {
  auto* first = static_cast<Byte*>(bmp->ScanLine(0));
  const std::ptrdiff_t stride = bmp->Height() > 1 ? static_cast<Byte*>(bmp->ScanLine(1)) - first : 0;
  return {first, bmp->Width(), bmp->Height(), stride, pixelSize};
}

}  // namespace

void ResampleBitmap(TBitmap* src, TBitmap* dst, int newWidth, TResampleFilter filter, int newHeight) {
  if (newWidth <= 0 || newHeight <= 0) return;
  if (src->Width() < 2 || src->Height() < 2) throw Exception(SSourceTooSmall);
  if (src->PixelFormat() != pf32bit) src->SetPixelFormat(pf24bit);
  if (newWidth == src->Width() && newHeight == src->Height()) {
    if (dst != src) dst->Assign(src);
    return;
  }
  const int size = src->PixelFormat() == pf32bit ? 4 : 3;
  dst->SetPixelFormat(src->PixelFormat());
  dst->SetSize(newWidth, newHeight);
  ResamplePixels(PlaneOf(src, size), PlaneOf(dst, size), filter);
}

}  // namespace tk
