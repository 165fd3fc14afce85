// The text of a document with its tables spelt out, for tests that follow content into and out of cells.
#pragma once

#include <string>

#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableRows.h"

namespace tk::test {

// The document's items apart by "/", a table's cells as "[r,c:text]" with their nested tables alike; an
// open cell editor's content stands for its cell.
inline std::string DeepTexts(TCustomRPData* d) {
  std::string s;
  for (int i = 0; i < d->GetItemCount(); ++i) {
    if (i) s += "/";
    if (auto* table = dynamic_cast<TRPTableItemInfo*>(d->GetItem(i))) {
      for (int r = 0; r < table->Rows->Count(); ++r)
        for (int c = 0; c < table->Rows->GetColCount(); ++c)
          if (TRPTableCellData* cell = table->GetCell(r, c))
            s += "[" + std::to_string(r) + "," + std::to_string(c) + ":" + DeepTexts(cell->GetContentData()) +
                 "]";
    } else {
      s += d->GetItemText(i);
    }
  }
  return s;
}

}  // namespace tk::test
