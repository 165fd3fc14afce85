// The holes a border item cuts into a window's region.
#include "skins/core/win32/BorderHoleRects.h"

#include "skins/core/win32/MaskItemCopies.h"

namespace tk {

namespace {

Cardinal ReadImagePixel(const void* image, int x, int y) {
  return ReadPixel32(static_cast<TBitmap*>(const_cast<void*>(image)), x, y);
}

}  // namespace

void AddBorderHoleRects(TAOR& rects, int width, const TsMaskData& mask, bool bottom, int y) {
  TBitmap* image = MaskSourceBitmap(mask);
  if (!image || image->PixelFormat() != pf32bit) return;
  AddBorderHoleRects(rects, width, mask, bottom, y, image, image->Width(), image->Height(), &ReadImagePixel);
}

}  // namespace tk
