// Where a document draws the automatic page breaks that a pagination gave it, and that clearing the
// document drops them.
#include <gtest/gtest.h>

#include "richtext/layout/tests/TestFormattedData.h"

namespace tk {
namespace {

using test::TFormatFixture;

// A 30 × 40 block whose own page breaks fall every 10 pixels down from its top.
class TBlock : public TRPRectItemInfo {
 public:
  explicit TBlock(TCustomRPData* d) : TRPRectItemInfo(d) { StyleNo = rpsnHotspot; }
  Longint GetWidth() const override { return 30; }
  Longint GetHeight() const override { return 40; }
  Longint GetSoftPageBreakOffset(Longint n) const override { return 10 * n; }
};

TEST(SoftPageBreaks, AreDrawnAtTheTopOfTheirLineOrInsideTheirItem) {
  TFormatFixture f;
  f.Doc->AreaWidth = 50;
  f.Doc->TopMargin = 5;
  f.Doc->AddText("aaa bbb ccc", 0, 0);  // three lines of 16 pixels from y 5
  f.Doc->AddItem("", Create<TBlock>(f.Doc.get()));
  f.Format();
  ASSERT_EQ(f.Doc->DrawItems.Count(), 4);
  const Longint blockTop = f.Doc->DrawItems[3]->Top;
  f.Doc->SoftPageBreaks = {{1, 0, 5, -1}, {2, 0, 9, -1}, {3, 1, 0, 2}, {4, 7, 1, -1}};
  EXPECT_EQ(f.Doc->GetSoftPageBreakY(0), 21) << "before the second word: the second line's top";
  EXPECT_EQ(f.Doc->GetSoftPageBreakY(1), 37) << "before the third word";
  EXPECT_EQ(f.Doc->GetSoftPageBreakY(2), blockTop + 20) << "inside the block, its own offset";
  EXPECT_EQ(f.Doc->GetSoftPageBreakY(3), -1) << "an item the document does not have";
  f.Doc->Clear();
  EXPECT_TRUE(f.Doc->SoftPageBreaks.empty());
  EXPECT_FALSE(f.Doc->ClearSoftPageBreaks());
}

}  // namespace
}  // namespace tk
