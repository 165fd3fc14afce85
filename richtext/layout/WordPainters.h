// Drawing of the word painters that items keep over character ranges of their text (the misspelling
// zigzag); which painters touch a draw item, and the range rectangle, come from painting.
#pragma once

#include <vector>

#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;
class TCustomRPData;
class TRPDrawLineInfo;
class TRPWordPainter;

// At most this many points make one zigzag; a wider range stretches the last point to its right edge.
constexpr size_t MaxZigzagPoints = 1024;

// The points of the misspelling zigzag under rect: every 2 pixels from the left, alternating between two
// pixels above the bottom and the bottom, the last one moved to the right edge; empty when fewer than two
// points fit (nothing is drawn then).
std::vector<TPoint> MakeMisspellZigzag(const TRect& rect);

// Draws painter number `index` of an item over its range rectangle `rect` (client coordinates): a
// misspelling painter as the zigzag in the style sheet's LiveSpellingColor.
void DrawWordPainter(TRPWordPainter* painter, TCanvas* canvas, TRPDrawLineInfo* drawItem,
                     TCustomRPData* rpData, const TRect& rect, int index);

}  // namespace tk
