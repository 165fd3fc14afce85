// Where a section's pattern image goes in a rectangle: over all of it, tiled or stretched, or as one row
// or column along an edge, and what it leaves uncovered for the colour fill. Portable.
//   TRect rest;
//   const TRect area = PatternArea(TsPatternMode::StretchTopRow, r, 32, 8, rest);  // rest: below the row
#pragma once

#include <vector>

#include "skins/core/NineSlice.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// A pattern item's draw mode.
enum class TsPatternMode : int {
  Tile = 0,               // tiled over the whole rectangle
  Stretch = 1,            // stretched over the whole rectangle
  TileTopRow = 2,         // tiled along the top, one image high
  TileLeftColumn = 3,     // tiled down the left, one image wide
  StretchTopRow = 4,      // stretched along the top, one image high
  StretchLeftColumn = 5,  // stretched down the left, one image wide
  TileBottomRow = 6,      // tiled along the bottom
  TileRightColumn = 7,    // tiled down the right
  WholeTiles = 10,        // tiled, whole tiles only
};

// The part of `r` a pattern of w x h covers in `mode`, and in `rest` the part it leaves uncovered (empty
// when none is left). An unknown mode or an empty image covers nothing.
TRect PatternArea(TsPatternMode mode, const TRect& r, int w, int h, TRect& rest);
// The mode stretches its image.
bool IsStretchedPattern(TsPatternMode mode);
// Tiles of `size` from `start` while a whole one fits before `end`.
std::vector<TTileSpan> WholeTileSpans(int start, int end, int size);

}  // namespace tk
