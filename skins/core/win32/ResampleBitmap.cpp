// Filtered resampling of bitmaps.
#include "skins/core/win32/ResampleBitmap.h"

#include "skins/core/win32/BitmapPlane.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Settles both bitmaps on one pixel format and hands their planes to ResamplePixels, after sizes
// that need no resampling have returned early.
void ResampleBitmap(TBitmap* src, TBitmap* dst, int newWidth, TResampleFilter filter, int newHeight) {
  if (newWidth <= 0 || newHeight <= 0) return;
  if (src->Width() < 2 || src->Height() < 2) throw Exception(SSourceTooSmall);
  if (src->PixelFormat() != pf32bit) src->SetPixelFormat(pf24bit);
  // Tested after the format change, so a plain copy of a non-32-bit source is 24-bit too.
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
