// The geometry of an image item's state images.
#include "skins/core/SkinData.h"

#include <algorithm>

namespace tk {

// A negative count (from a hostile "!" value) has no state images, as a count of 0 has none.
Longint MaskStateWidth(const TsMaskData& mask) {
  if (mask.StateCount <= 0) return 0;
  const Longint width = mask.SrcRect.Right - mask.SrcRect.Left;
  return mask.StateCount == 1 ? width : width / mask.StateCount;
}

Longint MaskStateHeight(const TsMaskData& mask) {
  if (mask.MaskKind < 0) return 0;
  const Longint height = mask.SrcRect.Bottom - mask.SrcRect.Top;
  return mask.MaskKind == 0 ? height : height / (mask.MaskKind + 1);
}

}  // namespace tk
