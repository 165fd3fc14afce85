// Table layout: the table's entry points (minimum width, the screen layout the document asks for), and a
// run's placing of columns, formatting of the cells, row heights and placing of rows.
#include "richtext/tables/TableLayout.h"

#include <algorithm>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/ScreenAndDevice.h"
#include "richtext/tables/TablePrinting.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// ------------------------------------------------------------------------------------ the table's side

Longint TRPTableItemInfo::ScaleX(Int64 v) const {
  // Without DeviceInfo the value stays in screen pixels. With 96 screen and 600 device pixels per
  // inch, 16 becomes 100. The 64-bit parameter lets callers pass sums that are clamped only here.
  return Clamp32(DeviceInfo ? MulDivSat(v, DeviceInfo->ppixDevice, DeviceInfo->ppixScreen) : v);
}

Longint TRPTableItemInfo::ScaleY(Int64 v) const {
  return Clamp32(DeviceInfo ? MulDivSat(v, DeviceInfo->ppiyDevice, DeviceInfo->ppiyScreen) : v);
}

Longint TRPTableItemInfo::GetFixedWidth() const {
  const Int64 colCount = Rows->GetColCount();
  // Everything across the table except cell padding and content, summed first so that it is
  // rounded once. Three columns with CellHSpacing 2, BorderWidth 1, BorderHSpacing 2 and
  // CellBorderWidth 1 give 4 + 6 + 6 = 16. Callers add the padding themselves.
  return ScaleX((colCount - 1) * CellHSpacing + 2 * (Int64{BorderWidth} + BorderHSpacing) +
                colCount * 2 * CellBorderWidth);
}

// True when no cell has a percent width, a cell starts in each column, and each column is the last
// one of some cell with a pixel width. In a grid of two columns, a cell at column 0 with ColSpan 2
// and BestWidth 100 marks only column 1, so column 0 still needs a pixel cell of its own.
bool TRPTableItemInfo::HasPixelWidthsOnly() const {
  const int colCount = Rows->GetColCount();
  std::vector<bool> hasCell(colCount), endedByPixels(colCount);
  bool percent = false;
  Rows->ForEachCell([&](TRPTableCellData* cell, int, int col) {
    hasCell[col] = true;
    percent = percent || cell->BestWidth < 0;
    if (cell->BestWidth > 0) endedByPixels[std::min<Int64>(Int64{col} + cell->ColSpan, colCount) - 1] = true;
  });
  return !percent && std::find(hasCell.begin(), hasCell.end(), false) == hasCell.end() &&
         std::find(endedByPixels.begin(), endedByPixels.end(), false) == endedByPixels.end();
}

Longint TRPTableItemInfo::GetMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas, TCustomRPData*) {
  // ScaleX reads DeviceInfo, so the measuring happens in the units of res, and the previous value
  // returns when this method ends.
  TemporaryChange<const TRPScreenAndDevice*> scaled(DeviceInfo, res);
  return TRPTableLayout(*this, canvas).MinWidth();
}

void TRPTableItemInfo::UpdateForDocWidth(Longint docWidth, TRPDrawLineInfo* drawItem, bool printing,
                                         TCanvas* canvas, TCustomRPData*, const TRPScreenAndDevice*,
                                         Longint& extra, Longint& descent, bool force, bool reformatEditor) {
  extra = descent = 0;
  // A printed table is laid out into its print draw item's own lists, never into the screen's.
  if (printing) {
    if (auto* print = dynamic_cast<TRPTablePrintInfo*>(drawItem)) print->LayOut(docWidth, canvas);
    return;
  }
  if (State & rptsChanged) {
    State &= ~rptsChanged;
    // A width of 0 makes Run treat the table as not laid out, so the layout is redone even when
    // the room is the same.
    FormattingInfo->TableWidth = 0;
  }
  // Kept so that LayOutIfChanged can repeat the layout without being told the width.
  FLastAvailWidth = docWidth;
  CalcLayout(docWidth, FormattingInfo.get(), canvas, force, reformatEditor);
}

