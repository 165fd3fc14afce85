// The table item: the factory's table and its defaults, cell access, colours, the border zones and layout
// lists read before a layout, a table entering a document, parking, the styles its cells use, its RPF
// record, and what its cells answer through it.
#include <gtest/gtest.h>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/ItemRegistry.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/StyleUsage.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/TextStyle.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::test {
namespace {

// Tests the table item in two settings: held by the test itself through TOwned, or added to Host
// with AddTable, which hands its ownership to the document. The second is needed wherever an
// answer depends on the document, such as item numbers, undo, styles in use or the place in the
// view. Most geometry is written into the table, its cells or its FormattingInfo by hand, so
// expected values follow from simple sums without a layout. One test formats Host and then
// compares the cells' places with what the layout produced.
struct TableItem : TGridFixture {
  // A table the host document owns once it is added.
  TRPTableItemInfo* AddTable(int rowCount, int colCount) {
    auto* table = TRPTableItemInfo::CreateWithSize(rowCount, colCount, Host.get());
    Host->AddItem(AnsiString(), table);
    return table;
  }
};

TEST_F(TableItem, FactoryMakesAOneCellTableWithTheDefaults) {
  TOwned<TCustomRPItemInfo> item(CreateItemByStyleNo(rpsnTable, Host.get()));
  auto* table = dynamic_cast<TRPTableItemInfo*>(item.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->StyleNo, rpsnTable);
  EXPECT_EQ(Shape(*table->Rows), "c");
  EXPECT_EQ(Texts(*table->GetCell(0, 0)), "");
  // The links must hold in both directions: the rows know their table, and a cell finds the table
  // through them.
  EXPECT_EQ(table->Rows->OwnerTable, table);
  EXPECT_EQ(table->GetCell(0, 0)->GetTable(), table);
  // The bit marks a table that has not yet entered a document. Loading clears it, and so does
  // being added to one, as later tests show.
  EXPECT_TRUE(table->State & rptsFirstInsertion);
  EXPECT_EQ(table->TextRowSeparator, "\r\n");
  EXPECT_EQ(table->TextColSeparator, "\r\n");
  // 31 is binary 11111, so the five lowest options are on; 3 below is the two lowest.
  EXPECT_EQ(table->Options.Bits(), 31u);
  EXPECT_EQ(table->PrintOptions.Bits(), 3u);
  EXPECT_TRUE(table->VisibleBorders.IsAll(true));
  // -1 means none, here and for the focus and the partial row, because 0 is a real row or column.
  EXPECT_EQ(table->SelStartRow, -1);
  EXPECT_EQ(table->FocusedCol, -1);
  EXPECT_EQ(table->PartialRow, -1);
  // Every published default is what a new table holds, so that streams leave out exactly the defaults.
  int checked = 0;
  for (const TPropInfo* prop : GetPropList(table->ClassType())) {
    // A property without a default has no value to compare.
    if (prop->Default == NoDefault) continue;
    EXPECT_EQ(GetOrdProp(table, prop), prop->Default) << prop->Name;
    ++checked;
  }
  // The count shows that the loop did compare something. A new published property with a default
  // changes this number.
  EXPECT_EQ(checked, 25);
  // The kind is the table's; another class cannot take it.
  EXPECT_THROW(RegisterItemType(rpsnTable, &TRPBreakItemInfo::ClassInfo), ERichPaneError);
}

TEST_F(TableItem, PictureFileNameIsAnExtraStringProperty) {
  TOwned<TRPTableItemInfo> table(TRPTableItemInfo::CreateWithSize(1, 1, Host.get()));
  table->Hint = "tip";
  // Only properties that hold a value are counted: the hint alone gives 1, and the file name
  // raises it to 2.
  EXPECT_EQ(table->GetExtraPropertyCount(), 1);
  EXPECT_TRUE(table->SetStrProperty(FindItemStrPropertyId("filename"), "back.png"));
  EXPECT_EQ(table->BackgroundImageFileName, "back.png");
  EXPECT_EQ(table->GetExtraPropertyCount(), 2);
  AnsiString value;
  EXPECT_TRUE(table->GetStrProperty(FindItemStrPropertyId("hint"), value));
  EXPECT_EQ(value, "tip");
  TMemoryStream s;
  table->SaveExtraProperties(&s);
  // The stream's memory has no terminating zero, so the string is built with its size.
  EXPECT_EQ(std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())),
            "hint=tip\r\nfilename=back.png\r\n");
  table->ReadPropertyLine("filename=other.png");
  EXPECT_EQ(table->BackgroundImageFileName, "other.png");
}

