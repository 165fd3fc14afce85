// A table nested in a cell of a viewer: the cell around it keeps the record of the inner cell edited in
// place, the tables around take their cells as current, and the record never outlives the inner table
// or the inner cell it names.
#include <gtest/gtest.h>

#include <functional>

#include "richtext/layout/tests/FakeViewerHost.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableRows.h"

namespace tk::test {
namespace {

// A 1 x 2 table between two paragraphs of a viewer's document, with a 1 x 2 table in its cell (0, 1).
struct NestedViewerTables : ::testing::Test {
  ViewerFixture View;
  TRPTableItemInfo* Outer = nullptr;
  TRPTableCellData* Host = nullptr;
  TRPTableItemInfo* Inner = nullptr;

  void SetUp() override { Build(); }
  void Build() {
    TRichPaneRPData* doc = View.Doc.get();
    doc->Clear();
    doc->AddText("before", 0, 0);
    Outer = TRPTableItemInfo::CreateWithSize(1, 2, doc);
    Host = Outer->GetCell(0, 1);
    Inner = TRPTableItemInfo::CreateWithSize(1, 2, Host);
    Host->AddItem(AnsiString(), Inner);
    doc->AddItem(AnsiString(), Outer);
    doc->AddText("after", 0, 0);
    View.Format();
  }
};

TEST_F(NestedViewerTables, TheCellAroundKeepsTheInnerCellAndTheOuterTableTakesItsCell) {
  Inner->SetCurrentCell(0, 1);
  EXPECT_EQ(Host->GetActiveInplaceData(), Inner->GetCell(0, 1));
  EXPECT_EQ(Host->GetInplaceItem(), Inner);
  EXPECT_EQ(Outer->PartialRow, 0);
  EXPECT_EQ(Outer->PartialCol, 1);
  EXPECT_EQ(Inner->PartialCol, 1);

  // Another inner cell: the first one's editing ends before the new one is recorded.
  Inner->SetCurrentCell(0, 0);
  EXPECT_EQ(Host->GetActiveInplaceData(), Inner->GetCell(0, 0));
  EXPECT_EQ(Inner->PartialCol, 0);

  // A clearing that names another document leaves the record alone; one naming the inner cell ends it,
  // and the inner table forgets its current cell.
  Host->ClearInplaceEditing(Inner->GetCell(0, 1));
  EXPECT_EQ(Host->GetActiveInplaceData(), Inner->GetCell(0, 0));
  Host->ClearInplaceEditing(Inner->GetCell(0, 0));
  EXPECT_EQ(Host->GetActiveInplaceData(), nullptr);
  EXPECT_EQ(Host->GetInplaceItem(), nullptr);
  EXPECT_EQ(Inner->PartialRow, -1);
  EXPECT_EQ(Inner->PartialCol, -1);
}

TEST_F(NestedViewerTables, EditingACellOfTheInnerTableInAViewerRecordsItThroughEveryLevel) {
  Inner->EditCellAt(0, 1);
  EXPECT_EQ(Host->GetActiveInplaceData(), Inner->GetCell(0, 1));
  EXPECT_EQ(Outer->PartialCol, 1);
}

// Under the sanitizers a record left pointing at what went is a use after free when it is read.
TEST_F(NestedViewerTables, TheRecordGoesWithTheInnerTableOrTheInnerCell) {
  struct Case {
    const char* Name;
    std::function<void(NestedViewerTables&)> Free;
  } const cases[] = {
      {"the inner table deleted from the cell", [](NestedViewerTables& t) { t.Host->DeleteItems(1, 1); }},
      {"the cell's content cleared", [](NestedViewerTables& t) { t.Host->Clear(); }},
      {"the inner cell merged into its neighbour",
       [](NestedViewerTables& t) {
         t.Inner->Rows->MergeCells(0, 0, 2, 1, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
       }},
      {"the inner cell's column deleted",
       [](NestedViewerTables& t) { t.Inner->Rows->DeleteCols(1, 1, /*shrinkWidth=*/false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Build();
    Inner->SetCurrentCell(0, 1);
    ASSERT_EQ(Host->GetActiveInplaceData(), Inner->GetCell(0, 1));
    c.Free(*this);
    EXPECT_EQ(Host->GetActiveInplaceData(), nullptr);
    EXPECT_EQ(Host->GetInplaceItem(), nullptr);
  }
}

}  // namespace
}  // namespace tk::test
