// The table's published properties: stored as they are while the table is built, one undo step each in an
// editing document, and nothing recorded for a value the table already has.
#include <gtest/gtest.h>

#include <functional>

#include "richtext/editing/UndoRecords.h"
#include "richtext/editing/tests/TestEditData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"
#include "toolkit/classes/PropAccess.h"

namespace tk::test {
namespace {

// A 2 x 2 table with a text in each cell in an editing document, between two paragraphs.
struct TableProperties : ::testing::Test {
  // Members are initialised in declaration order, and each of these three reads the one before it:
  // Doc comes from Edit, and Table is created for Doc. Reordering them would read an uninitialised
  // pointer.
  TEditFixture Edit;
  TRPEditRPData* Doc = Edit.Doc.get();
  // Stays a raw pointer that the fixture does not delete; the constructor hands it to the document
  // through AddItem.
  TRPTableItemInfo* Table = TRPTableItemInfo::CreateWithSize(2, 2, Doc);

  TableProperties() {
    Doc->AddText("before", 0, 0);
    Doc->AddItem(AnsiString(), Table);
    Doc->AddText("after", 0, 0);
    Edit.Format();
  }
  // Replays the newest step on the undo list; the tests expect it to move to the redo list, so the
  // two counts swap between 1 and 0.
  void Undo() { Doc->UndoList->Undo(Doc); }
  void Redo() { Doc->RedoList->Redo(Doc); }
};

// One row of the parameterised test. Name serves both to read the property back through GetOrdProp
// and to name the generated test, so it has to be the published name, unique in the table and a
// valid identifier.
struct PropertyCase {
  const char* Name;
  std::function<void(TRPTableItemInfo&, Longint)> Set;
  Longint NewValue;
  // Compared with the flags stored in the undo record. A vertical spacing, for example, expects
  // false and true: the table's size changes but the document's width does not.
  bool AffectsWidth, AffectsSize;
  // Whether setting the value the table has asks for a layout: the background's style changes nothing.
  bool EqualValueFlagsChange = true;
};

// Gives setters of different argument types one signature. The value is cast on the way in, so 1
// reaches SetHOutermostRule as true, and GetOrdProp must then read it back as 1.
#define SETTER(setter, type) [](TRPTableItemInfo& t, Longint v) { t.setter(static_cast<type>(v)); }

// Each new value has to differ from what a freshly created table holds, otherwise the test stops
// at its first assertion.
const PropertyCase kProperties[] = {
    {"BestWidth", SETTER(SetBestWidth, TRPHTMLLength), -50, true, true},
    {"BorderColor", SETTER(SetBorderColor, TColor), clRed, false, false},
    {"BorderHSpacing", SETTER(SetBorderHSpacing, Longint), 7, true, true},
    {"BorderLightColor", SETTER(SetBorderLightColor, TColor), clBlue, false, false},
    {"BorderStyle", SETTER(SetBorderStyle, TRPTableBorderStyle), rptbColor, false, false},
    {"BorderVSpacing", SETTER(SetBorderVSpacing, Longint), 9, false, true},
    {"BorderWidth", SETTER(SetBorderWidth, Longint), 3, true, true},
    {"CellBorderColor", SETTER(SetCellBorderColor, TColor), clGreen, false, false},
    {"CellBorderLightColor", SETTER(SetCellBorderLightColor, TColor), clYellow, false, false},
    {"CellBorderStyle", SETTER(SetCellBorderStyle, TRPTableBorderStyle), rptbRaisedColor, false, false},
    {"CellBorderWidth", SETTER(SetCellBorderWidth, Longint), 2, true, true},
    {"CellHSpacing", SETTER(SetCellHSpacing, Longint), 5, true, true},
    {"CellPadding", SETTER(SetCellPadding, Longint), 6, true, true},
    {"CellVSpacing", SETTER(SetCellVSpacing, Longint), 8, false, true},
    {"Color", SETTER(SetColor, TColor), clAqua, false, false},
    {"HeadingRowCount", SETTER(SetHeadingRowCount, Longint), 1, false, false},
    {"HOutermostRule", SETTER(SetHOutermostRule, bool), 1, false, false},
    {"HRuleColor", SETTER(SetHRuleColor, TColor), clMaroon, false, false},
    {"HRuleWidth", SETTER(SetHRuleWidth, Longint), 4, false, false},
    {"VOutermostRule", SETTER(SetVOutermostRule, bool), 1, false, false},
    {"VRuleColor", SETTER(SetVRuleColor, TColor), clNavy, false, false},
    {"VRuleWidth", SETTER(SetVRuleWidth, Longint), 4, false, false},
    {"BackgroundStyle", SETTER(SetBackgroundStyle, TRPItemBackgroundStyle), rpbsTiled, false, false, false},
};

#undef SETTER

// Joins the fixture to the parameter interface, so each property starts with its own document and
// empty undo list.
class EveryProperty : public TableProperties, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(EveryProperty, IsOneUndoStepInAnEditorThatUndoAndRedoReplay) {
  const PropertyCase& p = GetParam();
  const Int64 old = GetOrdProp(Table, p.Name);
  // With equal values the setter would record no step, and the checks below would fail for a
  // misleading reason.
  ASSERT_NE(old, p.NewValue);
  p.Set(*Table, p.NewValue);
  EXPECT_EQ(GetOrdProp(Table, p.Name), p.NewValue);
  // A count of exactly 1 also shows that building the fixture's document left no steps behind.
  ASSERT_EQ(Doc->UndoList->Count(), 1);
  const TRPUndoInfos* group = Doc->UndoList->LastGroup();
  EXPECT_EQ(group->UndoType, TRPUndoType::rputModifyItem);
  ASSERT_EQ(group->Count(), 1);
  auto* record = dynamic_cast<TRPUndoModifyItemIntProperty*>(group->Records(0));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->PropertyName, p.Name);
  EXPECT_EQ(record->AffectsDocWidth, p.AffectsWidth);
  EXPECT_EQ(record->AffectsSize, p.AffectsSize);
  EXPECT_TRUE(Table->State & rptsAttached);
  // The second round matters because it replays records that the first undo and redo produced, not
  // the one the setter made.
  for (int round = 0; round < 2; ++round) {
    Undo();
    EXPECT_EQ(GetOrdProp(Table, p.Name), old) << "round " << round;
    EXPECT_EQ(Doc->UndoList->Count(), 0);
    EXPECT_EQ(Doc->RedoList->Count(), 1);
    Redo();
    EXPECT_EQ(GetOrdProp(Table, p.Name), p.NewValue) << "round " << round;
    EXPECT_EQ(Doc->UndoList->Count(), 1);
    EXPECT_EQ(Doc->RedoList->Count(), 0);
  }
  EXPECT_TRUE(Table->State & rptsAttached);

