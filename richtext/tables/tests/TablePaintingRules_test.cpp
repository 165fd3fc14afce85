// What table painting decides before it draws: where the visible part of the layout lists starts, which
// lines of a border of any width can be seen, which hidden sides get grid lines, which cells the
// multi-cell selection meets, and when a table counts as editable.
#include <gtest/gtest.h>

#include "richtext/editing/tests/TestEditData.h"
#include "richtext/tables/TableBorderLines.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"

namespace tk::test {
namespace {

TEST(TablePaintingRules, FirstVisibleEntryOfALayoutList) {
  struct Case {
    std::initializer_list<Longint> list;
    Longint v;
    int expected;
  } cases[] = {
      {{}, 50, 0},          {{30}, 50, 0},         {{0, 10, 20}, -5, 0},
      {{0, 10, 20}, 10, 0}, {{0, 10, 20}, 11, 1},  {{0, 10, 20}, 19, 1},
      {{0, 10, 20}, 20, 2}, {{0, 10, 20}, 900, 2}, {{0, 10, 20, 30, 40, 50, 60}, 41, 4},
  };
  for (const Case& c : cases) {
    TRPIntegerList list;
    for (Longint v : c.list) list.Add(v);
    EXPECT_EQ(TRPTableItemInfo::FindFirstVisible(c.v, list), c.expected) << "v " << c.v;
  }
}

TEST(TablePaintingRules, OnlyTheLinesInsideTheWindowAreDrawn) {
  // A border two thousand million pixels wide is drawn as the 101 lines a 100-pixel window shows.
  const TRPLineRange top = LinesWithin(2'000'000'000, /*first=*/0, +1, 100, 200);
  EXPECT_EQ(top.First, 100);
  EXPECT_EQ(top.Last, 200);
  // Lines counted upwards from 1000: those between 0 and 500 are lines 500 .. 1000.
  const TRPLineRange bottom = LinesWithin(2'000'000'000, 1000, -1, 0, 500);
  EXPECT_EQ(bottom.First, 500);
  EXPECT_EQ(bottom.Last, 1000);
  EXPECT_EQ(bottom.Count(), 501);
  // Three lines from 1000 upwards never reach the window; nor do lines of a count of 0.
  EXPECT_TRUE(LinesWithin(3, 1000, -1, 0, 500).IsEmpty());
  EXPECT_TRUE(LinesWithin(0, 0, +1, 0, 500).IsEmpty());
  EXPECT_TRUE(LinesWithin(10, 0, +1, 5, 4).IsEmpty());
  const TRPLineRange narrow = LinesWithin(4, 10, +1, 0, 500);
  EXPECT_EQ(narrow.First, 0);
  EXPECT_EQ(narrow.Last, 3);
}

struct TablePainting : TGridFixture {
  TRPTableItemInfo* AddTable(int rowCount, int colCount) {
    auto* table = TRPTableItemInfo::CreateWithSize(rowCount, colCount, Host.get());
    Host->AddItem(AnsiString(), table);
    return table;
  }
  static std::string SidesText(const TRPTableSides& s) {
    std::string text;
    if (s.Left) text += 'L';
    if (s.Top) text += 'T';
    if (s.Right) text += 'R';
    if (s.Bottom) text += 'B';
    return text;
  }
};

TEST_F(TablePainting, HiddenSidesGetGridLinesUnlessANeighbourCoversThem) {
  TRPTableItemInfo* table = AddTable(2, 2);
  TRPTableCellData* lower = table->GetCell(1, 0);
  lower->VisibleBorders.SetAll(false);
  EXPECT_EQ(SidesText(table->GetGridLineSides(1, 0, lower->VisibleBorders)), "LTRB");
  // Overlapping rows: the cell above draws its bottom border where this one's top would be.
  table->CellVSpacing = -1;
  EXPECT_EQ(SidesText(table->GetGridLineSides(1, 0, lower->VisibleBorders)), "LRB");
  table->GetCell(0, 0)->VisibleBorders.Bottom = false;
  EXPECT_EQ(SidesText(table->GetGridLineSides(1, 0, lower->VisibleBorders)), "LTRB");
  // Overlapping columns: the right neighbour shows its left border.
  table->CellHSpacing = -1;
  EXPECT_EQ(SidesText(table->GetGridLineSides(1, 0, lower->VisibleBorders)), "LTB");
  // At the table's edge it is the table's border, when it has a width and shows that side.
  table->BorderHSpacing = -1;
  table->BorderVSpacing = -1;
  EXPECT_EQ(SidesText(table->GetGridLineSides(1, 0, lower->VisibleBorders)), "LTB");
  table->BorderWidth = 1;
  EXPECT_EQ(SidesText(table->GetGridLineSides(1, 0, lower->VisibleBorders)), "T");
  table->VisibleBorders.Bottom = false;
  EXPECT_EQ(SidesText(table->GetGridLineSides(1, 0, lower->VisibleBorders)), "TB");
  // The table's own border has no neighbours; shown sides never get a grid line.
  EXPECT_EQ(SidesText(table->GetGridLineSides(-1, -1, table->VisibleBorders)), "B");
  lower->VisibleBorders.SetAll(true);
  EXPECT_EQ(SidesText(table->GetGridLineSides(1, 0, lower->VisibleBorders)), "");
}

TEST_F(TablePainting, AMergedNeighbourCoversTheSidesItSpansOver) {
  TRPTableItemInfo* table = AddTable(2, 3);
  table->Rows->MergeCells(0, 0, 2, 1, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
  table->CellVSpacing = -1;
  TRPTableCellData* below = table->GetCell(1, 1);
  below->VisibleBorders.Top = false;
  EXPECT_EQ(SidesText(table->GetGridLineSides(1, 1, below->VisibleBorders)), "");
  table->GetCell(0, 0)->VisibleBorders.Bottom = false;
  EXPECT_EQ(SidesText(table->GetGridLineSides(1, 1, below->VisibleBorders)), "T");
  // The merged cell's bottom side looks at the row below it across its first column.
  TRPTableCellData* merged = table->GetCell(0, 0);
  merged->VisibleBorders.SetAll(true);
  merged->VisibleBorders.Bottom = false;
  EXPECT_EQ(SidesText(table->GetGridLineSides(0, 0, merged->VisibleBorders)), "");
  table->GetCell(1, 0)->VisibleBorders.Top = false;
  EXPECT_EQ(SidesText(table->GetGridLineSides(0, 0, merged->VisibleBorders)), "B");
}

TEST_F(TablePainting, SelectionMeetsCellsThatReachIntoIt) {
  TRPTableItemInfo* table = AddTable(3, 3);
  table->Rows->MergeCells(0, 1, 2, 1, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
  // From (2, 1) one row up and one column right; the merged cell spans columns 1 and 2 of row 0.
  table->SelStartRow = 2;
  table->SelStartCol = 1;
  table->SelRowOffs = -1;
  table->SelColOffs = 1;
  EXPECT_FALSE(table->IsCellInSelection(1, 1)) << "no multi-cell selection flag";
  table->State |= rptsMultiCellSelection;
  std::string selected;
  table->Rows->ForEachCell([&](TRPTableCellData*, int r, int c) {
    if (table->IsCellInSelection(r, c)) selected += std::to_string(r) + std::to_string(c) + ' ';
  });
  EXPECT_EQ(selected, "11 12 21 22 ");
  table->SelRowOffs = -2;
  selected.clear();
  table->Rows->ForEachCell([&](TRPTableCellData*, int r, int c) {
    if (table->IsCellInSelection(r, c)) selected += std::to_string(r) + std::to_string(c) + ' ';
  });
  EXPECT_EQ(selected, "01 11 12 21 22 ");
  // A merged cell crossing the rectangle's edge counts; the rectangle does not grow by it.
  table->SelStartRow = 0;
  table->SelStartCol = 0;
  table->SelRowOffs = 1;
  table->SelColOffs = 1;
  EXPECT_TRUE(table->IsCellInSelection(0, 1));
  EXPECT_FALSE(table->IsCellInSelection(1, 2));
}

TEST(TablePaintingEditable, OnlyAnEditorThatMayChangeTheTable) {
  TEditFixture editor;
  auto* table = TRPTableItemInfo::CreateWithSize(1, 1, editor.Doc.get());
  EXPECT_FALSE(table->IsEditable()) << "in no document yet";
  editor.Doc->AddItem(AnsiString(), table);
  EXPECT_TRUE(table->IsEditable());
  editor.Host.ReadOnly = true;
  EXPECT_FALSE(table->IsEditable());
}

TEST_F(TablePainting, AViewerNeverEditsItsTables) { EXPECT_FALSE(AddTable(1, 1)->IsEditable()); }

}  // namespace
}  // namespace tk::test
