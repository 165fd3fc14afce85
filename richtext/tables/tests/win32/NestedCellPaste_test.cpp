// Pasting RTF and RPF that hold tables into the editor of a cell nested one level short of the nesting
// cap, through the clipboard, under Wine: a table goes in at the last level allowed, a table nested in it
// would pass the cap and does not (its text comes in as paragraphs from RTF; RPF holding it is refused as
// a whole), and the cell keeps what it held. A table moved there by dragging, which the cap refuses, stays
// where it was, with undo on and off.
#include <gtest/gtest.h>

#include <string>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/win32/RPDragDrop.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/TableCaps.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableRows.h"
#include "richtext/tables/tests/win32/EditorFormFixture.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/DataObject.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// A document's items in order: a text as itself, a table as [rows x cols: its cells' documents, ';'
// between cells], paragraphs joined by '/'.
std::string Describe(TCustomRPData* doc) {
  std::string s;
  for (int i = 0; i < doc->GetItemCount(); ++i) {
    if (i > 0) s += "/";
    auto* table = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(i));
    if (!table) {
      s += doc->GetItemText(i);
      continue;
    }
    s += "[" + std::to_string(table->Rows->Count()) + "x" + std::to_string(table->Rows->GetColCount()) + ":";
    bool first = true;
    table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
      s += (first ? "" : ";") + Describe(cell->GetContentData());
      first = false;
    });
    s += "]";
  }
  return s;
}

class NestedCellPaste : public test::TEditorFormTest<> {
 protected:
  void SetUp() override {
    TEditorFormTest::SetUp();
    main_->Clear();
    main_->AddText("before", 0, 0);
    // Tables nested in their first cells, the innermost two levels short of the cap, so that its cell's
    // editor nests what is pasted into it one level short of the cap.
    innermost_ = TRPTableItemInfo::CreateWithSize(1, 1, main_->RPData());
    main_->RPData()->AddItem("", innermost_);
    for (int level = 1; level < rpMaxTableNesting - 1; ++level) {
      TRPTableCellData* cell = innermost_->GetCell(0, 0);
      auto* nested = TRPTableItemInfo::CreateWithSize(1, 1, cell);
      cell->AddItem("", nested);
      innermost_ = nested;
    }
    innermost_->GetCell(0, 0)->SetItemText(0, "keep");
    main_->AddText("after", 0, 0);
    main_->Format();

    source_ = Add<TRichPaneEdit>({470, 10, 580, 100});
    source_->SetStyle(style_.get());
    source_->HandleNeeded();
  }
  // The source editor holds a 1 x 2 table "a;b"; with nested, cell a also holds a 1 x 1 table "n".
  void MakeSource(bool nested) {
    source_->Clear();
    auto* table = TRPTableItemInfo::CreateWithSize(1, 2, source_->RPData());
    table->GetCell(0, 0)->SetItemText(0, "a");
    table->GetCell(0, 1)->SetItemText(0, "b");
    if (nested) {
      TRPTableCellData* cell = table->GetCell(0, 0);
      auto* inner = TRPTableItemInfo::CreateWithSize(1, 1, cell);
      inner->GetCell(0, 0)->SetItemText(0, "n");
      cell->AddItem("", inner);
    }
    source_->RPData()->AddItem("", table);
    source_->Format();
    source_->SelectAll();
  }
  // Puts the source's selection on the clipboard in the one format given.
  void Copy(TRPDragFormat format) {
    AnsiString block;
    ASSERT_TRUE(source_->RPData()->RenderDragFormat(format, block, clNone, nullptr));
    if (format == TRPDragFormat::RTF) block.push_back('\0');
    TClipboard* clip = Clipboard();
    clip->Open();
    clip->Clear();
    clip->SetBuffer(format == TRPDragFormat::RPF ? CFRP_RPF : CFRP_RTF, block.data(), block.size());
    clip->Close();
  }
  // The editor over the innermost table's cell, its caret after "keep".
  TRPTableInplaceEdit* OpenInnermost() {
    innermost_->EditCellAt(0, 0);
    TRPTableInplaceEdit* editor = innermost_->InplaceEditor;
    if (!editor) return nullptr;
    const Longint end = editor->EditData()->GetOffsAfterItem(0);
    editor->SetSelectionBounds(0, end, 0, end);
    return editor;
  }

  // The point (dx, dy) from where the innermost cell's content starts, in the main editor's client area: each
  // table's place in the document that holds it, down from the main editor's.
  TPoint InnermostContent(Longint dx, Longint dy) {
    TPoint at{dx, dy};
    TRPTableItemInfo* table = innermost_;
    for (TRPTableCellData* cell = table->GetCell(0, 0); table;) {
      auto* doc = dynamic_cast<TCustomRPFormattedData*>(table->GetDocument());
      Longint x = 0, y = 0;
      if (doc == main_->RPData())
        doc->GetItemClientPosition(table->GetMyItemNo(), x, y);
      else
        doc->GetItemPosition(table->GetMyItemNo(), x, y);
      at.X += x + cell->Left + table->CellPadding;
      at.Y += y + cell->Top + table->CellPadding;
      cell = dynamic_cast<TRPTableCellData*>(doc);
      table = cell ? cell->GetTable() : nullptr;
    }
    return at;
  }

