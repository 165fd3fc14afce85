// Undo and redo of a table in an editing document: every change of the grid's shape, driven from one
// table, gives back the table it started from when undone and the changed one when redone; cell property
// changes are one undo step each; the table's own borders; nothing recorded where undo is off.
#include "richtext/tables/TableUndo.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "richtext/editing/tests/TestEditData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk::test {
namespace {

// An editing document whose viewer edits one cell in place.
class TInplaceEditData : public TFixedEditData {
 public:
  using TFixedEditData::TFixedEditData;
  // The cell whose in-place editor counts as open, or null for none. A test sets it directly, so
  // no real editor is needed.
  TCustomRPData* Inplace = nullptr;
  TCustomRPFormattedData* GetActiveInplaceData() override {
    // A null `Inplace` casts to null, which tells the caller that no cell is being edited.
    return dynamic_cast<TCustomRPFormattedData*>(Inplace);
  }
  // Keeps whatever document the table code hands the editor to, so that a test can read back which
  // cell object that was.
  void AssignInplaceItem(TCustomRPData* document) override { Inplace = document; }
};

// A hidden side keeps its place as "-", so the strings line up: the cell at (2, 2) of the fixture
// gives "-T-B".
std::string Sides(const TRPBooleanRect& b) {
  return std::string(b.Left ? "L" : "-") + (b.Top ? "T" : "-") + (b.Right ? "R" : "-") +
         (b.Bottom ? "B" : "-");
}

// Everything undo must give back of a table: its borders, and per position the cell with its spans,
// properties and items, or that a merged cell covers it; then whether the grid keeps its invariants.
std::string UndoableState(const TRPTableItemInfo& table) {
  std::ostringstream os;
  // The table's own borders take the whole first line. The visible borders test cuts the text at
  // the first line break to compare the cells alone, so nothing else may be added before that
  // break.
  os << "table borders " << Sides(table.VisibleBorders) << "\n";
  const TRPTableRows& rows = *table.Rows;
  for (int r = 0; r < rows.Count(); ++r)
    for (int c = 0; c < rows.GetRow(r)->Count(); ++c) {
      // A null cell marks a position covered by a merged one: in the fixture (2, 1), (3, 0) and
      // (3, 1) are covered by the cell at (2, 0).
      TRPTableCellData* cell = rows.GetRow(r)->GetCellAt(c);
      os << "(" << r << ", " << c << ") ";
      if (!cell) {
        os << "covered\n";
        continue;
      }
      // "parked" shows a cell of the grid that still has an `UndoOwner`. Cells held back for undo
      // have one, so a cell put back without clearing it makes the states differ.
      os << cell->RowSpan << "x" << cell->ColSpan << " width " << cell->BestWidth << " height "
         << cell->BestHeight << " colours " << cell->Color << "/" << cell->BorderColor << "/"
         << cell->BorderLightColor << " valign " << int{cell->VAlign} << " borders "
         << Sides(cell->VisibleBorders) << " background " << int{cell->GetBackgroundStyle()}
         << (cell->UndoOwner ? " parked" : "") << "\n"
         << Dump(*cell);
    }
  // The check gives an empty string for a sound grid, so a broken rule shows up as extra text in
  // the comparison.
  os << "invariants: " << rows.CheckInvariants() << "\n";
  return os.str();
}

// A 4 x 3 table with a text in every cell but an empty one at (0, 2), and a 2 x 2 cell at (2, 0), in an
// editing document between two paragraphs:
//   a b -
//   d e f
//   g . h
//   . . i
struct TableUndo : ::testing::Test {
  TEditFixture Edit;
  // The same object as `Edit.Doc`, which owns it; this pointer only gives access to the derived
  // type.
  TInplaceEditData* Doc;
  TRPTableItemInfo* Table;

