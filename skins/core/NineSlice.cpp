// The geometry of nine-slice painting.
#include "skins/core/NineSlice.h"

#include <algorithm>

namespace tk {

namespace {

// Shrinks a pair of margins to `room`; the second loses the odd pixel.
void FitPair(int& first, int& second, int room) {
  const int excess = first + second - room;
  if (excess <= 0) return;
  // Margins of 10 and 10 in a room of 15 have an excess of 5: the first becomes 8, the second 10 -
  // 2 - 1 = 7.
  first = std::max(first - excess / 2, 0);
  second = std::max(second - excess / 2 - excess % 2, 0);
}

}  // namespace

TNineSliceMargins FitMargins(TNineSliceMargins m, int width, int height) {
  FitPair(m.Left, m.Right, width);
  FitPair(m.Top, m.Bottom, height);
  return m;
}

std::vector<TSlice> NineSlices(const TRect& r, const TNineSliceMargins& m, int x0, int y0, int stateWidth,
                               int stateHeight) {
  const int cw = stateWidth - m.Left - m.Right, ch = stateHeight - m.Top - m.Bottom;
  // Margins that exactly use up the image pass, and the middle slices then have an empty source.
  if (cw < 0 || ch < 0) return {};
  // Source columns and rows of the three bands each way.
  const int sx[] = {x0, x0 + m.Left, x0 + m.Left + cw, x0 + stateWidth};
  const int sy[] = {y0, y0 + m.Top, y0 + m.Top + ch, y0 + stateHeight};
  // The far margin is measured back from the right edge, so it keeps its size and the middle takes
  // the rest: 0..100 with margins of 4 gives 0, 4, 96, 100. Margins wider than `r` would turn the
  // middle around, so fit them first.
  const Longint dx[] = {r.Left, r.Left + m.Left, r.Right - m.Right, r.Right};
  const Longint dy[] = {r.Top, r.Top + m.Top, r.Bottom - m.Bottom, r.Bottom};
  auto slice = [&](TNineSlicePart part, int column, int row) {
    return TSlice{part, TRect{dx[column], dy[row], dx[column + 1], dy[row + 1]},
                  TRect{sx[column], sy[row], sx[column + 1], sy[row + 1]}};
  };
  using P = TNineSlicePart;
  return {slice(P::TopLeft, 0, 0),    slice(P::Left, 0, 1),   slice(P::Top, 1, 0),
          slice(P::BottomLeft, 0, 2), slice(P::Bottom, 1, 2), slice(P::BottomRight, 2, 2),
          slice(P::TopRight, 2, 0),   slice(P::Right, 2, 1),  slice(P::Centre, 1, 1)};
}

std::vector<TTileSpan> TileSpans(int start, int end, int size) {
  std::vector<TTileSpan> spans;
  // A size of 0 would never advance the loop below.
  if (size <= 0) return spans;
  int pos = start;
  // The last tile is left to the next line even when it fits whole: 0..8 by 4 gives one tile here
  // and {4, 4} there, 0..10 ends with {8, 2}.
  for (; pos < end - size; pos += size) spans.push_back({pos, size});
  if (pos < end) spans.push_back({pos, end - pos});
  return spans;
}

}  // namespace tk
