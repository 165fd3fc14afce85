// Table layout: the columns' widths, from their cells' minimum widths, percent and pixel best widths, the
// needs of cells that span columns, and what is left of the table's width.
#include <algorithm>
#include <numeric>

#include "richtext/model/ScreenAndDevice.h"
#include "richtext/tables/TableLayout.h"
#include "toolkit/rtl/Math.h"

namespace tk {

namespace {

// The rounds of equal shares a spanned cell's minimum need takes before the last, proportional one.
constexpr int kEqualSpreadRounds = 31;

// T / K to the nearest integer, halves to the even neighbour.
Int64 EqualShare(Int64 total, int count) { return Round(static_cast<double>(total) / count); }

}  // namespace

int TRPTableLayout::SpanEnd(int col, const TRPTableCellData* cell) const {
  return static_cast<int>(std::min<Int64>(Int64{col} + cell->ColSpan, FColCount));
}

Int64 TRPTableLayout::CollectColumnMinWidths(std::vector<Int64>& widths, bool withBestWidths) {
  const TRPScreenAndDevice* res = FTable.DeviceInfo;
  widths.assign(FColCount, 0);
  Int64 sum = 0;
  for (int c = 0; c < FColCount; ++c) {
    Int64 w = FIgnoreContentWidth ? 0 : FRows.GetColumnMinWidth(c, res, FCanvas);
    if (withBestWidths) w = std::max<Int64>(w, FTable.ScaleX(FRows.GetColumnBestWidth(c)));
    widths[c] = w;
    sum += w;
  }
  FRows.ForEachCell([&](TRPTableCellData* cell, int, int col) {
    if (cell->ColSpan <= 1) return;
    Int64 need = FIgnoreContentWidth ? 0 : cell->GetContentMinWidth(res, FCanvas);
    // A percent scales to a negative length and so asks for nothing here.
    if (withBestWidths) need = std::max<Int64>(need, FTable.ScaleX(cell->BestWidth));
    SpreadSpanMinWidth(widths, col, SpanEnd(col, cell), need, sum);
  });
  return sum;
}

Int64 TRPTableLayout::SpanWidth(const std::vector<Int64>& widths, int col, int end) const {
  Int64 result = -Int64{FGapWithoutPadding};
  for (int c = col; c < end; ++c) result += widths[c] + FGap;
  return result;
}

void TRPTableLayout::GiveProportionally(std::vector<Int64>& widths, const std::vector<int>& cols,
                                        Int64 extra) const {
  // A column of no width still takes a share; the shares add up to extra exactly, so that the columns never
  // take more than the room they were given.
  auto weight = [&](int c) { return widths[c] + FPad > 0 ? widths[c] + FPad : 1; };
  Int64 weights = 0;
  for (int c : cols) weights += weight(c);
  Int64 left = extra;
  for (size_t i = 0; i < cols.size(); ++i) {
    const Int64 w = weight(cols[i]);
    const Int64 share = i + 1 == cols.size() ? left : MulDivSat(w, left, weights);
    widths[cols[i]] += share;
    left -= share;
    weights -= w;
  }
}

void TRPTableLayout::SpreadSpanMinWidth(std::vector<Int64>& widths, int col, int end, Int64 need,
                                        Int64& sum) const {
  if (need <= 0) return;
  const Int64 wanted = need + FPad;
  const int span = end - col;
  std::vector<bool> keeps(span);
  // Equal shares first: columns already as wide as their share keep their width, the others grow to it.
  for (int round = 0; round < kEqualSpreadRounds; ++round) {
    const Int64 have = SpanWidth(widths, col, end);
    if (have >= wanted) return;
    Int64 total = wanted - have;
    for (int c = col; c < end; ++c) total += widths[c] + FPad;
    int count = span;
    std::fill(keeps.begin(), keeps.end(), false);
    for (int i = 0; i < span && count > 0 && total > 0; ++i) {
      const Int64 w = widths[col + i] + FPad;
      keeps[i] = w >= EqualShare(total, count);
      if (!keeps[i]) continue;
      --count;
      total -= w;
    }
    for (int i = 0; i < span && count > 0 && total > 0; ++i) {
      const Int64 share = EqualShare(total, count);
      if (keeps[i] || widths[col + i] + FPad >= share) continue;
      sum += share - FPad - widths[col + i];
      widths[col + i] = share - FPad;
      --count;
      total -= share;
    }
  }
  // The last round shares what is still missing in proportion and ends the spread.
  const Int64 have = SpanWidth(widths, col, end);
  if (have >= wanted) return;
  std::vector<int> cols(span);
  std::iota(cols.begin(), cols.end(), col);
  GiveProportionally(widths, cols, wanted - have);
  sum += wanted - have;
}

void TRPTableLayout::SpreadSpanWidth(int col, int end, Int64 need, TColumnState level) {
  // The columns that have the least claim to their width take it: free ones before pixel-sized ones
  // before percent-sized ones.
  std::vector<int> eligible;
  for (int claim = 0; claim <= static_cast<int>(level) && eligible.empty(); ++claim)
    for (int c = col; c < end; ++c)
      if (static_cast<int>(FStates[c]) <= claim) eligible.push_back(c);
  if (eligible.empty()) return;
  Int64 missing = need + FPad - SpanWidth(FWidths, col, end);
  if (missing <= 0) return;
  if (!FAutoMode) {
    missing = std::min(missing, FRemaining);
    if (missing <= 0) return;
    FRemaining -= missing;
  }
  GiveProportionally(FWidths, eligible, missing);
}

void TRPTableLayout::MarkSpannedColumns(bool percent, TColumnState state) {
  FRows.ForEachCell([&](TRPTableCellData* cell, int, int col) {
    if (cell->ColSpan <= 1 || (percent ? cell->BestWidth >= 0 : cell->BestWidth <= 0)) return;
    for (int c = col; c < SpanEnd(col, cell); ++c)
      if (FStates[c] == TColumnState::Free) FStates[c] = state;
  });
}

void TRPTableLayout::ApplyPercentWidths() {
  std::vector<Int64> wanted(FColCount);
  Int64 wantedSum = 0, minimums = 0;
  for (int c = 0; c < FColCount; ++c) {
    wanted[c] = std::max<Int64>(FRows.GetColumnPercentWidth(c, Clamp32(FAvail)) - FPad, 0);
    if (FWidths[c] >= wanted[c]) continue;
    // The column's minimum goes back into the pot, out of which it gets its share.
    FRemaining += FWidths[c];
    wantedSum += wanted[c];
    minimums += FWidths[c];
  }
  if (wantedSum == 0) return;
  // Percents that ask for more than the room shrink in proportion.
  wantedSum = std::max(wantedSum, FRemaining);
  for (int c = 0; c < FColCount; ++c) {
    if (wanted[c] <= 0) continue;
    if (FWidths[c] < wanted[c]) {
      const Int64 minimum = FWidths[c];
      // Never so much that the percent columns after it could not keep their minimums.
      Int64 width = std::min(MulDivSat(wanted[c], FRemaining, wantedSum), minimum + FRemaining - minimums);
      width = std::max(width, minimum);
      FRemaining -= width;
      wantedSum -= wanted[c];
      minimums -= minimum;
      FWidths[c] = width;
      if (width > 0) FStates[c] = TColumnState::Percent;
    } else {
      FStates[c] = TColumnState::Percent;
    }
  }
}

void TRPTableLayout::ApplySpannedPercentWidths() {
  FRows.ForEachCell([&](TRPTableCellData* cell, int, int col) {
    if (cell->ColSpan <= 1 || cell->BestWidth >= 0 || FRemaining <= 0) return;
    SpreadSpanWidth(col, SpanEnd(col, cell), MulDivSat(-Int64{cell->BestWidth}, FAvail, 100) - FPad,
                    TColumnState::Percent);
  });
  MarkSpannedColumns(/*percent=*/true, TColumnState::Percent);
}

void TRPTableLayout::ApplyPixelWidthsAuto() {
  for (int c = 0; c < FColCount; ++c) {
    if (FStates[c] != TColumnState::Free) continue;
    const Int64 w = FTable.ScaleX(FRows.GetColumnBestWidth(c));
    if (w <= 0) continue;
    FStates[c] = TColumnState::Pixels;
    FWidths[c] = std::max(FWidths[c], w);
  }
}

void TRPTableLayout::ApplyPixelWidths() {
  std::vector<Int64> wanted(FColCount);
  Int64 wantedSum = 0;
  for (int c = 0; c < FColCount; ++c) {
    if (FStates[c] != TColumnState::Free) continue;
    const Int64 w = FTable.ScaleX(FRows.GetColumnBestWidth(c));
    if (w <= 0) continue;
    FStates[c] = TColumnState::Pixels;
    if (FWidths[c] >= w) continue;
    wanted[c] = w;
    FRemaining += FWidths[c];
    wantedSum += w;
  }
  if (wantedSum == 0) return;
  Int64 room = std::min(FRemaining, wantedSum);
  for (int c = 0; c < FColCount; ++c) {
    if (wanted[c] == 0) continue;
    const Int64 width = std::max(FWidths[c], std::min(MulDivSat(wanted[c], room, wantedSum), FRemaining));
    FRemaining -= width;
    room -= width;
    wantedSum -= wanted[c];
    FWidths[c] = width;
  }
}

void TRPTableLayout::ApplySpannedPixelWidths() {
  FRows.ForEachCell([&](TRPTableCellData* cell, int, int col) {
    if (cell->ColSpan <= 1 || cell->BestWidth <= 0 || (!FAutoMode && FRemaining <= 0)) return;
    SpreadSpanWidth(col, SpanEnd(col, cell), FTable.ScaleX(cell->BestWidth), TColumnState::Pixels);
  });
  MarkSpannedColumns(/*percent=*/false, TColumnState::Pixels);
}

void TRPTableLayout::HandOutRemaining() {
  if (FRemaining <= 0) return;
  const int freeCount = static_cast<int>(std::count(FStates.begin(), FStates.end(), TColumnState::Free));
  if (freeCount > 0) {
    // Equal shares, the first columns getting the smaller ones of an uneven division.
    int unserved = freeCount;
    for (int c = 0; c < FColCount && FRemaining > 0; ++c) {
      if (FStates[c] != TColumnState::Free) continue;
      const Int64 share = FRemaining / unserved--;
      FWidths[c] += share;
      FRemaining -= share;
    }
    return;
  }
  // Every column is sized: the percent columns share by their percents when no column has pixels, else the
  // others by their pixel widths.
  const bool percentOnly = std::find(FStates.begin(), FStates.end(), TColumnState::Pixels) == FStates.end();
  std::vector<int> cols;
  std::vector<Int64> weights;
  for (int c = 0; c < FColCount; ++c) {
    if (FRows.ColumnHasPercentWidth(c) != percentOnly) continue;
    cols.push_back(c);
    weights.push_back(percentOnly ? std::max<Int64>(FRows.GetColumnPercentWidth(c, Clamp32(FAvail)) - FPad, 1)
                                  : std::max<Int64>(FRows.GetColumnBestWidth(c), 1));
  }
  Int64 weightSum = std::accumulate(weights.begin(), weights.end(), Int64{0});
  for (size_t i = 0; i < cols.size() && FRemaining > 0; ++i) {
    const Int64 share = std::min(MulDivSat(FRemaining, weights[i], weightSum), FRemaining);
    FWidths[cols[i]] += share;
    FRemaining -= share;
    weightSum -= weights[i];
  }
}

}  // namespace tk
