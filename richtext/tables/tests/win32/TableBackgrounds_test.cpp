// The background pictures of cells and tables: made when a picture or a picture style is set and gone
// when neither is left, copied with a cell's look, exchanged without copying, painted under the cell's
// content (not under the selection colour) and over the whole table, and shown behind a transparent
// cell for the editor laid over it; the picture stored with its class name.
#include <gtest/gtest.h>

#include "richtext/editing/tests/TestEditData.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/win32/Background.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/HandLayout.h"
#include "richtext/tables/tests/PropertyStreams.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace tk::test {
namespace {

using graphicstest::Filled;

// Everything runs on an edit document without a form, and painting goes to a white 200 x 120
// bitmap instead of a window. gtest builds the fixture anew for each test, so a pixel that is
// still white was not painted in that test.
struct TableBackgrounds : ::testing::Test {
  TEditFixture Editor;
  TOwned<TBitmap> Canvas{Filled(200, 120, clWhite)};

  TRPTableItemInfo* AddTable(int rowCount, int colCount) {
    auto* table = TRPTableItemInfo::CreateWithSize(rowCount, colCount, Editor.Doc.get());
    Editor.Doc->AddItem(AnsiString(), table);
    // No dotted grid lines over the pixels probed.
    table->Options.Include(rptoHideGridLines);
    return table;
  }
  // GetPixel answers with a COLORREF, so the expected colour is converted to the same form before
  // comparing. A point outside the bitmap gives CLR_INVALID and matches no colour, so probes must
  // stay within 200 x 120.
  bool Is(int x, int y, TColor color) {
    return GetPixel(Canvas->Canvas()->Handle(), x, y) == graphicstest::RGBOf(color);
  }
};

TEST_F(TableBackgrounds, BackgroundExistsWhileAPictureOrAPictureStyleIsSet) {
  TRPTableCellData* cell = AddTable(1, 1)->GetCell(0, 0);
  EXPECT_EQ(cell->GetBackground(), nullptr);
  // A style other than rpbsColor is enough to create the background object, even with no picture.
  // Going back to rpbsColor while there is no picture removes it again, which is why callers must
  // expect null from GetBackground.
  cell->SetBackgroundStyle(rpbsTiled);
  ASSERT_NE(cell->GetBackground(), nullptr);
  EXPECT_EQ(cell->GetBackground()->GetItemBackStyle(), rpbsTiled);
  cell->SetBackgroundStyle(rpbsColor);
  EXPECT_EQ(cell->GetBackground(), nullptr) << "nothing left to show";

  TOwned<TBitmap> red = Filled(4, 4, clRed);
  cell->SetBackgroundImage(red.get());
  ASSERT_NE(cell->GetBackgroundImage(), nullptr);
  EXPECT_NE(cell->GetBackgroundImage(), red.get()) << "a copy";
  // The picture alone keeps the background alive: its style is still rpbsColor, since setting a
  // picture does not choose a style.
  EXPECT_EQ(cell->GetBackgroundStyle(), rpbsColor);
  cell->SetBackgroundImage(nullptr);
  EXPECT_EQ(cell->GetBackground(), nullptr);
  // An empty picture makes none.
  TOwned<TBitmap> empty(Create<TBitmap>());
  cell->SetBackgroundImage(empty.get());
  EXPECT_EQ(cell->GetBackground(), nullptr);
}

TEST_F(TableBackgrounds, CopiedWithTheCellsLookAndSwappedWithoutCopying) {
  TRPTableItemInfo* table = AddTable(1, 2);
  TRPTableCellData* source = table->GetCell(0, 0);
  TRPTableCellData* target = table->GetCell(0, 1);
  TOwned<TBitmap> red = Filled(4, 4, clRed);
  source->SetBackgroundImage(red.get());
  source->SetBackgroundStyle(rpbsStretched);
  // The copy must give the target a picture object of its own. If both cells held the same one,
  // changing or freeing it through one cell would reach the other.
  target->CopyCellAttributes(source, /*withSizes=*/false, 1, 1);
  ASSERT_NE(target->GetBackgroundImage(), nullptr);
  EXPECT_NE(target->GetBackgroundImage(), source->GetBackgroundImage());
  EXPECT_EQ(target->GetBackgroundStyle(), rpbsStretched);

  // The pointer is taken before the swap, so that finding the same address in the other holder
  // proves the object itself moved and was not cloned.
  TGraphic* picture = source->GetBackgroundImage();
  TRPItemBackground other;
  // The other holder starts empty, and a swap works both ways: the source cell receives that
  // emptiness, and so reports no background and the default style afterwards.
  other.Swap(source->Background);
  EXPECT_EQ(other.GetImage(), picture);
  EXPECT_EQ(other.GetStyle(), rpbsStretched);
  EXPECT_EQ(source->GetBackground(), nullptr);
  EXPECT_EQ(source->GetBackgroundStyle(), rpbsColor);
}

TEST_F(TableBackgrounds, CellPictureUnderItsContentButNotUnderTheSelection) {
  TRPTableItemInfo* table = AddTable(1, 2);
  table->Color = clYellow;
  LayOutByHand(*table, {30, 30}, {20});
  for (int c = 0; c < 2; ++c) {
    // The bitmap is released from its owner and passed with copy=false, so the cell takes over
    // this very object. Passing a pointer that is still owned elsewhere would have it freed twice.
    table->GetCell(0, c)->AssignBackgroundImage(Filled(4, 4, clRed).release(), /*copy=*/false);
    table->GetCell(0, c)->SetBackgroundStyle(rpbsTiled);
  }
  Editor.Style->SelColor = clBlue;
  // The cell selection is set straight in the table's fields, without going through a command: it
  // starts at row 0, column 1, so the second cell is selected and the first is not.
  table->State |= rptsMultiCellSelection;
  table->SelStartRow = 0;
  table->SelStartCol = 1;
  table->PaintTable(0, 0, Canvas->Canvas(), rpidsControlFocused, TRect{0, 0, 200, 120}, rpcmColor);
  const TRPTableCellData* first = table->GetCell(0, 0);
  const TRPTableCellData* second = table->GetCell(0, 1);
  EXPECT_TRUE(Is(first->Left + 1, first->Top + 1, clRed));
  // The picture is only 4 x 4, so red at the cell's last pixel shows that the tiles repeat over
  // its whole width and height. One pixel further right, at Left + Width, the cell has ended and
  // the table's yellow must appear.
  EXPECT_TRUE(Is(first->Left + first->Width - 1, first->Top + first->Height - 1, clRed));
  EXPECT_TRUE(Is(first->Left + first->Width, first->Top + 1, clYellow)) << "the spacing shows the table";
  // Both cells have the same red tiles, so blue here can only come from the selection colour
  // covering the picture.
  EXPECT_TRUE(Is(second->Left + 5, second->Top + 5, clBlue));
}

TEST_F(TableBackgrounds, TablePictureStretchedOverTheTable) {
  TRPTableItemInfo* table = AddTable(1, 1);
  TOwned<TBitmap> halves = Filled(2, 1, clRed);
  // One red and one green pixel make the stretching measurable: spread over the table's width, the
  // left half turns red and the right half green.
  SetPixel(halves->Canvas()->Handle(), 1, 0, ColorToRGB(clGreen));
  table->SetBackgroundImage(halves.get());
  table->SetBackgroundStyle(rpbsStretched);
  LayOutByHand(*table, {96}, {20});
  const Longint width = table->FormattingInfo->TableWidth;  // 100
  // Painted at x = 10 with a width of 100, the table covers x = 10 to 109. The probes at 11 and
  // 108 lie just inside its two edges, and 110 is the first column outside, which must stay white.
  table->PaintTable(10, 10, Canvas->Canvas(), 0, TRect{0, 0, 200, 120}, rpcmColor);
  EXPECT_TRUE(Is(11, 11, clRed));
  EXPECT_TRUE(Is(10 + width - 2, 11, clGreen));
  EXPECT_TRUE(Is(10 + width, 11, clWhite));
}

TEST_F(TableBackgrounds, WhatLiesBehindATransparentCell) {
  TRPTableItemInfo* table = AddTable(1, 2);
  LayOutByHand(*table, {40, 40}, {20});
  TRPTableCellData* cell = table->GetCell(0, 1);
  // The cell's content at the canvas's corner.
  const TRect area{0, 0, 40, 20};
  // The table's origin is shifted left and up so that the cell's content falls on (0, 0). With a
  // Left of 44 and a padding of 1, for example, the table would start at x = -45, off the canvas.
  const TPoint tableOrigin{-cell->Left - table->CellPadding, -cell->Top - table->CellPadding};
  table->Color = clNone;
  table->DrawTableBackgroundForCell(Canvas->Canvas(), area, tableOrigin);
  EXPECT_TRUE(Is(5, 5, clWhite)) << "nothing for a table without colour";
  table->Color = clYellow;
  table->DrawTableBackgroundForCell(Canvas->Canvas(), area, tableOrigin);
  EXPECT_TRUE(Is(5, 5, clYellow));
  // The table's picture, a red left half and a green right half at the table's size: the second cell
  // lies over the green half.
  TOwned<TBitmap> halves = Filled(2, 1, clRed);
  SetPixel(halves->Canvas()->Handle(), 1, 0, ColorToRGB(clGreen));
  table->SetBackgroundImage(halves.get());
  table->SetBackgroundStyle(rpbsStretched);
  table->DrawTableBackgroundForCell(Canvas->Canvas(), area, tableOrigin);
  // Green at (5, 5) shows that the picture is stretched over the whole table and then cut to the
  // cell. Stretched over the 40 x 20 area alone, it would be red there. (39, 19) is the area's
  // last pixel, as its right and bottom bounds are exclusive.
  EXPECT_TRUE(Is(5, 5, clGreen));
  EXPECT_TRUE(Is(39, 19, clGreen));
}

TEST_F(TableBackgrounds, UndoAndRedoExchangeThePictureObjectsWithoutCopying) {
  TRPTableItemInfo* table = AddTable(1, 2);
  TRPEditRPData* doc = Editor.Doc.get();
  TOwned<TBitmap> red = Filled(4, 4, clRed), green = Filled(4, 4, clGreen);
  // The table's own picture, then a cell's.
  for (const TPoint at : {TPoint{-1, -1}, TPoint{1, 0}}) {
    // A negative X stands for the table itself; otherwise X is the column and Y the row, so {1, 0}
    // is the cell in row 0, column 1.
    SCOPED_TRACE(at.X < 0 ? "table" : "cell");
    // The picture is looked up afresh on each call, because undo and redo exchange the object
    // behind it.
    auto picture = [&] {
      return at.X < 0 ? table->GetBackgroundImage() : table->GetCell(at.Y, at.X)->GetBackgroundImage();
    };
    auto set = [&](TGraphic* g) {
      at.X < 0 ? table->SetBackgroundImage(g) : table->SetCellBackgroundImage(g, at.Y, at.X);
    };
    // Steps are counted from here and not from zero: the first turn of the loop ends with one of
    // its steps still done, and so still in the undo list.
    const int steps = doc->UndoList->Count();
    set(red.get());
    TGraphic* first = picture();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, red.get()) << "the table keeps a copy of what it is given";
    set(green.get());
    TGraphic* second = picture();
    set(second);
    // Three calls were made but only two steps are added, as the last one passed the object the
    // table already holds.
    EXPECT_EQ(doc->UndoList->Count(), steps + 2) << "the same picture again is no step";

    // Undo puts back the same address, so the undo and redo records must keep a replaced picture
    // alive while it is not shown.
    doc->UndoList->Undo(doc);
    EXPECT_EQ(picture(), first) << "the former object itself";
    doc->RedoList->Redo(doc);
    EXPECT_EQ(picture(), second);
    doc->UndoList->Undo(doc);
    doc->UndoList->Undo(doc);
    EXPECT_EQ(picture(), nullptr);
    doc->RedoList->Redo(doc);
    EXPECT_EQ(picture(), first);
    // Reading a pixel through the old pointer shows that the object is still a usable red bitmap
    // after being taken out and put back, and not merely an equal address.
    EXPECT_EQ(GetPixel(static_cast<TBitmap*>(first)->Canvas()->Handle(), 1, 1), graphicstest::RGBOf(clRed));
  }
  // The second turn changed the cell at column 1; its neighbour must not have been touched.
  EXPECT_EQ(table->GetCell(0, 0)->GetBackgroundImage(), nullptr);
}

