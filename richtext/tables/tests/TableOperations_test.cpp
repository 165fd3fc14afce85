// The table's operations on rows, columns and cells: their checks, the caps they keep, what they select,
// their undo steps in an editing document, clearing the selected cells, the table as plain text and the
// bands of rows that spanning cells tie together.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "richtext/editing/tests/TestEditData.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"
#include "richtext/tables/tests/NestedTables.h"

namespace tk::test {
namespace {

// A table in no document, as an import builds it.
struct TableOperations : TGridFixture {
  TOwned<TRPTableItemInfo> Table;
  TRPTableItemInfo& MakeTable(int rowCount, int colCount) {
    Table.reset(TRPTableItemInfo::CreateWithSize(rowCount, colCount, Host.get()));
    return *Table;
  }
};

struct OperationCase {
  const char* Name;
  std::function<void(TRPTableItemInfo&)> Run;
  const char* Shape;  // the 3 x 2 table's shape afterwards; nullptr: "Invalid row or column index"
};

const OperationCase kOperations[] = {
    {"AppendRow", [](TRPTableItemInfo& t) { t.InsertRows(3, 1, -1, true); }, "c c|c c|c c|c c"},
    {"AppendColumn", [](TRPTableItemInfo& t) { t.InsertCols(2, 1, -1, true); }, "c c c|c c c|c c c"},
    {"InsertColumnsCopyingTheLast", [](TRPTableItemInfo& t) { t.InsertCols(0, 2, 1, false); },
     "c c c c|c c c c|c c c c"},
    {"NoRowsInserted", [](TRPTableItemInfo& t) { EXPECT_FALSE(t.InsertRows(1, 0, -1, false)); },
     "c c|c c|c c"},
    {"NoColumnsInserted", [](TRPTableItemInfo& t) { EXPECT_FALSE(t.InsertCols(1, 0, 0, false)); },
     "c c|c c|c c"},
    {"NegativeRowCount", [](TRPTableItemInfo& t) { t.InsertRows(1, -1, -1, false); }, nullptr},
    {"NegativeColumnCount", [](TRPTableItemInfo& t) { t.InsertCols(1, -1, -1, false); }, nullptr},
    {"CopyIndexAtColumnCount", [](TRPTableItemInfo& t) { t.InsertCols(2, 1, 2, false); }, nullptr},
    {"CopyIndexBelowMinusOne", [](TRPTableItemInfo& t) { t.InsertRows(0, 1, -2, false); }, nullptr},
    {"RowIndexPastTheEnd", [](TRPTableItemInfo& t) { t.InsertRows(4, 1, -1, false); }, nullptr},
    {"NegativeColumnIndex", [](TRPTableItemInfo& t) { t.InsertCols(-1, 1, -1, false); }, nullptr},
    {"DeleteAllRowsAndMore", [](TRPTableItemInfo& t) { t.DeleteRows(0, 4, false); }, nullptr},
    {"DeleteRowsPastTheEnd", [](TRPTableItemInfo& t) { t.DeleteRows(1, 100, false); }, "c c"},
    {"DeleteNoRows", [](TRPTableItemInfo& t) { t.DeleteRows(1, 0, false); }, nullptr},
    {"DeleteRowAtRowCount", [](TRPTableItemInfo& t) { t.DeleteRows(3, 1, false); }, nullptr},
    {"DeleteAllColumnsAndMore", [](TRPTableItemInfo& t) { t.DeleteCols(0, 3, false); }, nullptr},
    {"DeleteColumnsPastTheEnd", [](TRPTableItemInfo& t) { t.DeleteCols(1, 5, false); }, "c|c|c"},
    {"DeleteNegativeColumnCount", [](TRPTableItemInfo& t) { t.DeleteCols(0, -1, false); }, nullptr},
    {"MergeTwoByTwo", [](TRPTableItemInfo& t) { t.MergeCells(1, 0, 2, 2, true); }, "c c|2x2 .|. ."},
};

class Operations : public TableOperations, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(Operations, CheckTheirArgumentsBeforeChangingAnything) {
  TRPTableItemInfo& table = MakeTable(3, 2);
  const OperationCase& op = GetParam();
  if (!op.Shape) {
    try {
      op.Run(table);
      FAIL() << "no error";
    } catch (const ERichPaneError& e) {
      EXPECT_EQ(e.Message, "Invalid row or column index");
    }
    EXPECT_EQ(Shape(*table.Rows), "c c|c c|c c");
    return;
  }
  op.Run(table);
  EXPECT_EQ(Shape(*table.Rows), op.Shape);
  EXPECT_EQ(table.Rows->CheckInvariants(), "");
  // Outside a document nothing is selected.
  EXPECT_FALSE(table.State & rptsMultiCellSelection);
  EXPECT_EQ(SelectedCells(*table.Rows), "");
}

INSTANTIATE_TEST_SUITE_P(Table, Operations, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.Name; });

TEST_F(TableOperations, EmptyTableHasNothingToDelete) {
  TRPTableItemInfo& table = MakeTable(0, 0);
  table.DeleteRows(5, -3, false);
  table.DeleteCols(-1, 0, false);
  EXPECT_EQ(table.Rows->Count(), 0);
  EXPECT_FALSE(table.InsertRows(0, 2, -1, false)) << "rows without columns";
  EXPECT_EQ(table.Rows->Count(), 0);
}

TEST_F(TableOperations, InsertionsPastTheCapsRefuse) {
  TRPTableItemInfo& table = MakeTable(1, kMaxTableColumns - 1);
  EXPECT_FALSE(table.InsertCols(0, 2, -1, false)) << "one column too many";
  EXPECT_EQ(table.Rows->GetColCount(), kMaxTableColumns - 1);
  EXPECT_TRUE(table.InsertCols(0, 1, 0, false));
  EXPECT_EQ(table.Rows->GetColCount(), kMaxTableColumns);
  EXPECT_FALSE(table.InsertCols(kMaxTableColumns, INT_MAX, -1, false));
  // 97 rows of 1,024 columns are within the positions of one table, 98 are not.
  EXPECT_TRUE(table.InsertRows(1, 96, -1, false));
  EXPECT_FALSE(table.InsertRows(97, 1, -1, false));
  EXPECT_FALSE(table.InsertRows(0, INT_MAX, 0, false));
  EXPECT_EQ(table.Rows->Count(), 97);
  EXPECT_EQ(table.Rows->CheckInvariants(), "");
}

TEST_F(TableOperations, RowsWithoutCellsGoBottomFirst) {
  // A cell over three rows of both columns leaves rows 1 and 2 without a cell of their own.
  TRPTableItemInfo& table = MakeTable(4, 2);
  table.MergeCells(0, 0, 2, 3, /*allowEmptyRowsCols=*/true);
  ASSERT_EQ(Shape(*table.Rows), "3x2 .|. .|. .|c c");
  table.DeleteRowsWithoutCells();
  EXPECT_EQ(Shape(*table.Rows), "1x2 .|c c");
  EXPECT_EQ(table.Rows->CheckInvariants(), "");
}

TEST_F(TableOperations, TextFormHasASeparatorAfterEveryCellAndRow) {
  TRPTableItemInfo& table = MakeTable(2, 2);
  const char* texts = "abcd";
  table.Rows->ForEachCell(
      [&](TRPTableCellData* cell, int, int) { cell->SetItemText(0, AnsiString(1, *texts++)); });
  AnsiString text;
  table.AsText(0, Host.get(), "", u"", /*textOnly=*/false, /*unicode=*/false, text);
  EXPECT_EQ(text, "a\r\nb\r\nc\r\nd\r\n");
  table.AsText(0, Host.get(), "", u"", /*textOnly=*/false, /*unicode=*/true, text);
  EXPECT_EQ(text, std::string("a\0\r\0\n\0b\0\r\0\n\0c\0\r\0\n\0d\0\r\0\n\0", 24));

  // A cell over two of three columns: its text, then both its positions' separators.
  TRPTableItemInfo& merged = MakeTable(1, 3);
  merged.TextColSeparator = "|";
  merged.TextRowSeparator = ";";
  merged.GetCell(0, 0)->SetItemText(0, "x");
  merged.GetCell(0, 2)->SetItemText(0, "z");
  merged.MergeCells(0, 0, 2, 1, /*allowEmptyRowsCols=*/true);
  merged.AsText(0, Host.get(), "", u"", /*textOnly=*/false, /*unicode=*/false, text);
  EXPECT_EQ(text, "x||z;");
}

struct BandCase {
  const char* Name;
  int Rows, Cols;
  std::vector<std::array<int, 4>> Merges;  // row, col, column span, row span
  Longint HeadingRows;
  bool Repeatable;
  std::vector<int> Ends, Starts;  // per row
};

const BandCase kBands[] = {
    {"PlainRows", 3, 2, {}, 1, true, {0, 1, 2}, {0, 1, 2}},
    {"NoHeading", 3, 2, {}, 0, false, {0, 1, 2}, {0, 1, 2}},
    {"HeadingSpanningIntoRowOne", 3, 2, {{0, 0, 1, 2}}, 1, false, {1, 1, 2}, {0, 0, 2}},
    {"TwoHeadingsOneSpan", 3, 2, {{0, 0, 1, 2}}, 2, true, {1, 1, 2}, {0, 0, 2}},
    {"HeadingCountPastTheRows", 2, 2, {}, 5, true, {0, 1}, {0, 1}},
    {"ChainedSpans",
     6,
     2,
     {{1, 0, 1, 2}, {2, 1, 1, 2}, {3, 0, 1, 2}},
     1,
     true,
     {0, 4, 4, 4, 4, 5},
     {0, 1, 1, 1, 1, 5}},
};

class RowBands : public TableOperations, public ::testing::WithParamInterface<BandCase> {};

TEST_P(RowBands, SpanningCellsTieRowsTogether) {
  const BandCase& b = GetParam();
  TRPTableItemInfo& table = MakeTable(b.Rows, b.Cols);
  for (const auto& m : b.Merges) table.MergeCells(m[0], m[1], m[2], m[3], /*allowEmptyRowsCols=*/true);
  ASSERT_EQ(table.Rows->CheckInvariants(), "");
  table.HeadingRowCount = b.HeadingRows;
  EXPECT_EQ(table.HeadingRowsRepeatable(), b.Repeatable);
  for (int r = 0; r < b.Rows; ++r) {
    EXPECT_EQ(table.GetRowBlockEnd(r), b.Ends[r]) << "row " << r;
    EXPECT_EQ(table.GetRowBlockStart(r), b.Starts[r]) << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RowBands, ::testing::ValuesIn(kBands),
                         [](const ::testing::TestParamInfo<BandCase>& info) { return info.param.Name; });

// A 3 x 2 table with the texts a..f in an editing document that allows selecting.
struct TableOperationsInEditor : ::testing::Test {
  TEditFixture Edit;
  TRPEditRPData* Doc = Edit.Doc.get();
  TRPTableItemInfo* Table = TRPTableItemInfo::CreateWithSize(3, 2, Doc);

  TableOperationsInEditor() {
    Edit.Host.Options = {rpoAllowSelection};
    const char* texts = "abcdef";
    Table->Rows->ForEachCell(
        [&](TRPTableCellData* cell, int, int) { cell->SetItemText(0, AnsiString(1, *texts++)); });
    Doc->AddText("before", 0, 0);
    Doc->AddItem(AnsiString(), Table);
    Doc->AddText("after", 0, 0);
    Edit.Format();
  }
  std::string CellTexts() {
    std::string s;
    Table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) { s += "[" + Texts(*cell) + "]"; });
    return s;
  }
  void Undo() { Doc->UndoList->Undo(Doc); }
  void Redo() { Doc->RedoList->Redo(Doc); }
};

