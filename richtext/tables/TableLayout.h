// TRPTableLayout, one layout run of a table: the minimum width, the column widths that pixel, percent and
// content widths give, the cells formatted at their widths, and the row heights and places that follow.
// The table's GetMinWidth and CalcLayout make one for each call; nothing of it outlives the call.
//
//   TRPTableLayout layout(*table, canvas);
//   layout.Run(600, *table->FormattingInfo, /*force=*/false);  // lists, cell rectangles, table size
#pragma once

#include <vector>

#include "richtext/layout/LayoutMath.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

// a * b / c rounded as Windows' MulDiv rounds (halves away from zero), on operands saturated to 32 bits so
// that the product cannot overflow; 0 when c is 0.
inline Int64 MulDivSat(Int64 a, Int64 b, Int64 c) {
  const Int64 d = Clamp32(c);
  if (d == 0) return 0;
  const Int64 p = Int64{Clamp32(a)} * Clamp32(b);
  const Int64 q = p / d, r = p % d;
  if (2 * (r < 0 ? -r : r) < (d < 0 ? -d : d)) return q;
  return (p < 0) != (d < 0) ? q - 1 : q + 1;
}

class TCellPtblRPData;

class TRPTableLayout {
 public:
  TRPTableLayout(TRPTableItemInfo& table, TCanvas* canvas);

  // The smallest width of the table at the table's DeviceInfo.
  Longint MinWidth();
  // Lays the table out in availWidth into info and formats every cell at its width (forced as force
  // says). Returns at once when the width the table takes is the one info already has, unless forced.
  void Run(Longint availWidth, TRPTableItemFormattingInfo& info, bool force);

 private:
  // How a column got its width, in the order in which later passes may take width from them.
  enum class TColumnState : Byte {
    Free,     // content only: shares what is left
    Pixels,   // sized by a pixel BestWidth
    Percent,  // sized by a percent BestWidth
  };

  // ---- column widths (TableLayoutColumns.cpp); a span is the columns col .. end - 1
  // The columns' minimum widths into widths, spanned cells' needs spread over them; withBestWidths raises
  // them to the cells' pixel best widths. Returns their sum.
  Int64 CollectColumnMinWidths(std::vector<Int64>& widths, bool withBestWidths);
  // Widens the span's columns of widths until the span holds need, equal shares first; sum grows with them.
  void SpreadSpanMinWidth(std::vector<Int64>& widths, int col, int end, Int64 need, Int64& sum) const;
  // Widens, out of FRemaining, the span's columns whose state is the least up to level, until the span
  // holds need.
  void SpreadSpanWidth(int col, int end, Int64 need, TColumnState level);
  // Shares extra over the listed columns of widths in proportion to their widths with padding (0 counting
  // 1); the last takes what is left.
  void GiveProportionally(std::vector<Int64>& widths, const std::vector<int>& cols, Int64 extra) const;
  // The span's width with its padding and the spacing between its columns.
  Int64 SpanWidth(const std::vector<Int64>& widths, int col, int end) const;
  // The end of the span of a cell at column col, within the grid.
  int SpanEnd(int col, const TRPTableCellData* cell) const;
  void ApplyPercentWidths();
  void ApplySpannedPercentWidths();
  void ApplyPixelWidthsAuto();
  void ApplyPixelWidths();
  void ApplySpannedPixelWidths();
  void HandOutRemaining();
  // Marks the free columns under spanned cells whose BestWidth is of the sign of `percent`.
  void MarkSpannedColumns(bool percent, TColumnState state);

  // ---- placing (TableLayout.cpp)
  void PlaceColumns(TRPTableItemFormattingInfo& info);
  // Places the columns (rows) of the sizes one after another, into the layout's lists, and gives every
  // cell (on paper its print copy, inside the padding) its start and extent along the axis.
  void PlaceLines(TGridAxis axis, const std::vector<Int64>& sizes, TRPIntegerList& sizeList,
                  TRPIntegerList& startList);
  void FormatCells(bool force);
  void MeasureRows();
  // The print layout's row heights: the rows' best heights, raised to their cells' printed content.
  void MeasurePrintedRows();
  // Heightens the rows of a cell spanning rows from (row, col) until they hold it.
  void SpreadSpanHeight(int row, int col, TRPTableCellData* cell);
  // ---- print layouts: the print copies take the places, the cells keep their screen geometry
  // The print copy of the cell at (row, col); nil when it has none.
  TCellPtblRPData* CopyAt(int row, int col) const;
  // The height of what the cell prints: its print copy's, else its own scaled.
  Int64 PrintedContentHeight(TRPTableCellData* cell, int row, int col) const;
  void PlaceRows(TRPTableItemFormattingInfo& info);

  TRPTableItemInfo& FTable;
  const TRPTableRows& FRows;
  TCanvas* FCanvas;  // borrowed
  const int FRowCount, FColCount;
  const bool FIgnoreContentWidth, FIgnoreContentHeight;
  const Longint FPad;  // the padding a column adds, both sides
  // Between two columns of a span: the spacing with padding and cell borders, and without padding.
  const Longint FGap, FGapWithoutPadding;

  // ---- the run
  bool FAutoMode = false;  // the table is as wide as its columns' pixel widths
  Int64 FAvail = 0;        // what the columns and their padding share
  Int64 FRemaining = 0;    // what is still to be given to columns
  Int64 FHeight = 0;
  std::vector<Int64> FWidths;  // column content widths
  std::vector<TColumnState> FStates;
  std::vector<Int64> FHeights;  // row content heights
  TRPList* FCopies = nullptr;   // borrowed: a print layout's print copies by grid position; nil on screen
};

}  // namespace tk
