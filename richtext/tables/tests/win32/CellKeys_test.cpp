// Keys in a cell editor under Wine: a table of two rows of two cells between two paragraphs of an editor,
// keys pressed in the open cell editor through the message loop. Tab and the arrow keys at a cell's edge
// move editing to another cell or out of the table, Ctrl+Home and Ctrl+End to the document's ends, and
// Ctrl+Tab types a tab; the arrow keys in the main editor enter the table's cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/win32/EditorFormFixture.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;

class TBeepCountingEdit : public TRichPaneEdit {
 public:
  using TRichPaneEdit::TRichPaneEdit;
  int Beeps = 0;
  void HostBeep() override { ++Beeps; }
};

// Holds Shift or Ctrl down in this thread's keyboard state, which the key handlers read, while it lives.
class THeldModifier {
 public:
  explicit THeldModifier(BYTE key) : FKey(key) { Set(0x80); }
  ~THeldModifier() { Set(0); }
  THeldModifier(const THeldModifier&) = delete;
  THeldModifier& operator=(const THeldModifier&) = delete;

 private:
  void Set(BYTE value) {
    BYTE state[256];
    GetKeyboardState(state);
    state[FKey] = value;
    SetKeyboardState(state);
  }
  BYTE FKey;
};

class CellKeys : public test::TEditorFormTest<TBeepCountingEdit> {
 protected:
  void SetUp() override {
    TEditorFormTest::SetUp();
    table_ = TRPTableItemInfo::CreateWithSize(2, 2, main_->RPData());
    PlaceBetweenParagraphs(table_);
    controlstest::BringToForeground(form_->Handle());
  }
  TRPTableInplaceEdit* Open(int row, int col, bool caretAtEnd) {
    TRPTableItemInfo::TCellEditorOpening opening;
    opening.CaretAtStart = !caretAtEnd;
    opening.CaretAtEnd = caretAtEnd;
    table_->OpenCellEditor(-1, row, col, opening);
    return table_->InplaceEditor;
  }
  // Where editing is after a key: "cell r,c" for an editor on a cell (with "kept" when it is the one
  // the key was pressed in), else where the main editor's caret is.
  std::string Where(TRPTableInplaceEdit* before) {
    if (TRPTableInplaceEdit* editor = table_->InplaceEditor)
      return std::string(editor == before ? "kept " : "") + "cell " + std::to_string(editor->Row) + "," +
             std::to_string(editor->Col);
    TCustomRPFormattedData* doc = main_->RPData();
    int start, end;
    Longint startOffs, endOffs;
    doc->GetSelBounds(start, startOffs, end, endOffs, /*normalize=*/true);
    const std::string at = start != end || startOffs != endOffs ? "a selection" : "";
    if (!at.empty()) return at;
    if (start == 0 && startOffs == doc->GetOffsBeforeItem(0)) return "document start";
    if (start == 2 && startOffs == doc->GetOffsAfterItem(2)) return "document end";
    if (start == 1) return startOffs == 0 ? "before the table" : "after the table";
    return "item " + std::to_string(start) + "," + std::to_string(startOffs);
  }

  TRPTableItemInfo* table_ = nullptr;
};

