// TGridAxis, one of a table grid's two directions, for the operations written once for rows and columns:
// along Rows a line is a row and the positions across it lie in the columns; along Cols the other way
// round. A cell's span and best size along an axis are its RowSpan and BestHeight, or ColSpan and BestWidth.
//
//   Longint& span = SpanAlong(axis, *cell);     // the cell's RowSpan for TGridAxis::Rows
//   const int first = LineOf(axis, row, col);   // the row (column) the cell starts in
#pragma once

#include "richtext/tables/TableCellData.h"

namespace tk {

enum class TGridAxis : Byte {
  Rows,  // lines are rows: heights, row spans
  Cols,  // lines are columns: widths, column spans
};

inline bool IsCols(TGridAxis axis) { return axis == TGridAxis::Cols; }
// The other direction: the one the positions of a line lie along.
inline TGridAxis Crossing(TGridAxis axis) { return IsCols(axis) ? TGridAxis::Rows : TGridAxis::Cols; }
inline int LineOf(TGridAxis axis, int row, int col) { return IsCols(axis) ? col : row; }
inline Longint& SpanAlong(TGridAxis axis, TRPTableCellData& cell) {
  return IsCols(axis) ? cell.ColSpan : cell.RowSpan;
}
// BestWidth is a TRPHTMLLength, the same integer as BestHeight: a percent width scales as pixels do.
inline Longint& BestSizeAlong(TGridAxis axis, TRPTableCellData& cell) {
  return IsCols(axis) ? cell.BestWidth : cell.BestHeight;
}

}  // namespace tk