  TableUndo() {
    // The fixture's document is replaced by one that can play an open cell editor. The host has
    // its own pointer to the document, so it must be set again after the reset.
    Edit.Doc.reset(Create<TInplaceEditData>(&Edit.Host));
    Edit.Host.Doc = Edit.Doc.get();
    Doc = static_cast<TInplaceEditData*>(Edit.Doc.get());
    Table = TRPTableItemInfo::CreateWithSize(4, 3, Doc);
    // The merge comes before the texts are filled in: it leaves 12 - 3 = 9 cells, one for each
    // character below.
    Table->Rows->MergeCells(2, 0, 2, 2, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
    const char* texts = "ab-defghi";
    Table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
      // "-" leaves its cell empty but still uses up a character, so "d" lands in (1, 0) and "g" in
      // the merged cell at (2, 0).
      if (*texts != '-') cell->SetItemText(0, AnsiString(1, *texts));
      ++texts;
    });
    // A checkpoint travels with its item when a merge moves the item and when undo moves it back.
    Cell(1, 1)->Clear();
    // The checkpoint is added before the text because it attaches to the item that follows; the
    // merge test finds it on item 0 of this cell.
    Cell(1, 1)->AddNamedCheckpoint("mark", false, TRPTag());
    Cell(1, 1)->AddText("e", 0, 0);
    Cell(0, 0)->BestWidth = 90;
    Cell(0, 1)->BestWidth = 40;
    Cell(1, 2)->BestWidth = 100;
    Cell(1, 0)->BestHeight = 40;
    Cell(2, 0)->BestHeight = 61;
    Cell(2, 0)->BestWidth = 120;
    Cell(1, 2)->Color = clRed;
    Cell(2, 2)->VAlign = rpcBottom;
    Cell(2, 2)->VisibleBorders.SetValues(/*left=*/false, /*top=*/true, /*right=*/false, /*bottom=*/true);
    // The order fixes the item numbers that tests rely on: 0 is the paragraph "before", 1 the
    // table, 2 the paragraph "after".
    Doc->AddText("before", 0, 0);
    Doc->AddItem(AnsiString(), Table);
    Doc->AddText("after", 0, 0);
    Edit.Format();
  }
  // Looks the cell up anew at each call. A change may put another object at the same position, so
  // a test that follows one cell keeps its pointer instead.
  TRPTableCellData* Cell(int row, int col) { return Table->GetCell(row, col); }
  // One action of the editor: an undo group of table changes around the change.
  void Change(const std::function<void(TRPTableRows&)>& change) {
    Doc->BeginUndoGroup(TRPUndoType::rputModifyItem, /*finishInner=*/false);
    // Group mode gathers all records made by `change` into the group just begun, so one `Undo`
    // takes back the whole action even if it consists of several table calls.
    Doc->SetUndoGroupMode(true);
    change(*Table->Rows);
    Doc->SetUndoGroupMode(false);
    Edit.Format();
  }
  void Undo() { Doc->UndoList->Undo(Doc); }
  void Redo() { Doc->RedoList->Redo(Doc); }
};

struct GridChange {
  const char* Name;
  std::function<void(TRPTableRows&)> Run;
};

// `MergeCells` takes the row, the column, then the column span before the row span: 0, 0, 3, 1
// joins the three cells of row 0. Read the other way it would cut through the merged cell at (2,
// 0).
const GridChange kGridChanges[] = {
    {"merge 2 x 2", [](TRPTableRows& g) { g.MergeCells(0, 1, 2, 2, false, true); }},
    {"merge a row without new best width", [](TRPTableRows& g) { g.MergeCells(0, 0, 3, 1, false, false); }},
    {"split across",
     [](TRPTableRows& g) {
       // A split is recorded by a call of its own, unlike a merge or an insertion. Both calls must
       // name the same cell and the same arguments, or undo would take back a different split.
       g.RecordSplitHorz(-1, 2, 0, 3, true);
       g.SplitCellHorz(2, 0, 3, true);
     }},
    {"split down",
     [](TRPTableRows& g) {
       g.RecordSplitVert(-1, 2, 0, 1, true);
       g.SplitCellVert(2, 0, 1, true);
     }},
    {"span over a freed empty cell",
     [](TRPTableRows& g) {
       // Position (0, 2) must be free before (0, 1) gets a column span of 2 and covers it. The
       // cell there has no text, so no content is lost with it.
       g.FreeCells(0, 2, 1, 1);
       g.RecordFreeEmptyCells(-1, 0, 2, 1, 1);
       g.SetSpan(-1, 0, 1, 2, /*isCol=*/true);
     }},
    {"insert rows copying the first", [](TRPTableRows& g) { g.InsertRows(1, 2, 0, true); }},
    {"insert a row through the merged cell", [](TRPTableRows& g) { g.InsertRows(3, 1, 2, true); }},
    {"append a row spread like the merged cell", [](TRPTableRows& g) { g.InsertRows(4, 1, 2, false); }},
    {"insert a column through the merged cell", [](TRPTableRows& g) { g.InsertCols(1, 1, 0, true); }},
    {"append columns copying the last", [](TRPTableRows& g) { g.InsertCols(3, 2, 2, true); }},
    {"delete rows splitting the merged cell", [](TRPTableRows& g) { g.DeleteRows(1, 2, true); }},
    {"delete the first row", [](TRPTableRows& g) { g.DeleteRows(0, 1, false); }},
    {"delete two columns", [](TRPTableRows& g) { g.DeleteCols(1, 2, true); }},
    {"delete the first column", [](TRPTableRows& g) { g.DeleteCols(0, 1, false); }},
    {"clear cells",
     [](TRPTableRows& g) {
       // The two lists are read in parallel as pairs: the cells cleared are (0, 1), holding "b",
       // and (2, 0), the merged one holding "g".
       TOwned<TRPIntegerList> rows(Create<TRPIntegerList>()), cols(Create<TRPIntegerList>());
       rows->Add(0);
       cols->Add(1);
       rows->Add(2);
       cols->Add(0);
       // As an argument, the recording runs before the clearing, and its result is passed on to
       // it.
       g.ClearCells(g.RecordClearCells(-1, *rows, *cols), *rows, *cols);
     }},
};

