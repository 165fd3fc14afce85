// Lines of paragraphs with a text direction, laid out with the fixed-width font and its scripted character
// placement: the visual order of a line's runs, hit testing inside right-to-left runs, and the visual
// stretches that a selected part of a run covers.
#include <gtest/gtest.h>

#include <algorithm>

#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/CharPlacement.h"
#include "richtext/model/TextMeasurer.h"
#include "richtext/model/UnicodeText.h"

namespace tk {
namespace {

using test::TFormatFixture;

// Hebrew letters (right to left) are 10 pixels wide, as every other character of text style 1.
constexpr char16_t kAlef = u'\u05D0', kBet = u'\u05D1', kGimel = u'\u05D2', kDalet = u'\u05D3';

struct BiDiDoc : TFormatFixture {
  BiDiDoc() {
    Doc->AreaWidth = 300;
    TFontInfo* s = Style->TextStyles()->GetItem(1);
    s->Unicode = true;
    s->Size = 10;
    while (Style->ParaStyles()->Count() < 3) Style->ParaStyles()->Add();
    Style->ParaStyles()->GetItem(1)->BiDiMode = rpbdRightToLeft;
    Style->ParaStyles()->GetItem(2)->BiDiMode = rpbdLeftToRight;
    for (int i = 0; i < 3; ++i) Style->ParaStyles()->GetItem(i)->Alignment = rpaLeft;
  }
  // Items of one line, the first starting a paragraph of paraNo.
  void Line(Longint paraNo, const std::vector<std::u16string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) Doc->AddTextWTag(texts[i], 1, i == 0 ? paraNo : -1, {});
    Format();
  }
  // The item numbers of the draw items from left to right.
  std::vector<int> VisualItems() {
    std::vector<int> order;
    for (int i = 0; i < Doc->DrawItems.Count(); ++i) order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return Doc->DrawItems[a]->Left < Doc->DrawItems[b]->Left; });
    for (int& n : order) n = Doc->DrawItems[n]->ItemNo;
    return order;
  }
};

