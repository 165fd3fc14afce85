// A grid for tests: its host document (which counts beeps and the item actions it is told of), the
// grid's shape as text, and the invariant check every test runs after each operation.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/tables/TableRows.h"

namespace tk::test {

class THostDoc : public TTestFormattedData {
 public:
  int Beeps = 0;
  std::vector<TRPItemAction> Actions;
  void Beep() override { ++Beeps; }
  std::vector<int> ControlActionItems;  // the item numbers control actions came with
  void DoItemAction(TRPItemAction action, TCustomRPItemInfo*, AnsiString&, TCustomRPData*) override {
    Actions.push_back(action);
  }
  void DoControlAction(TRPControlAction, int itemNo, TObject*) override {
    ControlActionItems.push_back(itemNo);
  }
};

// The grid row by row ("|" between rows): "c" for a plain cell, "RxC" for a cell spanning R rows and C
// columns, "." for a position a merged cell covers.
inline std::string Shape(const TRPTableRows& rows) {
  std::string s;
  for (int r = 0; r < rows.Count(); ++r) {
    if (r) s += '|';
    const TRPTableRow* row = rows.GetRow(r);
    for (int c = 0; c < row->Count(); ++c) {
      if (c) s += ' ';
      const TRPTableCellData* cell = row->GetCellAt(c);
      if (!cell)
        s += '.';
      else if (cell->RowSpan == 1 && cell->ColSpan == 1)
        s += 'c';
      else
        s += std::to_string(cell->RowSpan) + "x" + std::to_string(cell->ColSpan);
    }
  }
  return s;
}

// The texts of a document's items, "/" between them.
inline std::string Texts(const TCustomRPData& d) {
  std::string s;
  for (int i = 0; i < d.GetItemCount(); ++i) s += (i ? "/" : "") + d.GetItemText(i);
  return s;
}

// The positions of the cells flagged selected, "rc rc ...".
inline std::string SelectedCells(const TRPTableRows& rows) {
  std::string s;
  rows.ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    if (cell->State & rpstCellSelected) s += (s.empty() ? "" : " ") + std::to_string(r) + std::to_string(c);
  });
  return s;
}

struct TGridFixture : ::testing::Test {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TOwned<THostDoc> Host{MakeHost()};
  TOwned<TRPTableRows> Rows;

  THostDoc* MakeHost() {
    auto* d = Create<THostDoc>();
    d->Style = Style.get();
    return d;
  }
  TRPTableRows& Make(int rowCount, int colCount) {
    Rows.reset(Create<TRPTableRows>(rowCount, colCount, Host.get(), nullptr));
    return *Rows;
  }
  TRPTableCellData* Cell(int row, int col) { return Rows->GetRow(row)->GetCellAt(col); }
  void Type(int row, int col, const char* text) { Cell(row, col)->SetItemText(0, text); }
};

}  // namespace tk::test
