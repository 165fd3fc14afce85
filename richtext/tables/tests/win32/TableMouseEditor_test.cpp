// The mouse over a table in a real editor and viewer under Wine, sent as the window messages a user's
// mouse makes: a press on a cell opens its editor and one in the spacing nothing; a drag from cell to cell
// started in the editor selects the cells and lets the editor go; the outer borders select a row or a
// column with their cursors in a viewer too; column drags keep or change the table's width and are one
// undo step; a release where the press was reopens the editor with its selection; a right click keeps a
// cell selection.
#include <gtest/gtest.h>

#include <string>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableCursors.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;

LPARAM PointParam(TPoint p) { return MAKELPARAM(static_cast<WORD>(p.X), static_cast<WORD>(p.Y)); }

// A 2 x 2 table between two paragraphs of a rich-text control (an editor unless told otherwise), every
// cell saying what it is.
class TableMouseEditor : public controlstest::TFormTest {
 protected:
  TableMouseEditor() : TFormTest({100, 100, 600, 500}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    form_->Show();
  }
  void TearDown() override {
    form_.reset();
    style_.reset();
  }
  template <class Control = TRichPaneEdit>
  void Build() {
    pane_ = Add<Control>({10, 10, 460, 360});
    pane_->SetStyle(style_.get());
    pane_->HandleNeeded();
    pane_->AddText("before", 0, 0);
    table_ = TRPTableItemInfo::CreateWithSize(2, 2, pane_->RPData());
    table_->Rows->ForEachCell([](TRPTableCellData* cell, int r, int c) {
      cell->SetItemText(0, AnsiString("cell ") + char('0' + r) + char('0' + c));
      cell->VAlign = rpcTop;
    });
    pane_->RPData()->AddItem("", table_);
    pane_->AddText("after", 0, 0);
    pane_->Format();
  }
  TRichPaneEdit* Editor() { return dynamic_cast<TRichPaneEdit*>(pane_); }