TEST(BiDiLines, RunsOfALineAreShownInVisualOrder) {
  const std::u16string he1{kAlef, kBet}, he2{kGimel, kDalet}, he3{kBet, kAlef};
  struct Case {
    const char* Name;
    Longint Para;
    std::vector<std::u16string> Texts;
    std::vector<int> Visual;
  };
  const Case cases[] = {
      {"right-to-left paragraph: later runs on the left", 1, {he1, he2, he3}, {2, 1, 0}},
      {"left-to-right paragraph of Latin runs keeps their order", 2, {u"ab", u"cd", u"ef"}, {0, 1, 2}},
      {"Hebrew runs inside a Latin paragraph are reversed", 2, {u"ab", he1, he2, u"cd"}, {0, 2, 1, 3}},
      {"Latin after two Hebrew runs in a Latin paragraph goes to the right of both",
       2,
       {u"ab", he1, he2, u"cd", u"ef"},
       {0, 2, 1, 3, 4}},
      {"Latin runs inside a right-to-left paragraph stay left to right",
       1,
       {he1, u"ab", u"cd", he2},
       {3, 1, 2, 0}},
      {"a paragraph without a direction is not reordered", 0, {u"ab", he1, he2}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    BiDiDoc f;
    f.Line(c.Para, c.Texts);
    EXPECT_EQ(f.VisualItems(), c.Visual) << c.Name;
    // The runs stay side by side from the line's left edge: nothing overlaps, nothing moves out.
    Longint left = 1 << 30, right = 0, sum = 0;
    for (int i = 0; i < f.Doc->DrawItems.Count(); ++i) {
      left = std::min(left, f.Doc->DrawItems[i]->Left);
      right = std::max(right, f.Doc->DrawItems[i]->Right());
      sum += f.Doc->DrawItems[i]->Width;
    }
    EXPECT_EQ(left, 0) << c.Name;
    EXPECT_EQ(right - left, sum) << c.Name;
  }
}

TEST(BiDiLines, ARightToLeftParagraphHasItsFirstIndentOnTheRight) {
  BiDiDoc f;
  f.Style->ParaStyles()->GetItem(1)->FirstIndent = 15;
  f.Style->ParaStyles()->GetItem(2)->FirstIndent = 15;
  f.Line(1, {std::u16string{kAlef, kBet}});
  f.Line(2, {std::u16string{kAlef, kBet}});
  ASSERT_EQ(f.Doc->DrawItems.Count(), 2);
  EXPECT_EQ(f.Doc->DrawItems[0]->Left, 0);
  EXPECT_EQ(f.Doc->DrawItems[1]->Left, 15);
}

// "אבגד" in a right-to-left paragraph shows reversed: the boundary before its first character is on the
// right (x 40), the one after its last on the left (x 0).
TEST(BiDiLines, HitTestingInsideARightToLeftRunFollowsItsVisualOrder) {
  BiDiDoc f;
  f.Line(1, {std::u16string{kAlef, kBet, kGimel, kDalet}, u"xy"});
  ASSERT_EQ(f.Doc->DrawItems.Count(), 2);
  ASSERT_EQ(f.Doc->DrawItems[0]->Left, 20);  // "xy" is on its left
  struct Case {
    const char* Name;
    Longint X;
    int DrawItem;
    Longint Offs;
  };
  const Case cases[] = {
      {"near the right edge: before the first character", 58, 0, 1},
      {"near the run's left edge: after the last character", 22, 0, 5},
      {"half way between two boundaries: the one on the right", 45, 0, 2},
      {"just left of half way: the one on the left", 44, 0, 3},
      {"right of the line: the visually last run", 500, 0, 1},
      {"left of the line: the visually first run, before its first character", -5, 1, 1},
  };
  for (const Case& c : cases) {
    int n = -1;
    Longint offs = -1;
    f.Doc->FindDrawItemAtPoint(c.X, 5, false, n, offs);
    EXPECT_EQ(n, c.DrawItem) << c.Name;
    EXPECT_EQ(offs, c.Offs) << c.Name;
  }
}

// The word under a point comes from where the run shows its characters: in a right-to-left paragraph the
// first word of "אב גד" is on the right.
TEST(BiDiLines, TheWordUnderAPointIsTheOneShownThere) {
  const std::u16string heHe{kAlef, kBet, u' ', kGimel, kDalet}, heLatin{kAlef, kBet, u' ', u'c', u'd'};
  const std::u16string first{kAlef, kBet}, second{kGimel, kDalet};
  struct Case {
    const char* Name;
    Longint Para;
    std::u16string Text;
    Longint X;
    std::u16string Word;
    Longint Offs;
  };
  const Case cases[] = {
      {"right-to-left: the left end shows the second word", 1, heHe, 5, second, 4},
      {"right-to-left: the right end shows the first word", 1, heHe, 45, first, 1},
      {"right-to-left: the space between them is no word", 1, heHe, 25, u"", 3},
      {"right-to-left: the run's first pixel shows the last character", 1, heHe, 0, second, 4},
      {"right-to-left: its last pixel shows the first character", 1, heHe, 49, first, 1},
      {"Latin inside a right-to-left paragraph stays on the left", 1, heLatin, 5, u"cd", 4},
      {"the Hebrew word of that paragraph is on the right", 1, heLatin, 35, first, 1},
      {"left to right: the left end shows the first word", 2, u"ab cd", 5, u"ab", 1},
      {"without a direction nothing is reordered", 0, heHe, 5, first, 1},
  };
  for (const Case& c : cases) {
    BiDiDoc f;
    f.Line(c.Para, {c.Text});
    ASSERT_EQ(f.Doc->DrawItems.Count(), 1) << c.Name;
    ASSERT_EQ(f.Doc->DrawItems[0]->Left, 0) << c.Name;
    AnsiString word;
    TCustomRPFormattedData* found = nullptr;
    Longint offs = -1, styleNo = -1;
    int itemNo = -1;
    ASSERT_TRUE(f.Doc->GetWordAt(c.X, 5, word, found, offs, itemNo, styleNo)) << c.Name;
    EXPECT_EQ(RawUnicodeToWide(word), c.Word) << c.Name;
    EXPECT_EQ(offs, c.Offs) << c.Name;
    EXPECT_EQ(itemNo, 0) << c.Name;
    EXPECT_EQ(styleNo, 1) << c.Name;
  }
  // The cell under a point of a placed text, a table of its own: "אבcd" shows as "cdבא".
  TRPFixedWidthMeasurer measurer(10, 16);
  TRPFixedWidthPlacer placer(measurer);
  placer.RightToLeft = true;
  TRPCharPlacement placed;
  ASSERT_TRUE(PlaceChecked(placer, WideToRawUnicode(std::u16string{kAlef, kBet, u'c', u'd'}), rpUnicodeOption,
                           40, placed));
  const std::pair<Longint, int> cells[] = {{-5, 2}, {0, 2}, {9, 2}, {10, 3}, {25, 1}, {39, 0}, {400, 0}};
  for (const auto& [x, ch] : cells) EXPECT_EQ(LogicalCharAtX(placed, 4, x), ch) << x;
  EXPECT_EQ(LogicalCharAtX(placed, 0, 5), -1);
}

TEST(BiDiLines, ASelectedPartOfARunCoversItsVisualStretches) {
  // "אבcd" placed right to left shows as "cdבא": visual positions 0..3 hold characters 3, 4, 2, 1.
  TRPFixedWidthMeasurer measurer(10, 16);
  TRPFixedWidthPlacer placer(measurer);
  placer.RightToLeft = true;
  const AnsiString text = WideToRawUnicode(std::u16string{kAlef, kBet, u'c', u'd'});
  TRPCharPlacement placed;
  ASSERT_TRUE(PlaceChecked(placer, text, rpUnicodeOption, 40, placed));
  EXPECT_EQ(placed.Order, (std::vector<int>{3, 2, 0, 1}));
  struct Case {
    const char* Name;
    int From, To;
    std::vector<TRPVisualSpan> Spans;
  };
  const Case cases[] = {
      {"the Hebrew pair is one stretch", 1, 2, {{20, 20}}},
      {"across the direction change: two stretches", 2, 3, {{0, 10}, {20, 10}}},
      {"the whole run", 1, 4, {{0, 20}, {20, 20}}},
      {"one character", 4, 4, {{10, 10}}},
      {"a range beyond the run: nothing", 3, 5, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(VisualSpans(placed, 4, c.From, c.To), c.Spans) << c.Name;
  // A placement that does not reproduce the measured width is not used.
  EXPECT_FALSE(PlaceChecked(placer, text, rpUnicodeOption, 42, placed));
}

}  // namespace
}  // namespace tk