void TRPTableItemInfo::CalcLayout(Longint availWidth, TRPTableItemFormattingInfo* info, TCanvas* canvas,
                                  bool force, bool) {
  // Each call builds a new TRPTableLayout, so no working state passes from one run to the next.
  TRPTableLayout(*this, canvas).Run(availWidth, *info, force);
}

void TRPTableItemInfo::LayOutIfChanged() {
  if (!(State & rptsChanged)) return;
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument());
  Longint extra, descent;
  UpdateForDocWidth(FLastAvailWidth, nullptr, /*printing=*/false, doc ? doc->GetCanvas() : nullptr, doc,
                    nullptr, extra, descent, /*force=*/false, /*reformatEditor=*/false);
}

// ---------------------------------------------------------------------------------------------- the run

TRPTableLayout::TRPTableLayout(TRPTableItemInfo& table, TCanvas* canvas)
    : FTable(table),
      FRows(*table.Rows),
      FCanvas(canvas),
      FRowCount(FRows.Count()),
      FColCount(FRows.GetColCount()),
      FIgnoreContentWidth(table.Options.Contains(rptoIgnoreContentWidth)),
      FIgnoreContentHeight(table.Options.Contains(rptoIgnoreContentHeight)),
      FPad(table.ScaleX(Int64{2} * table.CellPadding)),
      FGap(table.ScaleX(Int64{table.CellHSpacing} + 2 * (Int64{table.CellPadding} + table.CellBorderWidth))),
      FGapWithoutPadding(table.ScaleX(Int64{table.CellHSpacing} + 2 * Int64{table.CellBorderWidth})) {}

Longint TRPTableLayout::MinWidth() {
  const TRPTableItemInfo& t = FTable;
  if (FRows.IsEmpty()) return t.ScaleX(2 * (Int64{t.BorderWidth} + t.BorderHSpacing));
  std::vector<Int64> widths;
  // The cells' best widths count towards the minimum only if the table has no BestWidth of its
  // own.
  const Int64 sum = CollectColumnMinWidths(widths, /*withBestWidths=*/t.BestWidth == 0);
  const Int64 result = Int64{t.ScaleX(Int64{FColCount} * 2 * t.CellPadding)} + t.GetFixedWidth() + sum;
  // A percent BestWidth scales to a negative length, below any width.
  return Clamp32(std::max<Int64>(result, t.ScaleX(t.BestWidth)));
}

void TRPTableLayout::Run(Longint availWidth, TRPTableItemFormattingInfo& info, bool force) {
  const TRPTableItemInfo& t = FTable;
  // Null for a screen layout. Otherwise these are the printed copies of the cells, and placing,
  // formatting and measuring work on them instead of on the cells.
  FCopies = info.Cells.get();
  if (FRows.IsEmpty()) {
    info.ResetCounts();
    info.TableWidth = t.ScaleX(2 * (Int64{t.BorderWidth} + t.BorderHSpacing));
    info.TableHeight = t.ScaleY(2 * (Int64{t.BorderWidth} + t.BorderVSpacing));
    return;
  }
  Int64 width = 0;
  if (t.BestWidth > 0) {
    width = t.ScaleX(t.BestWidth);
  } else if (t.BestWidth < 0) {
    // A negative BestWidth is a percentage of the room: -50 with 800 available gives 400.
    width = Int64{availWidth} * -Int64{t.BestWidth} / 100;
  } else {
    // In automatic mode the width stays 0 for now and is summed from the columns after they are
    // sized.
    FAutoMode = t.HasPixelWidthsOnly();
    if (!FAutoMode) width = std::max<Int64>(MinWidth(), availWidth);
  }
  // The previous layout stands while it matches the grid and the width did not change; an automatic
  // table's width never depends on the room, and a change clears the width its layout kept.
  const bool laidOut =
      info.TableWidth != 0 && info.ColumnLefts.Count() == FColCount && info.RowTops.Count() == FRowCount;
  if (!force && laidOut && (FAutoMode || Clamp32(width) == info.TableWidth)) return;

  info.TableWidth = Clamp32(width);
  // PlaceLines appends to the info's lists, so the entries of the last layout have to go first.
  info.ResetCounts();
  const Int64 fixed = t.GetFixedWidth();
  const Int64 padding = t.ScaleX(Int64{FColCount} * 2 * t.CellPadding);
  // FAvail still contains the cells' padding, availContent does not. A width of 500 with 16 fixed
  // and 12 of padding gives 484 and 472.
  FAvail = FAutoMode ? 0 : width - fixed;
  const Int64 availContent = FAutoMode ? 0 : FAvail - padding;
  const Int64 sumMin = CollectColumnMinWidths(FWidths, /*withBestWidths=*/false);
  // Percent widths are served before pixel widths, and single columns before spans, as long as
  // room remains. If the minimum widths sum to 500 where 472 is available, the other branch widens
  // a table of 500 to 528.
  if (FAutoMode || sumMin < availContent) {
    FRemaining = availContent - sumMin;
    FStates.assign(FColCount, TColumnState::Free);
    if (!FAutoMode) ApplyPercentWidths();
    if (!FAutoMode && FRemaining > 0) ApplySpannedPercentWidths();
    if (FAutoMode) ApplyPixelWidthsAuto();
    if (!FAutoMode && FRemaining > 0) ApplyPixelWidths();
    if (FAutoMode || FRemaining > 0) ApplySpannedPixelWidths();
    if (FAutoMode) {
      Int64 sum = 0;
      for (Int64 w : FWidths) sum += w;
      info.TableWidth = Clamp32(fixed + padding + sum);
    } else {
      HandOutRemaining();
    }
  } else {
    // The columns keep their minimum widths and the table grows past its width.
    info.TableWidth = Clamp32(width + sumMin - availContent);
  }
  // The order matters: cells need their widths before their text is formatted, the formatted text
  // gives the row heights, and only then can rows be placed.
  PlaceColumns(info);
  FormatCells(force);
  MeasureRows();
  PlaceRows(info);
}

