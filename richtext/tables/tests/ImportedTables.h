// What tests read of imported documents: the document as text with its tables, and a walk over every
// text that checks each table's grid.
#pragma once

#include <algorithm>
#include <string>

#include "richtext/formats/tests/ImportRtfText.h"
#include "richtext/model/TableCaps.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"

namespace tk::test {

// The document as text: paragraphs apart by "/", a table as "[shape: cell texts by rows]" with ";"
// between cells and "|" between rows, nested tables inside their cells.
inline std::string RtfDescribe(const TCustomRPData& d) {
  std::string s;
  for (int i = 0; i < d.GetItemCount(); ++i) {
    const TCustomRPItemInfo* item = d.GetItem(i);
    if (i > 0 && (item->StartsParagraph() || item->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)))
      s += "/";
    const auto* table = dynamic_cast<const TRPTableItemInfo*>(item);
    if (!table) {
      s += d.GetItemText(i);
      continue;
    }
    s += "[" + Shape(*table->Rows) + ":";
    for (int r = 0; r < table->Rows->Count(); ++r) {
      if (r) s += "|";
      bool first = true;
      for (int c = 0; c < table->Rows->GetColCount(); ++c)
        if (const TRPTableCellData* cell = table->GetCell(r, c)) {
          s += (first ? "" : ";") + RtfDescribe(*cell);
          first = false;
        }
    }
    s += "]";
  }
  return s;
}

// Every text in reading order, tables entered cell by cell, with the grid of every table checked and the
// deepest nesting met.
struct TRtfWalk {
  std::string Text;
  int Depth = 0;
  std::string Faults;

  void Walk(const TCustomRPData& d, int level) {
    Depth = std::max(Depth, level);
    for (int i = 0; i < d.GetItemCount(); ++i) {
      const auto* table = dynamic_cast<const TRPTableItemInfo*>(d.GetItem(i));
      if (!table) {
        Text += d.GetItemText(i);
        continue;
      }
      Faults += table->Rows->CheckInvariants();
      if (table->Rows->GetColCount() > kMaxTableColumns ||
          Int64{table->Rows->Count()} * table->Rows->GetColCount() > kMaxTablePositions)
        Faults += "over the caps;";
      table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) { Walk(*cell, level + 1); });
    }
  }
};

}  // namespace tk::test
