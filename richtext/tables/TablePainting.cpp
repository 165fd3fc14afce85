// What painting a table decides before it draws: whether the table is editable, which hidden border sides
// get grid lines, and where in the layout lists the visible part starts. The drawing is the Windows
// build's (win32/TablePainting.cpp).
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorHost.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

bool TRPTableItemInfo::IsEditable() const {
  if (!(State & rptsInEditor) || !GetDocument()) return false;
  auto* editor = dynamic_cast<TRPEditRPData*>(GetDocument()->GetRootData());
  return editor && !(editor->EditorHost() && editor->EditorHost()->IsReadOnly());
}

int TRPTableItemInfo::FindFirstVisible(Longint v, const TRPIntegerList& list) {
  const int count = list.Count();
  if (count < 2) return 0;
  if (v >= list[count - 1]) return count - 1;
  // The largest index whose entry lies below v, among the entries before the last.
  int low = 0, high = count - 1;
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    if (list[middle] < v)
      low = middle;
    else
      high = middle;
  }
  return low;
}

TRPTableSides TRPTableItemInfo::GetGridLineSides(int row, int col,
                                                 const TRPBooleanRect& visibleBorders) const {
  TRPTableSides sides{!visibleBorders.Left, !visibleBorders.Top, !visibleBorders.Right,
                      !visibleBorders.Bottom};
  if (row < 0 || col < 0 || row >= Rows->Count() || col >= Rows->GetColCount()) return sides;
  const TRPTableCellData* cell = GetCell(row, col);
  if (!cell) return sides;
  const int lastRow = Rows->Count() - 1, lastCol = Rows->GetColCount() - 1;
  const int bottomRow = static_cast<int>(std::min<Int64>(lastRow, Int64{row} + cell->RowSpan - 1));
  const int rightCol = static_cast<int>(std::min<Int64>(lastCol, Int64{col} + cell->ColSpan - 1));
  // A side at the table's edge is covered by the table's own border when the outer spacing is negative;
  // an inner side by the neighbouring cell's border when the cell spacing is.
  const bool tableBorderReaches = BorderWidth > 0;
  auto neighbourShows = [&](int r, int c, bool TRPBooleanRect::*side) {
    int cellRow, cellCol;
    const TRPTableCellData* neighbour = Rows->FindCoveringCell(r, c, cellRow, cellCol);
    return neighbour->VisibleBorders.*side;
  };
  if (sides.Top)
    sides.Top = row == 0 ? !(BorderVSpacing < 0 && tableBorderReaches && VisibleBorders.Top)
                         : !(CellVSpacing < 0 && neighbourShows(row - 1, col, &TRPBooleanRect::Bottom));
  if (sides.Bottom)
    sides.Bottom = bottomRow == lastRow
                       ? !(BorderVSpacing < 0 && tableBorderReaches && VisibleBorders.Bottom)
                       : !(CellVSpacing < 0 && neighbourShows(bottomRow + 1, col, &TRPBooleanRect::Top));
  if (sides.Left)
    sides.Left = col == 0 ? !(BorderHSpacing < 0 && tableBorderReaches && VisibleBorders.Left)
                          : !(CellHSpacing < 0 && neighbourShows(row, col - 1, &TRPBooleanRect::Right));
  if (sides.Right)
    sides.Right = rightCol == lastCol
                      ? !(BorderHSpacing < 0 && tableBorderReaches && VisibleBorders.Right)
                      : !(CellHSpacing < 0 && neighbourShows(row, rightCol + 1, &TRPBooleanRect::Left));
  return sides;
}

}  // namespace tk
