// The bands of rows that cells spanning several rows tie together, which a page may not cut, and whether
// the heading rows form such a band of their own.
#include <algorithm>

#include "richtext/tables/TableItemInfo.h"

namespace tk {

namespace {

// The last row reached by a cell covering some position of the row, the row itself when none reaches
// below it.
int LastRowTiedTo(const TRPTableRows& rows, int row) {
  int last = row;
  rows.ForEachCellOnLine(TGridAxis::Rows, row, [&](const TRPTableCellData* cell, int cellRow, int) {
    last = static_cast<int>(std::max<Int64>(last, Int64{cellRow} + cell->RowSpan - 1));
  });
  return last;
}

// The first row of a cell covering some position of the row, the row itself when none starts above it.
int FirstRowTiedTo(const TRPTableRows& rows, int row) {
  int first = row;
  rows.ForEachCellOnLine(TGridAxis::Rows, row, [&](const TRPTableCellData*, int cellRow, int) {
    first = std::min(first, cellRow);
  });
  return first;
}

}  // namespace

bool TRPTableItemInfo::HeadingRowsRepeatable() const {
  const int headings = static_cast<int>(std::clamp<Int64>(HeadingRowCount, 0, Rows->Count()));
  return headings > 0 && LastRowTiedTo(*Rows, headings - 1) == headings - 1;
}

int TRPTableItemInfo::GetRowBlockEnd(int row) const {
  int r = row;
  while (r < Rows->Count() - 1) {
    const int last = LastRowTiedTo(*Rows, r);
    if (last == r) break;
    r = last;
  }
  return r;
}

int TRPTableItemInfo::GetRowBlockStart(int row) const {
  int r = row;
  while (r > 0) {
    const int first = FirstRowTiedTo(*Rows, r);
    if (first == r) break;
    r = first;
  }
  return r;
}

}  // namespace tk
