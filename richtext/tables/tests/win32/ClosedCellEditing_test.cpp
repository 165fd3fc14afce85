// A cell whose editor is not open, reached by the ways that put a caret or a selection into a document
// under Wine: text and an RTF table dropped on it land in it (its editor opens first), a moved drop with
// undo off keeps the dragged text, and a selection set by its linear position opens the cell's editor with
// that selection. An RTF table put into the open editor (dropped or pasted) and taken out by undo is freed
// with the window: its cells, parked in the history, outlive the editor's document.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/win32/RPDragDrop.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/TableTexts.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/DataObject.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace std::string_literals;
using test::DeepTexts;

class ClosedCellEditing : public controlstest::TFormTest {
 protected:
  ClosedCellEditing() : TFormTest({100, 100, 600, 500}) {}

  void SetUp() override {
    TFormTest::SetUp();
    RegisterRichPaneFormats();
    style_.reset(Create<TRPStyle>(nullptr));
    form_->Show();
    MakeEditor();
  }
  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  // An editor holding "source words", a 2 x 2 table with "cell" at (1, 1), and "after".
  void MakeEditor() {
    main_ = Add<TRichPaneEdit>({10, 10, 460, 360});
    main_->SetStyle(style_.get());
    main_->HandleNeeded();
    main_->AddText("source words", 0, 0);
    table_ = TRPTableItemInfo::CreateWithSize(2, 2, main_->RPData());
    table_->GetCell(1, 1)->SetItemText(0, "cell");
    main_->RPData()->AddItem("", table_);
    main_->AddText("after", 0, 0);
    main_->Format();
    controlstest::Pump(20);
  }

  // Enter, over and drop at the middle of cell (1, 1); the effect the drop target answers.
  DWORD DropOnCell(IDataObject* data, DWORD allowed) {
    Longint x = 0, y = 0;
    EXPECT_TRUE(main_->RPData()->GetItemClientPosition(1, x, y));
    const TRPTableCellData* cell = table_->GetCell(1, 1);
    const TPoint screen =
        main_->ClientToScreen({x + cell->Left + cell->Width - 4, y + cell->Top + cell->Height / 2});
    const POINTL point{screen.X, screen.Y};
    IDropTarget* target = main_->DropTarget();
    DWORD effect = allowed;
    EXPECT_EQ(target->DragEnter(data, MK_LBUTTON, point, &effect), S_OK);
    effect = allowed;
    EXPECT_EQ(target->DragOver(MK_LBUTTON, point, &effect), S_OK);
    effect = allowed;
    EXPECT_EQ(target->Drop(data, 0, point, &effect), S_OK);
    return effect;
  }

  // Where the end of each table freed in a history is told from (the control's handler).
 public:
  void ItemAction(TCustomRichPane*, TRPItemAction action, TCustomRPItemInfo* item, AnsiString&,
                  TCustomRPData* rpData) {
    if (action == TRPItemAction::rpiaDestroying && dynamic_cast<TRPTableItemInfo*>(item))
      ended_.push_back(rpData);
  }

 protected:
  std::vector<TCustomRPData*> ended_;
  TOwned<TRPStyle> style_;
  TRichPaneEdit* main_ = nullptr;
  TRPTableItemInfo* table_ = nullptr;
};

constexpr char kRTFTable[] =
    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\trowd\cellx1000\cellx2000\pard\intbl in1\cell in2\cell\row})";

// The number of tables among the document's items.
int TablesIn(TCustomRPData* d) {
  int count = 0;
  for (int i = 0; i < d->GetItemCount(); ++i)
    count += dynamic_cast<TRPTableItemInfo*>(d->GetItem(i)) != nullptr;
  return count;
}