  TRichPaneEdit* source_ = nullptr;
  TRPTableItemInfo* innermost_ = nullptr;
};

TEST_F(NestedCellPaste, ATableGoesInAtTheLastLevelAndOneNestedInItDoesNot) {
  struct Case {
    const char* Name;
    TRPDragFormat Format;
    bool Nested;
    std::string Cell;  // the cell's content after the paste
  } const cases[] = {
      {"RTF, one table", TRPDragFormat::RTF, false, "keep/[1x2:a;b]"},
      {"RPF, one table", TRPDragFormat::RPF, false, "keep/[1x2:a;b]"},
      // The table that would pass the cap leaves its text in the cell it was read in.
      {"RTF, a table nested in it", TRPDragFormat::RTF, true, "keep/[1x2:a/n;b]"},
      // A table deeper than the cap fails the read: nothing of it comes in.
      {"RPF, a table nested in it", TRPDragFormat::RPF, true, "keep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeSource(c.Nested);
    Copy(c.Format);
    TRPTableInplaceEdit* editor = OpenInnermost();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(TRPTableItemInfo::GetNestingLevelOf(editor->EditData()), rpMaxTableNesting - 1);
    if (c.Format == TRPDragFormat::RPF)
      editor->PasteRPF();
    else
      editor->PasteRTF();
    EXPECT_EQ(Describe(editor->EditData()), c.Cell);
    // What the editor holds is the cell's once it closes, and the whole document stays within the cap.
    innermost_->DestroyCellEditor(/*notify=*/true);
    TRPTableCellData* cell = innermost_->GetCell(0, 0);
    EXPECT_EQ(Describe(cell), c.Cell);
    for (int i = 0; i < cell->GetItemCount(); ++i)
      if (auto* pasted = dynamic_cast<TRPTableItemInfo*>(cell->GetItem(i))) {
        EXPECT_EQ(pasted->GetNestingLevel(), rpMaxTableNesting - 1);
        EXPECT_EQ(pasted->GetNestedDepth(), 1);
      }
    // The next case starts from the cell as it was.
    cell->Clear();
    cell->AddText("keep", 0, 0);
    main_->Format();
  }
}

TEST_F(NestedCellPaste, AMovedTableThatTheCapRefusesStaysWhereItWas) {
  const struct {
    const char* Name;
    Longint UndoLimit;
  } cases[] = {{"undo on", -1}, {"undo off", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    main_->SetUndoLimit(c.UndoLimit);
    // At the end a 1 x 1 table holding a 1 x 1 table "n": in the innermost cell the latter passes the cap.
    auto* dragged = TRPTableItemInfo::CreateWithSize(1, 1, main_->RPData());
    auto* inner = TRPTableItemInfo::CreateWithSize(1, 1, dragged->GetCell(0, 0));
    inner->GetCell(0, 0)->SetItemText(0, "n");
    dragged->GetCell(0, 0)->AddItem("", inner);
    main_->RPData()->AddItem("", dragged);
    main_->Format();
    const int itemNo = main_->RPData()->GetItemCount() - 1;
    const std::string before = Describe(main_->RPData());
    main_->RPData()->SetSelectionBounds(itemNo, 0, itemNo, 1);

    DWORD allowed = 0;
    TComPtr<TRPDropSource> source(main_->AcquireDropSource(allowed));
    ASSERT_TRUE(source);
    main_->RPData()->State |= rpstDragMayDelete;
    const TPoint screen = main_->ClientToScreen(InnermostContent(/*dx=*/40, /*dy=*/6));
    const POINTL point{screen.X, screen.Y};
    IDropTarget* target = main_->DropTarget();
    DWORD effect = allowed;
    EXPECT_EQ(target->DragEnter(source.Get(), MK_LBUTTON, point, &effect), S_OK);
    effect = allowed;
    EXPECT_EQ(target->DragOver(MK_LBUTTON, point, &effect), S_OK);
    effect = allowed;
    EXPECT_EQ(target->Drop(source.Get(), 0, point, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE)) << "the insertion was refused";
    main_->ReleaseDropSource(false);
    innermost_->DestroyCellEditor(/*notify=*/true);
    EXPECT_EQ(Describe(main_->RPData()), before);

    // The next case starts without the dragged table.
    main_->RPData()->DeleteItems(main_->RPData()->GetItemCount() - 1, 1);
    main_->Format();
  }
}

}  // namespace
}  // namespace tk