namespace {

// Columns (rows) placed one after another with the gap total spread between them, the first getting the
// smaller shares of an uneven division.
class TLine {
 public:
  // Places sizes from start; their starts and sizes also go to the layout's lists.
  TLine(const std::vector<Int64>& sizes, Int64 start, Int64 gaps, TRPIntegerList& sizeList,
        TRPIntegerList& startList)
      : FCount(static_cast<int>(sizes.size())), FGaps(gaps), FStarts(FCount), FBefore(FCount + 1) {
    // Each share is taken from what is left, so the shares add up to the total exactly: 10 over
    // three entries gives 3, 3 and 4. The last share follows the last entry.
    for (int i = 0; i < FCount; ++i) {
      FStarts[i] = start;
      FBefore[i + 1] = FBefore[i] + sizes[i];
      sizeList.Add(Clamp32(sizes[i]));
      startList.Add(Clamp32(start));
      const Int64 share = gaps / (FCount - i);
      gaps -= share;
      start += share + sizes[i];
    }
  }
  Longint Start(int i) const { return Clamp32(FStarts[i]); }
  // The extent of span entries from first, with the padding and the gaps inside the span.
  Longint Extent(int first, Longint span, Int64 padding) const {
    // A span that reaches past the grid is cut at its end.
    const int end = static_cast<int>(std::min<Int64>(Int64{first} + span, FCount));
    // With gaps of 10 over three entries, a span of two sized 50 and 60 with padding 4 measures
    // 110 + 4 + 3 = 117.
    return Clamp32(FBefore[end] - FBefore[first] + padding +
                   MulDivSat(FGaps, Int64{end} - first - 1, FCount));
  }

 private:
  int FCount;
  // The whole total, which Extent needs; the constructor uses up only its own parameter.
  Int64 FGaps;
  std::vector<Int64> FStarts, FBefore;  // FBefore[i]: the sum of the sizes before the i-th
};

}  // namespace

