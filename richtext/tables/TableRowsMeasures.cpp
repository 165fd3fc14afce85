// The column measures the layout reads off the grid.
#include <algorithm>

#include "richtext/layout/LayoutMath.h"
#include "richtext/tables/TableRows.h"

namespace tk {

// Reads a column's widths by walking down its rows. The three width measures look only at cells
// spanning a single column and skip null entries, the positions a spanned cell covers. A negative
// BestWidth is a percentage, a positive one a fixed width: -25 at a table width of 400 counts as
// 100.
Longint TRPTableRows::GetColumnMinWidth(int col, const TRPScreenAndDevice* res, TCanvas* canvas) const {
  Longint result = 0;
  for (int r = 0; r < Count(); ++r)
    if (TRPTableCellData* cell = GetRow(r)->GetCellAt(col); cell && cell->ColSpan == 1)
      result = std::max(result, cell->GetContentMinWidth(res, canvas));
  return result;
}

TRPHTMLLength TRPTableRows::GetColumnBestWidth(int col) const {
  TRPHTMLLength result = 0;
  for (int r = 0; r < Count(); ++r) {
    const TRPTableCellData* cell = GetRow(r)->GetCellAt(col);
    if (!cell || cell->ColSpan != 1) continue;
    if (cell->BestWidth < 0) return 0;
    result = std::max(result, cell->BestWidth);
  }
  return result;
}

Longint TRPTableRows::GetColumnPercentWidth(int col, Longint width) const {
  Int64 result = 0;
  for (int r = 0; r < Count(); ++r) {
    const TRPTableCellData* cell = GetRow(r)->GetCellAt(col);
    if (cell && cell->ColSpan == 1 && cell->BestWidth < 0)
      result = std::max(result, Int64{width} * -Int64{cell->BestWidth} / 100);
  }
  return Clamp32(result);
}

bool TRPTableRows::ColumnHasPercentWidth(int col) const {
  for (int r = 0; r < Count(); ++r) {
    int cellRow, cellCol;
    const TRPTableCellData* cell = GetRow(r)->GetCellAt(col);
    if (cell) {
      if (cell->ColSpan == 1 && cell->BestWidth < 0) return true;
      continue;
    }
    cell = FindCoveringCell(r, col, cellRow, cellCol);
    // A spanned percentage cell counts for its last column alone: one at column 2 with ColSpan 3
    // answers true for column 4 (2 + 3 - 1), not for 2 or 3.
    if (cell->BestWidth < 0 && Int64{cellCol} + cell->ColSpan - 1 == col) return true;
  }
  return false;
}

}  // namespace tk
