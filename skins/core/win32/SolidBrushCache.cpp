// The handlers' solid brush of the colour last asked for.
#include "skins/core/win32/SolidBrushCache.h"

#include <utility>

#include "toolkit/graphics/Color.h"

namespace tk {

HBRUSH TskSolidBrushCache::Of(TColor color) {
  if (FBrush && FColor == color) return FBrush;
  // Made before the old one goes, so that the new brush never takes the old one's handle: a child still
  // holding the old handle is not handed a brush of another colour under it.
  HBRUSH fresh = CreateSolidBrush(ColorToRGB(color));
  Release();
  FBrush = fresh;
  FColor = color;
  return FBrush;
}

void TskSolidBrushCache::Release() {
  if (FBrush) DeleteObject(std::exchange(FBrush, nullptr));
}

}  // namespace tk
