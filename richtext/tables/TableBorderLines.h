// The arithmetic of the table's line-by-line drawing: a border or rule of width N is N parallel lines
// one pixel apart. A width larger than the rectangle or the screen can show must not cost a line per
// pixel of width, so every loop runs only over the lines that fall where they can be seen.
//
//   const TRPLineRange top = LinesWithin(n, /*first=*/r.Top, /*step=*/+1, r.Top, r.Bottom);
//   for (Int64 k = top.First; k <= top.Last; ++k) DrawTopLine(k);
#pragma once

#include <algorithm>

#include "toolkit/base/Types.h"

namespace tk {

// Line numbers First .. Last (none when First > Last).
struct TRPLineRange {
  Int64 First = 0;
  Int64 Last = -1;
  bool IsEmpty() const { return First > Last; }
  Int64 Count() const { return IsEmpty() ? 0 : Last - First + 1; }
};

// Of `count` lines, line k lying at first + step x k (step +1 or -1), the ones inside low .. high.
inline TRPLineRange LinesWithin(Int64 count, Int64 first, int step, Int64 low, Int64 high) {
  TRPLineRange r;
  if (count <= 0 || low > high) return r;
  // Line k lies at first + step x k: the k of low and high, in the order of k.
  Int64 kLow = step > 0 ? low - first : first - high;
  Int64 kHigh = step > 0 ? high - first : first - low;
  r.First = std::max<Int64>(0, kLow);
  r.Last = std::min<Int64>(count - 1, kHigh);
  return r;
}

}  // namespace tk