// `TableUndo` already derives from `::testing::Test`, so only the parameter interface is added;
// `TestWithParam` would bring in a second `Test` base.
class GridChanges : public TableUndo, public ::testing::WithParamInterface<GridChange> {};

TEST_P(GridChanges, UndoGivesBackTheTableAndRedoTheChangedOne) {
  const std::string before = UndoableState(*Table);
  Change(GetParam().Run);
  const std::string after = UndoableState(*Table);
  // A change that did nothing would pass every comparison below, so it is ruled out first.
  ASSERT_NE(after, before);
  ASSERT_EQ(Table->Rows->CheckInvariants(), "");
  ASSERT_EQ(Doc->UndoList->Count(), 1);
  // The second round undoes what a redo has done, which shows that redo leaves a step as complete
  // as the one first recorded.
  for (int round = 0; round < 2; ++round) {
    Undo();
    EXPECT_EQ(UndoableState(*Table), before) << "round " << round;
    EXPECT_EQ(Doc->UndoList->Count(), 0);
    Redo();
    EXPECT_EQ(UndoableState(*Table), after) << "round " << round;
    EXPECT_EQ(Doc->RedoList->Count(), 0);
  }
  // The table has no item text of its own, hence the empty place between the slashes.
  EXPECT_EQ(Texts(*Doc), "before//after");
}