TEST_F(TableOperationsInEditor, EachOperationIsOneStepAndInsertionsSelectWhatTheyInserted) {
  Table->InsertRows(1, 2, 0, /*select=*/true);
  EXPECT_EQ(Shape(*Table->Rows), "c c|c c|c c|c c|c c");
  EXPECT_EQ(SelectedCells(*Table->Rows), "10 11 20 21");
  Table->InsertCols(2, 1, -1, /*select=*/true);
  EXPECT_EQ(SelectedCells(*Table->Rows), "02 12 22 32 42");
  Table->MergeCells(0, 0, 2, 2, /*allowEmptyRowsCols=*/false);
  Table->DeleteCols(1, 1, false);
  Table->DeleteRows(3, 1, false);
  EXPECT_EQ(Shape(*Table->Rows), "2x1 c|. c|c c|c c");
  EXPECT_EQ(Doc->UndoList->Count(), 5);
  for (int i = 0; i < 5; ++i) Undo();
  EXPECT_EQ(Shape(*Table->Rows), "c c|c c|c c");
  EXPECT_EQ(CellTexts(), "[a][b][c][d][e][f]");
  for (int i = 0; i < 5; ++i) Redo();
  EXPECT_EQ(Shape(*Table->Rows), "2x1 c|. c|c c|c c");
  EXPECT_EQ(Table->Rows->CheckInvariants(), "");
}

