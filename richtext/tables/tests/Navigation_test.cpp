// Walking a table's cells: the caret's moves from cell to cell over merged cells, the sub-document
// enumeration, the keyboard focus over the cells' links, and the cells' hypertext areas in the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/editing/EditorTypes.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/JumpInfo.h"
#include "richtext/layout/tests/FakeViewerHost.h"
#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/SubDocuments.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"

namespace tk::test {
namespace {

// The default style sheet's first link style.
constexpr Longint kLinkStyle = 4;

struct Navigation : TGridFixture {
  // A table the host document owns once it is added; every check of the grid passes first.
  TRPTableItemInfo* AddTable(int rowCount, int colCount) {
    auto* table = TRPTableItemInfo::CreateWithSize(rowCount, colCount, Host.get());
    Host->AddItem(AnsiString(), table);
    return table;
  }
  // "row,col" of the reached cell, "-" when the walk leaves the table.
  static std::string Walk(TRPTableItemInfo* table, int row, int col, int direction, bool noBeep = false) {
    int toRow = -9, toCol = -9;
    if (!table->GetCellTo(row, col, direction, toRow, toCol, noBeep)) return "-";
    return std::to_string(toRow) + "," + std::to_string(toCol);
  }
  static std::string At(TRPTableItemInfo* table, TCustomRPData* cell) {
    int row, col;
    if (!table->FindCellPosition(cell, row, col)) return "?";
    return std::to_string(row) + "," + std::to_string(col);
  }
};

struct WalkCase {
  const char* Name;
  int Row, Col, Direction;
  const char* Reached;
  int Beeps;
};

TEST_F(Navigation, WalksATwoByTwoTableInReadingOrder) {
  TRPTableItemInfo* table = AddTable(2, 2);
  const WalkCase cases[] = {
      {"Right across the row's end to the next row's first cell", 0, 1, rpdRight, "1,0", 0},
      {"Left across the row's start back to the row above's last cell", 1, 0, rpdLeft, "0,1", 0},
      {"Right inside a row", 0, 0, rpdRight, "0,1", 0},
      {"Down stays in the column", 0, 1, rpdDown, "1,1", 0},
      {"Up stays in the column", 1, 0, rpdUp, "0,0", 0},
      {"Left from the first cell leaves before the table", 0, 0, rpdLeft, "-", 0},
      {"Up from the first row leaves before the table", 0, 1, rpdUp, "-", 0},
      {"Right from the last cell leaves after the table", 1, 1, rpdRight, "-", 0},
      {"Down from the last row leaves after the table", 1, 0, rpdDown, "-", 0},
      {"Ctrl+Home and Ctrl+End are not walks of the table", 0, 0, rpdTop, "-", 0},
      {"Tab goes on in reading order", 0, 1, rpdNextCell, "1,0", 0},
      {"Shift+Tab goes back in reading order", 1, 0, rpdPreviousCell, "0,1", 0},
      {"Tab in the last cell beeps", 1, 1, rpdNextCell, "-", 1},
      {"Shift+Tab in the first cell beeps", 0, 0, rpdPreviousCell, "-", 1},
      {"a position outside the grid reaches nothing", 2, 0, rpdRight, "-", 0},
  };
  for (const WalkCase& c : cases) {
    Host->Beeps = 0;
    EXPECT_EQ(Walk(table, c.Row, c.Col, c.Direction), c.Reached) << c.Name;
    EXPECT_EQ(Host->Beeps, c.Beeps) << c.Name;
  }
  // Without a beep when asked for none.
  Host->Beeps = 0;
  EXPECT_EQ(Walk(table, 1, 1, rpdNextCell, /*noBeep=*/true), "-");
  EXPECT_EQ(Host->Beeps, 0);
}

TEST_F(Navigation, WalksOverMergedCellsToTheirOwnPositions) {
  // 2x1 1x2 .
  // .   2x1 c
  // c   .   c
  TRPTableItemInfo* table = AddTable(3, 3);
  Rows.reset();  // the fixture's own grid is not used
  TRPTableRows& rows = *table->Rows;
  rows.MergeCells(0, 0, 1, 2, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
  rows.MergeCells(0, 1, 2, 1, true, true);
  rows.MergeCells(1, 1, 1, 2, true, true);
  ASSERT_EQ(Shape(rows), "2x1 1x2 .|. 2x1 c|c . c");
  ASSERT_EQ(rows.CheckInvariants(), "");
  const WalkCase cases[] = {
      {"Down from a cell spanning two rows goes to the third", 0, 0, rpdDown, "2,0", 0},
      {"Down from a cell covering the last row leaves the table", 1, 1, rpdDown, "-", 0},
      {"Right from a cell reaching the last column goes to the next row's first cell", 0, 1, rpdRight, "1,1",
       0},
      {"Right into a merged cell reaches its own position", 0, 0, rpdRight, "0,1", 0},
      {"Left into a cell spanning rows from its lower row", 2, 2, rpdLeft, "1,1", 0},
      {"Left from the first column goes to the row above's last cell", 2, 0, rpdLeft, "1,2", 0},
      {"Up under a merged cell reaches its own position", 1, 2, rpdUp, "0,1", 0},
      {"Up from the last row under a cell spanning rows", 2, 0, rpdUp, "0,0", 0},
      {"Tab skips positions that merged cells cover", 0, 1, rpdNextCell, "1,1", 0},
      {"Shift+Tab skips them backwards", 1, 1, rpdPreviousCell, "0,1", 0},
      {"a covered position walks from its covering cell", 1, 0, rpdRight, "0,1", 0},
  };
  for (const WalkCase& c : cases) EXPECT_EQ(Walk(table, c.Row, c.Col, c.Direction), c.Reached) << c.Name;
}

TEST_F(Navigation, SubDocumentsRunInReadingOrderAndTheLastIsTheLastCellOfIt) {
  struct Case {
    const char* Name;
    int MergeRow, MergeCol, ColSpan, RowSpan;
    const char* Shape;
    const char* Last;
    const char* Forwards;
  };
  const Case cases[] = {
      {"a merged cell over the bottom-right position is the last", 1, 0, 2, 2, "c c|2x2 .|. .", "1,0",
       "0,0 0,1 1,0 "},
      // Walking back from the cell over the corner would never reach the cell at (1, 0).
      {"a cell after the one over the corner in reading order is the last", 0, 1, 2, 2, "c 2x2 .|c . .",
       "1,0", "0,0 0,1 1,0 "},
  };
  for (const Case& c : cases) {
    TRPTableItemInfo* table = AddTable(c.MergeRow + c.RowSpan, c.MergeCol + c.ColSpan);
    table->Rows->MergeCells(c.MergeRow, c.MergeCol, c.ColSpan, c.RowSpan, /*allowEmptyRowsCols=*/true,
                            /*recalcBestWidth=*/true);
    ASSERT_EQ(Shape(*table->Rows), c.Shape) << c.Name;
    TRPStoreSubRPData* raw = nullptr;
    TCustomRPData* last = table->GetSubDocument(raw, kLastSub);
    TRPOwnedStore store(raw);
    EXPECT_EQ(At(table, last), c.Last) << c.Name;
    auto* at = dynamic_cast<TRPTableStoreSubRPData*>(store.get());
    ASSERT_NE(at, nullptr) << c.Name;
    EXPECT_EQ(std::to_string(at->Row) + "," + std::to_string(at->Col), c.Last) << c.Name;

    std::string forwards, backwards;
    ForEachSubDocument(table, true, [&](TCustomRPData* sub) {
      forwards += At(table, sub) + " ";
      return true;
    });
    ForEachSubDocument(table, false, [&](TCustomRPData* sub) {
      backwards.insert(0, At(table, sub) + " ");
      return true;
    });
    EXPECT_EQ(forwards, c.Forwards) << c.Name;
    EXPECT_EQ(backwards, c.Forwards) << c.Name << ": backwards, every cell in the opposite order";
  }
  EXPECT_EQ(Host->Beeps, 0);
}

TEST_F(Navigation, TheKeyboardFocusSkipsCellsWithoutLinksAndLeavesAfterTheLast) {
  TRPTableItemInfo* table = AddTable(2, 2);
  table->GetCell(0, 1)->AddText("link", kLinkStyle, -1);  // item 1 of the cell
  table->GetCell(1, 1)->SetItemText(0, "other");
  table->GetCell(1, 1)->GetItem(0)->StyleNo = kLinkStyle;
  struct Step {
    const char* Cell;
    int ItemNo;
  };
  auto walk = [&](bool forward) {
    std::vector<std::string> steps;
    for (int i = 0; i < 4; ++i) {
      TCustomRPData* doc = nullptr;
      int itemNo = -1;
      if (!table->MoveFocusInside(forward, doc, itemNo)) {
        steps.push_back("out " + std::to_string(table->FocusedRow) + "," + std::to_string(table->FocusedCol));
        break;
      }
      steps.push_back(At(table, doc) + "#" + std::to_string(itemNo));
    }
    return steps;
  };
  EXPECT_EQ(walk(true), (std::vector<std::string>{"0,1#1", "1,1#0", "out -1,-1"}));
  EXPECT_EQ(walk(false), (std::vector<std::string>{"1,1#0", "0,1#1", "out -1,-1"}));
  // The document learns that the focus is inside the table.
  TCustomRPData* doc = nullptr;
  int itemNo = -1;
  ASSERT_TRUE(table->MoveFocusInside(true, doc, itemNo));
  EXPECT_EQ(Host->FocusedItemNo, 0);
  EXPECT_EQ(table->GetCell(0, 1)->FocusedItemNo, 1);
  table->ClearFocus();
  EXPECT_EQ(table->FocusedRow, -1);
  // A focused cell that a change of the grid left outside it starts the walk afresh.
  table->FocusedRow = 5;
  ASSERT_TRUE(table->MoveFocusInside(true, doc, itemNo));
  EXPECT_EQ(At(table, doc) + "#" + std::to_string(itemNo), "0,1#1");
}

TEST_F(Navigation, AFocusedControlInACellMakesItsCellTheFocusedOne) {
  Host->AddText("before", 0, 0);
  TRPTableItemInfo* table = AddTable(2, 2);
  auto* control = Create<TComponent>(nullptr);
  TRPTableCellData* cell = table->GetCell(1, 0);
  cell->AddItem(AnsiString(), TRPControlItemInfo::CreateWithControl(cell, control, 0));
  TCustomRPData* doc = Host.get();
  int itemNo = -1;
  ASSERT_TRUE(table->AdjustFocus(control, doc, itemNo));
  EXPECT_EQ(At(table, doc) + "#" + std::to_string(itemNo), "1,0#1");
  EXPECT_EQ(table->FocusedRow * 10 + table->FocusedCol, 10);
  EXPECT_EQ(Host->FocusedItemNo, 1) << "the table holds the focus in its document";
  TOwned<TComponent> stranger(Create<TComponent>(nullptr));
  EXPECT_FALSE(table->AdjustFocus(stranger.get(), doc, itemNo));
}

TEST_F(Navigation, TheCurrentCellSnapsToItsCoveringCellAndLeavesTheGridAsNone) {
  TRPTableItemInfo* table = AddTable(2, 2);
  table->Rows->MergeCells(0, 0, 2, 1, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
  struct Case {
    const char* Name;
    int Row, Col, ValidRow, ValidCol;
  };
  const Case cases[] = {
      {"a covered position snaps to the merged cell", 0, 1, 0, 0},
      {"a cell's own position stays", 1, 1, 1, 1},
      {"a row outside the grid", 2, 0, -1, -1},
      {"a column outside the grid", 0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    table->PartialRow = c.Row;
    table->PartialCol = c.Col;
    table->ValidatePartialCell();
    EXPECT_EQ(table->PartialRow, c.ValidRow) << c.Name;
    EXPECT_EQ(table->PartialCol, c.ValidCol) << c.Name;
  }
  table->PartialRow = 0;
  table->PartialCol = 1;
  EXPECT_FALSE(table->CurrentCellHasSelection());
  table->ClearCurrentCell();
  EXPECT_EQ(table->PartialRow, -1);
}

TEST_F(Navigation, AStoredPlaceOfACellMakesItTheCurrentOne) {
  TRPTableItemInfo* table = AddTable(2, 2);
  table->Rows->MergeCells(0, 0, 2, 1, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
  // The locator a cell gives of itself, as a selection kept across the document's levels holds it.
  TRPStoreSubRPData* raw = nullptr;
  EXPECT_EQ(table->GetCell(1, 0)->GetParentInfo(raw), Host->FindItemNo(table));
  TRPOwnedStore stored(raw);
  EXPECT_EQ(table->GetSubDocumentFromStore(stored.get()), table->GetCell(1, 0));
  EXPECT_EQ(At(table, table->GetCell(table->PartialRow, table->PartialCol)), "1,0");
  struct Case {
    const char* Name;
    int Row, Col;
    const char* Current;  // "-" when nothing is answered
  } const cases[] = {
      {"a covered position names the merged cell", 0, 1, "0,0"},
      {"a row outside the grid", 2, 0, "-"},
      {"a negative column", 0, -1, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    table->ClearCurrentCell();
    TRPOwnedStore place(Create<TRPTableStoreSubRPData>(c.Row, c.Col));
    TCustomRPData* cell = table->GetSubDocumentFromStore(place.get());
    EXPECT_EQ(cell ? At(table, cell) : "-", c.Current);
    EXPECT_EQ(table->PartialRow >= 0 ? At(table, table->GetCell(table->PartialRow, table->PartialCol)) : "-",
              c.Current);
  }
  TRPOwnedStore other(Create<TRPStoreSubRPData>());
  EXPECT_EQ(table->GetSubDocumentFromStore(other.get()), nullptr) << "another item's locator";
}

// A viewer's document with live jumps: a link, a table whose cells (0, 1) and (1, 1) hold links, and a
// link after it.
struct TViewerWithTable : ViewerFixture {
  TRPTableItemInfo* Table = nullptr;
  TViewerWithTable() {
    Host.Flags = rpdfJumps;
    Doc->FirstJumpNo = 10;
    Doc->AddText("first", kLinkStyle, 0);
    Table = TRPTableItemInfo::CreateWithSize(2, 2, Doc.get());
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) Table->GetCell(r, c)->SetItemText(0, "text");
    Table->GetCell(0, 1)->GetItem(0)->StyleNo = kLinkStyle;
    Table->GetCell(1, 1)->GetItem(0)->StyleNo = kLinkStyle;
    Doc->AddItem("", Table);
    Doc->AddText("last", kLinkStyle, 0);
    Format();
  }
  // "root#item" or "r,c#item" for the item with the focus mark.
  std::string Mark() {
    auto* control = static_cast<TRPControlData*>(Doc.get());
    if (!control->FocusData) return "none";
    const std::string item = "#" + std::to_string(control->FocusItemNo);
    if (control->FocusData == Doc.get()) return "root" + item;
    int row, col;
    if (!Table->FindCellPosition(control->FocusData, row, col)) return "elsewhere" + item;
    return std::to_string(row) + "," + std::to_string(col) + item;
  }
};

TEST(TableInAViewer, TabWalksTheLinksOfTheCellsBetweenThoseAroundTheTable) {
  TViewerWithTable f;
  auto* control = static_cast<TRPControlData*>(f.Doc.get());
  std::vector<std::string> marks;
  for (int i = 0; i < 5; ++i) {
    control->MoveFocus(/*backward=*/false, nullptr);
    marks.push_back(f.Mark());
  }
  // Past the last link without a next control: round to the first again.
  EXPECT_EQ(marks, (std::vector<std::string>{"root#0", "0,1#0", "1,1#0", "root#2", "root#0"}));
  marks.clear();
  for (int i = 0; i < 4; ++i) {
    control->MoveFocus(/*backward=*/true, nullptr);
    marks.push_back(f.Mark());
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"root#2", "1,1#0", "0,1#0", "root#0"}));
}

TEST(TableInAViewer, AClickOnALinkInACellFiresItsJumpNumberedAfterTheLinksBeforeIt) {
  TViewerWithTable f;
  struct Case {
    int Row, Col;
    std::vector<Longint> Fired;
  };
  // The link before the table is 10; those in the cells follow in row order.
  const Case cases[] = {{0, 1, {11}}, {1, 1, {12}}, {0, 0, {}}};
  for (const Case& c : cases) {
    f.Host.JumpIds.clear();
    // A press places the cells from the table's own corner until the table is painted again, which this
    // document never is: its place on the screen is taken again, as painting takes it.
    f.Table->UpdateCachedPosition();
    Longint x = 0, y = 0;
    ASSERT_TRUE(f.Table->GetCell(c.Row, c.Col)->GetItemClientPosition(0, x, y));
    f.Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, x + 2, y + 2);
    f.Doc->MouseUp(TRPMouseButton::mbLeft, 0, x + 2, y + 2);
    EXPECT_EQ(f.Host.JumpIds, c.Fired) << c.Row << "," << c.Col;
  }
  // The link after the table numbers on after the cells'.
  f.Host.JumpIds.clear();
  Longint x = 0, y = 0;
  ASSERT_TRUE(f.Doc->GetItemClientPosition(2, x, y));
  f.Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, x + 2, y + 2);
  f.Doc->MouseUp(TRPMouseButton::mbLeft, 0, x + 2, y + 2);
  EXPECT_EQ(f.Host.JumpIds, std::vector<Longint>{13});
}

}  // namespace
}  // namespace tk::test
