// Linear character positions: the text and length a document gives as one string, positions of carets
// there and back, nested documents, and ranges of the text.
#include "richtext/layout/LinearPositions.h"

#include <gtest/gtest.h>

#include "richtext/model/TabItemInfo.h"
#include "richtext/model/tests/GridItem.h"
#include "richtext/model/tests/RPTestData.h"

namespace tk {
namespace {

using test::TDocFixture;

// Adds a text item; `joins` continues the line of the item before.
void AddRun(TCustomRPData& d, const char* text, bool joins) {
  d.AddText(text, 0, 0);
  d.GetItem(d.GetItemCount() - 1)->SetJoinsPrevious(joins);
}

// A non-text item of one place, as a picture is.
TCustomRPItemInfo* NewPlace(TCustomRPData* d) {
  auto* item = Create<TRPRectItemInfo>(d);
  item->StyleNo = rpsnPicture;
  return item;
}

void AddJoined(TCustomRPData& d, TCustomRPItemInfo* item) {
  d.AddItem("", item);
  item->SetJoinsPrevious(true);
}

// x, a grid of two cells ("c0"; a list marker and "c1"), y.
using GridFixture = test::TGridDocFixture;

TEST(LinearPositions, TextAndLengthOfFlatDocuments) {
  struct Case {
    const char* Name;
    void (*Build)(TCustomRPData&);
    const char16_t* Text;
  };
  const Case cases[] = {
      {"two paragraphs", [](TCustomRPData& d) { AddRun(d, "ab", false), AddRun(d, "cd", false); }, u"ab\rcd"},
      {"a picture inside a line counts one blank",
       [](TCustomRPData& d) {
         AddRun(d, "a", false);
         AddJoined(d, NewPlace(&d));
         AddRun(d, "b", true);
       },
       u"a b"},
      {"a tab item",
       [](TCustomRPData& d) {
         AddRun(d, "a", false);
         AddJoined(d, Create<TRPTabItemInfo>(&d));
       },
       u"a\t"},
      {"an empty line",
       [](TCustomRPData& d) { AddRun(d, "a", false), AddRun(d, "", false), AddRun(d, "b", false); },
       u"a\r\rb"},
      {"no items", [](TCustomRPData&) {}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDocFixture f;
    c.Build(*f.Doc);
    const std::u16string expected(c.Text);
    EXPECT_EQ(LinearText(f.Doc.get(), 0, -1), expected);
    EXPECT_EQ(LinearTextLength(f.Doc.get()), static_cast<int>(expected.size()));
  }
}

TEST(LinearPositions, NestedDocumentsBreakBeforeEachCellAndAfterTheTable) {
  GridFixture f;
  const std::u16string expected = u"x\r\rc0\r c1\r\ry";
  EXPECT_EQ(LinearText(f.Doc.get(), 0, -1), expected);
  EXPECT_EQ(LinearTextLength(f.Doc.get()), static_cast<int>(expected.size()));
  EXPECT_EQ(DocumentLinearLength(f.Doc.get()), static_cast<int>(expected.size()) + 1);  // its leading break
  EXPECT_EQ(ItemLinearLength(f.Doc.get(), 1), 9);                                       // "\r\rc0\r c1\r"
}

// Every public position leads to a caret position that leads back to it.
TEST(LinearPositions, EveryPositionRoundTrips) {
  GridFixture f;
  const int length = LinearTextLength(f.Doc.get());
  for (int p = 0; p <= length; ++p) {
    SCOPED_TRACE(p);
    int left = p, itemNo = -1;
    Longint offs = -1;
    TCustomRPData* found = nullptr;
    ASSERT_TRUE(FindLinearPosition(f.Doc.get(), left, found, itemNo, offs));
    int back = 0;
    ASSERT_TRUE(AddLinearPosition(f.Doc.get(), found, itemNo, offs, back));
    EXPECT_EQ(back - 1, p);
  }
  int past = length + 1, itemNo;
  Longint offs;
  TCustomRPData* found;
  EXPECT_FALSE(FindLinearPosition(f.Doc.get(), past, found, itemNo, offs));
}

TEST(LinearPositions, CaretPositionsOfTheEdgeCases) {
  TDocFixture f;
  AddRun(*f.Doc, "ab", false);
  AddRun(*f.Doc, "cd", false);
  int p = 3, itemNo;
  Longint offs;
  TCustomRPData* found;
  ASSERT_TRUE(FindLinearPosition(f.Doc.get(), p, found, itemNo, offs));
  EXPECT_EQ(found, f.Doc.get());
  EXPECT_EQ(itemNo, 1);  // before the second paragraph's first character
  EXPECT_EQ(offs, 1);

  GridFixture g;
  p = 4;  // before "c0"'s "0"
  ASSERT_TRUE(FindLinearPosition(g.Doc.get(), p, found, itemNo, offs));
  EXPECT_EQ(found, g.Cell(0));
  EXPECT_EQ(itemNo, 0);
  EXPECT_EQ(offs, 2);
}

TEST(LinearPositions, RangesOfTheText) {
  GridFixture f;
  struct Case {
    int Start, Count;
    const char16_t* Text;
  };
  const Case cases[] = {
      {0, 0, u""},   {0, 1, u"x"}, {3, 4, u"c0\r "}, {4, -1, u"0\r c1\r\ry"},
      {11, 5, u"y"}, {12, 3, u""}, {-4, 2, u"x\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Start << "," << c.Count);
    EXPECT_EQ(LinearText(f.Doc.get(), c.Start, c.Count), std::u16string(c.Text));
  }
}

TEST(LinearPositions, UnicodeItemsCountUtf16Units) {
  TDocFixture f;
  f.Style->TextStyles()->GetItem(0)->Unicode = true;
  f.Doc->AddTextWTag(u"Ж𝄞", 0, 0, TRPTag());
  ASSERT_TRUE(f.Doc->GetItem(0)->IsUnicode());
  EXPECT_EQ(LinearTextLength(f.Doc.get()), 3);
  EXPECT_EQ(LinearText(f.Doc.get(), 1, 2), u"𝄞");
}

}  // namespace
}  // namespace tk