TEST_F(TableItem, LoadingAndPropertyChangesSetTheirBits) {
  TOwned<TRPTableItemInfo> table(TRPTableItemInfo::CreateWithSize(1, 1, Host.get()));
  table->BeforeLoading(TRPLoadFormat::rplfRTF);
  EXPECT_FALSE(table->State & rptsFirstInsertion);
  // State is overwritten so that the comparisons below see exactly the bits the two calls change.
  // The table counts as detached between them: the first clears rptsAttached, the second sets it
  // again together with rptsChanged.
  table->State = rptsAttached;
  table->BeforePropertyChange();
  EXPECT_EQ(table->State, 0);
  table->AfterPropertyChange();
  EXPECT_EQ(table->State, rptsAttached | rptsChanged);
  table->State = 0;
  // 1 is the padding a new table already has.
  table->SetCellPadding(1);
  EXPECT_EQ(table->State, 0) << "an equal value changes nothing";
  table->SetCellPadding(4);
  EXPECT_EQ(table->State, rptsChanged);
}

TEST_F(TableItem, CellsByPosition) {
  TOwned<TRPTableItemInfo> table(TRPTableItemInfo::CreateWithSize(3, 2, Host.get()));
  EXPECT_EQ(Shape(*table->Rows), "c c|c c|c c");
  EXPECT_NE(table->GetCell(2, 1), nullptr);
  // Keeping empty rows and columns leaves the grid at three rows although the second has lost both
  // its cells. Position (1,1) is then covered by the merged cell and gives null, while (3,0) lies
  // outside the grid and throws.
  table->Rows->MergeCells(0, 0, 2, 2, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
  EXPECT_EQ(table->GetCell(1, 1), nullptr);
  EXPECT_THROW(table->GetCell(3, 0), EListError);
  int row, col;
  EXPECT_TRUE(table->FindCellPosition(table->GetCell(2, 1), row, col));
  EXPECT_EQ(row * 10 + col, 21);
  EXPECT_FALSE(table->FindCellPosition(Host.get(), row, col));
  // A failed search resets the position, so the row and column of the search before it do not
  // linger.
  EXPECT_EQ(row, -1);
}

TEST_F(TableItem, CellColourFallsBackToTableParagraphAndDocument) {
  TRPTableItemInfo* table = AddTable(1, 1);
  TRPTableCellData* cell = table->GetCell(0, 0);
  // Each level gets a colour of its own, so the value returned tells which level answered. Setting
  // a level to clNone passes the question on: cell, table, paragraph, document.
  Style->Color = 0x00AA00;
  Style->ParaStyles()->GetItem(0)->Background.Color = 0x0000BB;
  cell->Color = 0x111111;
  EXPECT_EQ(table->GetCellColor(cell), 0x111111);
  EXPECT_EQ(cell->GetColor(), 0x111111);
  cell->Color = clNone;
  EXPECT_EQ(table->GetCellColor(cell), clWindow);
  table->SetColor(clNone);
  EXPECT_EQ(table->GetCellColor(cell), 0x0000BB);
  // A paragraph background still counts as the cell's own fill. Only when the document's colour is
  // all that remains is the cell transparent.
  EXPECT_FALSE(table->IsCellTransparent(cell));
  Style->ParaStyles()->GetItem(0)->Background.Color = clNone;
  EXPECT_EQ(table->GetCellColor(cell), 0x00AA00);
  EXPECT_EQ(table->GetTableColor(/*useDocumentColor=*/false), clNone);
  EXPECT_TRUE(table->IsCellTransparent(cell));
}

// The event binds a method to an object, so the handler has to be a member with exactly the
// event's parameters. It answers through allow, which is passed by reference.
struct TEditingVeto : TObject {
  void Refuse(TRPTableItemInfo*, int, int, bool, bool& allow) { allow = false; }
};

TEST_F(TableItem, CellEditingAsksTheHandler) {
  TOwned<TRPTableItemInfo> table(TRPTableItemInfo::CreateWithSize(1, 1, Host.get()));
  EXPECT_TRUE(table->AllowCellEditing(0, 0, false));
  TEditingVeto veto;
  table->OnCellEditing = TRPCellEditingEvent(&veto, &TEditingVeto::Refuse);
  EXPECT_FALSE(table->AllowCellEditing(0, 0, false));
}

// The layout fills the lists; until then (and after a change of the grid) they may be shorter than the
// grid, and every reader stays inside them.
TEST_F(TableItem, BorderZonesAndLayoutListsStayInsideTheLists) {
  TOwned<TRPTableItemInfo> table(TRPTableItemInfo::CreateWithSize(3, 3, Host.get()));
  // The outer zone is the sum of these three: 1 + 2 + 0 = 3.
  table->BorderWidth = 1;
  table->BorderHSpacing = 2;
  table->CellBorderWidth = 0;
  TRPTableItemFormattingInfo& f = *table->FormattingInfo;
  f.TableWidth = 100;
  f.TableHeight = 60;
  Longint start = 0, centre = 0;
  // The outer zone is 3 wide, centred at 1, and reaches 2 pixels to each side.
  EXPECT_EQ(table->GetBorderColumnAt(3, start, centre), 0);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(centre, 1);
  EXPECT_EQ(table->GetBorderColumnAt(4, start, centre), -1);
  EXPECT_EQ(table->GetBorderColumnAt(101, start, centre), -1);
  // Nothing laid out: no column, no inner border, no right border, and page breaks at the table's end.
  EXPECT_EQ(table->GetColumnAt(10), -1);
  EXPECT_EQ(table->GetBorderColumnAt(99, start, centre), -1);
  EXPECT_EQ(table->GetSoftPageBreakOffset(1), 60);
  EXPECT_EQ(table->GetSoftPageBreakOffset(-1), 60);
  // Two of three columns placed: the border between them is found, the rest is not read.
  f.ColumnLefts.Add(3);
  f.ColumnWidths.Add(40);
  f.ColumnLefts.Add(47);
  f.ColumnWidths.Add(20);
  EXPECT_EQ(table->GetColumnAt(50), 1);
  EXPECT_EQ(table->GetColumnAt(90), -1);
  EXPECT_EQ(table->GetBorderColumnAt(46, start, centre), 1);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(centre, 46);
  EXPECT_EQ(table->GetBorderColumnAt(99, start, centre), -1);
  // One row from 3 to 13: a page break before row 0 falls at its top, 8 is inside it and 30 is
  // below everything placed.
  f.RowTops.Add(3);
  f.RowSizes.Add(10);
  EXPECT_EQ(table->GetSoftPageBreakOffset(0), 3);
  EXPECT_EQ(table->GetRowAt(8), 0);
  EXPECT_EQ(table->GetRowAt(30), -1);
}

TEST_F(TableItem, EnteringADocumentAnnouncesTheCellItemsOnce) {
  Host->Flags = rpdfRootData;
  auto* table = TRPTableItemInfo::CreateWithSize(2, 2, Host.get());
  // Cleared between creating and adding the table, so that only what its entry into the document
  // announces is counted.
  Host->Actions.clear();
  Host->AddItem(AnsiString(), table);
  EXPECT_EQ(table->GetDocument(), Host.get());
  EXPECT_TRUE(table->State & rptsAttached);
  EXPECT_FALSE(table->State & rptsInEditor);
  EXPECT_FALSE(table->State & rptsFirstInsertion);
  EXPECT_FALSE(table->IsInEditor());
  EXPECT_EQ(table->GetMyItemNo(), 0);
  const auto count = [&](TRPItemAction a) {
    return std::count(Host->Actions.begin(), Host->Actions.end(), a);
  };
  // The table itself, then its four cells' items.
  EXPECT_EQ(count(TRPItemAction::rpiaInserting), 5);
  EXPECT_EQ(count(TRPItemAction::rpiaInserted), 5);
  // The cached item number follows the table when items come before it.
  Host->InsertItemAsIs(0, "x", CreateItemByStyleNo(0, Host.get()));
  EXPECT_EQ(table->GetMyItemNo(), 1);
}

TEST_F(TableItem, TableInACellOfATableNotInADocumentWaits) {
  TOwned<TRPTableItemInfo> outer(TRPTableItemInfo::CreateWithSize(1, 1, Host.get()));
  // Created without a parent; it gets its place in the tree when it is added to the cell. Since
  // the outer table is in no document either, its first insertion is still to come.
  auto* inner = TRPTableItemInfo::CreateWithSize(1, 1, nullptr);
  outer->GetCell(0, 0)->AddItem(AnsiString(), inner);
  EXPECT_TRUE(inner->State & rptsFirstInsertion);
  // The level counts the tables around this one, while the depth below counts the table itself and
  // those inside it.
  EXPECT_EQ(inner->GetNestingLevel(), 1);
  EXPECT_EQ(outer->GetNestedDepth(), 2);
  EXPECT_EQ(inner->GetCell(0, 0)->GetAbsoluteRootData(), Host.get());
}

// Tables nest at most rpMaxTableNesting deep, counting the tables around the target and inside the table.
TEST_F(TableItem, NestingIsBoundedByOneConstant) {
  TOwned<TRPTableItemInfo> top(TRPTableItemInfo::CreateWithSize(1, 1, Host.get()));
  TRPTableItemInfo* deepest = top.get();
  // Adds one table fewer than the cap, since the top table counts too; the chain ends exactly at
  // the cap.
  for (int level = 1; level < rpMaxTableNesting; ++level) {
    auto* inner = TRPTableItemInfo::CreateWithSize(1, 1, nullptr);
    ASSERT_TRUE(inner->FitsNestingIn(deepest->GetCell(0, 0)));
    deepest->GetCell(0, 0)->AddItem(AnsiString(), inner);
    deepest = inner;
  }
  EXPECT_EQ(deepest->GetNestingLevel(), rpMaxTableNesting - 1);
  EXPECT_EQ(top->GetNestedDepth(), rpMaxTableNesting);
  TOwned<TRPTableItemInfo> more(TRPTableItemInfo::CreateWithSize(1, 1, nullptr));
  EXPECT_FALSE(more->FitsNestingIn(deepest->GetCell(0, 0)));
  EXPECT_TRUE(more->FitsNestingIn(Host.get()));
  // A table holding another fits one level less deep.
  more->GetCell(0, 0)->AddItem(AnsiString(), TRPTableItemInfo::CreateWithSize(1, 1, nullptr));
  EXPECT_TRUE(more->FitsNestingIn(top->GetCell(0, 0)));
  // One level up from the deepest cell there is room for one more table, but this one now brings
  // two.
  EXPECT_FALSE(more->FitsNestingIn(deepest->Rows->HostData));
  EXPECT_EQ(deepest->GetCell(0, 0)->GetAbsoluteRootData(), Host.get());
}

TEST_F(TableItem, ControlsHostedInCellsAreTheTables) {
  TOwned<TRPTableItemInfo> table(TRPTableItemInfo::CreateWithSize(2, 2, Host.get()));
  // The test does not hold this control, as its item in the cell carries it; the stranger below is
  // in no cell, so the test has to free it.
  auto* control = Create<TComponent>(nullptr);
  TRPTableCellData* cell = table->GetCell(1, 0);
  cell->AddItem(AnsiString(), TRPControlItemInfo::CreateWithControl(cell, control, 0));
  int row, col, itemNo;
  ASSERT_TRUE(table->FindControlCell(control, row, col, itemNo));
  // Row 1, column 0, item 1: the control was added after the text item that the cell already held.
  EXPECT_EQ(row * 100 + col * 10 + itemNo, 101);
  EXPECT_TRUE(table->OwnsControl(control));
  TOwned<TComponent> stranger(Create<TComponent>(nullptr));
  EXPECT_FALSE(table->FindControlCell(stranger.get(), row, col, itemNo));
  EXPECT_EQ(row, -1);
}

TEST_F(TableItem, ParkedTableParksEveryCellAndComesBack) {
  TRPTableItemInfo* table = AddTable(2, 2);
  // The merge leaves a covered position without a cell, so parking and coming back have to cope
  // with a grid that has gaps.
  table->Rows->MergeCells(0, 0, 2, 1, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
  table->MovingToUndoList(0, Host.get());
  EXPECT_EQ(table->GetDocument(), nullptr);
  // While parked, a cell must not reach the table. It finds its document through UndoOwner
  // instead.
  table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
    EXPECT_EQ(cell->GetTable(), nullptr);
    EXPECT_EQ(cell->UndoOwner, Host.get());
  });
  table->MovingFromUndoList(0, Host.get());
  EXPECT_EQ(table->GetDocument(), Host.get());
  EXPECT_EQ(table->Rows->CheckInvariants(), "");
  table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) { EXPECT_EQ(cell->GetTable(), table); });
}