void TRPTableLayout::PlaceLines(TGridAxis axis, const std::vector<Int64>& sizes, TRPIntegerList& sizeList,
                                TRPIntegerList& startList) {
  const TRPTableItemInfo& t = FTable;
  const bool cols = IsCols(axis);
  const auto scale = [&](Int64 v) -> Longint { return cols ? t.ScaleX(v) : t.ScaleY(v); };
  // The first start lies inside the table's border, its spacing and the first cell's border. The
  // gap total counts one gap per line and is scaled as a whole, so rounding does not add up over
  // many lines: three columns with padding 2, cell border 1 and spacing 2 give 24.
  const TLine line(
      sizes, scale(Int64{t.BorderWidth} + (cols ? t.BorderHSpacing : t.BorderVSpacing) + t.CellBorderWidth),
      scale(Int64{cols ? FColCount : FRowCount} *
            (2 * (Int64{t.CellPadding} + t.CellBorderWidth) + (cols ? t.CellHSpacing : t.CellVSpacing))),
      sizeList, startList);
  const Int64 padding = scale(2 * Int64{t.CellPadding});
  const Longint pad = scale(t.CellPadding);
  FRows.ForEachCell([&](TRPTableCellData* cell, int row, int col) {
    const int first = LineOf(axis, row, col);
    const Longint start = line.Start(first), extent = line.Extent(first, SpanAlong(axis, *cell), padding);
    // A screen cell's rectangle includes its padding, while a printed copy covers only the
    // content. With a pad of 2, an extent of 54 becomes a copy 50 wide that starts 2 further in.
    if (!FCopies) {
      (cols ? cell->Left : cell->Top) = start;
      (cols ? cell->Width : cell->Height) = extent;
    } else if (TCellPtblRPData* copy = CopyAt(row, col)) {
      (cols ? copy->Left : copy->Top) = Clamp32(Int64{start} + pad);
      (cols ? copy->Width : copy->Height) = Clamp32(Int64{extent} - 2 * Int64{pad});
    }
  });
}

void TRPTableLayout::PlaceColumns(TRPTableItemFormattingInfo& info) {
  PlaceLines(TGridAxis::Cols, FWidths, info.ColumnWidths, info.ColumnLefts);
}

TCellPtblRPData* TRPTableLayout::CopyAt(int row, int col) const {
  // Copies lie row by row: row 2, column 1 of a grid with four columns is entry 9. The result may
  // be null, so callers check it; FCopies itself must be set.
  const Int64 n = Int64{row} * FColCount + col;
  return n < FCopies->Count() ? static_cast<TCellPtblRPData*>(FCopies->Items(static_cast<int>(n))) : nullptr;
}

Int64 TRPTableLayout::PrintedContentHeight(TRPTableCellData* cell, int row, int col) const {
  if (TCellPtblRPData* copy = CopyAt(row, col)) return copy->DocumentHeight;
  // The copy's height is used as it is, but the cell's own height is in screen units and has to be
  // scaled.
  return FTable.ScaleY(cell->DocumentHeight);
}

void TRPTableLayout::FormatCells(bool force) {
  if (FCopies) {
    for (int i = 0; i < FCopies->Count(); ++i)
      if (auto* copy = static_cast<TCellPtblRPData*>(FCopies->Items(i))) copy->FormatAll(force);
    return;
  }
  FRows.ForEachCell([&](TRPTableCellData* cell, int, int) {
    cell->State |= rpstCellFormatting;
    // The guard clears the formatting flag even if FormatAll throws.
    ScopeGuard formatted([cell] { cell->State &= ~rpstCellFormatting; });
    cell->FormatAll(force);
  });
}

void TRPTableLayout::MeasureRows() {
  const TRPTableItemInfo& t = FTable;
  // FHeight starts with all that is not row content: padding, borders and spacing. Row heights and
  // any growth for spans are added to it afterwards.
  FHeight = t.ScaleY(2 * (Int64{t.CellPadding} * FRowCount + t.BorderWidth + t.BorderVSpacing) +
                     Int64{t.CellVSpacing} * (FRowCount - 1) + Int64{FRowCount} * 2 * t.CellBorderWidth);
  FHeights.assign(FRowCount, 0);
  if (FCopies)
    MeasurePrintedRows();
  else
    for (int r = 0; r < FRowCount; ++r)
      FHeights[r] = t.ScaleY(FRows.GetRow(r)->GetContentHeight(FIgnoreContentHeight));
  for (Int64 h : FHeights) FHeight += h;
  // Spans come after all rows have their own heights, because only then is it known how much a
  // spanning cell lacks.
  FRows.ForEachCell([&](TRPTableCellData* cell, int row, int col) {
    if (cell->RowSpan > 1) SpreadSpanHeight(row, col, cell);
  });
}

