// Colour conversions for the image-list API.
#include "toolkit/graphics/Color.h"

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// Translates colours between the toolkit and image lists, matching the two sentinels before any
// cast; a system colour sent out and read back returns as plain RGB.
TColor ImageListColorToColor(Cardinal color) {
  if (color == clrImageListNone) return clNone;
  if (color == clrImageListDefault) return clDefault;
  return static_cast<TColor>(color);
}

Cardinal ColorToImageListColor(TColor color) {
  if (color == clNone) return clrImageListNone;
  if (color == clDefault) return clrImageListDefault;
  return static_cast<Cardinal>(ColorToRGB(color));
}

}  // namespace tk
