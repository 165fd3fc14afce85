// An RTF table put into an open cell editor under Wine (pasted from the clipboard or dropped on the cell),
// taken out again by undo, and the window closed: the pasted table's cells, parked in the history, outlive
// the editor's document, and freeing them with the window must not reach that document. Once the editor has
// closed, the application hears of the table's end from the document that is still there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/DataObject.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

constexpr char kPastedTable[] =
    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\trowd\cellx1000\cellx2000\pard\intbl in1\cell in2\cell\row})";

// The number of tables among the document's items.
int TablesIn(TCustomRPData* d) {
  int count = 0;
  for (int i = 0; i < d->GetItemCount(); ++i)
    count += dynamic_cast<TRPTableItemInfo*>(d->GetItem(i)) != nullptr;
  return count;
}

class CellEditorTableUndo : public controlstest::TFormTest {
 protected:
  CellEditorTableUndo() : TFormTest({100, 100, 600, 500}) {}

  void SetUp() override {
    TFormTest::SetUp();
    RegisterRichPaneFormats();
    style_.reset(Create<TRPStyle>(nullptr));
    form_->Show();
  }
  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  // A fresh editor holding "before", a 2 x 2 table with "cell" at (1, 1), and "after".
  void MakeEditor() {
    main_ = Add<TRichPaneEdit>({10, 10, 460, 360});
    main_->SetStyle(style_.get());
    main_->HandleNeeded();
    main_->AddText("before", 0, 0);
    table_ = TRPTableItemInfo::CreateWithSize(2, 2, main_->RPData());
    table_->GetCell(1, 1)->SetItemText(0, "cell");
    main_->RPData()->AddItem("", table_);
    main_->AddText("after", 0, 0);
    main_->Format();
    controlstest::Pump(20);
  }

  // The editor over cell (1, 1), its caret after "cell".
  TRPTableInplaceEdit* OpenCell() {
    table_->EditCellAt(1, 1);
    TRPTableInplaceEdit* editor = table_->InplaceEditor;
    if (!editor) return nullptr;
    const Longint end = editor->EditData()->GetOffsAfterItem(0);
    editor->SetSelectionBounds(0, end, 0, end);
    return editor;
  }

  // The two ways a table comes into the open editor.
 public:
  void Paste(TRPTableInplaceEdit* editor) {
    TClipboard* clip = Clipboard();
    clip->Open();
    clip->Clear();
    clip->SetBuffer(CFRP_RTF, kPastedTable, sizeof kPastedTable);
    clip->Close();
    editor->PasteRTF();
  }

  // Enter, over and drop at the middle of the open cell, through the control's drop target.
  void Drop(TRPTableInplaceEdit*) {
    TComPtr<TDataObject> data(new TDataObject);
    data->SetGlobal(CFRP_RTF, kPastedTable, sizeof kPastedTable);
    Longint x = 0, y = 0;
    ASSERT_TRUE(main_->RPData()->GetItemClientPosition(1, x, y));
    const TRPTableCellData* cell = table_->GetCell(1, 1);
    const TPoint screen =
        main_->ClientToScreen({x + cell->Left + cell->Width - 4, y + cell->Top + cell->Height / 2});
    const POINTL point{screen.X, screen.Y};
    IDropTarget* target = main_->DropTarget();
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(target->DragEnter(data.Get(), MK_LBUTTON, point, &effect), S_OK);
    effect = DROPEFFECT_COPY;
    ASSERT_EQ(target->DragOver(MK_LBUTTON, point, &effect), S_OK);
    effect = DROPEFFECT_COPY;
    ASSERT_EQ(target->Drop(data.Get(), 0, point, &effect), S_OK);
  }

  // Where the end of each table freed in a history is told from.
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

TEST_F(CellEditorTableUndo, ATableTakenOutByUndoIsFreedWithTheWindow) {
  using TPut = void (CellEditorTableUndo::*)(TRPTableInplaceEdit*);
  const struct {
    const char* Name;
    TPut Put;
    bool CloseEditorFirst;  // the editor closes before the window: its history goes to the main document
  } cases[] = {
      {"pasted, the window closed with the editor open", &CellEditorTableUndo::Paste, false},
      {"pasted, the editor closed first", &CellEditorTableUndo::Paste, true},
      {"dropped, the window closed with the editor open", &CellEditorTableUndo::Drop, false},
      {"dropped, the editor closed first", &CellEditorTableUndo::Drop, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeEditor();
    TRPTableInplaceEdit* editor = OpenCell();
    ASSERT_NE(editor, nullptr);
    (this->*c.Put)(editor);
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
      main_->OnItemAction = {this, &CellEditorTableUndo::ItemAction};
      main_->ClearUndo();
      ASSERT_EQ(ended_.size(), 1u) << "the pasted table's end is told";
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