  // The value it has again: no step, but the table is laid out again.
  Table->State &= ~rptsChanged;
  // The flag was cleared just above, so if it is set afterwards this call set it. Only the
  // BackgroundStyle row expects it to stay clear.
  p.Set(*Table, p.NewValue);
  EXPECT_EQ(Doc->UndoList->Count(), 1);
  EXPECT_EQ(static_cast<bool>(Table->State & rptsChanged), p.EqualValueFlagsChange);
}

// The name generator replaces the default numeric suffix, so a failure names the property instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Table, EveryProperty, ::testing::ValuesIn(kProperties),
                         [](const ::testing::TestParamInfo<PropertyCase>& info) { return info.param.Name; });

TEST_F(TableProperties, TableBeingBuiltStoresWithoutUndoOrFormatting) {
  // A table an import builds: made for the document, not yet in it.
  TOwned<TRPTableItemInfo> built(TRPTableItemInfo::CreateWithSize(1, 2, Doc));
  // Height and change count are taken before the setters run, so the comparisons at the end catch
  // any layout or change notice that reached the document.
  const Longint height = Doc->DocumentHeight;
  const int changes = Edit.Host.Changes;
  built->State &= ~rptsChanged;
  built->SetCellPadding(5);
  built->SetBorderWidth(2);
  EXPECT_EQ(built->CellPadding, 5);
  EXPECT_EQ(built->BorderWidth, 2);
  EXPECT_TRUE(built->State & rptsChanged);
  EXPECT_EQ(Doc->UndoList->Count(), 0);
  EXPECT_EQ(Edit.Host.Changes, changes);
  EXPECT_EQ(Doc->DocumentHeight, height);
}

TEST_F(TableProperties, InADocumentThatKeepsNoUndoTheValueIsStored) {
  // With a limit of 0 the list must stay empty after the setter, yet the value must still arrive.
  Doc->UndoList->Limit = 0;
  Table->SetBorderWidth(4);
  EXPECT_EQ(Table->BorderWidth, 4);
  EXPECT_EQ(Doc->UndoList->Count(), 0);
  EXPECT_TRUE(Table->State & rptsAttached);

  TOwned<THostDoc> viewer(Create<THostDoc>());
  // The viewer borrows the fixture's style. As a local it goes before the Edit member that holds
  // that style.
  viewer->Style = Edit.Style.get();
  auto* table = TRPTableItemInfo::CreateWithSize(1, 1, viewer.get());
  viewer->AddItem(AnsiString(), table);
  table->SetCellHSpacing(11);
  EXPECT_EQ(table->CellHSpacing, 11);
  EXPECT_TRUE(table->State & rptsAttached);
}

TEST_F(TableProperties, SameBackgroundPictureOrStyleDoesNothing) {
  Table->State &= ~rptsChanged;
  // Passes back exactly what the getter returned, so neither call changes anything; the cleared
  // flag then shows that no layout was asked for either.
  Table->SetBackgroundImage(Table->GetBackgroundImage());
  Table->SetBackgroundStyle(Table->GetBackgroundStyle());
  EXPECT_EQ(Doc->UndoList->Count(), 0);
  EXPECT_FALSE(Table->State & rptsChanged);
}

TEST_F(TableProperties, AnUnpublishedNameFailsAndLeavesTheTableAttached) {
  // The exception leaves the setter midway, and the flag must still be set afterwards.
  EXPECT_ANY_THROW(Table->SetIntPropertyUndoable("NoSuchProperty", 1, false, false));
  EXPECT_TRUE(Table->State & rptsAttached);
  // The counterpart for a table in no document: its flag must be clear after the failure, so an
  // error path that simply set the flag would pass the first half and fail here.
  TOwned<TRPTableItemInfo> built(TRPTableItemInfo::CreateWithSize(1, 1, Doc));
  EXPECT_ANY_THROW(built->SetIntPropertyUndoable("NoSuchProperty", 1, false, false));
  EXPECT_FALSE(built->State & rptsAttached);
}

}  // namespace
}  // namespace tk::test
