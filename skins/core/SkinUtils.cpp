// Small helpers of the skin engine.
#include "skins/core/SkinUtils.h"

#include "toolkit/rtl/Checked.h"

namespace tk {

Longint RectWidth(const TRect& r, bool nonNegative) {
  const Longint w = CheckedSub(r.Right, r.Left);
  return nonNegative && w < 0 ? 0 : w;
}

Longint RectHeight(const TRect& r, bool nonNegative) {
  const Longint h = CheckedSub(r.Bottom, r.Top);
  return nonNegative && h < 0 ? 0 : h;
}

}  // namespace tk
