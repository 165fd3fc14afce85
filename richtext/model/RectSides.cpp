// Side-wise copying of the offset and visibility rectangles of borders and backgrounds, the scaling of a
// drawing rectangle, and the order of tab stops.
#include <algorithm>
#include <cstdint>

#include "richtext/model/ParaParts.h"
#include "richtext/model/SaturatingMath.h"
#include "richtext/model/ScreenAndDevice.h"

namespace tk {

TRPRect* TRPRect::AssignValidProperties(const TRPRect& source, bool useLeft, bool useTop, bool useRight,
                                        bool useBottom) {
  if (useLeft) Left = source.Left;
  if (useTop) Top = source.Top;
  if (useRight) Right = source.Right;
  if (useBottom) Bottom = source.Bottom;
  return this;
}

void TRPRect::AssignToRect(TRect& r) const { r = {Left, Top, Right, Bottom}; }

void TRPRect::EnlargeRect(TRect& r) const {
  r.Left = std::max(r.Left, Left);
  r.Top = std::max(r.Top, Top);
  r.Right = std::max(r.Right, Right);
  r.Bottom = std::max(r.Bottom, Bottom);
}

TRPBooleanRect* TRPBooleanRect::AssignValidProperties(const TRPBooleanRect& source, bool useLeft, bool useTop,
                                                      bool useRight, bool useBottom) {
  if (useLeft) Left = source.Left;
  if (useTop) Top = source.Top;
  if (useRight) Right = source.Right;
  if (useBottom) Bottom = source.Bottom;
  return this;
}

void ScaleRect(TRect&, const TRPScreenAndDevice&) {}

Longint TRPTabInfos::CompareTabPositions(const TRPTabInfo* a, const TRPTabInfo* b) {
  // Positions are clamped to the layout's range, so the difference fits.
  return Clamp32(Int64{a->Position()} - b->Position());
}

}  // namespace tk
