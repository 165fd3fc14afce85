// What an item of a cell learns lies behind it, under Wine: the cell's colour or picture, else the
// table's, else what the editor's view shows under the table; for a nested table the cell around it; and
// the same pixels while the cell is edited in place as where the table paints the cell.
#include <gtest/gtest.h>

#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/Background.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/win32/EditorFormFixture.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace tk {
namespace {

using graphicstest::Filled;
using graphicstest::RGBOf;

// A 64 x 64 picture whose every pixel has a colour of its own, so that a picture placed a pixel off, or a
// row of cells off, shows other colours.
TOwned<TBitmap> Ramp() {
  TOwned<TBitmap> picture = Filled(64, 64, clBlack);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) SetPixel(picture->Canvas()->Handle(), x, y, RGB(x * 4, y * 4, 128));
  return picture;
}

// What an item asks for: the colour, and the bitmap when pictures take part.
struct TItemBackground {
  TColor Color = clNone;
  TOwned<TBitmap> Bitmap;
  bool UsesBitmap = false;
  COLORREF At(int x, int y) const { return GetPixel(Bitmap->Canvas()->Handle(), x, y); }
};

TItemBackground Ask(TCustomRPFormattedData* document, int itemNo, TRect rect) {
  TItemBackground answer;
  document->PrepareItemBackground(itemNo, rect, /*forImage=*/false, answer.Color, answer.Bitmap,
                                  answer.UsesBitmap);
  return answer;
}

class CellItemBackground : public test::TEditorFormTest<> {
 protected:
  CellItemBackground() : TEditorFormTest({100, 100, 500, 400}, {10, 10, 370, 270}) {}

  void SetUp() override {
    TEditorFormTest::SetUp();
    // A 1 x 2 table whose first cell holds a 1 x 1 table.
    table_ = TRPTableItemInfo::CreateWithSize(1, 2, main_->RPData());
    table_->Options.Include(rptoHideGridLines);
    TRPTableCellData* host = table_->GetCell(0, 0);
    inner_ = TRPTableItemInfo::CreateWithSize(1, 1, host);
    host->AddItem("", inner_);
    table_->GetCell(0, 1)->SetBestWidth(60);
    main_->AddText("before", 0, 0);
    main_->RPData()->AddItem("", table_);
    main_->Format();
  }
  void Relayout() { main_->Format(); }

  TRPTableItemInfo* table_ = nullptr;
  TRPTableItemInfo* inner_ = nullptr;  // in cell (0, 0) of table_
};

TEST_F(CellItemBackground, AnItemLearnsTheTopLayerThatHasAColour) {
  TRPTableCellData* cell = table_->GetCell(0, 1);
  const TRect area{0, 0, 12, 8};
  struct TCase {
    const char* Name;
    TColor CellColor, TableColor;
    bool CellSelected;
    TColor Expected;
  } cases[] = {
      {"the cell's colour", clYellow, clLime, false, clYellow},
      {"the table's colour through a cell without one", clNone, clLime, false, clLime},
      {"the selection over both", clYellow, clLime, true, clRed},
      {"the view's colour through both", clNone, clNone, false, clAqua},
  };
  style_->SelColor = clRed;
  main_->SetColor(clAqua);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    cell->Color = c.CellColor;
    table_->Color = c.TableColor;
    if (c.CellSelected) cell->State |= rpstCellSelected;
    const TItemBackground answer = Ask(cell, 0, area);
    cell->State &= ~rpstCellSelected;
    EXPECT_EQ(ColorToRGB(answer.Color), ColorToRGB(c.Expected));
    EXPECT_FALSE(answer.UsesBitmap);
  }
}

TEST_F(CellItemBackground, PicturesAreStackedWhereTheCellLies) {
  TRPTableCellData* cell = table_->GetCell(0, 1);
  const TRect area{0, 0, 12, 8};
  // The cell's tiled picture over a colour of its own covers all.
  cell->Color = clWhite;
  cell->AssignBackgroundImage(Filled(4, 4, clBlue).release(), /*copy=*/false);
  cell->SetBackgroundStyle(rpbsTiled);
  table_->Color = clLime;
  TItemBackground answer = Ask(cell, 0, area);
  ASSERT_TRUE(answer.UsesBitmap);
  EXPECT_EQ(answer.Bitmap->Width(), 12);
  EXPECT_EQ(answer.Bitmap->Height(), 8);
  EXPECT_EQ(answer.At(5, 5), RGBOf(clBlue));

  // A transparent cell over the table's picture: the part of the picture at the cell's place. The table
  // stretches a red left and a green right half over itself; the second cell lies over the green half.
  cell->Color = clNone;
  cell->SetBackgroundImage(nullptr);
  cell->SetBackgroundStyle(rpbsColor);
  TOwned<TBitmap> halves = Filled(2, 1, clRed);
  SetPixel(halves->Canvas()->Handle(), 1, 0, ColorToRGB(clGreen));
  table_->SetBackgroundImage(halves.get());
  table_->SetBackgroundStyle(rpbsStretched);
  Relayout();
  answer = Ask(cell, 0, area);
  ASSERT_TRUE(answer.UsesBitmap);
  EXPECT_EQ(answer.At(0, 0), RGBOf(clGreen));
  EXPECT_EQ(answer.At(11, 7), RGBOf(clGreen));
  answer = Ask(table_->GetCell(0, 0), 0, area);
  ASSERT_TRUE(answer.UsesBitmap);
  EXPECT_EQ(answer.At(0, 0), RGBOf(clRed)) << "the first cell lies over the red half";

  // Without colours anywhere, the view's picture under the cell's area.
  table_->SetBackgroundImage(nullptr);
  table_->SetBackgroundStyle(rpbsColor);
  table_->Color = clNone;
  TOwned<TBitmap> fuchsia = Filled(8, 8, clFuchsia);
  main_->SetBackgroundBitmap(fuchsia.get());
  main_->SetBackgroundStyle(bsTiled);
  answer = Ask(cell, 0, area);
  ASSERT_TRUE(answer.UsesBitmap);
  EXPECT_EQ(answer.At(3, 3), RGBOf(clFuchsia));
}

