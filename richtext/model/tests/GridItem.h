// A table-like item for tests: it holds cell documents and hands them out through GetSubDocument with
// locators, as tables do, and each cell knows its holder; and a document holding one.
#pragma once

#include <memory>
#include <vector>

#include "richtext/model/StyleUsage.h"
#include "richtext/model/tests/RPTestData.h"

namespace tk::test {

// A cell's place in its table.
class TCellStore : public TRPStoreSubRPData {
 public:
  explicit TCellStore(int cell) : Cell(cell) {}
  int Cell;
  int Compare(const TRPStoreSubRPData* other) const override {
    return Cell - static_cast<const TCellStore*>(other)->Cell;
  }
};

class TCellDoc : public TTestRPData {
 public:
  TCustomRPData* Parent = nullptr;
  TCustomRPItemInfo* Holder = nullptr;
  int Cell = 0;
  int GetParentInfo(TRPStoreSubRPData*& location) override {
    location = new TCellStore(Cell);
    return Parent->FindItemNo(Holder);
  }
  TCustomRPData* GetAbsoluteParentData() override { return Parent; }
};

// A table-like item holding cell documents.
class TGridItem : public TRPFullLineItemInfo {
 public:
  explicit TGridItem(TCustomRPData* d) : TRPFullLineItemInfo(d) { StyleNo = -60; }
  std::vector<std::unique_ptr<TCellDoc, TFreeObject>> Cells;

  TCellDoc* AddCell(TCustomRPData* owner, TRPStyle* style) {
    Cells.emplace_back(Create<TCellDoc>());
    TCellDoc* c = Cells.back().get();
    c->Style = style;
    c->Parent = owner;
    c->Holder = this;
    c->Cell = static_cast<int>(Cells.size()) - 1;
    return c;
  }
  TCustomRPData* GetSubDocument(TRPStoreSubRPData*& store, int position) override {
    int cell = -1;
    const int count = static_cast<int>(Cells.size());
    switch (position) {
      case 0:
        cell = 0;
        break;
      case 1:
        cell = count - 1;
        break;
      case 4:
        cell = static_cast<TCellStore*>(store)->Cell + 1;
        break;
      case 5:
        cell = static_cast<TCellStore*>(store)->Cell - 1;
        break;
    }
    if (cell < 0 || cell >= count) {
      store = nullptr;
      return nullptr;
    }
    store = new TCellStore(cell);
    return Cells[static_cast<size_t>(cell)].get();
  }
};

// A stand-in for the list marker kind: what the queries need is the StyleNo.
class TMarkerItem : public TRPRectItemInfo {
 public:
  explicit TMarkerItem(TCustomRPData* d) : TRPRectItemInfo(d) { StyleNo = rpsnListMarker; }
};

// A document: x, a grid with two cells (the second holding a marker), y.
struct TGridDocFixture : TDocFixture {
  TGridItem* Grid = nullptr;
  TGridDocFixture() {
    Doc->AddText("x", 0, 0);
    Grid = Create<TGridItem>(Doc.get());
    Doc->AddItem("", Grid);
    Doc->AddText("y", 0, 0);
    Grid->AddCell(Doc.get(), Style.get())->AddText("c0", 0, 0);
    TCellDoc* c1 = Grid->AddCell(Doc.get(), Style.get());
    c1->AddItem("", Create<TMarkerItem>(c1));
    c1->AddText("c1", 0, -1);
  }
  TCellDoc* Cell(int i) { return Grid->Cells[static_cast<size_t>(i)].get(); }
};

}  // namespace tk::test
