// Tables for the writers' tests: each cell holds its position as text ("r,c"), so that a reader's output
// shows which cell it took a text from. Bytes (of a memory stream written) comes with it.
#pragma once

#include <string>

#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"

namespace tk::test {

struct TTableWriterFixture : TGridFixture {
  // A table appended to `into` (the host document when nil), which owns it.
  TRPTableItemInfo* AddTable(int rowCount, int colCount, TCustomRPData* into = nullptr) {
    if (!into) into = Host.get();
    auto* table = TRPTableItemInfo::CreateWithSize(rowCount, colCount, into);
    for (int r = 0; r < rowCount; ++r)
      for (int c = 0; c < colCount; ++c)
        table->GetCell(r, c)->SetItemText(0, std::to_string(r) + "," + std::to_string(c));
    into->AddItem(AnsiString(), table);
    return table;
  }
};

}  // namespace tk::test
