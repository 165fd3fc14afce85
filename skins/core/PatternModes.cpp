// Where a section's pattern image goes in a rectangle.
#include "skins/core/PatternModes.h"

#include <algorithm>

namespace tk {

// Splits a rectangle between a pattern image and the colour fill. For a known mode and a non-empty
// image and rectangle, the returned area and `rest` do not overlap and together make up `r`;
// otherwise the area is empty and `rest` stays the whole of `r`. The two helpers then say whether
// the image is stretched and where whole tiles start along one axis.
TRect PatternArea(TsPatternMode mode, const TRect& r, int w, int h, TRect& rest) {
  const TRect none{r.Left, r.Top, r.Left, r.Top};
  rest = r;
  if (w <= 0 || h <= 0 || r.Right <= r.Left || r.Bottom <= r.Top) return none;
  // An image larger than the rectangle is cut to it: with Top 0, Bottom 20 and h 32, rowBottom is
  // 20 and rowTop is 0.
  const Longint rowBottom = std::min<Longint>(r.Bottom, r.Top + h),
                columnRight = std::min<Longint>(r.Right, r.Left + w),
                rowTop = std::max<Longint>(r.Top, r.Bottom - h),
                columnLeft = std::max<Longint>(r.Left, r.Right - w);
  using M = TsPatternMode;
  switch (mode) {
    case M::Tile:
    case M::Stretch:
    case M::WholeTiles:
      rest = none;
      return r;
    case M::TileTopRow:
    case M::StretchTopRow:
      rest.Top = rowBottom;
      return TRect{r.Left, r.Top, r.Right, rowBottom};
    case M::TileLeftColumn:
    case M::StretchLeftColumn:
      rest.Left = columnRight;
      return TRect{r.Left, r.Top, columnRight, r.Bottom};
    case M::TileBottomRow:
      rest.Bottom = rowTop;
      return TRect{r.Left, rowTop, r.Right, r.Bottom};
    case M::TileRightColumn:
      rest.Right = columnLeft;
      return TRect{columnLeft, r.Top, r.Right, r.Bottom};
  }
  return none;
}

bool IsStretchedPattern(TsPatternMode mode) {
  return mode == TsPatternMode::Stretch || mode == TsPatternMode::StretchTopRow ||
         mode == TsPatternMode::StretchLeftColumn;
}

std::vector<TTileSpan> WholeTileSpans(int start, int end, int size) {
  std::vector<TTileSpan> spans;
  if (size <= 0) return spans;
  // From 0 to 100 with size 32 the spans start at 0, 32 and 64; one at 96 would end at 128.
  for (int pos = start; pos + size <= end; pos += size) spans.push_back({pos, size});
  return spans;
}

}  // namespace tk
