// The misspelling zigzag's points.
#include "richtext/layout/WordPainters.h"

namespace tk {

std::vector<TPoint> MakeMisspellZigzag(const TRect& rect) {
  std::vector<TPoint> points;
  bool up = true;
  // 64 bits: a rectangle near the top of the coordinate range must not wrap the step.
  for (Int64 x = rect.Left; x < rect.Right && points.size() < MaxZigzagPoints; x += 2) {
    points.push_back({static_cast<Longint>(x), up ? rect.Bottom - 2 : rect.Bottom});
    up = !up;
  }
  if (points.size() < 2) return {};
  points.back().X = rect.Right;
  return points;
}

}  // namespace tk