  // Points of the control's client area: the table's place plus a table point.
  TPoint ClientOf(Longint x, Longint y) {
    Longint left = 0, top = 0;
    EXPECT_TRUE(pane_->RPData()->GetItemClientPosition(1, left, top));
    return {left + x, top + y};
  }
  TPoint CellMiddle(int row, int col) {
    const TRPTableCellData* cell = table_->GetCell(row, col);
    return ClientOf(cell->Left + cell->Width / 2, cell->Top + cell->Height / 2);
  }
  // On the border between columns 0 and 1, level with the middle of row 0.
  TPoint ColumnBorder() {
    Longint start, centre;
    EXPECT_EQ(table_->GetBorderColumnAt(table_->FormattingInfo->ColumnLefts[1] - 1, start, centre), 1);
    return ClientOf(centre, CellMiddle(0, 0).Y - ClientOf(0, 0).Y);
  }
  void Send(TWinControl* to, UINT message, WPARAM keys, TPoint p) {
    SendMessageW(to->Handle(), message, keys, PointParam(p));
  }
  // The release goes where the press put the mouse capture (an editor opened by the press takes it).
  void Click(TPoint p, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP) {
    Send(pane_, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, p);
    const HWND target = GetCapture() ? GetCapture() : pane_->Handle();
    POINT at{p.X, p.Y};
    MapWindowPoints(pane_->Handle(), target, &at, 1);
    SendMessageW(target, up, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    Pump(30);
  }
  // A column border drag by dx, Shift held or not.
  void DragColumnBorder(Longint dx, bool shift) {
    const TPoint from = ColumnBorder(), to{from.X + dx, from.Y};
    const WPARAM keys = shift ? MK_SHIFT : 0;
    Send(pane_, WM_LBUTTONDOWN, keys | MK_LBUTTON, from);
    Send(pane_, WM_MOUSEMOVE, keys | MK_LBUTTON, to);
    Send(pane_, WM_LBUTTONUP, keys, to);
    Pump(30);
  }
  // The best widths of a column's cells, top to bottom.
  std::string BestWidthsOf(int col) {
    return std::to_string(table_->GetCell(0, col)->BestWidth) + " " +
           std::to_string(table_->GetCell(1, col)->BestWidth);
  }
  int UndoSteps() { return Editor()->EditData()->UndoList->Count(); }

  TOwned<TRPStyle> style_;
  TCustomRichPane* pane_ = nullptr;
  TRPTableItemInfo* table_ = nullptr;
};

TEST_F(TableMouseEditor, APressOnACellOpensItsEditorAndOneInTheSpacingNothing) {
  Build();
  const TRPTableCellData* below = table_->GetCell(1, 0);
  const struct {
    const char* Name;
    TPoint At;
    int Row, Col;  // the cell whose editor opens, -1 for none
  } presses[] = {
      {"a cell", CellMiddle(1, 0), 1, 0},
      {"the spacing between the columns", ColumnBorder(), -1, -1},
      {"the spacing between the rows", ClientOf(below->Left + below->Width / 2, below->Top - 1), -1, -1},
      {"another cell", CellMiddle(0, 1), 0, 1},
  };
  for (const auto& press : presses) {
    SCOPED_TRACE(press.Name);
    table_->DestroyCellEditor(/*notify=*/true);
    Click(press.At);
    int row, col;
    const TRPTableInplaceEdit* editor = table_->GetEditedCell(row, col);
    EXPECT_EQ(editor != nullptr, press.Row >= 0);
    EXPECT_EQ(row, press.Row);
    EXPECT_EQ(col, press.Col);
    EXPECT_EQ(table_->PartialRow, press.Row);
  }
  EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(TableMouseEditor, ADragFromCellToCellSelectsTheCellsAndLetsTheEditorGo) {
  Build();
  const TPoint from = CellMiddle(0, 0), to = CellMiddle(1, 1);
  Send(pane_, WM_LBUTTONDOWN, MK_LBUTTON, from);
  TRPTableInplaceEdit* editor = table_->InplaceEditor;
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->Busy) << "the press went on to the editor, which anchored the selection";
  EXPECT_TRUE(table_->MouseSelecting);
  // The editor holds the mouse: the moves and the release reach its window, in its coordinates.
  Send(editor, WM_MOUSEMOVE, MK_LBUTTON, {to.X - editor->Left(), to.Y - editor->Top()});
  EXPECT_EQ(test::SelectedCells(*table_->Rows), "00 01 10 11");
  Send(editor, WM_LBUTTONUP, 0, {to.X - editor->Left(), to.Y - editor->Top()});
  Pump(50);
  EXPECT_EQ(table_->InplaceEditor, nullptr);
  EXPECT_FALSE(table_->MouseSelecting);
  EXPECT_EQ(pane_->RPData()->CaptureItem, nullptr);
  EXPECT_EQ(test::SelectedCells(*table_->Rows), "00 01 10 11");
  int top, left, cols, rows;
  ASSERT_TRUE(table_->GetSelectionBounds(/*includeEditedCell=*/false, top, left, cols, rows));
  EXPECT_EQ((std::vector<int>{top, left, cols, rows}), (std::vector<int>{0, 0, 2, 2}));

  // A drag that stays in its cell selects text there, and the editor stays.
  Send(pane_, WM_LBUTTONDOWN, MK_LBUTTON, to);
  editor = table_->InplaceEditor;
  ASSERT_NE(editor, nullptr);
  Send(editor, WM_MOUSEMOVE, MK_LBUTTON, {to.X - editor->Left() + 3, to.Y - editor->Top()});
  Send(editor, WM_LBUTTONUP, 0, {to.X - editor->Left() + 3, to.Y - editor->Top()});
  Pump(50);
  EXPECT_EQ(table_->InplaceEditor, editor);
  EXPECT_EQ(test::SelectedCells(*table_->Rows), "");
}

TEST_F(TableMouseEditor, ColumnDragsKeepOrChangeTheTableWidthAsOneUndoStepEach) {
  Build();
  const TRPTableItemFormattingInfo& info = *table_->FormattingInfo;
  const Longint tableWidth = info.TableWidth, first = info.ColumnWidths[0], second = info.ColumnWidths[1];
  DragColumnBorder(-20, /*shift=*/false);
  EXPECT_EQ(info.TableWidth, tableWidth);
  EXPECT_EQ(info.ColumnWidths[0], first - 20);
  EXPECT_EQ(info.ColumnWidths[1], second + 20);
  EXPECT_EQ(UndoSteps(), 1);
  const std::string first0 = BestWidthsOf(0), first1 = BestWidthsOf(1);
  EXPECT_NE(first1, "0 0") << "the next column was given its new width";

  DragColumnBorder(-10, /*shift=*/true);
  EXPECT_EQ(info.ColumnWidths[0], first - 30);
  EXPECT_NE(BestWidthsOf(0), first0);
  EXPECT_EQ(BestWidthsOf(1), first1) << "only the dragged column changes";
  EXPECT_EQ(UndoSteps(), 2);

  Editor()->Undo();
  EXPECT_EQ(BestWidthsOf(0), first0);
  Editor()->Undo();
  EXPECT_EQ(BestWidthsOf(0) + " " + BestWidthsOf(1), "0 0 0 0");
}

TEST_F(TableMouseEditor, AReleaseWherePressedReopensTheEditorWithItsSelection) {
  Build();
  Click(CellMiddle(0, 0));
  TRPTableInplaceEdit* editor = table_->InplaceEditor;
  ASSERT_NE(editor, nullptr);
  editor->SetSelectionBounds(0, 2, 0, 5);
  const TPoint border = ColumnBorder();
  Send(pane_, WM_LBUTTONDOWN, MK_LBUTTON, border);
  EXPECT_EQ(table_->InplaceEditor, nullptr) << "closed for the drag";
  Send(pane_, WM_LBUTTONUP, 0, border);
  Pump(30);
  ASSERT_NE(table_->InplaceEditor, nullptr);
  int row, col;
  table_->GetEditedCell(row, col);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
  int startItem, endItem;
  Longint startOffs, endOffs;
  table_->InplaceEditor->RPData()->GetSelBounds(startItem, startOffs, endItem, endOffs, /*normalize=*/true);
  EXPECT_EQ((std::vector<Longint>{startItem, startOffs, endItem, endOffs}),
            (std::vector<Longint>{0, 2, 0, 5}));
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_EQ(BestWidthsOf(0) + " " + BestWidthsOf(1), "0 0 0 0");
}

TEST_F(TableMouseEditor, AnEditorWhoseSelectionIsStillBeingMadeRefusesToStepAside) {
  Build();
  Click(CellMiddle(1, 1));
  TRPTableInplaceEdit* editor = table_->InplaceEditor;
  ASSERT_NE(editor, nullptr);
  editor->Busy = true;
  EXPECT_THROW(table_->SuspendCellEditor(), ERPTableInplaceError);
  EXPECT_EQ(table_->InplaceEditor, editor);
  EXPECT_FALSE(table_->SavedEditorState.Valid);
  editor->Busy = false;
  table_->SuspendCellEditor();
  EXPECT_EQ(table_->InplaceEditor, nullptr);
  // Reopened once; a later resume without a suspension opens nothing.
  table_->ResumeCellEditor();
  ASSERT_NE(table_->InplaceEditor, nullptr);
  table_->DestroyCellEditor(/*notify=*/true);
  table_->ResumeCellEditor();
  EXPECT_EQ(table_->InplaceEditor, nullptr);
}

TEST_F(TableMouseEditor, ARightClickOnASelectedCellKeepsTheSelection) {
  Build();
  table_->Select(0, 0, 1, 0);
  ASSERT_EQ(test::SelectedCells(*table_->Rows), "00 10");
  Click(CellMiddle(1, 0), WM_RBUTTONDOWN, WM_RBUTTONUP);
  EXPECT_EQ(test::SelectedCells(*table_->Rows), "00 10");
  EXPECT_EQ(table_->InplaceEditor, nullptr);
  // A right click on a cell outside it edits that cell.
  Click(CellMiddle(0, 1), WM_RBUTTONDOWN, WM_RBUTTONUP);
  EXPECT_EQ(test::SelectedCells(*table_->Rows), "");
  EXPECT_NE(table_->InplaceEditor, nullptr);
}

// The outer borders in an editor and in a viewer: the cursor over them and what a press there selects.
void CheckOuterBorders(TCustomRichPane* pane, TRPTableItemInfo* table, TCursor innerBorderCursor) {
  const TRPTableItemFormattingInfo& info = *table->FormattingInfo;
  const Longint leftBorder = (table->BorderWidth + table->BorderHSpacing + table->CellBorderWidth) / 2;
  const Longint topBorder = (table->BorderWidth + table->BorderVSpacing + table->CellBorderWidth) / 2;
  Longint x0 = 0, y0 = 0;
  ASSERT_TRUE(pane->RPData()->GetItemClientPosition(1, x0, y0));
  const struct {
    const char* Name;
    Longint X, Y;
    TCursor Cursor;
    const char* Selected;
  } points[] = {
      {"the left outer border", leftBorder, info.RowTops[1] + 3, crRPSelectRow, "10 11"},
      {"the top outer border", info.ColumnLefts[1] + 3, topBorder, crRPSelectCol, "01 11"},
      {"between the columns", info.ColumnLefts[1] - 1, info.RowTops[0] + 3, innerBorderCursor, ""},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p.Name);
    table->Deselect();
    const LPARAM at = MAKELPARAM(static_cast<WORD>(x0 + p.X), static_cast<WORD>(y0 + p.Y));
    SendMessageW(pane->Handle(), WM_MOUSEMOVE, 0, at);
    EXPECT_EQ(pane->Cursor(), p.Cursor);
    SendMessageW(pane->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(pane->Handle(), WM_LBUTTONUP, 0, at);
    Pump(30);
    EXPECT_EQ(test::SelectedCells(*table->Rows), p.Selected);
  }
}

TEST_F(TableMouseEditor, TheOuterBordersSelectARowAndAColumnWithTheirCursors) {
  Build();
  CheckOuterBorders(pane_, table_, crHSplit);
}

TEST_F(TableMouseEditor, AViewerSelectsRowsAndColumnsFromItsOuterBordersToo) {
  Build<TRichPane>();
  CheckOuterBorders(pane_, table_, crArrow);
  EXPECT_EQ(table_->InplaceEditor, nullptr);
}

}  // namespace
}  // namespace tk