// Without the cells' marks, deleting unused styles would drop styles that only cells use.
TEST_F(TableItem, StylesOfCellItemsAreMarkedAndRenumbered) {
  while (Style->TextStyles()->Count() < 3) Style->TextStyles()->Add();
  for (int i = 1; i < 3; ++i) Style->TextStyles()->GetItem(i)->Standard = false;
  TRPTableItemInfo* table = AddTable(1, 2);
  // No other item uses style 2, so its mark can come only from a search that goes into the cells.
  table->GetCell(0, 1)->GetItem(0)->StyleNo = 2;
  TRPStyleUsageData usage;
  usage.CheckTextStyles = true;
  Host->MarkStylesInUse(&usage);
  EXPECT_TRUE(TRPStyleUsageData::IsMarked(usage.UsedTextStyles, 2));
  EXPECT_FALSE(TRPStyleUsageData::IsMarked(usage.UsedTextStyles, 1));
  // Style 1 goes: style 2 becomes 1.
  usage.UsedTextStyles.SetItem(2, 2);
  Host->UpdateStyles(&usage);
  EXPECT_EQ(table->GetCell(0, 1)->GetItem(0)->StyleNo, 1);
  EXPECT_EQ(table->GetCell(0, 0)->GetItem(0)->StyleNo, 0);
}

