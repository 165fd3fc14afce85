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

Word GetCornerKind(const TsMaskData& mask, const void* image, int width, int height, TMaskPixelReader read) {
  if (mask.SectionName == "BUTTON_HUGE" && mask.ItemName == "BORDERSMASK") return 2;
  const Longint stateWidth = MaskStateWidth(mask), stateHeight = MaskStateHeight(mask);
  if (stateWidth <= 0 || stateHeight <= 0) return 0;
  const Longint left = mask.SrcRect.Left, top = mask.SrcRect.Top;
  const Longint rightStart = left + stateWidth - mask.BorderRight;
  const Longint bottomStart = top + stateHeight - mask.BorderBottom;
  // Columns [x0, x0 + w) and rows [y0, y0 + h), clipped to the image.
  const auto holdsFuchsia = [&](Longint x0, Longint w, Longint y0, Longint h) {
    const Longint x1 = std::min<Longint>(x0 + w, width), y1 = std::min<Longint>(y0 + h, height);
    for (Longint y = std::max<Longint>(y0, 0); y < y1; ++y)
      for (Longint x = std::max<Longint>(x0, 0); x < x1; ++x)
        if (read(image, x, y) == 0x00FF00FF) return true;
    return false;
  };
  const bool corner = holdsFuchsia(left, mask.BorderLeft, top, mask.BorderTop) ||
                      holdsFuchsia(rightStart, mask.BorderRight, top, mask.BorderTop) ||
                      holdsFuchsia(left, mask.BorderLeft, bottomStart, mask.BorderBottom) ||
                      holdsFuchsia(rightStart, mask.BorderRight, bottomStart, mask.BorderBottom);
  return corner ? 1 : 0;
}

}  // namespace tk
