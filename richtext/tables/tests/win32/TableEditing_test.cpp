// A table's changes in a real editor under Wine: the open cell editor follows the table's colour and
// padding, deleting rows opens the editor again where the edited cell went, and a style command over the
// cells is one undo step that undo and redo replay cell by cell.
#include <gtest/gtest.h>

#include <string>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/NestedTables.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace tk {
namespace {

// Each test starts with a paragraph "before", a table of three rows and two columns as item 1, and
// a paragraph "after". Building them this way records no undo steps, so the tests can compare the
// undo count with absolute numbers.
class TableEditing : public controlstest::TFormTest {
 protected:
  TableEditing() : TFormTest({100, 100, 600, 500}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    while (style_->TextStyles()->Count() < 2) style_->TextStyles()->Add();
    form_->Show();
    main_ = Add<TRichPaneEdit>({10, 10, 460, 360});
    main_->SetStyle(style_.get());
    TRPOptions options = main_->Options();
    main_->SetOptions(options.Include(rpoAllowSelection));
    main_->HandleNeeded();
    main_->Clear();
    main_->AddText("before", 0, 0);
    // Three rows of two cells with the texts a..f.
    table_ = TRPTableItemInfo::CreateWithSize(3, 2, main_->RPData());
    // The pointer moves on by one letter per cell visited, and the cells are visited row by row: a
    // and b in the first row, c and d in the second, e and f in the third.
    const char* texts = "abcdef";
    table_->Rows->ForEachCell(
        [&](TRPTableCellData* cell, int, int) { cell->SetItemText(0, AnsiString(1, *texts++)); });
    main_->RPData()->AddItem("", table_);
    main_->AddText("after", 0, 0);
    main_->Format();
  }
  void TearDown() override {
    // The form and its editors go first, because they draw with the style and must not outlive it.
    form_.reset();
    style_.reset();
  }
  // Returns null when the table opened no editor, so callers check the result before using it.
  TRPTableInplaceEdit* Open(int row, int col) {
    TRPTableItemInfo::TCellEditorOpening opening;
    opening.CaretAtStart = true;
    table_->OpenCellEditor(-1, row, col, opening);
    return table_->InplaceEditor;
  }
  // "row,col" of the open editor, "none" without one.
  std::string EditedCell() {
    // Both numbers are left unset here and are read only when GetEditedCell reports an open editor
    // and has filled them.
    int row, col;
    return table_->GetEditedCell(row, col) ? std::to_string(row) + "," + std::to_string(col) : "none";
  }
  // The cells' text styles in row order.
  std::string CellStyles() {
    std::string s;
    table_->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
      // The items are read through GetContentData because an open editor holds them in place of
      // the cell. Each style number adds one digit, so "011111" means that cell (0, 0) has style 0
      // and the other five have style 1.
      TCustomRPData* content = cell->GetContentData();
      s += std::to_string(content->GetItem(0)->StyleNo);
    });
    return s;
  }
  TRPUndoList* UndoList() { return main_->EditData()->UndoList.get(); }

  TOwned<TRPStyle> style_;
  TRichPaneEdit* main_ = nullptr;
  TRPTableItemInfo* table_ = nullptr;
};

TEST_F(TableEditing, ColourReachesTheOpenEditorUnlessTheCellHasItsOwn) {
  TRPTableInplaceEdit* editor = Open(0, 1);
  ASSERT_NE(editor, nullptr);
  table_->SetColor(clYellow);
  EXPECT_EQ(table_->InplaceEditor, editor) << "the editor stays open";
  // The pointer is the one taken before the change, so the colour reached the existing editor
  // without its being closed and opened again. Without a table colour, the editor must turn
  // transparent to let what lies behind the cell show.
  EXPECT_EQ(editor->Color(), clYellow);
  EXPECT_FALSE(editor->Transparent);
  EXPECT_EQ(UndoList()->Count(), 1);
  table_->SetColor(clNone);
  EXPECT_TRUE(editor->Transparent);

  // The colour is written straight to the cell's field before its editor opens. From then on the
  // cell's own colour wins, and changing the table's must leave this editor aqua and opaque.
  table_->GetCell(1, 0)->Color = clAqua;
  editor = Open(1, 0);
  ASSERT_NE(editor, nullptr);
  table_->SetColor(clLime);
  EXPECT_EQ(editor->Color(), clAqua);
  EXPECT_FALSE(editor->Transparent);
}

