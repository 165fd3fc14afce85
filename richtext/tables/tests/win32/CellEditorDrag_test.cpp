// Text dragged with the mouse under Wine, through the system's drag loop (real input from xdotool): out of
// an open cell editor, moved or copied (Ctrl) to a closed cell, to a paragraph outside the table and within
// the same cell, with undo on and off; and moved from the outer text into a cell and from a cell into
// another table. The text arrives once, a move takes it from the source once, and one undo gives the
// document back as it was before the drag.
#include <gtest/gtest.h>

#include <string>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/TableTexts.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/XdoTool.h"

namespace tk {
namespace {

using controlstest::Pump;
using controlstest::PumpUntil;
using controlstest::XdoTool;
using test::DeepTexts;

enum class TDropAt : Byte {
  OtherCell,   // the end of "delta" in the closed cell (1, 1)
  Outside,     // the end of the paragraph "after" below the table
  SameCell,    // the end of "alpha one" in the open cell itself
  OtherTable,  // the end of "zeta" in the closed cell (0, 1) of the second table
};

enum class TDragFrom : Byte {
  OpenCell,   // "alpha " selected in the open editor of cell (0, 0)
  OuterText,  // "aft" of "after" selected in the outer document
};

class CellEditorDrag : public controlstest::TFormTest {
 protected:
  CellEditorDrag() : TFormTest({100, 100, 600, 500}) {}

  void SetUp() override {
    TFormTest::SetUp();
    RegisterRichPaneFormats();
    style_.reset(Create<TRPStyle>(nullptr));
    TFontInfo* font = style_->TextStyles()->GetItem(0);
    font->FontName = "Arial";
    font->Size = 12;
    form_->Show();
  }
  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  // "before", a 2 x 2 table of "alpha one", "beta", "gamma" and "delta", and "after", with a second table
  // of "epsilon" and "zeta" when asked; the editor of cell (0, 0) open with "alpha " selected, or "aft"
  // selected in the outer text.
  void Build(Longint undoLimit, bool secondTable = false, TDragFrom from = TDragFrom::OpenCell) {
    if (main_) Free(main_);
    main_ = Add<TRichPaneEdit>({10, 10, 460, 360});
    main_->SetStyle(style_.get());
    main_->SetUndoLimit(undoLimit);
    main_->HandleNeeded();
    main_->AddText("before", 0, 0);
    table_ = TRPTableItemInfo::CreateWithSize(2, 2, main_->RPData());
    const char* texts[2][2] = {{"alpha one", "beta"}, {"gamma", "delta"}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        table_->GetCell(r, c)->SetItemText(0, texts[r][c]);
        table_->GetCell(r, c)->VAlign = rpcTop;
      }
    main_->RPData()->AddItem("", table_);
    main_->AddText("after", 0, 0);
    second_ = nullptr;
    if (secondTable) {
      second_ = TRPTableItemInfo::CreateWithSize(1, 2, main_->RPData());
      second_->GetCell(0, 0)->SetItemText(0, "epsilon");
      second_->GetCell(0, 1)->SetItemText(0, "zeta");
      for (int c = 0; c < 2; ++c) second_->GetCell(0, c)->VAlign = rpcTop;
      main_->RPData()->AddItem("", second_);
    }
    main_->Format();
    Pump(20);
    from_ = from;
    if (from == TDragFrom::OuterText) {
      main_->EditData()->SetSelectionBounds(2, 1, 2, 4);
      main_->Invalidate();
      Pump(50);
      return;
    }
    table_->EditCellAt(0, 0);
    ASSERT_NE(table_->InplaceEditor, nullptr);
    table_->InplaceEditor->EditData()->SetSelectionBounds(0, 1, 0, 7);
    table_->InplaceEditor->Invalidate();
    Pump(50);
  }

  // The screen point of the first line of cell (row, col) of `table`, dx from its left edge (from its right
  // edge when negative).
  TPoint InCell(TRPTableItemInfo* table, int row, int col, Longint dx) {
    const TRPTableCellData* cell = table->GetCell(row, col);
    const Longint x = dx >= 0 ? cell->Left + dx : cell->Left + cell->Width + dx;
    Longint left = 0, top = 0;
    EXPECT_TRUE(main_->RPData()->GetItemClientPosition(main_->RPData()->FindItemNo(table), left, top));
    return main_->ClientToScreen({left + x, top + cell->Top + table->CellPadding + 8});
  }
  // The screen point of the paragraph "after", dx from the editor's left edge.
  TPoint InAfter(Longint dx) {
    Longint left = 0, top = 0;
    EXPECT_TRUE(main_->RPData()->GetItemClientPosition(2, left, top));
    return main_->ClientToScreen({dx >= 0 ? left + dx : main_->ClientWidth() + dx, top + 8});
  }
  TPoint DropPoint(TDropAt at) {
    switch (at) {
      case TDropAt::OtherCell:
        return InCell(table_, 1, 1, -4);
      case TDropAt::SameCell:
        return InCell(table_, 0, 0, -4);
      case TDropAt::OtherTable:
        return InCell(second_, 0, 1, -4);
      case TDropAt::Outside:
        break;
    }
    return InAfter(-20);
  }