INSTANTIATE_TEST_SUITE_P(Table, GridChanges, ::testing::ValuesIn(kGridChanges),
                         [](const ::testing::TestParamInfo<GridChange>& info) {
                           // Test names may not contain spaces, so only letters and digits are
                           // kept: "merge 2 x 2" becomes "merge2x2". Names in the list must still
                           // differ after this.
                           std::string name;
                           // `isalnum` is undefined for negative values, which a plain `char` may
                           // have; hence the cast.
                           for (const char* p = info.param.Name; *p; ++p)
                             if (isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST_F(TableUndo, UndoneMergeGivesBackTheFourCellsWithTheirOwnParagraphs) {
  TRPTableCellData* lower = Cell(1, 2);
  Change([](TRPTableRows& g) { g.MergeCells(0, 1, 2, 2, false, true); });
  EXPECT_EQ(Texts(*Cell(0, 1)), "b/e/f") << "the empty cell gives nothing";
  // The four cells have best widths 40, 0, 0 and 100. The result is the largest, not the sum of
  // the two columns.
  EXPECT_EQ(Cell(0, 1)->BestWidth, 100);
  EXPECT_EQ(Cell(0, 1)->CPCount, 1);
  // The absorbed cell is kept alive for undo, not destroyed, which is why `lower` may still be
  // read here and why undo can put back the very same object.
  EXPECT_EQ(lower->UndoOwner, Doc);
  Undo();
  EXPECT_EQ(Cell(1, 2), lower);
  EXPECT_EQ(lower->GetTable(), Table);
  // Covers rows 0 to 1 and columns 1 to 2 of the table, hence `c + 1` in the loop.
  const char* expected[2][2] = {{"b", ""}, {"e", "f"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(Texts(*Cell(r, c + 1)), expected[r][c]);
  EXPECT_EQ(Cell(0, 1)->BestWidth, 40);
  EXPECT_EQ(Cell(0, 1)->CPCount, 0);
  ASSERT_NE(Cell(1, 1)->GetItem(0)->Checkpoint, nullptr);
  EXPECT_EQ(Cell(1, 1)->GetItem(0)->Checkpoint->Name, "mark");
  Redo();
  EXPECT_EQ(Texts(*Cell(0, 1)), "b/e/f");
  EXPECT_EQ(Cell(0, 1)->BestWidth, 100) << "merged again, the best width is combined again";
}

TEST_F(TableUndo, EditorOfAClearedCopyEditsTheFormerCellAfterUndo) {
  TRPTableCellData* former = Cell(0, 1);
  Doc->Inplace = former;
  Change([](TRPTableRows& g) {
    TOwned<TRPIntegerList> rows(Create<TRPIntegerList>()), cols(Create<TRPIntegerList>());
    rows->Add(0);
    cols->Add(1);
    g.ClearCells(g.RecordClearCells(-1, *rows, *cols), *rows, *cols);
  });
  TRPTableCellData* copy = Cell(0, 1);
  ASSERT_NE(copy, former);
  // Clearing puts a new cell in the place of the old one, and the editor has to move along, or it
  // would go on editing a cell that is no longer in the grid.
  EXPECT_EQ(Doc->Inplace, copy);
  EXPECT_EQ(copy->BestWidth, 40);
  Undo();
  EXPECT_EQ(Cell(0, 1), former);
  EXPECT_EQ(Doc->Inplace, former);
  EXPECT_EQ(Texts(*former), "b");
}

TEST_F(TableUndo, AnInsertedRowTakesTheBackgroundStyleOfTheRowItCopies) {
  Cell(1, 2)->SetBackgroundStyle(rpbsTiled);
  // Taken after the style is set, so undoing the insertion must leave the tiled cell of row 1 as
  // it is.
  const std::string before = UndoableState(*Table);
  // One row goes in at index 2 as a copy of row 1, just above the merged cell and not through it.
  // So (2, 2) follows the tiled (1, 2), and (2, 0) the plain (1, 0).
  Change([](TRPTableRows& g) { g.InsertRows(2, 1, 1, true); });
  EXPECT_EQ(Cell(2, 2)->GetBackgroundStyle(), rpbsTiled);
  EXPECT_EQ(Cell(2, 0)->GetBackgroundStyle(), rpbsColor);
  Undo();
  EXPECT_EQ(UndoableState(*Table), before);
  Redo();
  EXPECT_EQ(Cell(2, 2)->GetBackgroundStyle(), rpbsTiled);
}

TEST_F(TableUndo, CellBestSizesAreOneStepEach) {
  Table->SetCellBestWidth(55, 0, 2);
  // The leading -1 stands in the place of the item number and does not turn recording off: the
  // count below includes this step.
  Table->SetCellBestHeight(-1, 17, 1, 1);
  EXPECT_EQ(Doc->UndoList->Count(), 2);
  Table->SetCellBestWidth(55, 0, 2);
  EXPECT_EQ(Doc->UndoList->Count(), 2) << "an equal value records nothing";
  EXPECT_TRUE(Table->State & rptsAttached);
  // Steps come back in reverse order, so the height set last goes first while the width stays at
  // 55.
  Undo();
  EXPECT_EQ(Cell(1, 1)->BestHeight, 0);
  EXPECT_EQ(Cell(0, 2)->BestWidth, 55);
  Undo();
  EXPECT_EQ(Cell(0, 2)->BestWidth, 0);
  Redo();
  Redo();
  EXPECT_EQ(Cell(0, 2)->BestWidth, 55);
  EXPECT_EQ(Cell(1, 1)->BestHeight, 17);
  EXPECT_EQ(Doc->UndoList->Count(), 2);
}

TEST_F(TableUndo, OneOperationIsOneBracketedStep) {
  Change([](TRPTableRows& g) { g.InsertCols(1, 1, 0, true); });
  ASSERT_EQ(Doc->UndoList->Count(), 1);
  const TRPUndoInfos* group = Doc->UndoList->LastGroup();
  // The opening and closing records alone make two, so more than two proves that the change itself
  // lies between them.
  ASSERT_GT(group->Count(), 2);
  auto* opening = dynamic_cast<TRPUndoModifyItemTerminator*>(group->Records(0));
  auto* closing = dynamic_cast<TRPUndoModifyItemTerminator*>(group->Records(group->Count() - 1));
  ASSERT_TRUE(opening && closing);
  EXPECT_TRUE(opening->Opening);
  EXPECT_FALSE(closing->Opening);
  EXPECT_EQ(group->UndoType, TRPUndoType::rputModifyItem);
}

TEST_F(TableUndo, RecordOfAnotherItemFailsBeforeChangingAnything) {
  Doc->BeginUndoGroup(TRPUndoType::rputModifyItem, false);
  auto* r = AddTableUndoRecord<TRPUndoSpan>(Doc, /*itemNo=*/0, true, true);  // the paragraph before
  // The span of 1 differs from the 2 of the merged cell in row 2, so that a record wrongly applied
  // to the table could show in its state.
  r->Row = 2;
  r->PrevSpan = 1;
  const std::string before = UndoableState(*Table);
  EXPECT_THROW(Undo(), EInvalidCast);
  EXPECT_EQ(UndoableState(*Table), before);
}

TEST_F(TableUndo, CellStepsGoToTheCellEditorsListInOrder) {
  TOwned<TRPUndoCellModify> record(Create<TRPUndoCellModify>());
  record->UndoList = Create<TRPUndoList>(Doc);
  for (const char* caption : {"first", "second"}) {
    record->UndoList->BeginGroup(TRPUndoType::rputTyping, caption, 0, 0);
    // Each group gets a record so that the link from a record to its list can be checked after the
    // move.
    record->UndoList->AppendRecord(Create<TRPUndoReformateRange>());
  }
  TOwned<TRPUndoList> editorList(Create<TRPUndoList>(Doc));
  record->HandGroupsTo(editorList.get());
  // The groups are moved, not copied. Their order matters because the last group is the first to
  // be undone.
  EXPECT_EQ(record->UndoList->Count(), 0);
  ASSERT_EQ(editorList->Count(), 2);
  EXPECT_EQ(editorList->Groups(0)->Caption, "first");
  EXPECT_EQ(editorList->Groups(1)->Caption, "second");
  // A record points back to the list it lies in, so the move must redirect that pointer to the
  // editor's list.
  EXPECT_EQ(editorList->Groups(1)->Records(0)->FList, editorList.get());
}

TEST_F(TableUndo, VisibleBordersOfRowMinusOneAreTheTables) {
  Doc->BeginUndoGroup(TRPUndoType::rputModifyItem, false);
  auto* r = AddTableUndoRecord<TRPUndoModifyVisibleBorders>(Doc, Doc->FindItemNo(Table), false, false);
  ASSERT_NE(r, nullptr);
  r->Row = -1;
  r->Col = 1;
  // The record holds the values that undo will put in place. Left and bottom are off here, so undo
  // turns "LTRB" into "-TR-", and redo must bring back the values it replaced.
  r->Left = false;
  r->Bottom = false;
  const std::string cellsBefore = UndoableState(*Table).substr(UndoableState(*Table).find('\n'));
  Undo();
  EXPECT_EQ(Sides(Table->VisibleBorders), "-TR-");
  EXPECT_EQ(UndoableState(*Table).substr(UndoableState(*Table).find('\n')), cellsBefore);
  Redo();
  EXPECT_EQ(Sides(Table->VisibleBorders), "LTRB");

  // Here -1 is the item number, not a row: the cell is given by the last two arguments, and the
  // table's own borders must stay as they are.
  Table->SetCellVisibleBorders(-1, /*left=*/false, /*top=*/false, /*right=*/true, /*bottom=*/true, 0, 0);
  EXPECT_EQ(Sides(Cell(0, 0)->VisibleBorders), "--RB");
  Undo();
  EXPECT_EQ(Sides(Cell(0, 0)->VisibleBorders), "LTRB");
  EXPECT_EQ(Sides(Table->VisibleBorders), "LTRB");
}

TEST_F(TableUndo, RecordsOnlyInAnEditorThatKeepsUndo) {
  EXPECT_EQ(Table->GetUndoItemNo(), 1);
  // A limit of 0 switches undo off, and the table then reports -1 in place of its item number 1.
  // The merge below must still be carried out in full.
  Doc->UndoList->Limit = 0;
  EXPECT_EQ(Table->GetUndoItemNo(), -1);
  Change([](TRPTableRows& g) { g.MergeCells(0, 1, 2, 2, false, true); });
  EXPECT_EQ(Doc->UndoList->Count(), 0);
  EXPECT_EQ(Texts(*Cell(0, 1)), "b/e/f");
  EXPECT_EQ(Table->Rows->CheckInvariants(), "");

  // Outside an editor a cell's size is stored, and no step exists to record it in.
  TOwned<THostDoc> viewer(Create<THostDoc>());
  viewer->Style = Edit.Style.get();
  auto* table = TRPTableItemInfo::CreateWithSize(2, 2, viewer.get());
  viewer->AddItem(AnsiString(), table);
  EXPECT_EQ(table->GetUndoItemNo(), -1);
  table->SetCellBestWidth(70, 1, 1);
  EXPECT_EQ(table->GetCell(1, 1)->BestWidth, 70);
  EXPECT_TRUE(table->State & rptsAttached);
}

}  // namespace
}  // namespace tk::test
