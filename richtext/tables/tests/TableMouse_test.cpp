// The mouse over a table in an editing document and in a viewer, through the table's item hooks in table
// coordinates, over a layout filled in by hand: border drags and the best sizes they commit as one undo
// step each, the rectangle a drag from cell to cell selects, the outer borders selecting rows and
// columns, the cursors over borders, and presses that keep or make no selection.
#include <gtest/gtest.h>

#include <string>

#include "richtext/editing/tests/TestEditData.h"
#include "richtext/layout/tests/FakeViewerHost.h"
#include "richtext/tables/TableCursors.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"
#include "richtext/tables/tests/HandLayout.h"

namespace tk::test {
namespace {

// Every cell's best width and height, row by row: "w/h w/h|w/h w/h", "." where a merged cell covers.
std::string BestSizes(const TRPTableItemInfo& table) {
  std::string s;
  for (int r = 0; r < table.Rows->Count(); ++r) {
    if (r) s += '|';
    for (int c = 0; c < table.Rows->GetColCount(); ++c) {
      if (c) s += ' ';
      const TRPTableCellData* cell = table.GetCell(r, c);
      s += cell ? std::to_string(cell->BestWidth) + "/" + std::to_string(cell->BestHeight) : ".";
    }
  }
  return s;
}

// A table between two paragraphs of a document that allows selection, laid out by hand with content
// columns of 30 and rows of 20 pixels: with the default spacing of 2 and padding of 1, columns start at
// x 2, 36, 70 and rows at y 2, 26, 50; the border between columns 0 and 1 is centred at x 35, between
// rows 0 and 1 at y 25; the left and top outer borders at 1.
template <class Fixture>
struct TMouseTable : ::testing::Test {
  Fixture Edit;
  TRPTableItemInfo* Table = nullptr;

