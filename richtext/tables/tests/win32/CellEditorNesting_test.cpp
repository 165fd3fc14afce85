// The cell editor as part of the editor around it, under Wine: an editor over a cell of a table that is
// itself in a cell being edited fires its events on the outermost editor, once each and after its own
// handling, at that editor's points, a drop included; a step the main editor records first takes the
// cell's steps so far along; and the editor paints what lies under the cell: the cell's colour and
// picture, or the table's background behind a cell without colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableUndo.h"
#include "richtext/tables/tests/win32/EditorFormFixture.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;
using graphicstest::Filled;
using graphicstest::RGBOf;

// What fired on which control: "event sender x,y" (sender "main" or "inner" for the editors).
struct TNestedEventLog {
  TObject* Main = nullptr;
  std::vector<std::string> Events;
  void Add(const std::string& what, TObject* sender, const std::string& arg = {}) {
    Events.push_back(what + (sender == Main ? " main" : " inner") + (arg.empty() ? "" : " " + arg));
  }
  static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  void Click(TObject* sender) { Add("click", sender); }
  void Jump(TObject* sender, Longint id) { Add("jump", sender, std::to_string(id)); }
  void RPDblClick(TObject* sender, const AnsiString& word, Longint) { Add("rpdblclick", sender, word); }
  void RPMouseDown(TObject* sender, TMouseButton, TShiftState, int itemNo, Longint x, Longint y) {
    Add("rpmousedown", sender, std::to_string(itemNo) + "@" + At(x, y));
  }
  void RPMouseUp(TObject* sender, TMouseButton, TShiftState, int itemNo, Longint x, Longint y) {
    Add("rpmouseup", sender, std::to_string(itemNo) + "@" + At(x, y));
  }
  void MouseMove(TObject* sender, TShiftState, int x, int y) { Add("mousemove", sender, At(x, y)); }
  void DragDrop(TObject* sender, TObject*, int x, int y) { Add("dragdrop", sender, At(x, y)); }
};

class CellEditorNesting : public test::TEditorFormTest<> {
 protected:
  void SetUp() override {
    TEditorFormTest::SetUp();
    log_.Main = main_;
    main_->OnClick = {&log_, &TNestedEventLog::Click};
    main_->OnJump = {&log_, &TNestedEventLog::Jump};
    main_->OnRPDblClick = {&log_, &TNestedEventLog::RPDblClick};
    main_->OnRPMouseDown = {&log_, &TNestedEventLog::RPMouseDown};
    main_->OnRPMouseUp = {&log_, &TNestedEventLog::RPMouseUp};
    main_->OnMouseMove = {&log_, &TNestedEventLog::MouseMove};
    main_->OnDragDrop = {&log_, &TNestedEventLog::DragDrop};
    table_ = TRPTableItemInfo::CreateWithSize(1, 2, main_->RPData());
    TRPTableCellData* host = table_->GetCell(0, 0);
    inner_ = TRPTableItemInfo::CreateWithSize(1, 2, host);
    host->AddItem("", inner_);
    PlaceBetweenParagraphs(table_);
  }
  static TRPTableInplaceEdit* Open(TRPTableItemInfo* table, int row, int col) {
    TRPTableItemInfo::TCellEditorOpening opening;
    opening.CaretAtStart = true;
    table->OpenCellEditor(-1, row, col, opening);
    return table->InplaceEditor;
  }
  // The text of the cell's first item, read where it is now (its editor's document while one is open).
  static AnsiString CellText(TRPTableItemInfo* table, int row, int col) {
    return table->GetCell(row, col)->GetContentData()->GetItemText(0);
  }

  TRPTableItemInfo* table_ = nullptr;
  TRPTableItemInfo* inner_ = nullptr;  // in cell (0, 0) of table_
  TNestedEventLog log_;
};