TEST_F(CellKeys, MoveEditingBetweenCellsAndOutOfTheTable) {
  struct Case {
    const char* Name;
    int Row, Col;
    bool CaretAtEnd;
    WORD Key;
    BYTE Modifier;  // 0, VK_SHIFT or VK_CONTROL
    const char* Reached;
    int Beeps;
  };
  const Case cases[] = {
      {"Tab goes to the next cell", 0, 0, false, VK_TAB, 0, "cell 0,1", 0},
      {"Tab goes on to the next row", 0, 1, false, VK_TAB, 0, "cell 1,0", 0},
      {"Shift+Tab goes back to the row above", 1, 0, false, VK_TAB, VK_SHIFT, "cell 0,1", 0},
      {"Tab in the last cell beeps and keeps the editor", 1, 1, false, VK_TAB, 0, "kept cell 1,1", 1},
      {"Shift+Tab in the first cell beeps and keeps the editor", 0, 0, false, VK_TAB, VK_SHIFT,
       "kept cell 0,0", 1},
      {"Right at a row's last cell's end goes to the next row", 0, 1, true, VK_RIGHT, 0, "cell 1,0", 0},
      {"Left at a row's first cell's start goes to the row above", 1, 0, false, VK_LEFT, 0, "cell 0,1", 0},
      {"Down stays in the column", 0, 1, true, VK_DOWN, 0, "cell 1,1", 0},
      {"Left at the first cell's start leaves before the table", 0, 0, false, VK_LEFT, 0, "before the table",
       0},
      {"Up in the first row leaves before the table", 0, 1, false, VK_UP, 0, "before the table", 0},
      {"Right at the last cell's end leaves after the table", 1, 1, true, VK_RIGHT, 0, "after the table", 0},
      {"Down in the last row leaves after the table", 1, 0, false, VK_DOWN, 0, "after the table", 0},
      {"Ctrl+Home goes to the document's start", 1, 1, true, VK_HOME, VK_CONTROL, "document start", 0},
      {"Ctrl+End goes to the document's end", 0, 0, false, VK_END, VK_CONTROL, "document end", 0},
  };
  for (const Case& c : cases) {
    TRPTableInplaceEdit* editor = Open(c.Row, c.Col, c.CaretAtEnd);
    ASSERT_NE(editor, nullptr) << c.Name;
    const int beeps = main_->Beeps;
    {
      std::unique_ptr<THeldModifier> held;
      if (c.Modifier) held = std::make_unique<THeldModifier>(c.Modifier);
      controlstest::PressKey(editor->Handle(), c.Key);
    }
    Pump(50);
    EXPECT_EQ(Where(editor), c.Reached) << c.Name;
    EXPECT_EQ(main_->Beeps - beeps, c.Beeps) << c.Name;
    table_->DestroyCellEditor(/*notify=*/true);
  }
}

TEST_F(CellKeys, ArrowKeysEnterTheTableFromTheParagraphsAroundIt) {
  struct Case {
    const char* Name;
    int ItemNo;
    bool AtEnd;  // the caret after the item, else before it
    WORD Key;
    const char* Reached;
  };
  const Case cases[] = {
      {"Right before the table enters the first cell", 1, false, VK_RIGHT, "cell 0,0"},
      {"Left after the table enters the last cell", 1, true, VK_LEFT, "cell 1,1"},
      {"Down from the paragraph before enters the first row under the caret", 0, false, VK_DOWN, "cell 0,0"},
      {"Up from the paragraph after enters the last row under the caret", 2, false, VK_UP, "cell 1,0"},
  };
  for (const Case& c : cases) {
    TCustomRPFormattedData* doc = main_->RPData();
    const Longint offs = c.AtEnd ? doc->GetOffsAfterItem(c.ItemNo) : doc->GetOffsBeforeItem(c.ItemNo);
    main_->SetSelectionBounds(c.ItemNo, offs, c.ItemNo, offs);
    controlstest::PressKey(main_->Handle(), c.Key);
    Pump(50);
    EXPECT_EQ(Where(nullptr), c.Reached) << c.Name;
    TRPTableInplaceEdit* editor = table_->InplaceEditor;
    if (!editor) continue;
    // The caret enters at the cell's edge it came from.
    int start, end;
    Longint startOffs, endOffs;
    editor->RPData()->GetSelBounds(start, startOffs, end, endOffs, /*normalize=*/true);
    const bool atEnd = c.Key == VK_LEFT || c.Key == VK_UP;
    EXPECT_EQ(startOffs,
              atEnd ? editor->RPData()->GetOffsAfterItem(start) : editor->RPData()->GetOffsBeforeItem(start))
        << c.Name;
    table_->DestroyCellEditor(/*notify=*/true);
  }
}

TEST_F(CellKeys, CtrlTabTypesATabInTheCell) {
  TRPTableInplaceEdit* editor = Open(0, 0, /*caretAtEnd=*/false);
  ASSERT_NE(editor, nullptr);
  {
    THeldModifier held(VK_CONTROL);
    controlstest::PressKey(editor->Handle(), VK_TAB);
    Pump(50);
  }
  EXPECT_EQ(Where(editor), "kept cell 0,0");
  EXPECT_EQ(main_->Beeps, 0);
  bool tab = false;
  for (int i = 0; i < editor->RPData()->GetItemCount(); ++i)
    tab |= editor->RPData()->GetItem(i)->StyleNo == rpsnTab;
  EXPECT_TRUE(tab) << "the editor's items: " << editor->RPData()->GetItemCount();
}

}  // namespace
}  // namespace tk
