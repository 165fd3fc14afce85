// A table's screen layout filled in by hand, as the layout would leave it for the given content sizes:
// the column and row lists, the table's size and every cell's rectangle (padding on both sides, and for a
// spanned cell the spacing between its columns or rows). Tests of what reads a layout use it in place of
// laying the table out.
#pragma once

#include <vector>

#include "richtext/tables/TableItemInfo.h"

namespace tk::test {

inline void LayOutByHand(TRPTableItemInfo& table, const std::vector<Longint>& columnWidths,
                         const std::vector<Longint>& rowHeights) {
  TRPTableItemFormattingInfo& info = *table.FormattingInfo;
  info.Clear();
  const Longint padding = 2 * table.CellPadding, border = table.CellBorderWidth;
  // From one column's (row's) start to the next: its content, the padding, both cell borders and the
  // spacing.
  const Longint hStep = padding + 2 * border + table.CellHSpacing;
  const Longint vStep = padding + 2 * border + table.CellVSpacing;
  // Each list from the first start on, one step plus the size apart; answers where the next would start.
  auto place = [](const std::vector<Longint>& sizes, Longint start, Longint step, TRPIntegerList& sizeList,
                  TRPIntegerList& startList) {
    for (Longint size : sizes) {
      sizeList.Add(size);
      startList.Add(start);
      start += size + step;
    }
    return start - step;
  };
  const Longint outerH = table.BorderHSpacing + table.BorderWidth,
                outerV = table.BorderVSpacing + table.BorderWidth;
  info.TableWidth = place(columnWidths, outerH + border, hStep, info.ColumnWidths, info.ColumnLefts) +
                    padding + border + outerH;
  info.TableHeight =
      place(rowHeights, outerV + border, vStep, info.RowSizes, info.RowTops) + padding + border + outerV;
  table.Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    cell->Left = info.ColumnLefts[c];
    cell->Top = info.RowTops[r];
    cell->Width = -hStep;
    for (int k = c; k < c + cell->ColSpan; ++k) cell->Width += info.ColumnWidths[k] + hStep;
    cell->Width += padding;
    cell->Height = -vStep;
    for (int k = r; k < r + cell->RowSpan; ++k) cell->Height += info.RowSizes[k] + vStep;
    cell->Height += padding;
  });
  table.State &= ~rptsChanged;
}

}  // namespace tk::test
