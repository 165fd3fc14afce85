// DIB section creation.
#include "toolkit/graphics/DibSection.h"

#include "toolkit/graphics/Graphic.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Creates a DIB section once the size check has passed; the caller owns the returned handle, and
// the pixels at *bits last only as long as it does.
HBITMAP CreateDibSection(const TDibInfo& info, void** bits) {
  info.ImageSize();  // checks the limits
  *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, BitmapInfoOf(info), DIB_RGB_COLORS, bits, nullptr, 0);
  if (!bitmap || !*bits) throw EOutOfResources(SOutOfResources);
  return bitmap;
}

}  // namespace tk
