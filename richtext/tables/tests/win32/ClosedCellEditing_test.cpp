// A cell whose editor is not open, reached by the ways that put a caret or a selection into a document
// under Wine: text and an RTF table dropped on it land in it (its editor opens first), a moved drop with
// undo off keeps the dragged text, and a selection set by its linear position opens the cell's editor with
// that selection.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/win32/RPDragDrop.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/controls/DataObject.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace std::string_literals;

// The document's text, items apart by "/", a table's cells as "[r,c:text]" and their nested tables alike.
std::string Texts(TCustomRPData* d) {
  std::string s;
  for (int i = 0; i < d->GetItemCount(); ++i) {
    if (i) s += "/";
    if (auto* table = dynamic_cast<TRPTableItemInfo*>(d->GetItem(i))) {
      for (int r = 0; r < table->Rows->Count(); ++r)
        for (int c = 0; c < table->Rows->GetColCount(); ++c)
          if (TRPTableCellData* cell = table->GetCell(r, c))
            s +=
                "[" + std::to_string(r) + "," + std::to_string(c) + ":" + Texts(cell->GetContentData()) + "]";
    } else {
      s += d->GetItemText(i);
    }
  }
  return s;
}

class ClosedCellEditing : public controlstest::TFormTest {
 protected:
  ClosedCellEditing() : TFormTest({100, 100, 600, 500}) {}

  void SetUp() override {
    TFormTest::SetUp();
    RegisterRichPaneFormats();
    style_.reset(Create<TRPStyle>(nullptr));
    form_->Show();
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
  void TearDown() override {
    form_.reset();
    style_.reset();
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

  TOwned<TRPStyle> style_;
  TRichPaneEdit* main_ = nullptr;
  TRPTableItemInfo* table_ = nullptr;
};

TEST_F(ClosedCellEditing, DropsOnAClosedCellLandInIt) {
  const struct {
    const char* Name;
    CLIPFORMAT Format;
    std::string Block;
    const char* Cell;
  } cases[] = {
      {"text", CF_TEXT, "dropped\0"s, "[1,1:celldropped"},
      {"an RTF table", CFRP_RTF,
       R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\trowd\cellx1000\cellx2000\pard\intbl in1\cell in2\cell\row})",
       "/[0,0:in1][0,1:in2]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    table_->DestroyCellEditor(/*notify=*/true);
    TComPtr<TDataObject> data(new TDataObject);
    data->SetGlobal(c.Format, c.Block.data(), c.Block.size());
    EXPECT_EQ(DropOnCell(data.Get(), DROPEFFECT_COPY), static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_NE(table_->InplaceEditor, nullptr) << "the cell's editor opened";
    EXPECT_NE(Texts(main_->RPData()).find(c.Cell), std::string::npos) << Texts(main_->RPData());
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
  EXPECT_NE(Texts(main_->RPData()).find("[1,1:cellsource ]"), std::string::npos) << Texts(main_->RPData());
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

}  // namespace
}  // namespace tk