TEST_F(CellEditorNesting, EventsOfAnEditorTwoTablesDeepFireOnceOnTheOutermostEditor) {
  TRPTableInplaceEdit* outer = Open(table_, 0, 0);
  ASSERT_NE(outer, nullptr);
  TRPTableInplaceEdit* editor = Open(inner_, 0, 1);
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->Parent(), outer);
  EXPECT_EQ(main_->GetActiveEditor(), editor);
  // The editor's point (5, 6) in the main editor's client area.
  const int x = outer->Left() + editor->Left() + 5, y = outer->Top() + editor->Top() + 6;
  const std::string at = TNestedEventLog::At(x, y);
  TOwned<TComponent> source{Create<TComponent>(nullptr)};
  log_.Events.clear();

  editor->EditData()->DoJump(7);
  editor->EditData()->DoRPDblClick("word", 0);
  SendMessageW(editor->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  SendMessageW(editor->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
  static_cast<TControl*>(editor)->DragDrop(source.get(), 5, 6);
  // Posted: nothing fires while the editor is still handling its input.
  EXPECT_TRUE(log_.Events.empty());
  Pump(80);
  // In the order the editor fired them; the mouse events name the item of the outermost document that
  // holds the tables.
  EXPECT_EQ(log_.Events,
            (std::vector<std::string>{"jump main 7", "rpdblclick main word", "rpmousedown main 1@" + at,
                                      "click main", "rpmouseup main 1@" + at, "dragdrop main " + at}));

  // A move reaches the main editor's handler through both editors, at once, as the editor's own event.
  log_.Events.clear();
  SendMessageW(editor->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
  EXPECT_EQ(log_.Events, (std::vector<std::string>{"mousemove main " + at}));
  Pump(30);
  EXPECT_EQ(log_.Events.size(), 1u);
}

TEST_F(CellEditorNesting, EditingACellOfTheInnerTableOpensTheEditorAroundItFirst) {
  inner_->EditCellAt(0, 1);
  TRPTableInplaceEdit* outer = table_->InplaceEditor;
  ASSERT_NE(outer, nullptr);
  int row, col;
  table_->GetEditedCell(row, col);
  EXPECT_EQ(std::to_string(row) + "," + std::to_string(col), "0,0") << "the cell that holds the inner table";
  TRPTableInplaceEdit* editor = inner_->InplaceEditor;
  ASSERT_NE(editor, nullptr);
  inner_->GetEditedCell(row, col);
  EXPECT_EQ(std::to_string(row) + "," + std::to_string(col), "0,1");
  EXPECT_EQ(editor->Parent(), outer);
  EXPECT_EQ(main_->GetActiveEditor(), editor);
  // Typing goes to the inner cell.
  SendMessageW(editor->Handle(), WM_CHAR, L'q', 0);
  EXPECT_EQ(CellText(inner_, 0, 1), "q");
}

TEST_F(CellEditorNesting, AClickOnTheInnerTableInTheOuterEditorOpensTheInnerCellsEditor) {
  TRPTableInplaceEdit* outer = Open(table_, 0, 0);
  ASSERT_NE(outer, nullptr);
  TCustomRPFormattedData* outerDoc = outer->EditData();
  Longint x = 0, y = 0;
  ASSERT_TRUE(outerDoc->GetItemClientPosition(outerDoc->FindItemNo(inner_), x, y));
  const TRPTableCellData* target = inner_->GetCell(0, 1);
  x += target->Left + target->Width / 2;
  y += target->Top + target->Height / 2;
  SendMessageW(outer->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(outer->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Pump(30);
  TRPTableInplaceEdit* editor = inner_->InplaceEditor;
  ASSERT_NE(editor, nullptr);
  int row, col;
  inner_->GetEditedCell(row, col);
  EXPECT_EQ(std::to_string(row) + "," + std::to_string(col), "0,1");
  EXPECT_EQ(editor->Parent(), outer);
  EXPECT_EQ(main_->GetActiveEditor(), editor);
}

TEST_F(CellEditorNesting, ADropWhoseSourceWentBeforeTheMessageFiresNothing) {
  TRPTableInplaceEdit* outer = Open(table_, 0, 0);
  ASSERT_NE(outer, nullptr);
  TRPTableInplaceEdit* editor = Open(inner_, 0, 0);
  ASSERT_NE(editor, nullptr);
  auto* source = Create<TComponent>(nullptr);
  log_.Events.clear();
  static_cast<TControl*>(editor)->DragDrop(source, 5, 6);
  Free(source);
  Pump(50);
  EXPECT_TRUE(log_.Events.empty());
}

TEST_F(CellEditorNesting, AStepOfTheMainEditorTakesTheCellsStepsAlongAndKeepsTheEditor) {
  TRPTableInplaceEdit* editor = Open(table_, 0, 1);
  ASSERT_NE(editor, nullptr);
  const int groups = main_->EditData()->UndoList->Count();
  main_->InsertText("x");
  EXPECT_EQ(main_->EditData()->UndoList->Count(), groups);

  // What the editing engine asks for before it opens a step of the main editor.
  main_->EditData()->FinishInnerEditing();
  ASSERT_EQ(main_->EditData()->UndoList->Count(), groups + 1);
  const TRPUndoInfos* step = main_->EditData()->UndoList->LastGroup();
  ASSERT_EQ(step->Count(), 1);
  EXPECT_TRUE(dynamic_cast<TRPUndoCellModify*>(step->Records(0)));
  ASSERT_EQ(table_->InplaceEditor, editor);
  EXPECT_EQ(editor->CurrentUndoType(), TRPUndoType::rputNone);

  // The editor still records, and undo takes the newer step back first, then the handed-over one.
  main_->InsertText("y");
  EXPECT_EQ(CellText(table_, 0, 1), "xy");
  EXPECT_NE(editor->CurrentUndoType(), TRPUndoType::rputNone);
  main_->Undo();
  Pump(50);
  EXPECT_EQ(CellText(table_, 0, 1), "x");
  main_->Undo();
  Pump(80);
  EXPECT_EQ(CellText(table_, 0, 1), "");
  EXPECT_EQ(main_->EditData()->UndoList->Count(), groups);
  EXPECT_FALSE(main_->GetReadOnly());
}

// The background a cell editor paints over its client area, into a bitmap of that size.
class CellEditorBackground : public CellEditorNesting {
 protected:
  TOwned<TBitmap> PaintedBackground(TRPTableInplaceEdit* editor) {
    const TRect client{0, 0, editor->ClientWidth(), editor->ClientHeight()};
    TOwned<TBitmap> bitmap = Filled(client.Right, client.Bottom, clBlack);
    editor->RPData()->PaintBackground(bitmap->Canvas(), client);
    return bitmap;
  }
  static bool Is(TBitmap* bitmap, int x, int y, TColor color) {
    return GetPixel(bitmap->Canvas()->Handle(), x, y) == RGBOf(color);
  }
  // The table's picture: a red left half and a green right half stretched over the table.
  void GiveTableTwoHalves() {
    TOwned<TBitmap> halves = Filled(2, 1, clRed);
    SetPixel(halves->Canvas()->Handle(), 1, 0, ColorToRGB(clGreen));
    table_->SetBackgroundImage(halves.get());
    table_->SetBackgroundStyle(rpbsStretched);
    main_->Format();
  }
};

TEST_F(CellEditorBackground, ACellWithoutColourShowsTheTablesPictureAtItsPlace) {
  table_->Color = clNone;
  GiveTableTwoHalves();
  TRPTableInplaceEdit* editor = Open(table_, 0, 1);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->Transparent);
  TOwned<TBitmap> painted = PaintedBackground(editor);
  const int right = editor->ClientWidth() - 1, bottom = editor->ClientHeight() - 1;
  EXPECT_TRUE(Is(painted.get(), 1, 1, clGreen));
  EXPECT_TRUE(Is(painted.get(), right, bottom, clGreen));
  table_->DestroyCellEditor(/*notify=*/true);

  editor = Open(table_, 0, 0);
  ASSERT_NE(editor, nullptr);
  painted = PaintedBackground(editor);
  EXPECT_TRUE(Is(painted.get(), 1, 1, clRed)) << "the left cell lies over the red half";

  // The cell's own picture over the table's.
  table_->DestroyCellEditor(/*notify=*/true);
  TOwned<TBitmap> blue = Filled(4, 4, clBlue);
  table_->GetCell(0, 1)->SetBackgroundImage(blue.get());
  table_->GetCell(0, 1)->SetBackgroundStyle(rpbsTiled);
  editor = Open(table_, 0, 1);
  ASSERT_NE(editor, nullptr);
  painted = PaintedBackground(editor);
  EXPECT_TRUE(Is(painted.get(), 1, 1, clBlue));
}

TEST_F(CellEditorBackground, ACellsColourCarriesItsPictureUnlessTheCellShowsSelected) {
  TRPTableCellData* cell = table_->GetCell(0, 1);
  cell->Color = clYellow;
  TOwned<TBitmap> blue = Filled(4, 4, clBlue);
  cell->SetBackgroundImage(blue.get());
  cell->SetBackgroundStyle(rpbsTiled);
  main_->Format();
  TRPTableInplaceEdit* editor = Open(table_, 0, 1);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(Is(PaintedBackground(editor).get(), 1, 1, clBlue));
  cell->SetBackgroundImage(nullptr);
  cell->SetBackgroundStyle(rpbsColor);
  EXPECT_TRUE(Is(PaintedBackground(editor).get(), 1, 1, clYellow));

  cell->SetBackgroundImage(blue.get());
  cell->SetBackgroundStyle(rpbsTiled);
  style_->SelColor = clRed;
  editor->SetSelectedLook(true);
  EXPECT_TRUE(Is(PaintedBackground(editor).get(), 1, 1, clRed)) << "the selection colour, no picture";
}

// The cell's own look set while its editor is open reaches the editor on the screen: its colour, then its
// tiled picture.
TEST_F(CellEditorBackground, TheCellsLookSetWhileItsEditorIsOpenShowsInTheEditor) {
  table_->Color = clNone;
  TRPTableCellData* cell = table_->GetCell(0, 1);
  TRPTableInplaceEdit* editor = Open(table_, 0, 1);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->Transparent);
  const auto shown = [&](TColor color) {
    controlstest::Pump(50);
    const TPoint at = editor->ClientToScreen({editor->ClientWidth() - 2, editor->ClientHeight() - 2});
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, at.X, at.Y);
    ReleaseDC(nullptr, screen);
    return pixel == RGBOf(color);
  };
  cell->SetColor(clYellow);
  EXPECT_FALSE(editor->Transparent);
  EXPECT_TRUE(shown(clYellow)) << "the colour";
  TOwned<TBitmap> blue = Filled(4, 4, clBlue);
  cell->SetBackgroundImage(blue.get());
  cell->SetBackgroundStyle(rpbsTiled);
  EXPECT_TRUE(shown(clBlue)) << "the picture";
  cell->SetBackgroundStyle(rpbsColor);
  EXPECT_TRUE(shown(clYellow)) << "the colour again";
}

}  // namespace
}  // namespace tk