  // Presses on the selected text, drags to `to` and lets go there, Ctrl held over the target for a copy.
  void Drag(TPoint to, bool copy) {
    ASSERT_TRUE(controlstest::BringToForeground(form_->Handle()));
    Pump(100);
    const TPoint from =
        from_ == TDragFrom::OuterText ? InAfter(8) : InCell(table_, 0, 0, table_->CellPadding + 12);
    const auto at = [](const TPoint& p) { return std::to_string(p.X) + " " + std::to_string(p.Y); };
    const std::string ctrlDown = copy ? " keydown ctrl" : "", ctrlUp = copy ? " keyup ctrl" : "";
    ASSERT_TRUE(XdoTool("mousemove " + at(from) + " mousedown 1 sleep 0.3 mousemove " +
                        at({from.X + 12, from.Y}) + " sleep 0.3 mousemove " + at({to.X - 10, to.Y}) +
                        ctrlDown + " sleep 0.3 mousemove " + at(to) + " sleep 0.5 mouseup 1 sleep 0.2" +
                        ctrlUp));
    Pump(300);
  }

  std::string Text() { return DeepTexts(main_->RPData()); }

  TOwned<TRPStyle> style_;
  TRichPaneEdit* main_ = nullptr;
  TRPTableItemInfo* table_ = nullptr;
  TRPTableItemInfo* second_ = nullptr;
  TDragFrom from_ = TDragFrom::OpenCell;
};

constexpr char kBefore[] = "before/[0,0:alpha one][0,1:beta][1,0:gamma][1,1:delta]/after";

TEST_F(CellEditorDrag, DraggedTextArrivesOnceAndOneUndoGivesTheDocumentBack) {
  const struct {
    const char* Name;
    TDropAt At;
    bool Copy;
    const char* After;
  } cases[] = {
      {"moved to another cell", TDropAt::OtherCell, false,
       "before/[0,0:one][0,1:beta][1,0:gamma][1,1:deltaalpha ]/after"},
      {"copied to another cell", TDropAt::OtherCell, true,
       "before/[0,0:alpha one][0,1:beta][1,0:gamma][1,1:deltaalpha ]/after"},
      {"moved out of the table", TDropAt::Outside, false,
       "before/[0,0:one][0,1:beta][1,0:gamma][1,1:delta]/afteralpha "},
      {"copied out of the table", TDropAt::Outside, true,
       "before/[0,0:alpha one][0,1:beta][1,0:gamma][1,1:delta]/afteralpha "},
      {"moved within the cell", TDropAt::SameCell, false,
       "before/[0,0:onealpha ][0,1:beta][1,0:gamma][1,1:delta]/after"},
      {"copied within the cell", TDropAt::SameCell, true,
       "before/[0,0:alpha onealpha ][0,1:beta][1,0:gamma][1,1:delta]/after"},
  };
  for (const Longint undoLimit : {Longint{-1}, Longint{0}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (undoLimit == 0 ? ", undo off" : ", undo on"));
      Build(undoLimit);
      ASSERT_EQ(Text(), kBefore);
      Drag(DropPoint(c.At), c.Copy);
      EXPECT_TRUE(PumpUntil([&] { return Text() == c.After; }, 3000)) << Text();
      if (undoLimit == 0) {
        EXPECT_EQ(main_->CurrentUndoType(), TRPUndoType::rputNone) << "no history kept";
        continue;
      }
      main_->Undo();
      EXPECT_TRUE(PumpUntil([&] { return Text() == kBefore; }, 3000)) << "one undo: " << Text();
    }
  }
}

// A move whose two ends lie in different documents that undo keeps apart (the outer text and a cell, or
// cells of two tables) is one step all the same: after one undo the text is back where it was, not in
// neither place.
TEST_F(CellEditorDrag, AMoveBetweenACellAndTheOuterTextOrAnotherTableIsOneUndoStep) {
  const struct {
    const char* Name;
    TDragFrom From;
    TDropAt At;
    bool SecondTable;
    const char* After;
  } cases[] = {
      {"from the outer text into a cell", TDragFrom::OuterText, TDropAt::OtherCell, false,
       "before/[0,0:alpha one][0,1:beta][1,0:gamma][1,1:deltaaft]/er"},
      {"from a cell into another table", TDragFrom::OpenCell, TDropAt::OtherTable, true,
       "before/[0,0:one][0,1:beta][1,0:gamma][1,1:delta]/after/[0,0:epsilon][0,1:zetaalpha ]"},
      {"from the outer text into another table's cell", TDragFrom::OuterText, TDropAt::OtherTable, true,
       "before/[0,0:alpha one][0,1:beta][1,0:gamma][1,1:delta]/er/[0,0:epsilon][0,1:zetaaft]"},
      {"from a cell into the outer text", TDragFrom::OpenCell, TDropAt::Outside, true,
       "before/[0,0:one][0,1:beta][1,0:gamma][1,1:delta]/afteralpha /[0,0:epsilon][0,1:zeta]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Build(-1, c.SecondTable, c.From);
    const std::string before = Text();
    Drag(DropPoint(c.At), /*copy=*/false);
    ASSERT_TRUE(PumpUntil([&] { return Text() == c.After; }, 3000)) << Text();
    main_->Undo();
    EXPECT_TRUE(PumpUntil([&] { return Text() == before; }, 3000)) << "one undo: " << Text();
    // And it stays so: no replay left waiting changes it afterwards.
    Pump(300);
    EXPECT_EQ(Text(), before);
    main_->Redo();
    EXPECT_TRUE(PumpUntil([&] { return Text() == c.After; }, 3000)) << "one redo: " << Text();
  }
}

}  // namespace
}  // namespace tk