TEST_F(TableItem, RPFRecordOfATableWithoutItsDataFailsTheRead) {
  struct Case {
    const char* name;
    std::string record;
  };
  const Case cases[] = {
      {"record without the line 1", "-60 2 0 0 0 0\r\nTRPTableSW\r\n0011\r\n"},
      {"record of the name alone", "-60 1 0 0 0 0\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The damaged table record stands between two good text records. A is kept because it was read
    // before the fault, and B must be missing because reading stops there.
    const std::string data = "-8 1 3\r\n0 1 0 0 0 0\r\nA\r\n" + c.record + "0 1 0 0 0 0\r\nB\r\n";
    TMemoryStream s;
    s.WriteBuffer(data.data(), static_cast<Longint>(data.size()));
    s.SetPosition(0);
    TColor color = clNone;
    EXPECT_FALSE(LoadRPFFromStream(Host.get(), &s, color, nullptr, nullptr));
    EXPECT_EQ(Texts(*Host), "A");
  }
}

TEST_F(TableItem, CellsAnswerThroughTheirTable) {
  TRPTableItemInfo* table = AddTable(2, 2);
  TRPTableCellData* cell = table->GetCell(1, 1);
  // Padding counts on both sides: 50 - 2 x 3 = 44 wide and 40 - 2 x 3 = 34 high. Centred empty
  // content then starts at 34 / 2 = 17, bottom-aligned at 34.
  table->CellPadding = 3;
  cell->Left = 20;
  cell->Top = 30;
  cell->Width = 50;
  cell->Height = 40;
  EXPECT_EQ(cell->GetAreaWidth(), 44);
  EXPECT_EQ(cell->GetAreaHeight(), 34);
  EXPECT_EQ(cell->GetScrollRangeWidth(), 44);
  // The unformatted content is 0 high: centred it starts half the height down, less the padding the
  // origin adds.
  cell->VAlign = rpcTop;
  EXPECT_EQ(cell->GetVAlignOffset(), 0);
  cell->VAlign = rpcMiddle;
  EXPECT_EQ(cell->GetVAlignOffset(), 17);
  cell->VAlign = rpcBottom;
  EXPECT_EQ(cell->GetVAlignOffset(), 34);
  cell->VAlign = rpcTop;
  table->ViewLeft = 5;
  table->ViewTop = 7;
  EXPECT_EQ(cell->GetHOffs(), -(5 + 3 + 20));
  EXPECT_EQ(cell->GetVOffs(), -(7 + 3 + 30));
  TRPStoreSubRPData* location = nullptr;
  // The return value is the table's item number in Host. The location comes back as a new object
  // that says which cell it was.
  EXPECT_EQ(cell->GetParentInfo(location), 0);
  // Takes the object over at once, so that it is freed even when the assertion below leaves the
  // test early.
  TRPOwnedStore owned(location);
  auto* place = dynamic_cast<TRPTableStoreSubRPData*>(location);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->Row * 10 + place->Col, 11);
  // The cell passes the call on to Host with the table's item number, which is why the recorded
  // item is 0.
  cell->DoControlAction(TRPControlAction::rpcaRemove, 0, nullptr);
  EXPECT_EQ(Host->ControlActionItems, std::vector<int>{0});
  cell->SetFocusedItemNo(0);
  EXPECT_EQ(table->FocusedRow * 10 + table->FocusedCol, 11);
  EXPECT_EQ(Host->FocusedItemNo, 0);
}

