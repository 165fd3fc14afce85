// A row of the grid: its positions and the row measures of the layout.
#include <algorithm>

#include "richtext/tables/TableRows.h"

namespace tk {

// Keeps a row as a list of entries, each a cell or nil where a merged cell covers the position,
// and measures the row's height from them. A cell put in must have this row as its DataList, which
// the grid's check demands. The height measures skip cells spanning several rows, whose height
// belongs to no single row.
TK_IMPLEMENT_CLASS(TRPTableRow, TRPDataList)

TRPTableRow::TRPTableRow(int colCount, TRPTableRows* ownerRows, TCustomRPData*) : OwnerRows(ownerRows) {
  SetCapacity(colCount);
  for (int i = 0; i < colCount; ++i) AddCell();
}

TCustomRPData* TRPTableRow::GetParentRPData() { return OwnerRows ? OwnerRows->HostData : nullptr; }

TRPTableCellData* TRPTableRow::AddCell() {
  auto* cell = Create<TRPTableCellData>(this);
  Add(cell);
  return cell;
}

TRPTableCellData* TRPTableRow::InsertCell(int index) {
  auto* cell = Create<TRPTableCellData>(this);
  Insert(index, cell);
  return cell;
}

// DataList is set here because the cell may come from elsewhere, as when RestoreCols puts back
// deleted columns.
void TRPTableRow::InsertCellObject(int index, TRPTableCellData* cell) {
  Insert(index, cell);
  if (cell) cell->DataList = this;
}

void TRPTableRow::PutCellAt(int index, TRPTableCellData* cell) {
  SetItems(index, cell);
  if (cell) cell->DataList = this;
}

Longint TRPTableRow::GetContentHeight(bool ignoreContentHeight) const {
  Longint result = 0;
  for (int i = 0; i < Count(); ++i)
    if (TRPTableCellData* cell = GetCellAt(i); cell && cell->RowSpan == 1)
      result = std::max(result, cell->GetContentHeight(ignoreContentHeight));
  // Rows are never 0 high, so that heights shared in proportion always have something to divide by.
  return result == 0 ? 10 : result;
}

Longint TRPTableRow::GetMaxBestHeight() const {
  Longint result = 0;
  for (int i = 0; i < Count(); ++i)
    if (const TRPTableCellData* cell = GetCellAt(i); cell && cell->RowSpan == 1)
      result = std::max(result, cell->BestHeight);
  return result;
}

// With spanStart 1 and spanLength 3 the span ends at row 3: in row 2 a cell with RowSpan 2 ends
// there and counts, while one with RowSpan 3 does not.
bool TRPTableRow::HasCellEndingWithin(int row, int spanStart, int spanLength) const {
  const Int64 spanEnd = Int64{spanStart} + spanLength - 1;
  for (int i = 0; i < Count(); ++i)
    if (const TRPTableCellData* cell = GetCellAt(i); cell && Int64{row} + cell->RowSpan - 1 <= spanEnd)
      return true;
  return false;
}

}  // namespace tk