TEST_F(TableBackgrounds, PictureTravelsAsBackgroundImg) {
  TRPTableItemInfo* table = AddTable(1, 3);
  TRPTableCellData* source = table->GetCell(0, 0);
  EXPECT_EQ(WrittenProperties(source).find("BackgroundImg"), std::string::npos) << "nothing to store";
  source->AssignBackgroundImage(Filled(3, 2, clRed).release(), /*copy=*/false);
  source->SetBackgroundStyle(rpbsTiled);
  const std::string written = WrittenProperties(source);
  // The properties written by one cell are read into another, so whatever the second cell shows
  // came from the stream.
  ReadProperties(table->GetCell(0, 1), written);
  TGraphic* read = table->GetCell(0, 1)->GetBackgroundImage();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->ClassName(), "TBitmap");
  EXPECT_EQ(read->Width(), 3);
  EXPECT_EQ(read->Height(), 2);
  EXPECT_EQ(table->GetCell(0, 1)->GetBackgroundStyle(), rpbsTiled);
  // A class no one registered fails the read; with unknown picture formats ignored the picture is
  // skipped with a warning and the rest of the stream still read.
  std::string unknown = written;
  const size_t name = unknown.find("TBitmap");
  ASSERT_NE(name, std::string::npos);
  // The replacement has seven letters like the name it replaces, so the lengths stored in the
  // stream stay right and only the class lookup can fail.
  unknown.replace(name, 7, "TNoSuch");
  EXPECT_THROW(ReadProperties(table->GetCell(0, 2), unknown), ERichPaneError);
  Editor.Doc->SetRPFOptions(Editor.Doc->GetRPFOptions() + TRPFOptions{rpfoIgnoreUnknownPicFmt});
  // The warnings are cleared first, so that the value checked below comes from the next read
  // alone.
  Editor.Doc->SetRPFWarnings(0);
  ReadProperties(table->GetCell(0, 2), unknown);
  EXPECT_EQ(Editor.Doc->GetRPFWarnings(), rpfwUnknownPicFmt);
  EXPECT_EQ(table->GetCell(0, 2)->GetBackgroundImage(), nullptr);
  EXPECT_EQ(table->GetCell(0, 2)->GetBackgroundStyle(), rpbsTiled);
  // A class name longer than any: the stream is damaged.
  std::string damaged = written;
  // The four bytes before the name hold its length. They become 0x7FFFFFFF, lowest byte first, or
  // 2147483647. The count of 4 is passed explicitly to replace exactly those bytes. The option to
  // ignore unknown pictures is still on, so the exception shows that it does not cover a damaged
  // length.
  damaged.replace(name - 4, 4, "\xFF\xFF\xFF\x7F", 4);
  EXPECT_THROW(ReadProperties(table->GetCell(0, 2), damaged), ERichPaneError);
}

}  // namespace
}  // namespace tk::test
