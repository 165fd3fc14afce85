// Tables nested in their first cells, for the tests of the nesting cap.
#pragma once

#include "richtext/tables/TableItemInfo.h"

namespace tk::test {

// A 1 x 1 table made for rpData whose cell holds a 1 x 1 table, and so on: depth tables in all.
inline TRPTableItemInfo* MakeNestedTables(int depth, TCustomRPData* rpData) {
  auto* table = TRPTableItemInfo::CreateWithSize(1, 1, rpData);
  for (TRPTableItemInfo* t = table; --depth > 0;) {
    TRPTableCellData* cell = t->GetCell(0, 0);
    auto* inner = TRPTableItemInfo::CreateWithSize(1, 1, cell);
    cell->AddItem("", inner);
    t = inner;
  }
  return table;
}

}  // namespace tk::test