  TCustomRPFormattedData* Doc() { return Edit.Doc.get(); }
  void Build(int rows, int cols) {
    Edit.Host.Options = {rpoAllowSelection};
    Doc()->AddText("before", 0, 0);
    Table = TRPTableItemInfo::CreateWithSize(rows, cols, Doc());
    Doc()->AddItem(AnsiString(), Table);
    Doc()->AddText("after", 0, 0);
    Edit.Format();
    LayOutAgain();
  }
  void LayOutAgain() {
    LayOutByHand(*Table, std::vector<Longint>(Table->Rows->GetColCount(), 30),
                 std::vector<Longint>(Table->Rows->Count(), 20));
  }
  void Press(Longint x, Longint y, Word shift = 0, TRPMouseButton button = TRPMouseButton::mbLeft) {
    Table->MouseDown(static_cast<Byte>(button), shift | rpmsLeft, Doc(), 1, x, y);
  }
  void Move(Longint x, Longint y) { Table->MouseMove(rpmsLeft, x, y, 1, Doc()); }
  void Release(Longint x, Longint y, Word shift = 0, TRPMouseButton button = TRPMouseButton::mbLeft) {
    Table->MouseUp(static_cast<Byte>(button), shift, Doc(), 1, x, y);
  }
  void Drag(Longint fromX, Longint fromY, Longint toX, Longint toY, Word shift = 0) {
    Press(fromX, fromY, shift);
    Move(toX, toY);
    Release(toX, toY, shift);
  }
  // The middle of the cell at a grid position as the hand layout places it.
  Longint MidX(int col) { return 2 + 34 * col + 15; }
  Longint MidY(int row) { return 2 + 24 * row + 10; }
};

struct EditorTableMouse : TMouseTable<TEditFixture> {
  TRPUndoList* UndoList() { return Edit.Doc->UndoList.get(); }
};

// ----------------------------------------------------------------------------------------- border drags

struct BorderDragCase {
  const char* Name;
  bool Column;
  Word Shift;
  Longint From, To;
  const char* After;
};

// Every cell starts with best width 0 and best height 7.
const BorderDragCase kBorderDrags[] = {
    {"without Shift the next column gives what the dragged one takes", true, 0, 35, 45,
     "40/7 20/7|40/7 20/7"},
    {"with Shift only the dragged column changes", true, rpmsShift, 35, 45, "40/7 0/7|40/7 0/7"},
    {"a drag left of the column's start leaves it 1 pixel", true, 0, 35, 0, "1/7 65/7|1/7 65/7"},
    {"the last column's outer border has no next column", true, 0, 69, 79, "0/7 40/7|0/7 40/7"},
    {"a row border dragged down", false, 0, 25, 35, "0/30 0/30|0/7 0/7"},
    {"a drag above the row's start leaves it no best height", false, 0, 25, 0, "0/0 0/0|0/7 0/7"},
    {"the last row's outer border", false, 0, 49, 59, "0/7 0/7|0/30 0/30"},
};

TEST_F(EditorTableMouse, EachBorderDragIsOneUndoStepOfTheBestSizes) {
  for (const BorderDragCase& drag : kBorderDrags) {
    SCOPED_TRACE(drag.Name);
    Edit.Doc->Clear();
    UndoList()->Clear();
    Build(2, 2);
    Table->Rows->ForEachCell([](TRPTableCellData* cell, int, int) { cell->BestHeight = 7; });
    const std::string before = BestSizes(*Table);
    if (drag.Column)
      Drag(drag.From, 10, drag.To, 10, drag.Shift);
    else
      Drag(10, drag.From, 10, drag.To, drag.Shift);
    EXPECT_EQ(BestSizes(*Table), drag.After);
    EXPECT_EQ(Edit.Doc->CaptureItem, nullptr);
    EXPECT_FALSE(Edit.Doc->XorDrawer) << "the tracking line is gone";
    ASSERT_EQ(UndoList()->Count(), 1);
    EXPECT_EQ(UndoList()->LastGroup()->UndoType, TRPUndoType::rputModifyItem);
    UndoList()->Undo(Edit.Doc.get());
    EXPECT_EQ(BestSizes(*Table), before);
  }
}

TEST_F(EditorTableMouse, AReleaseWherethePressWasRecordsNothing) {
  Build(2, 2);
  Drag(35, 10, 35, 10);
  Drag(10, 25, 10, 25);
  EXPECT_EQ(BestSizes(*Table), "0/0 0/0|0/0 0/0");
  EXPECT_EQ(UndoList()->Count(), 0);
}

TEST_F(EditorTableMouse, ATableReleasingItsLinksMidDragLeavesTheDocumentNothingOfIt) {
  Build(2, 2);
  Press(35, 10);
  ASSERT_EQ(Edit.Doc->CaptureItem, Table);
  ASSERT_TRUE(Edit.Doc->XorDrawer);
  Table->ReleaseLinks();
  EXPECT_EQ(Edit.Doc->CaptureItem, nullptr);
  EXPECT_FALSE(Edit.Doc->XorDrawer);
  EXPECT_EQ(Table->FormattingInfo->ColumnLefts.Count(), 0);
  EXPECT_EQ(Edit.Doc->FindItemNo(Table), 1) << "the table stays in its document";
}

TEST_F(EditorTableMouse, APercentColumnKeepsAPercentageOfTheRoomOfAtLeastOne) {
  // The room is the table's 70 pixels less the 6 of the spacing: a border 42 pixels from the column's
  // content start is 65 percent of it.
  struct Case {
    const char* Name;
    Longint To;
    const char* After;
  } const cases[] = {
      {"a percentage of the room, the next column untouched", 45, "-65/0 0/0|-65/0 0/0"},
      {"never below one percent", 0, "-1/0 0/0|-1/0 0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Edit.Doc->Clear();
    Build(2, 2);
    Table->GetCell(0, 0)->BestWidth = -50;
    Table->GetCell(1, 0)->BestWidth = -50;
    Drag(35, 10, c.To, 10);
    EXPECT_EQ(BestSizes(*Table), c.After);
  }
  // A width far beyond the table: the percentage is taken in 64 bits and saturates.
  LayOutAgain();
  Table->ResizeCol(0, 2'000'000'000, /*changeTableWidth=*/false);
  EXPECT_LT(Table->GetCell(0, 0)->BestWidth, -1'000'000'000);
}

TEST_F(EditorTableMouse, APercentColumnWithoutRoomChangesNothing) {
  Build(2, 2);
  Table->GetCell(0, 0)->BestWidth = -50;
  // Outer spacings wider than the table leave its columns no room to take a percentage of.
  Table->BorderHSpacing = 40;
  const int steps = UndoList()->Count();
  Table->ResizeCol(0, 43, /*changeTableWidth=*/false);
  EXPECT_EQ(Table->GetCell(0, 0)->BestWidth, -50);
  EXPECT_EQ(UndoList()->Count(), steps);
}

TEST_F(EditorTableMouse, ADragOfAColumnTheLayoutHasNotPlacedChangesNothing) {
  Build(2, 2);
  Table->FormattingInfo->ColumnLefts.SetCount(1);
  Table->ResizeCol(1, 40, /*changeTableWidth=*/true);
  Table->FormattingInfo->RowTops.SetCount(1);
  Table->ResizeRow(1, 40);
  EXPECT_EQ(BestSizes(*Table), "0/0 0/0|0/0 0/0");
}

// ---------------------------------------------------------------------------------- cell selection

struct SelectionDragCase {
  const char* Name;
  int FromRow, FromCol, ToRow, ToCol;
  const char* Flagged;
  const char* Bounds;  // "top,left colsxrows", or "none"
};

// A 3 x 3 table whose cell (0, 1) spans rows 0 and 1.
const SelectionDragCase kSelectionDrags[] = {
    {"a cell and its neighbour", 2, 0, 2, 1, "20 21", "2,0 2x1"},
    {"a merged corner cell brings its rows", 2, 2, 0, 1, "01 02 12 21 22", "0,1 2x3"},
    {"a merged cell crossing the edge is flagged, the rectangle not widened", 1, 0, 1, 2, "01 10 12",
     "1,0 3x1"},
    {"the whole table", 0, 0, 2, 2, "00 01 02 10 12 20 21 22", "0,0 3x3"},
    {"staying in the anchor cell selects no cells", 0, 0, 0, 0, "", "none"},
};

TEST_F(EditorTableMouse, DraggingFromCellToCellSelectsTheRectangleOfTheTwoCoveringCells) {
  for (const SelectionDragCase& drag : kSelectionDrags) {
    SCOPED_TRACE(drag.Name);
    Edit.Doc->Clear();
    Build(3, 3);
    Table->Rows->MergeCells(0, 1, 1, 2, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
    LayOutAgain();
    Press(MidX(drag.FromCol), MidY(drag.FromRow));
    EXPECT_TRUE(Table->MouseSelecting);
    EXPECT_EQ(Edit.Doc->CaptureItem, Table);
    Move(MidX(drag.ToCol), MidY(drag.ToRow));
    Release(MidX(drag.ToCol), MidY(drag.ToRow));
    EXPECT_FALSE(Table->MouseSelecting);
    EXPECT_EQ(Edit.Doc->CaptureItem, nullptr);
    EXPECT_EQ(SelectedCells(*Table->Rows), drag.Flagged);
    int top, left, cols, rows;
    std::string bounds = "none";
    if (Table->GetSelectionBounds(/*includeEditedCell=*/false, top, left, cols, rows))
      bounds = std::to_string(top) + "," + std::to_string(left) + " " + std::to_string(cols) + "x" +
               std::to_string(rows);
    EXPECT_EQ(bounds, drag.Bounds);
  }
}

TEST_F(EditorTableMouse, APressInTheSpacingMakesNoCellCurrentAndAnchorsNothing) {
  Build(2, 2);
  for (TRPMouseButton button : {TRPMouseButton::mbLeft, TRPMouseButton::mbRight}) {
    Press(35, MidY(0), 0, button);  // between the columns
    Release(35, MidY(0), 0, button);
    Press(MidX(1), 25, 0, button);  // between the rows
    EXPECT_FALSE(Table->MouseSelecting);
    Release(MidX(1), 25, 0, button);
  }
  EXPECT_EQ(Table->PartialRow, -1);
  EXPECT_EQ(Table->PartialCol, -1);
  EXPECT_EQ(UndoList()->Count(), 0);
  Press(MidX(1), MidY(0));
  EXPECT_EQ(Table->PartialRow, 0);
  EXPECT_EQ(Table->PartialCol, 1);
}

TEST_F(EditorTableMouse, ARightClickOnASelectedCellKeepsTheSelection) {
  Build(2, 2);
  Table->Select(0, 0, 0, 1);
  ASSERT_EQ(SelectedCells(*Table->Rows), "00 01");
  Press(MidX(1), MidY(0), 0, TRPMouseButton::mbRight);
  Release(MidX(1), MidY(0), 0, TRPMouseButton::mbRight);
  EXPECT_EQ(SelectedCells(*Table->Rows), "00 01");
  EXPECT_TRUE(Table->HasInnerSelection());
  // A left press anchors a new selection in place of it.
  Press(MidX(1), MidY(1));
  EXPECT_EQ(SelectedCells(*Table->Rows), "");
  EXPECT_FALSE(Table->HasInnerSelection());
}

TEST_F(EditorTableMouse, SelectionCornersOutsideTheGridStopAtItsEdge) {
  Build(2, 3);
  Table->SelectRows(1, 5);
  EXPECT_EQ(SelectedCells(*Table->Rows), "10 11 12");
  Table->SelectCols(-2, 3);
  EXPECT_EQ(SelectedCells(*Table->Rows), "00 10");
  // Rows deleted under a selection leave a corner outside the grid: the rest still answers.
  Table->Select(1, 0, 0, 2);
  Table->Rows->DeleteRows(1, 1, /*shrinkHeight=*/false);
  EXPECT_TRUE(Table->IsCellSelected(0, 0));
}

// ------------------------------------------------------------------ outer borders and cursors

struct OuterBorderCase {
  const char* Name;
  Longint X, Y;
  TCursor Cursor;
  const char* Selected;  // after a press there
};

// A 2 x 3 table: the left outer border at x 1, the top one at y 1.
const OuterBorderCase kEditorBorders[] = {
    {"the left outer border selects a row", 1, 36, crRPSelectRow, "10 11 12"},
    {"the top outer border selects a column", 50, 1, crRPSelectCol, "01 11"},
    {"an inner column border sizes", 35, 12, crRPColumnSizing, ""},
    {"the right outer border sizes the last column", 103, 12, crRPColumnSizing, ""},
    {"an inner row border sizes", 50, 25, crRPRowSizing, ""},
};

TEST_F(EditorTableMouse, OuterBordersSelectAndInnerBordersSizeWithTheirCursors) {
  for (const OuterBorderCase& border : kEditorBorders) {
    SCOPED_TRACE(border.Name);
    Edit.Doc->Clear();
    Build(2, 3);
    Edit.Host.Cursor = 0;
    EXPECT_TRUE(Table->MouseMove(0, border.X, border.Y, 1, Doc()));
    EXPECT_EQ(Edit.Host.Cursor, border.Cursor);
    Press(border.X, border.Y);
    Release(border.X, border.Y);
    EXPECT_EQ(SelectedCells(*Table->Rows), border.Selected);
  }
}

struct ViewerTableMouse : TMouseTable<ViewerFixture> {};

TEST_F(ViewerTableMouse, AViewerSelectsRowsAndColumnsButSizesNothing) {
  Build(2, 3);
  const struct {
    Longint X, Y;
    TCursor Cursor;
  } points[] = {
      {1, 36, crRPSelectRow}, {50, 1, crRPSelectCol}, {35, 12, crRPTableArrow}, {50, 25, crRPTableArrow}};
  for (const auto& p : points) {
    Edit.Host.Cursor = 0;
    Table->MouseMove(0, p.X, p.Y, 1, Doc());
    EXPECT_EQ(Edit.Host.Cursor, p.Cursor) << p.X << "," << p.Y;
  }
  Press(1, 36);
  Release(1, 36);
  EXPECT_EQ(SelectedCells(*Table->Rows), "10 11 12");
  Press(50, 1);
  Release(50, 1);
  EXPECT_EQ(SelectedCells(*Table->Rows), "01 11");
  Drag(35, 12, 45, 12);
  EXPECT_EQ(BestSizes(*Table), "0/0 0/0 0/0|0/0 0/0 0/0");
  // Without selection in the document the outer borders select nothing and show no selection cursor.
  Edit.Host.Options = {};
  Table->Deselect();
  Table->MouseMove(0, 1, 36, 1, Doc());
  EXPECT_EQ(Edit.Host.Cursor, crRPTableArrow);
  Press(1, 36);
  EXPECT_EQ(SelectedCells(*Table->Rows), "");
}

TEST_F(ViewerTableMouse, ARightClickOnACellDeselectsTheDocumentWhenTheOptionsSaySo) {
  struct Case {
    const char* Name;
    bool Option;
    bool CellSelected;  // the clicked cell is one of the table's selected cells
    bool Collapsed;     // the document's selection collapses after the table
  } const cases[] = {
      {"with rpoRClickDeselects", true, false, true},
      {"without it", false, false, false},
      {"on a selected cell", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Edit.Doc->Clear();
    Build(2, 2);
    if (c.Option) Edit.Host.Options.Include(rpoRClickDeselects);
    Doc()->SetSelectionBounds(0, 1, 0, 4);
    if (c.CellSelected) Table->Select(0, 0, 0, 1);
    auto selection = [this] {
      int startItem, endItem;
      Longint startOffs, endOffs;
      Doc()->GetSelBounds(startItem, startOffs, endItem, endOffs, /*normalize=*/true);
      return std::to_string(startItem) + ":" + std::to_string(startOffs) + "-" + std::to_string(endItem) +
             ":" + std::to_string(endOffs);
    };
    const std::string before = selection();
    Press(MidX(1), MidY(0), 0, TRPMouseButton::mbRight);
    Release(MidX(1), MidY(0), 0, TRPMouseButton::mbRight);
    EXPECT_EQ(selection(), c.Collapsed ? "1:1-1:1" : before);
    EXPECT_EQ(SelectedCells(*Table->Rows), c.CellSelected ? "00 01" : "");
  }
}

}  // namespace
}  // namespace tk::test