TEST(TableVAlignShift, MovesContentDownByItsAlignmentAndUpWhenItOverflows) {
  struct Case {
    // The shift is the free height, halved when centred: (41 - 10) / 2 = 15.5 gives 15, and (40 -
    // 50) / 2 = -5 moves content that is too tall upwards. The 64-bit inputs may exceed the 32-bit
    // result, which then stops at INT32_MAX.
    Int64 content, height;
    TRPCellVAlign vAlign;
    Longint shift;
  } const cases[] = {
      {10, 40, rpcTop, 0},      {10, 40, rpcMiddle, 15},
      {10, 40, rpcBottom, 30},  {10, 41, rpcMiddle, 15},
      {50, 40, rpcMiddle, -5},  {50, 40, rpcBottom, -10},
      {10, 40, rpcVDefault, 0}, {0, Int64{INT32_MAX} * 3, rpcBottom, INT32_MAX},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetVAlignShift(c.content, c.height, c.vAlign), c.shift)
        << c.content << " in " << c.height << " aligned " << int(c.vAlign);
}

TEST_F(TableItem, CellContentStartsAtTheTablesPlaceInTheFormattedDocument) {
  // A line above the table gives it a vertical place other than 0, so a forgotten item offset
  // would show.
  Host->AddText("ab", 0, 0);
  TRPTableItemInfo* table = AddTable(1, 2);
  table->FormattingInfo->TableWidth = 60;
  table->FormattingInfo->TableHeight = 30;
  TRPTableCellData* cell = table->GetCell(0, 1);
  cell->Left = 30;
  cell->Top = 2;
  cell->Width = 28;
  cell->Height = 26;
  Longint x = -1, y = -1;
  cell->GetDrawOrigin(x, y);
  EXPECT_EQ(x * 1000 + y, 0) << "not formatted: no place yet";
  Host->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
               /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
  Longint itemX = 0, itemY = 0;
  ASSERT_TRUE(Host->GetItemPosition(1, itemX, itemY));
  EXPECT_GT(itemY, 0);
  // Formatting laid the table out: the cell is where the layout put it.
  EXPECT_GT(cell->Left, 2);
  cell->GetDrawOrigin(x, y);
  // The 1 is the table's default cell padding.
  EXPECT_EQ(x, itemX + cell->Left + 1);
  EXPECT_EQ(y, itemY + cell->Top + 1);
  cell->GetOriginOffset(x, y);
  EXPECT_EQ(x, itemX + cell->Left + 1);
  // Invalidating a draw item of the cell first takes the table's place in the scrolled view.
  Host->VOffs = 5;
  // GetVOffs computes from the stored ViewLeft and ViewTop, so they have to be refreshed before a
  // draw item's rectangle is worked out; scrolling by 5 moves the table's top to itemY - 5.
  cell->BeforeInvalidateDrawItem(0);
  EXPECT_EQ(table->ViewLeft, itemX);
  EXPECT_EQ(table->ViewTop, itemY - 5);
  EXPECT_EQ(cell->GetVOffs(), -(itemY - 5 + 1 + cell->Top));
}

