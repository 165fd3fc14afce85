// An image item of a skin's text made into the model's record.
#include "skins/core/SkinItems.h"

#include <algorithm>

namespace tk {

namespace {

// Turns a parsed image item into a mask record, or into nothing when its rectangle does not fit
// the image. The rectangle and state count are copied first, the size of one state image is taken
// from them, and the margins are then limited to that size.
std::int16_t Clamped(std::int16_t margin, Longint size) {
  return static_cast<std::int16_t>(std::clamp<Longint>(margin, 0, std::max<Longint>(size, 0)));
}

}  // namespace

std::optional<TsMaskData> MakeMaskData(const TSkinImageValue& value, Longint width, Longint height) {
  const TRect& r = value.SrcRect;
  // Right and Bottom are exclusive, so 0..16 fits a width of 16. An image of size 0 x 0 lets no
  // rectangle pass.
  if (r.Left < 0 || r.Top < 0 || r.Left >= r.Right || r.Top >= r.Bottom || r.Right > width ||
      r.Bottom > height)
    return std::nullopt;
  TsMaskData mask;
  mask.SectionName = value.SectionName;
  mask.ItemName = value.ItemName;
  mask.SrcRect = r;
  mask.StateCount = value.StateCount;
  mask.MaskKind = value.MaskKind;
  mask.DrawMode = value.DrawMode;
  mask.ImageKind = value.ImageKind;
  const Longint stateWidth = MaskStateWidth(mask), stateHeight = MaskStateHeight(mask);
  // With a state 8 wide, a margin of 12 becomes 8 and one of -3 becomes 0.
  mask.BorderLeft = Clamped(value.BorderLeft, stateWidth);
  mask.BorderRight = Clamped(value.BorderRight, stateWidth);
  mask.BorderTop = Clamped(value.BorderTop, stateHeight);
  mask.BorderBottom = Clamped(value.BorderBottom, stateHeight);
  mask.BorderWidth = Clamped(value.BorderWidth, std::min(stateWidth, stateHeight));
  return mask;
}

}  // namespace tk
