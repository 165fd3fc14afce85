// The background style of cells and tables in every build: kept, published with its default, and
// exchanged between backgrounds; the host build has no pictures, so there is never a background object.
#include <gtest/gtest.h>

#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/classes/PropInfo.h"

namespace tk::test {
namespace {

struct BackgroundStyle : TGridFixture {};

TEST_F(BackgroundStyle, IsAPublishedPropertyOfCellsAndTables) {
  TOwned<TRPTableItemInfo> table(TRPTableItemInfo::CreateWithSize(1, 1, Host.get()));
  TRPTableCellData* cell = table->GetCell(0, 0);
  for (TPersistent* owner : {static_cast<TPersistent*>(table.get()), static_cast<TPersistent*>(cell)}) {
    const TPropInfo* prop = GetPropInfo(owner, "BackgroundStyle");
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->Default, rpbsColor);
    SetOrdProp(owner, prop, rpbsCentered);
    EXPECT_EQ(GetOrdProp(owner, prop), rpbsCentered);
  }
  EXPECT_EQ(table->GetBackgroundStyle(), rpbsCentered);
  EXPECT_EQ(cell->GetBackgroundStyle(), rpbsCentered);
  EXPECT_TRUE(table->State & rptsChanged) << "the table asks for a new layout";
  TRPItemBackground other;
  other.Swap(cell->Background);
  EXPECT_EQ(other.GetStyle(), rpbsCentered);
  EXPECT_EQ(cell->GetBackgroundStyle(), rpbsColor);
}

}  // namespace
}  // namespace tk::test