TEST_F(TableEditing, PaddingBecomesTheOpenEditorsMargins) {
  TRPTableInplaceEdit* editor = Open(1, 1);
  ASSERT_NE(editor, nullptr);
  table_->SetCellPadding(7);
  EXPECT_EQ(editor->LeftMargin(), 7);
  EXPECT_EQ(editor->BottomMargin(), 7);
  EXPECT_EQ(UndoList()->Count(), 1);
  // The editor is closed before the undo, so what is checked next is the table's own padding, back
  // at the 1 it was created with.
  table_->DestroyCellEditor(/*notify=*/true);
  main_->Undo();
  EXPECT_EQ(table_->CellPadding, 1);
}

TEST_F(TableEditing, DeletingOpensTheEditorWhereTheEditedCellWent) {
  struct Case {
    const char* Name;
    // The expected cell is given as EditedCell writes it, "row,col", in the numbering after the
    // deletion.
    int OpenRow, OpenCol;  // -1: no editor before
    bool Columns;          // DeleteCols, else DeleteRows
    int Index, Count;
    const char* Edited;
  };
  // The table is 3 x 2. In the first case row 0 goes and the edited row 2 becomes 1. In the
  // second, rows 1 and 2 go, so the row after them would be index 1, which is clamped to 0, the
  // only row left. The last case deletes column 1, and the column is clamped to 0 in the same way.
  const Case cases[] = {
      {"edited cell below moves up", 2, 1, false, 0, 1, "1,1"},
      {"edited cell deleted: the row after, clamped", 1, 1, false, 1, 2, "0,1"},
      {"no editor: the first row after the deleted ones", -1, -1, false, 0, 1, "0,0"},
      {"edited cell right of the column moves left", 2, 1, true, 0, 1, "2,0"},
      {"no editor: the first row at the deleted column, clamped", -1, -1, true, 1, 1, "0,0"},
  };
  for (const Case& c : cases) {
    // Each case on a fresh editor and table.
    TearDown();
    // gtest has already run SetUp once before the body and will run TearDown once after it.
    // Tearing down first and then setting up keeps the two paired on every turn.
    SetUp();
    if (c.OpenRow >= 0) {
      ASSERT_NE(Open(c.OpenRow, c.OpenCol), nullptr) << c.Name;
    }
    if (c.Columns)
      table_->DeleteCols(c.Index, c.Count, /*decreaseWidth=*/false);
    else
      table_->DeleteRows(c.Index, c.Count, /*decreaseHeight=*/false);
    main_->Format();
    EXPECT_EQ(EditedCell(), c.Edited) << c.Name;
    // Closing the editor and opening it elsewhere must add no step of its own: one undo brings the
    // deleted rows or columns back.
    EXPECT_EQ(UndoList()->Count(), 1) << c.Name;
  }
}

TEST_F(TableEditing, TextStyleOverTheWholeTableIsOneStepUndoneCellByCell) {
  // Cell (0, 0) refuses the changes no one asked it for.
  struct TVeto : TObject {
    void Editing(TRPTableItemInfo*, int row, int col, bool automatic, bool& allow) {
      // Only automatic changes to this cell are refused. A style applied over a selection counts
      // as automatic, so the cell keeps style 0 while the rest change.
      allow = !(row == 0 && col == 0 && automatic);
    }
  } veto;
  table_->OnCellEditing = TRPCellEditingEvent(&veto, &TVeto::Editing);
  main_->SelectAll();
  main_->ApplyTextStyle(1);
  EXPECT_EQ(CellStyles(), "011111");
  EXPECT_EQ(main_->RPData()->GetItem(0)->StyleNo, 1) << "the paragraph around it too";
  ASSERT_EQ(UndoList()->Count(), 1);
  main_->Undo();
  EXPECT_EQ(CellStyles(), "000000");
  EXPECT_EQ(UndoList()->Count(), 0);
  // The redo must again leave out the refused cell, and the undo after it shows that redoing
  // records all it needs to be undone again.
  main_->Redo();
  EXPECT_EQ(CellStyles(), "011111");
  main_->Undo();
  EXPECT_EQ(CellStyles(), "000000");
}

