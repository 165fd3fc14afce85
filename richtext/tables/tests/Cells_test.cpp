// Cells: what a new cell holds, what its content says, copied attributes, alignment, the options it
// answers, and a cell parked in the undo list.
#include <gtest/gtest.h>

#include "richtext/model/ParaStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/TextStyle.h"
#include "richtext/tables/tests/GridFixture.h"
#include "richtext/tables/tests/PropertyStreams.h"
#include "toolkit/classes/PropAccess.h"

namespace tk::test {
namespace {

using Cells = TGridFixture;

// Type writes through item 0, so the cell still has its single item afterwards. With empty text
// and style 0 both forms of HasData say no; one letter is enough for both to say yes.
TEST_F(Cells, NewCellHoldsOneEmptyItemAndNoDataUntilTyped) {
  Make(1, 1);
  TRPTableCellData* cell = Cell(0, 0);
  ASSERT_EQ(cell->GetItemCount(), 1);
  EXPECT_EQ(cell->GetItemText(0), "");
  EXPECT_EQ(cell->GetItem(0)->StyleNo, 0);
  EXPECT_EQ(cell->GetItem(0)->ParaNo, 0);
  EXPECT_EQ(cell->State, 0u);
  EXPECT_FALSE(cell->HasData(true));
  EXPECT_FALSE(cell->HasData(false));
  Type(0, 0, "x");
  EXPECT_TRUE(cell->HasData(true));
  EXPECT_TRUE(cell->HasData(false));
}

// HasData(true) also counts the style number of an item without text, while HasData(false) does
// not. A caller must pick the argument by whether losing that style would matter.
TEST_F(Cells, EmptyItemOfAnotherStyleIsDataOnlyForSaving) {
  Make(1, 1);
  Cell(0, 0)->GetItem(0)->StyleNo = 3;
  EXPECT_TRUE(Cell(0, 0)->HasData(true));
  EXPECT_FALSE(Cell(0, 0)->HasData(false));
  // Clear drops the style 3 together with the content, so even the stricter question is answered
  // no again.
  Cell(0, 0)->Clear();
  EXPECT_FALSE(Cell(0, 0)->HasData(true));
}

// The two divisors split a size among several copies: -50 / 2 gives -25, a percentage that stays
// one, and 31 / 2 gives 15, the odd unit being dropped.
TEST_F(Cells, CopiedAttributesDivideTheSizesTowardsZero) {
  Make(1, 2);
  TRPTableCellData* source = Cell(0, 0);
  source->BestWidth = -50;
  source->BestHeight = 31;
  source->Color = 0x123456;
  source->VAlign = rpcBottom;
  source->Hint = "hint";
  source->VisibleBorders.SetValues(/*left=*/true, /*top=*/false, /*right=*/true, /*bottom=*/false);
  // The span is written straight into the field, without a merge, so the grid no longer fits its
  // spans and this test must not ask for the invariants.
  source->RowSpan = 2;
  TRPTableCellData* copy = Cell(0, 1);
  copy->CopyCellAttributes(source, /*withSizes=*/true, 2, 2);
  EXPECT_EQ(copy->BestWidth, -25);
  EXPECT_EQ(copy->BestHeight, 15);
  EXPECT_EQ(copy->Color, 0x123456);
  EXPECT_EQ(copy->VAlign, rpcBottom);
  EXPECT_EQ(copy->Hint, "hint");
  EXPECT_TRUE(
      copy->VisibleBorders.IsEqualToValues(/*left=*/true, /*top=*/false, /*right=*/true, /*bottom=*/false));
  // A span says which positions a cell covers, so it is not an attribute to copy: a copied 2 would
  // claim a row that the target does not cover.
  EXPECT_EQ(copy->RowSpan, 1);
  // 7 is neither the source's -50 nor its half, so it survives only if withSizes=false really
  // leaves the sizes alone.
  copy->BestWidth = 7;
  copy->CopyCellAttributes(source, /*withSizes=*/false, 2, 2);
  EXPECT_EQ(copy->BestWidth, 7);
}

// The answer is looked up in three steps: the cell's own alignment, then the row's default, and
// the middle when the row's is rpcVDefault too.
TEST_F(Cells, DefaultAlignmentFollowsTheRow) {
  Make(1, 1);
  TRPTableCellData* cell = Cell(0, 0);
  EXPECT_EQ(cell->GetRealVAlign(), rpcTop);  // a new row aligns to the top
  Rows->GetRow(0)->DefaultVAlign = rpcVDefault;
  EXPECT_EQ(cell->GetRealVAlign(), rpcMiddle);
  Rows->GetRow(0)->DefaultVAlign = rpcBottom;
  EXPECT_EQ(cell->GetRealVAlign(), rpcBottom);
  // Here the row still says bottom, which shows that an alignment set on the cell wins over it.
  cell->VAlign = rpcTop;
  EXPECT_EQ(cell->GetRealVAlign(), rpcTop);
}

// A cell takes its options from the document around the table but masks out one of them; the
// second option shows that the others still pass through.
TEST_F(Cells, OptionsNeverHoldClientTextWidth) {
  Make(1, 1);
  Host->Options = TRPOptions{rpoClientTextWidth, rpoAllowSelection};
  EXPECT_FALSE(Cell(0, 0)->GetOptions().Contains(rpoClientTextWidth));
  EXPECT_TRUE(Cell(0, 0)->GetOptions().Contains(rpoAllowSelection));
}

TEST_F(Cells, FlagsAreTheListsAndCannotBeSet) {
  Make(1, 1);
  EXPECT_EQ(Cell(0, 0)->GetFlags(), 0x0412);
  EXPECT_EQ(Cell(0, 0)->GetParentData(), Host.get());
  EXPECT_EQ(Cell(0, 0)->GetRootData(), Host.get());
  EXPECT_EQ(Cell(0, 0)->GetRPStyle(), Style.get());
  try {
    Cell(0, 0)->SetFlags(0);
    FAIL() << "no error";
  } catch (const ERichPaneError& e) {
    EXPECT_STREQ(e.what(), "This method is not supported for TRPItemFormattedData");
  }
}

// Parking cuts the cell off from its row, and the document given to MoveToUndoList takes the
// table's place: options are read from it and item actions go to it. The test uses a second
// document so that answers from Host would show.
TEST_F(Cells, ParkedCellHasNoTableOrMarkersAndForwardsItemActions) {
  Make(1, 1);
  TOwned<THostDoc> other(MakeHost());
  other->Options = TRPOptions{rpoClientTextWidth, rpoShowCheckpoints};
  TRPTableCellData* cell = Cell(0, 0);
  // PutCellAt does not free the cell it replaces. The slot has to be emptied before the owner
  // below takes the pointer, or the row and the owner would both free the cell.
  Rows->GetRow(0)->PutCellAt(0, nullptr);
  TOwned<TRPTableCellData> owned(cell);
  cell->MoveToUndoList(other.get());
  EXPECT_EQ(cell->GetRow(), nullptr);
  EXPECT_EQ(cell->GetTable(), nullptr);
  EXPECT_EQ(cell->GetMarkers(true), nullptr);
  EXPECT_TRUE(cell->GetOptions().Contains(rpoShowCheckpoints));
  EXPECT_FALSE(cell->GetOptions().Contains(rpoClientTextWidth));
  AnsiString text;
  cell->DoItemAction(TRPItemAction::rpiaInserted, cell->GetItem(0), text, cell);
  ASSERT_EQ(other->Actions.size(), 1u);
  EXPECT_EQ(other->Actions[0], TRPItemAction::rpiaInserted);
  // The way back mirrors the way out: the cell first leaves the undo state, then release() hands
  // ownership to the row, and PutCellAt links the cell to that row again.
  cell->MoveFromUndoList();
  Rows->GetRow(0)->PutCellAt(0, owned.release());
  EXPECT_EQ(cell->GetRow(), Rows->GetRow(0));
  EXPECT_EQ(Rows->CheckInvariants(), "");
}

// With no text the indents alone set the minimum: 10 + 5 = 15. A device of 192 pixels per inch
// doubles that to 30. The column takes the larger of its two cells, 15 against 0.
TEST_F(Cells, EmptyCellIsAsNarrowAsItsParagraphsIndents) {
  Make(2, 1);
  TParaInfo* para = Style->ParaStyles()->Add();
  para->LeftIndent = 10;
  para->RightIndent = 5;
  Cell(0, 0)->GetItem(0)->ParaNo = Style->ParaStyles()->Count() - 1;
  EXPECT_EQ(Cell(0, 0)->GetContentMinWidth(nullptr, nullptr), 15);
  TRPScreenAndDevice res;
  res.ppixDevice = 192;
  EXPECT_EQ(Cell(0, 0)->GetContentMinWidth(&res, nullptr), 30);
  EXPECT_EQ(Rows->GetColumnMinWidth(0, nullptr, nullptr), 15);
  Cell(1, 0)->Clear();
  EXPECT_EQ(Cell(1, 0)->GetContentMinWidth(nullptr, nullptr), 0);
}

// The height is the larger of content and best height: 35 against 20 gives 35, 35 against 50 gives
// 50. DocumentHeight is set by hand in place of formatting.
TEST_F(Cells, ContentHeightIsAtLeastTheBestHeight) {
  Make(1, 2);
  TRPTableCellData* cell = Cell(0, 0);
  cell->DocumentHeight = 35;
  EXPECT_EQ(cell->GetContentHeight(false), 35);
  cell->BestHeight = 20;
  EXPECT_EQ(cell->GetContentHeight(false), 35);
  EXPECT_EQ(cell->GetContentHeight(true), 20);  // the content is not asked
  cell->BestHeight = 50;
  EXPECT_EQ(Rows->GetRow(0)->GetContentHeight(false), 50);
  EXPECT_EQ(Rows->GetRow(0)->GetMaxBestHeight(), 50);
  // With both heights at 0 nothing but the row's own minimum of 10 is left to answer.
  cell->BestHeight = 0;
  cell->DocumentHeight = 0;
  EXPECT_EQ(Rows->GetRow(0)->GetContentHeight(false), 10);  // never 0 high
}

// Protection belongs to the text style, not to the cell: the empty item uses style 0, so changing
// that style changes the answer for a cell nobody touched.
TEST_F(Cells, DeleteProtectionOfTheContent) {
  Make(1, 1);
  EXPECT_TRUE(HasNoDeleteProtectedItems(Cell(0, 0)));
  (*Style->TextStyles())[0]->Protection.Include(rpprDeleteProtect);
  EXPECT_FALSE(HasNoDeleteProtectedItems(Cell(0, 0)));
}

// Streaming leaves out a property that equals its declared default, so a new cell must start with
// exactly these values; otherwise a cell would read back different from the one written.
TEST_F(Cells, PublishedPropertiesByNameWithTheirDefaults) {
  Make(1, 1);
  TRPTableCellData* cell = Cell(0, 0);
  for (const char* name : {"Color", "BorderColor", "BorderLightColor", "BestWidth", "BestHeight", "VAlign"}) {
    const TPropInfo* prop = GetPropInfo(cell, name);
    ASSERT_NE(prop, nullptr) << name;
    EXPECT_EQ(GetOrdProp(cell, prop), prop->Default) << name << " of a new cell";
  }
  for (const char* name : {"BackgroundImageFileName", "Hint"}) EXPECT_EQ(GetStrProp(cell, name), "") << name;
  const TPropInfo* borders = GetPropInfo(cell, "VisibleBorders");
  ASSERT_NE(borders, nullptr);
  // The borders are an object without an ordinal default, so a stored test decides: nothing is
  // written until one side is switched off.
  EXPECT_FALSE(IsStoredProp(cell, borders));
  cell->VisibleBorders.Left = false;
  EXPECT_TRUE(IsStoredProp(cell, borders));
  SetOrdProp(cell, "BestWidth", -30);
  EXPECT_EQ(cell->BestWidth, -30);
}

TEST_F(Cells, ContentTravelsAsDataOnlyWhenItSaysSomething) {
  Make(1, 3);
  const std::string empty = WrittenProperties(Cell(0, 0));
  EXPECT_EQ(empty.find("Data"), std::string::npos);
  Type(0, 0, "cell text");
  Cell(0, 0)->BestWidth = 120;
  const std::string written = WrittenProperties(Cell(0, 0));
  ReadProperties(Cell(0, 1), written);
  EXPECT_EQ(Texts(*Cell(0, 1)), "cell text");
  EXPECT_EQ(Cell(0, 1)->BestWidth, 120);
  // Content that claims more than it holds: the read fails and the cell stays whole.
  const size_t data = written.find("Data");
  ASSERT_NE(data, std::string::npos);
  std::string damaged = written;
  // Offset 9 passes the four letters of the name and the five bytes that precede the binary
  // content.
  damaged.replace(data + 9, 4, "\xFF\xFF\xFF\x00", 4);  // the RPF's own length, inside the binary value
  // The cell starts with text so that the state after the failed read can be told apart: the old
  // text is gone, and one empty item remains, as in a new cell.
  Type(0, 2, "before");
  EXPECT_THROW(ReadProperties(Cell(0, 2), damaged), ERichPaneError);
  EXPECT_EQ(Cell(0, 2)->GetItemCount(), 1);
  EXPECT_FALSE(Cell(0, 2)->HasData(true));
}

// The second argument pair is the item and the hint it already has; the cell's hint fills in only
// when that one is empty.
TEST_F(Cells, ItemsWithoutAHintShowTheCells) {
  Make(1, 1);
  TRPTableCellData* cell = Cell(0, 0);
  cell->Hint = "cell";
  EXPECT_EQ(cell->DoItemHint(cell, 0, ""), "cell");
  EXPECT_EQ(cell->DoItemHint(cell, 0, "own"), "own");
}

// The row decides first: (1, 5) comes before (2, 0) although its column is larger. Within one row
// the column decides, so (1, 5) comes after (1, 3).
TEST_F(Cells, PlacesCompareByRowThenColumn) {
  TOwned<TRPTableStoreSubRPData> a(Create<TRPTableStoreSubRPData>(1, 5));
  TOwned<TRPStoreSubRPData> b(a->Duplicate());
  EXPECT_EQ(a->Compare(b.get()), 0);
  TOwned<TRPTableStoreSubRPData> c(Create<TRPTableStoreSubRPData>(2, 0));
  EXPECT_LT(a->Compare(c.get()), 0);
  TOwned<TRPTableStoreSubRPData> d(Create<TRPTableStoreSubRPData>(1, 3));
  EXPECT_GT(a->Compare(d.get()), 0);
}

}  // namespace
}  // namespace tk::test
