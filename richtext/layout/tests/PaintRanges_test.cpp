// Painting's decisions without a device: which characters of a run the selection covers, which non-text
// items count as selected, where paragraph and line-break marks go, where a repaint starts and the
// rectangle of a paragraph's background.
#include "richtext/layout/PaintRanges.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/CustomRPItemInfo.h"

namespace tk {
namespace {

using test::TFormatFixture;

// Checks painting decisions against results worked out by hand. The first three tests pass tables
// of draw item numbers and offsets to RunSelection, IsNonTextSelected and RangeInRun, which need
// no document. The others fill a TFormatFixture and call Format before asking about marks, the
// first draw item to repaint or a paragraph's rectangle, because those answers depend on the draw
// items that Format builds. Changing a width, margin or text there moves the line breaks, and with
// them the expected draw item numbers.
TEST(PaintRanges, RunSelectionCoversTheSelectedCharacters) {
  // Draw item 5 is a run of 6 characters; offsets are caret positions 1..7.
  const struct {
    const char* Name;
    // Order of the values: first draw item, last draw item, caret offset in the first, caret
    // offset in the last.
    TRPPaintSelection Sel;
    TRPRunSelectionKind Kind;
    // Both ends are inclusive and count from 1. An end caret stands before the character of the
    // same number, so {2, 5, 1, 3} stops at caret 3 and covers characters 1..2.
    int From, To;
  } cases[] = {
      {"no selection", {}, TRPRunSelectionKind::None, 0, 0},
      {"selection before the run", {1, 4, 1, 3}, TRPRunSelectionKind::None, 0, 0},
      {"selection after the run", {6, 8, 1, 2}, TRPRunSelectionKind::None, 0, 0},
      {"run inside the selection", {4, 6, 2, 2}, TRPRunSelectionKind::Whole, 1, 6},
      {"starts in the middle of the run", {5, 7, 3, 1}, TRPRunSelectionKind::Part, 3, 6},
      {"ends in the middle of the run", {2, 5, 1, 3}, TRPRunSelectionKind::Part, 1, 2},
      {"starts and ends inside the run", {5, 5, 2, 4}, TRPRunSelectionKind::Part, 2, 3},
      {"from the first character to the last", {5, 5, 1, 7}, TRPRunSelectionKind::Whole, 1, 6},
      {"collapsed inside the run", {5, 5, 3, 3}, TRPRunSelectionKind::None, 0, 0},
      {"starts after the run's last character", {5, 6, 7, 2}, TRPRunSelectionKind::None, 0, 0},
      {"ends before the run's first character", {3, 5, 1, 1}, TRPRunSelectionKind::None, 0, 0},
      {"offsets past the run are held to it", {5, 5, 0, 99}, TRPRunSelectionKind::Whole, 1, 6},
  };
  for (const auto& c : cases) {
    const TRPRunSelection r = RunSelection(c.Sel, 5, 6);
    EXPECT_EQ(r.Kind, c.Kind) << c.Name;
    // From and To carry no meaning for None, so the zeros in those rows are only fillers.
    if (r.Kind == TRPRunSelectionKind::None) continue;
    EXPECT_EQ(r.From, c.From) << c.Name;
    EXPECT_EQ(r.To, c.To) << c.Name;
  }
  EXPECT_EQ(RunSelection({5, 5, 1, 1}, 5, 0).Kind, TRPRunSelectionKind::None) << "an empty run shows nothing";
}

TEST(PaintRanges, NonTextItemIsSelectedWhenTheSelectionPassesOverIt) {
  const struct {
    const char* Name;
    // A non-text item has two caret offsets, 0 before it and 1 after it. {1, 3, 1, 0} therefore
    // stops short of item 3, while {3, 3, 0, 1} passes over it.
    TRPPaintSelection Sel;
    bool Selected;
  } cases[] = {
      {"no selection", {}, false},
      {"inside a longer selection", {1, 5, 1, 1}, true},
      {"selection ends before it", {1, 3, 1, 0}, false},
      {"selection starts after it", {3, 5, 1, 1}, false},
      {"from before to after it", {3, 3, 0, 1}, true},
      {"collapsed before it", {3, 3, 0, 0}, false},
      {"outside the selection", {4, 5, 0, 1}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNonTextSelected(c.Sel, 3), c.Selected) << c.Name;
}

TEST(PaintRanges, RangeOfAnItemInOneRun) {
  // The run holds item characters 11..20.
  const struct {
    const char* Name;
    // Start counts characters of the whole item, but From and To below count within the run. Start
    // 8 with length 5 covers 8..12; the run shares 11 and 12 with it, which are its characters
    // 1..2.
    Longint Start, Length;
    bool Meets;
    int From, To;
  } cases[] = {
      {"inside", 13, 3, true, 3, 5},
      {"over the run's start", 8, 5, true, 1, 2},
      {"over the run's end", 19, 5, true, 9, 10},
      {"over the whole run", 1, 40, true, 1, 10},
      {"just before", 5, 6, false, 0, 0},
      {"just after", 21, 3, false, 0, 0},
      {"empty", 12, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    int from = 0, to = 0;
    EXPECT_EQ(RangeInRun(c.Start, c.Length, 11, 10, from, to), c.Meets) << c.Name;
    if (!c.Meets) continue;
    EXPECT_EQ(from, c.From) << c.Name;
    EXPECT_EQ(to, c.To) << c.Name;
  }
}

// Item 0 wraps over two lines, item 1 continues its paragraph on a new line (a line break), item 2 goes on
// in that line, item 3 starts the next paragraph.
struct MarksDoc : TFormatFixture {
  MarksDoc() {
    Doc->AreaWidth = 100;
    Doc->AddText("aaaa bbbb cccc", 0, 0);
    Doc->AddText("dd", 0, -1);
    TCustomRPItemInfo* item = Doc->GetItem(1);
    // Adding with paragraph -1 made the item join the previous one. Swapping the two flags makes
    // it begin a new line while it stays in the same paragraph.
    item->ItemOptions = static_cast<Byte>((item->ItemOptions & ~rpioJoinsPrevious) | rpioLineBreakBefore);
    Doc->AddText("ee", 0, -1);
    Doc->AddText("ff", 0, 0);
    Format();
  }
};

TEST(PaintRanges, MarksFollowTheLastDrawItemOfAnItemBeforeANewLine) {
  MarksDoc f;
  // Draw items 0 and 1 are the two lines of item 0, and 2, 3 and 4 are items 1, 2 and 3. The
  // expected marks below rely on this numbering.
  ASSERT_EQ(f.Doc->DrawItems.Count(), 5);
  const TRPLineMark expected[] = {TRPLineMark::None, TRPLineMark::LineBreak, TRPLineMark::None,
                                  TRPLineMark::Paragraph, TRPLineMark::Paragraph};
  const char* const names[] = {"the first line of a wrapped item", "its last line, before a line break",
                               "an item the next one continues", "the end of a paragraph",
                               "the end of the document"};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(LineMarkAfter(*f.Doc, n), expected[n]) << names[n];
}

TEST(PaintRanges, RepaintStartsAtTheParagraphOfTheLinesAbove) {
  TFormatFixture f;
  f.Doc->AreaWidth = 40;
  f.Doc->AddText("aaa bbb ccc ddd eee fff", 0, 0);  // six lines of 16 pixels
  f.Doc->AddText("ggg hhh iii jjj", 0, 0);          // four more, from y 96
  f.Format();
  ASSERT_EQ(f.Doc->DrawItems.Count(), 10);
  EXPECT_EQ(FirstPaintedDrawItem(*f.Doc, 0), 0);
  EXPECT_EQ(FirstPaintedDrawItem(*f.Doc, 70), 0) << "inside the first paragraph";
  // y 140 lies in draw item 8, whose line runs from 128 to 144. Two lines up is draw item 6, where
  // the second paragraph starts.
  EXPECT_EQ(FirstPaintedDrawItem(*f.Doc, 140), 6) << "two lines up is still the second paragraph";
  // y 100 lies in draw item 6, and two lines up is draw item 4, so the whole first paragraph has
  // to be painted from 0.
  EXPECT_EQ(FirstPaintedDrawItem(*f.Doc, 100), 0) << "two lines up reaches back into the first one";
  TFormatFixture empty;
  EXPECT_EQ(FirstPaintedDrawItem(*empty.Doc, 50), 0);
}

TEST(PaintRanges, ParagraphRectangleSpansItsLinesAndIndents) {
  TFormatFixture f;
  f.Doc->AreaWidth = 200;
  f.Doc->LeftMargin = 5;
  f.Doc->RightMargin = 7;
  TParaInfo* para = f.Style->ParaStyles()->Add();
  para->LeftIndent = 20;
  para->FirstIndent = -8;
  para->RightIndent = 10;
  para->SpaceAfter = 3;
  f.Doc->AddText("x", 0, 0);
  const int paraNo = f.Style->ParaStyles()->Count() - 1;
  f.Doc->AddText("aaaa bbbb cccc dddd", 0, paraNo);  // wraps in 200 - 12 - 30 pixels
  f.Doc->AddText("y", 0, 0);
  f.Format();
  const int first = f.Doc->GetItem(1)->DrawItemNo;
  // Filled in by ParagraphPaintRect; -1 makes the lookup below fail if it is left unset.
  int last = -1;
  const TRect r = ParagraphPaintRect(*f.Doc, first, last);
  EXPECT_EQ(f.Doc->DrawItems[last]->ItemNo, 1);
  EXPECT_GT(last, first) << "the paragraph wraps";
  EXPECT_EQ(r.Left, 5 + 20 - 8) << "a negative first-line indent reaches left";
  // The right edge comes from the scroll range width, less the right margin of 7 and the right
  // indent of 10.
  EXPECT_EQ(r.Right, f.Doc->GetScrollRangeWidth() - 7 - 10);
  EXPECT_EQ(r.Top, f.Doc->DrawItems[first]->Top);
  const TRPDrawLineInfo* d = f.Doc->DrawItems[last];
  EXPECT_EQ(r.Bottom, d->Top + d->Height + d->LineGap);
  // The background may touch the next paragraph's first line but must not run into it.
  EXPECT_LE(r.Bottom, f.Doc->DrawItems[last + 1]->Top);

  f.Doc->Options.Include(rpoClientTextWidth);
  f.Doc->AreaWidth = 150;
  f.Format();
  // With this option the edge is taken from AreaWidth: 150 - 7 - 10 = 133. The first draw item is
  // looked up again because Format has just laid the document out anew.
  EXPECT_EQ(ParagraphPaintRect(*f.Doc, f.Doc->GetItem(1)->DrawItemNo, last).Right, 150 - 7 - 10);
  f.Doc->Options.Exclude(rpoClientTextWidth);
  f.Doc->MaxTextWidth = 60;
  f.Format();
  const TRect narrow = ParagraphPaintRect(*f.Doc, f.Doc->GetItem(1)->DrawItemNo, last);
  // The width limit alone gives 5 + 60 - 10 = 55, but a draw item may reach further right, so the
  // expected edge is the larger of the two. The loop uses the last that the call above has just
  // set.
  Longint widest = 0;
  for (int i = f.Doc->GetItem(1)->DrawItemNo; i <= last; ++i)
    widest = std::max(widest, f.Doc->DrawItems[i]->Right());
  EXPECT_EQ(narrow.Right, std::max<Longint>(5 + 60 - 10, widest)) << "widened to the rightmost draw item";
}

}  // namespace
}  // namespace tk