TEST_F(TableEditing, StyleForSelectedCellsOnlyNeedsACellSelection) {
  // Without selected cells the call finds nothing to change, and it must not leave an empty undo
  // step behind.
  table_->ApplyStyleConversionInside(main_->RPData(), 1, /*selectedOnly=*/true, /*mode=*/1);
  EXPECT_EQ(CellStyles(), "000000");
  EXPECT_EQ(UndoList()->Count(), 0);

  // The last two arguments are extents beyond the starting cell, not counts: from (1, 0), one more
  // row and one more column take in rows 1 and 2 with both columns, hence "001111".
  table_->Select(1, 0, 1, 1);
  table_->ApplyStyleConversionInside(main_->RPData(), 1, /*selectedOnly=*/true, /*mode=*/1);
  EXPECT_EQ(CellStyles(), "001111");
  ASSERT_EQ(UndoList()->Count(), 1);
  main_->Undo();
  EXPECT_EQ(CellStyles(), "000000");
}

TEST_F(TableEditing, PictureIsOneStepAndTheSamePictureNone) {
  TOwned<TBitmap> red = graphicstest::Filled(4, 4, clRed);
  table_->SetBackgroundImage(red.get());
  ASSERT_NE(table_->GetBackgroundImage(), nullptr);
  EXPECT_NE(table_->GetBackgroundImage(), red.get()) << "a copy";
  EXPECT_EQ(UndoList()->Count(), 1);
  // The argument is the object the table already holds, so the call changes nothing and records
  // nothing.
  table_->SetBackgroundImage(table_->GetBackgroundImage());
  EXPECT_EQ(UndoList()->Count(), 1);
  table_->SetBackgroundStyle(rpbsTiled);
  EXPECT_EQ(UndoList()->Count(), 2);
  // The steps come off in reverse order: first the style, with the picture still there, then the
  // picture. Only after both is the background object gone.
  main_->Undo();
  EXPECT_EQ(table_->GetBackgroundStyle(), rpbsColor);
  main_->Undo();
  EXPECT_EQ(table_->GetBackgroundImage(), nullptr);
  EXPECT_EQ(table_->Background.Get(), nullptr) << "no picture and the colour style: nothing kept";
}

// A table inserted into a cell's editor nests in that cell: the levels of the tables around it count.
TEST_F(TableEditing, TableInsertedIntoANestedCellsEditorCountsTheLevelsAbove) {
  TRPTableItemInfo* inner = table_;
  // Each turn puts a 1 x 1 table into the first cell of the one before, starting from the
  // fixture's table at level 0. With a cap of 5, for example, the loop runs for levels 1 to 3 and
  // stops at 3, two below the cap.
  for (int level = 1; level < rpMaxTableNesting - 1; ++level) {
    TRPTableCellData* cell = inner->GetCell(0, 0);
    auto* nested = TRPTableItemInfo::CreateWithSize(1, 1, cell);
    cell->AddItem("", nested);
    inner = nested;
  }
  main_->Format();
  ASSERT_EQ(inner->GetNestingLevel(), rpMaxTableNesting - 2);
  inner->EditCellAt(0, 0);
  TRPTableInplaceEdit* editor = inner->InplaceEditor;
  ASSERT_NE(editor, nullptr);
  TRPEditRPData* data = editor->EditData();
  // The editor's document is separate from the cell, yet it must report the level a table placed
  // in it would get, one below the cap. Counting from the editor alone would give 0 and let in
  // tables that are too deep.
  EXPECT_EQ(TRPTableItemInfo::GetNestingLevelOf(data), rpMaxTableNesting - 1);

  auto insert = [&](int depth) {
    TRPTableItemInfo* table = test::MakeNestedTables(depth, data);
    data->BeginUndoGroup(TRPUndoType::rputInsert, /*finishInner=*/false);
    AnsiString text;
    return data->InsertItemAtCaret(table, text, /*caretBefore=*/false, /*takeTag=*/false);
  };
  // Only tables directly in the editor's document are counted, not those nested in their cells.
  auto tables = [&] {
    int count = 0;
    for (int i = 0; i < data->GetItemCount(); ++i)
      count += dynamic_cast<TRPTableItemInfo*>(data->GetItem(i)) != nullptr;
    return count;
  };
  // The outer of the two tables would sit at the cap minus one, the last level allowed, and the
  // inner one at the cap itself. The whole insertion is refused, so not even the outer table may
  // remain. A single table fits.
  EXPECT_FALSE(insert(2)) << "two levels more than the cell may hold";
  EXPECT_EQ(tables(), 0);
  EXPECT_TRUE(insert(1));
  EXPECT_EQ(tables(), 1);
}

}  // namespace
}  // namespace tk