void TRPTableLayout::MeasurePrintedRows() {
  const TRPTableItemInfo& t = FTable;
  std::vector<bool> bestOnly(FRowCount);
  for (int r = 0; r < FRowCount; ++r) {
    FHeights[r] = t.ScaleY(FRows.GetRow(r)->GetMaxBestHeight());
    // When content height is ignored, a row with a best height keeps exactly that; other rows can
    // still grow with their content.
    bestOnly[r] = FIgnoreContentHeight && FHeights[r] != 0;
  }
  FRows.ForEachCell([&](TRPTableCellData* cell, int row, int col) {
    // Cells over several rows are left to SpreadSpanHeight, so they don't inflate their first row.
    if (cell->RowSpan != 1 || bestOnly[row] || (FIgnoreContentHeight && cell->BestHeight != 0)) return;
    FHeights[row] = std::max(FHeights[row], PrintedContentHeight(cell, row, col));
  });
  // A row that got no height from any cell still receives a small one.
  for (Int64& h : FHeights)
    if (h == 0) h = t.ScaleY(10);
}

void TRPTableLayout::SpreadSpanHeight(int row, int col, TRPTableCellData* cell) {
  const TRPTableItemInfo& t = FTable;
  const int span = static_cast<int>(std::min<Int64>(cell->RowSpan, FRowCount - row));
  Int64 need = t.ScaleY(Int64{cell->GetContentHeight(FIgnoreContentHeight)} + 2 * Int64{t.CellPadding});
  // For printing, the need is worked out anew from the best height and the copy's height, since
  // the value above measures the screen cell.
  if (FCopies) {
    need = t.ScaleY(cell->BestHeight);
    if (cell->BestHeight == 0 || !FIgnoreContentHeight)
      need = std::max(need, PrintedContentHeight(cell, row, col));
    need += t.ScaleY(2 * Int64{t.CellPadding});
  }
  const Int64 gap = t.ScaleY(Int64{t.CellVSpacing} + 2 * (Int64{t.CellPadding} + t.CellBorderWidth));
  // The loop adds one gap too many, and this start value takes it back except for one pair of
  // paddings. With spacing 2, padding 1 and cell border 1, two rows of 20 give -4 + 26 + 26 = 48:
  // 40 of rows, one gap of 6 and padding of 2.
  Int64 have = -Int64{t.ScaleY(Int64{t.CellVSpacing} + 2 * Int64{t.CellBorderWidth})};
  for (int r = row; r < row + span; ++r) have += FHeights[r] + gap;
  Int64 missing = need - have;
  if (missing <= 0) return;
  // The shares below add up to exactly this amount, which keeps FHeight equal to the fixed part
  // plus all rows.
  FHeight += missing;
  // The rows where no cell ends take the height, so that the cells that end inside the span keep theirs.
  std::vector<int> rows;
  for (int r = row; r < row + span; ++r)
    if (!FRows.GetRow(r)->HasCellEndingWithin(r, row, span)) rows.push_back(r);
  // If some cell ends in every row of the span, all of its rows share the height.
  if (rows.empty())
    for (int r = row; r < row + span; ++r) rows.push_back(r);
  Int64 weights = 0;
  // A weight of at least 1 lets rows of height 0 take a share and keeps the divisor above 0.
  for (int r : rows) weights += std::max<Int64>(FHeights[r], 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Int64 weight = std::max<Int64>(FHeights[rows[i]], 1);
    // Shares follow the rows' heights, and the last row takes the rest so that rounding loses
    // nothing. Rows of 10 and 30 that lack 20 get 5 and 15.
    const Int64 share = i + 1 == rows.size() ? missing : MulDivSat(weight, missing, weights);
    FHeights[rows[i]] += share;
    missing -= share;
    weights -= weight;
  }
}

void TRPTableLayout::PlaceRows(TRPTableItemFormattingInfo& info) {
  PlaceLines(TGridAxis::Rows, FHeights, info.RowSizes, info.RowTops);
  // The total comes from MeasureRows, which must have run before.
  info.TableHeight = Clamp32(FHeight);
}

}  // namespace tk