TEST_F(TableItem, HugeSizesSaturate) {
  TRPTableItemInfo* table = AddTable(1, 1);
  TRPTableCellData* cell = table->GetCell(0, 0);
  // The exact results lie outside 32 bits: the width INT32_MIN less twice INT32_MAX, the offset
  // minus the sum of two INT32_MAX. They must stop at the limit instead of wrapping round to the
  // other sign.
  table->CellPadding = INT32_MAX;
  cell->Left = INT32_MAX;
  cell->Width = INT32_MIN;
  cell->Height = INT32_MIN;
  cell->VAlign = rpcBottom;
  EXPECT_EQ(cell->GetAreaWidth(), INT32_MIN);
  EXPECT_EQ(cell->GetHOffs(), INT32_MIN);
  EXPECT_EQ(cell->GetVAlignOffset(), INT32_MIN);
}

TEST_F(TableItem, CellOfATableInNoDocumentHasNoMarkers) {
  // With no parent there is no document to keep the markers, so the answer is null even when
  // creating them is allowed.
  TOwned<TRPTableItemInfo> table(TRPTableItemInfo::CreateWithSize(1, 1, nullptr));
  EXPECT_EQ(table->GetCell(0, 0)->GetMarkers(/*allowCreate=*/true), nullptr);
}

}  // namespace
}  // namespace tk::test