TEST_F(TableOperationsInEditor, ClearingEmptiesTheSelectedCellsTheHandlerAllowsAsOneStep) {
  struct TVeto : TObject {
    void Editing(TRPTableItemInfo*, int row, int col, bool automatic, bool& allow) {
      allow = !(row == 1 && col == 0) || !automatic;
    }
  } veto;
  Table->OnCellEditing = TRPCellEditingEvent(&veto, &TVeto::Editing);
  Table->DeletePartialSelection();
  EXPECT_EQ(Doc->UndoList->Count(), 0) << "no cell selection: nothing";
  EXPECT_TRUE(Table->CanDeletePartialSelection());

  Table->Select(0, 0, 1, 1);
  ASSERT_EQ(SelectedCells(*Table->Rows), "00 01 10 11");
  EXPECT_TRUE(Table->CanDeletePartialSelection());
  const int changes = Edit.Host.Changes;
  Table->DeletePartialSelection();
  EXPECT_EQ(CellTexts(), "[][][c][][e][f]");
  EXPECT_EQ(Doc->UndoList->Count(), 1);
  EXPECT_GT(Edit.Host.Changes, changes);
  Undo();
  EXPECT_EQ(CellTexts(), "[a][b][c][d][e][f]");
  Redo();
  EXPECT_EQ(CellTexts(), "[][][c][][e][f]");

  Table->Options.Exclude(rptoEditing);
  EXPECT_FALSE(Table->CanDeletePartialSelection());
}