TEST_F(ClosedCellEditing, DropsOnAClosedCellLandInIt) {
  const struct {
    const char* Name;
    CLIPFORMAT Format;
    std::string Block;
    const char* Cell;
  } cases[] = {
      {"text", CF_TEXT, "dropped\0"s, "[1,1:celldropped"},
      {"an RTF table", CFRP_RTF, kRTFTable, "/[0,0:in1][0,1:in2]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    table_->DestroyCellEditor(/*notify=*/true);
    TComPtr<TDataObject> data(new TDataObject);
    data->SetGlobal(c.Format, c.Block.data(), c.Block.size());
    EXPECT_EQ(DropOnCell(data.Get(), DROPEFFECT_COPY), static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_NE(table_->InplaceEditor, nullptr) << "the cell's editor opened";
    EXPECT_NE(DeepTexts(main_->RPData()).find(c.Cell), std::string::npos) << DeepTexts(main_->RPData());
    EXPECT_EQ(main_->GetItemText(0), "source words");
  }
}

TEST_F(ClosedCellEditing, AMovedDropWithUndoOffKeepsTheDraggedText) {
  main_->SetUndoLimit(0);
  main_->RPData()->SetSelectionBounds(0, 1, 0, 8);  // "source "
  DWORD allowed = 0;
  TComPtr<TRPDropSource> source(main_->AcquireDropSource(allowed));
  ASSERT_TRUE(source);
  main_->RPData()->State |= rpstDragMayDelete;
  EXPECT_EQ(DropOnCell(source.Get(), allowed), static_cast<DWORD>(DROPEFFECT_MOVE));
  main_->ReleaseDropSource(false);
  EXPECT_EQ(main_->GetItemText(0), "words");
  EXPECT_NE(DeepTexts(main_->RPData()).find("[1,1:cellsource ]"), std::string::npos)
      << DeepTexts(main_->RPData());
}

TEST_F(ClosedCellEditing, ALinearSelectionInsideAClosedCellOpensItsEditor) {
  WideString all;
  main_->GetLinearText(0, main_->GetLinearTextLength(), all);
  const size_t cell = all.find(u"cell");
  ASSERT_NE(cell, WideString::npos);
  main_->SetLinearSelection(static_cast<int>(cell) + 1, 2);
  ASSERT_NE(table_->InplaceEditor, nullptr) << "the cell's editor opened";
  int row, col;
  table_->GetEditedCell(row, col);
  EXPECT_EQ(std::to_string(row) + "," + std::to_string(col), "1,1");
  AnsiString selected;
  table_->InplaceEditor->EditData()->GetSelText(/*unicode=*/false, selected);
  EXPECT_EQ(selected, "el");
}

TEST_F(ClosedCellEditing, ATableTakenOutOfTheOpenCellByUndoIsFreedWithTheWindow) {
  const struct {
    const char* Name;
    bool Dropped;           // else pasted from the clipboard into the open editor
    bool CloseEditorFirst;  // the editor closes before the window: its history goes to the main document
  } cases[] = {
      {"pasted, the window closed with the editor open", false, false},
      {"pasted, the editor closed first", false, true},
      {"dropped, the window closed with the editor open", true, false},
      {"dropped, the editor closed first", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!main_) MakeEditor();
    table_->EditCellAt(1, 1);
    TRPTableInplaceEdit* editor = table_->InplaceEditor;
    ASSERT_NE(editor, nullptr);
    if (c.Dropped) {
      TComPtr<TDataObject> data(new TDataObject);
      data->SetGlobal(CFRP_RTF, kRTFTable, sizeof kRTFTable);
      EXPECT_EQ(DropOnCell(data.Get(), DROPEFFECT_COPY), static_cast<DWORD>(DROPEFFECT_COPY));
    } else {
      TClipboard* clip = Clipboard();
      clip->Open();
      clip->Clear();
      clip->SetBuffer(CFRP_RTF, kRTFTable, sizeof kRTFTable);
      clip->Close();
      editor->PasteRTF();
    }
    editor = table_->InplaceEditor;
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(TablesIn(editor->EditData()), 1) << "the table came in";
    editor->Undo();
    ASSERT_EQ(table_->InplaceEditor, editor);
    EXPECT_EQ(TablesIn(editor->EditData()), 0) << "undo took the table out";
    if (c.CloseEditorFirst) {
      table_->DestroyCellEditor(/*notify=*/true);
      controlstest::Pump(20);
      EXPECT_EQ(table_->GetCell(1, 1)->GetItemText(0), "cell");
      ended_.clear();
      main_->OnItemAction = {this, &ClosedCellEditing::ItemAction};
      main_->ClearUndo();
      ASSERT_EQ(ended_.size(), 1u) << "the table's end is told";
      EXPECT_EQ(ended_[0], main_->RPData()) << "by the document around the table";
    }
    // The window goes with the editor and both histories.
    Free(main_);
    main_ = nullptr;
    controlstest::Pump(20);
  }
}

}  // namespace
}  // namespace tk