TEST_F(CellItemBackground, ACellOfANestedTableShowsTheCellAroundIt) {
  TRPTableCellData* cell = inner_->GetCell(0, 0);
  TRPTableCellData* host = table_->GetCell(0, 0);
  const TRect area{0, 0, 6, 6};
  inner_->Color = clNone;
  host->Color = clYellow;
  TItemBackground answer = Ask(cell, 0, area);
  EXPECT_EQ(answer.Color, clYellow);
  EXPECT_FALSE(answer.UsesBitmap);

  // The host cell's picture, tiled from the host cell's corner: the inner cell's area lies inside the
  // host's padding, the inner table's border and its own padding, so the tiles meet it where they fall.
  host->Color = clNone;
  host->AssignBackgroundImage(Ramp().release(), /*copy=*/false);
  host->SetBackgroundStyle(rpbsTiled);
  TOwned<TBitmap> expected = Filled(80, 80, clBlack);
  host->GetBackground()->Draw(expected->Canvas(), {0, 0, 80, 80}, 0, 0, 0, 0, host->Width, host->Height,
                              clNone, /*clip=*/false);
  Longint tableX = 0, tableY = 0;
  ASSERT_TRUE(host->GetItemPosition(inner_->GetMyItemNo(), tableX, tableY));
  const Longint x = table_->CellPadding + tableX + cell->Left + inner_->CellPadding;
  const Longint y = table_->CellPadding + host->GetVAlignOffset() + tableY + cell->Top + inner_->CellPadding +
                    cell->GetVAlignOffset();
  answer = Ask(cell, 0, area);
  ASSERT_TRUE(answer.UsesBitmap);
  for (int py = 0; py < 6; ++py)
    for (int px = 0; px < 6; ++px)
      ASSERT_EQ(answer.At(px, py), GetPixel(expected->Canvas()->Handle(), x + px, y + py)) << px << "," << py;
}

TEST_F(CellItemBackground, TheOpenEditorShowsThePixelsOfThePaintedCell) {
  TRPTableCellData* cell = table_->GetCell(0, 1);
  table_->AssignBackgroundImage(Ramp().release(), /*copy=*/false);
  table_->SetBackgroundStyle(rpbsTiled);
  const Longint padding = table_->CellPadding;
  // An area of the cell's content, 3 and 1 pixels in; the editor's document lies inside the padding, so
  // there the same area is `padding` further in.
  const TRect area{3, 1, 13, 9};
  const TRect inEditor{area.Left + padding, area.Top + padding, area.Right + padding, area.Bottom + padding};
  // The cell's content is lower than the first cell's: aligned to the bottom it starts further down.
  for (const TRPCellVAlign vAlign : {rpcTop, rpcBottom}) {
    SCOPED_TRACE(vAlign == rpcTop ? "top" : "bottom");
    cell->VAlign = vAlign;
    Relayout();
    // The table painted with its corner at the canvas's.
    const int width = table_->FormattingInfo->TableWidth, height = table_->FormattingInfo->TableHeight;
    TOwned<TBitmap> painted = Filled(width, height, clBlack);
    table_->PaintTable(0, 0, painted->Canvas(), 0, TRect{0, 0, width, height}, rpcmColor);
    auto expectPainted = [&](const TItemBackground& answer, Longint y, const char* where) {
      SCOPED_TRACE(where);
      ASSERT_TRUE(answer.UsesBitmap);
      const Longint x = cell->Left + padding + area.Left;
      for (int py = 0; py < answer.Bitmap->Height(); ++py)
        for (int px = 0; px < answer.Bitmap->Width(); ++px)
          ASSERT_EQ(answer.At(px, py), GetPixel(painted->Canvas()->Handle(), x + px, y + py))
              << px << "," << py;
    };
    expectPainted(Ask(cell, 0, area), cell->Top + padding + cell->GetVAlignOffset() + area.Top, "the cell");

    TRPTableItemInfo::TCellEditorOpening opening;
    opening.CaretAtStart = true;
    table_->OpenCellEditor(-1, 0, 1, opening);
    TRPTableInplaceEdit* editor = table_->InplaceEditor;
    ASSERT_NE(editor, nullptr);
    expectPainted(Ask(editor->InplaceData(), 0, inEditor), cell->Top + cell->GetVAlignOffset() + inEditor.Top,
                  "the editor");
    table_->DestroyCellEditor(/*notify=*/true);
  }
}

}  // namespace
}  // namespace tk