TEST_F(TableOperationsInEditor, TableNestedDeeperThanTheCapIsNotInserted) {
  auto insert = [&](TRPTableItemInfo* table) {
    Edit.Doc->SetCaretPosition(0, 1);
    Doc->BeginUndoGroup(TRPUndoType::rputInsert, /*finishInner=*/false);
    AnsiString text;
    return Doc->InsertItemAtCaret(table, text, /*caretBefore=*/false, /*takeTag=*/false);
  };
  const int items = Doc->GetItemCount();
  EXPECT_FALSE(insert(MakeNestedTables(rpMaxTableNesting + 1, Doc)));
  EXPECT_EQ(Doc->GetItemCount(), items);
  EXPECT_TRUE(insert(MakeNestedTables(rpMaxTableNesting, Doc)));
  EXPECT_GT(Doc->GetItemCount(), items);
}

// An editor whose application raises in its handlers when asked to: as the n-th item leaves a document for
// the undo list (OnItemAction), as the reformatted part is painted again, and as the document reports a
// change.
class TRaisingEditorHost : public TFakeEditorHost {
 public:
  int OnItemLeaving = 0;  // raises as the item of that count leaves; 0 never
  bool OnReformat = false, OnChange = false;
  int Raised = 0;
  void HostItemAction(TRPItemAction action, TCustomRPItemInfo*, AnsiString&, TCustomRPData*) override {
    if (action == TRPItemAction::rpiaMovingToUndoList && --OnItemLeaving == 0) Raise();
  }
  void InvalidateRect(const TRect& r) override {
    if (OnReformat) Raise();
    TFakeEditorHost::InvalidateRect(r);
  }
  void NotifyChanged(bool clearRedo) override {
    if (OnChange) Raise();
    TFakeEditorHost::NotifyChanged(clearRedo);
  }

 private:
  void Raise() {
    ++Raised;
    throw ERichPaneError("raised by a handler");
  }
};

// Clearing the selected cells raises midway, and its clean-up raises again while the first exception unwinds:
// the program goes on, the first exception reaches the caller, and the command's undo group is closed.
TEST(TableClearingRaising, ASecondThrowInTheCleanUpLeavesTheFirstToTheCaller) {
  const struct {
    const char* Name;
    bool TRaisingEditorHost::*Second;
  } cases[] = {{"the reformat raises", &TRaisingEditorHost::OnReformat},
               {"the change notification raises", &TRaisingEditorHost::OnChange}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditFixture edit;
    TRaisingEditorHost host;
    host.Style = edit.Style.get();
    host.Options = {rpoAllowSelection};
    TOwned<TFixedEditData> doc(Create<TFixedEditData>(&host));
    host.Doc = doc.get();
    // A table wider than the view, so that emptying its cells narrows it and the document is reformatted.
    TRPTableItemInfo* table = TRPTableItemInfo::CreateWithSize(2, 2, doc.get());
    table->Rows->ForEachCell(
        [&](TRPTableCellData* cell, int, int) { cell->SetItemText(0, AnsiString(40, 'w')); });
    doc->AddText("before", 0, 0);
    doc->AddItem(AnsiString(), table);
    doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
    table->Select(0, 0, 1, 1);
    // The last of the four cells raises: the first column is empty by then, and the table narrower.
    host.OnItemLeaving = 4;
    host.*c.Second = true;
    EXPECT_THROW(table->DeletePartialSelection(), ERichPaneError);
    EXPECT_EQ(host.Raised, 2) << "both handlers raised";
    host.*c.Second = false;
    EXPECT_EQ(doc->UndoList->GroupModeCount, 0) << "the undo group is closed";
    EXPECT_EQ(table->Rows->CheckInvariants(), "");
  }
}

}  // namespace
}  // namespace tk::test
