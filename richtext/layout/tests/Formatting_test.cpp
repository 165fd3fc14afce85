// Formatting into lines with the fixed-width fonts: wrapping, trimming, soft hyphens, alignment, line
// spacing, justification, tabs, full-line items and append formatting.
#include <gtest/gtest.h>

#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/Graphemes.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"

namespace tk {
namespace {

using test::TFormatFixture;

using test::DrawRun;
using test::Runs;

// Adds style set-up to the shared fixture. A test sets the area, flags and styles first, then adds
// items, then calls Format and compares the draw items.
struct FormatDoc : TFormatFixture {
  // Adds paragraph styles until index n exists, so Para(1) on a list of one adds one, and a style
  // that is already there comes back with its settings kept. Call it for a paragraph number before
  // formatting text that uses it.
  TParaInfo* Para(int n) {
    while (Style->ParaStyles()->Count() <= n) Style->ParaStyles()->Add();
    return Style->ParaStyles()->GetItem(n);
  }
  // Changes text style 1 in place, so text added with that style is affected too. The list must
  // already hold at least two styles.
  TFontInfo* UnicodeStyle() {
    TFontInfo* s = Style->TextStyles()->GetItem(1);
    s->Unicode = true;
    s->Size = 10;
    return s;
  }
};

// A character of the fixed font is 10 pixels wide and a line is 16 high. Twelve letters in 50
// pixels therefore give runs of 5, 5 and 2. A run lists item, 1-based character offset, length,
// left, top, width and whether it starts a line.
TEST(Formatting, LongWordIsCutAtTheLineStartAndContinued) {
  FormatDoc f;
  f.Doc->AreaWidth = 50;
  f.Doc->AddText("abcdefghijkl", 0, 0);
  f.Format();
  EXPECT_EQ(Runs(*f.Doc),
            (std::vector<DrawRun>{
                {0, 1, 5, 0, 0, 50, true}, {0, 6, 5, 0, 16, 50, true}, {0, 11, 2, 0, 32, 20, true}}));
  EXPECT_EQ(f.Doc->DocumentHeight, 48);
  // The item was cut into three runs, and its draw item number is that of the first.
  EXPECT_EQ(f.Doc->GetItem(0)->DrawItemNo, 0);
}

// Five characters fit into 50 pixels, which would end the line inside the second word as "ab cd".
// The break goes back to the space, and "cdefg" then fills the next line exactly, so a width equal
// to the area still fits. The second run starts at offset 4 in both cases; with trimming, offset 3
// is covered by no run.
TEST(Formatting, WordThatDoesNotFitMovesWhole) {
  struct Case {
    const char* Name;
    Word Flags;
    std::vector<DrawRun> Expected;
  };
  const Case cases[] = {
      {"the space stays at the line end", 0, {{0, 1, 3, 0, 0, 30, true}, {0, 4, 5, 0, 16, 50, true}}},
      {"trimmed: the space belongs to no draw item",
       rpdfTrimSpaces,
       {{0, 1, 2, 0, 0, 20, true}, {0, 4, 5, 0, 16, 50, true}}},
  };
  for (const Case& c : cases) {
    FormatDoc f;
    f.Doc->AreaWidth = 50;
    f.Doc->Flags = c.Flags;
    f.Doc->AddText("ab cdefg", 0, 0);
    f.Format();
    EXPECT_EQ(Runs(*f.Doc), c.Expected) << c.Name;
  }
}

// The trailing space is at the end of an item, so whether it ends the line is known only once the
// next item has been measured. In the first case "x" and "abc " take 50 of 55 pixels, "defgh"
// needs 50 more and wraps, and the run before it shrinks from 40 to 30.
TEST(Formatting, SpaceEndingAnItemIsTrimmedWhenTheNextItemWraps) {
  struct Case {
    const char* Name;
    bool FirstOnLine;
    std::vector<DrawRun> Expected;
  };
  const Case cases[] = {
      {"after other content the space goes",
       false,
       {{0, 1, 1, 0, 0, 10, true}, {1, 1, 3, 10, 0, 30, false}, {2, 1, 5, 0, 16, 50, true}}},
      {"a run that begins its line keeps it", true, {{1, 1, 4, 0, 0, 40, true}, {2, 1, 5, 0, 16, 50, true}}},
  };
  for (const Case& c : cases) {
    FormatDoc f;
    f.Doc->AreaWidth = 55;
    f.Doc->Flags = rpdfTrimSpaces;
    f.Doc->AddText("x", 0, 0);
    // Paragraph number -1 continues the line of the item before; 0 starts a new line.
    f.Doc->AddText("abc ", 0, c.FirstOnLine ? 0 : -1);
    f.Doc->AddText("defgh", 1, -1);  // continues the line in another style
    f.Format();
    std::vector<DrawRun> runs = Runs(*f.Doc);
    if (c.FirstOnLine) {
      // Here "x" has a line to itself. Dropping its run and moving the rest up by one line of 16
      // pixels lets the expected tops count from 0, as in the other case.
      runs.erase(runs.begin());
      for (DrawRun& r : runs) r.Top -= 16;
    }
    EXPECT_EQ(runs, c.Expected) << c.Name;
  }
}

TEST(Formatting, SoftHyphenIsShownWhereTheLineWraps) {
  FormatDoc f;
  f.UnicodeStyle();
  f.Doc->AreaWidth = 50;
  f.Doc->AddTextWTag(u"abc\u00ADdefgh", 1, 0, {});
  f.Format();
  // "abc" and the hidden hyphen, which shows as "-" (10 pixels) at the wrap.
  EXPECT_EQ(Runs(*f.Doc), (std::vector<DrawRun>{{0, 1, 4, 0, 0, 40, true}, {0, 5, 5, 0, 16, 50, true}}));
}

TEST(Formatting, RunsNeverSplitACharacter) {
  // A surrogate pair and a letter with two combining marks, wrapped at every width, on screen and when
  // laid out for printing (where the device's own fit count is used).
  const std::u16string text = u"ab\U0001F600cd e\u0301\u0302fg \u4E2D\u6587\u00ADxyz";
  for (Word flags : {Word{0}, rpdfPrinting, Word(rpdfPrinting | rpdfTrimSpaces)})
    for (Longint width = 15; width <= 70; width += 5) {
      FormatDoc f;
      f.UnicodeStyle();
      f.Doc->AreaWidth = width;
      f.Doc->Flags = flags;
      f.Doc->AddTextWTag(text, 1, 0, {});
      f.Format();
      // Run offsets count in the text as the item stores it, so the boundaries are looked up there
      // and not in the source string.
      const WideString stored = RawUnicodeToWide(f.Doc->GetItemText(0));
      Longint covered = 0;
      for (const DrawRun& r : Runs(*f.Doc)) {
        // CharOffset is 1-based; start is 0-based and end is one past the last unit.
        const size_t start = static_cast<size_t>(r.CharOffset - 1),
                     end = start + static_cast<size_t>(r.Length);
        // Going back to the previous boundary and forward again returns to the same place just
        // when that place is itself a boundary. The pair occupies units 2 and 3: from 3 the way
        // back leads to 2 and forward to 4, so a run starting at 3 fails. Position 0 has no
        // boundary before it and is let through first.
        EXPECT_TRUE(start == 0 || NextGraphemeBoundary(stored, PrevGraphemeBoundary(stored, start)) == start)
            << "width " << width << ", flags " << flags << ", run at " << r.CharOffset;
        EXPECT_TRUE(end == stored.size() ||
                    NextGraphemeBoundary(stored, PrevGraphemeBoundary(stored, end)) == end)
            << "width " << width << ", flags " << flags << ", run at " << r.CharOffset;
        covered += r.Length;
      }
      // The text has 19 units, so the runs must cover at least 16. Without this check, a layout
      // that lost text or made no runs at all would pass the loop above.
      EXPECT_GE(covered, static_cast<Longint>(stored.size()) - 3)
          << "width " << width;  // at most the eaten spaces
    }
}

// The same text goes through the single-byte and the 16-bit path. Both items use style 1 and so
// the same font metrics, and only the second document has that style switched to Unicode.
TEST(Formatting, UnicodeAndAnsiItemsOfTheSameTextLayOutAlike) {
  const char* text = "justified words of several lengths wrap over quite a few lines here";
  for (TRPAlignment align : {rpaLeft, rpaJustify, rpaCenter}) {
    FormatDoc ansi, wide;
    for (FormatDoc* f : {&ansi, &wide}) {
      f->Doc->AreaWidth = 110;
      f->Doc->Flags = rpdfTrimSpaces;
      f->Para(0)->Alignment = align;
    }
    ansi.Doc->AddText(text, 1, 0);
    wide.UnicodeStyle();
    // The text is plain ASCII, so code page 1252 gives one unit for each byte and the character
    // offsets of both documents can be compared directly.
    wide.Doc->AddTextWTag(RawUnicodeToWide(AnsiToRawUnicode(text, 1252)), 1, 0, {});
    ansi.Format();
    wide.Format();
    // Guards against an empty comparison. The text needs seven lines of 110 pixels, among them
    // "quite a few", which fills its line exactly.
    EXPECT_GT(ansi.Doc->DrawItems.Count(), 5);
    EXPECT_EQ(Runs(*wide.Doc), Runs(*ansi.Doc)) << int(align);
  }
}

TEST(Formatting, OverLongLinesAligned) {
  struct Case {
    const char* Name;
    TRPAlignment Align;
    Longint Left;
  };
  // A 60-pixel character in a 50-pixel line: right alignment moves it left, centring does not.
  const Case cases[] = {{"right", rpaRight, -10}, {"centre", rpaCenter, 0}, {"left", rpaLeft, 0}};
  for (const Case& c : cases) {
    FormatDoc f;
    f.Doc->AreaWidth = 50;
    // The free space becomes 50 − 60 = −10. Right alignment uses it as it is; half of it would put
    // the centred character at −5, but its left edge stays at 0.
    f.Doc->Fonts[0].Widths['W'] = 60;
    f.Para(0)->Alignment = c.Align;
    f.Doc->AddText("W", 0, 0);
    f.Format();
    ASSERT_EQ(f.Doc->DrawItems.Count(), 1) << c.Name;
    EXPECT_EQ(f.Doc->DrawItems[0]->Left, c.Left) << c.Name;
  }
  // Lines that do fit, for contrast: 100 − 20 leaves 80 free pixels, all of them to the left of
  // right-aligned text and half of them, 40, to the left of centred text.
  FormatDoc f;
  f.Doc->AreaWidth = 100;
  f.Para(0)->Alignment = rpaRight;
  f.Doc->AddText("ab", 0, 0);
  f.Para(1)->Alignment = rpaCenter;
  f.Doc->AddText("cd", 0, 1);
  f.Format();
  EXPECT_EQ(f.Doc->DrawItems[0]->Left, 80);
  EXPECT_EQ(f.Doc->DrawItems[1]->Left, 40);
}

// Seven letters in 50 pixels make two lines of 16. At 150 percent the extra half is 16 × 50 / 100
// = 8, while a percentage below 100 does not pull the lines together.
TEST(Formatting, LineSpacing) {
  struct Case {
    const char* Name;
    TRPLineSpacingType Type;
    Longint Value;
    Longint Gap;
  };
  const Case cases[] = {
      {"150 % adds half the text height", rplsPercent, 150, 8},
      {"49 % adds nothing", rplsPercent, 49, 0},
      {"100 %", rplsPercent, 100, 0},
      {"space between", rplsSpaceBetween, 5, 5},
  };
  for (const Case& c : cases) {
    FormatDoc f;
    f.Doc->AreaWidth = 50;
    f.Para(0)->LineSpacingType = c.Type;
    f.Para(0)->LineSpacing = c.Value;
    f.Doc->AddText("abcdefg", 0, 0);
    f.Format();
    ASSERT_EQ(f.Doc->DrawItems.Count(), 2) << c.Name;
    EXPECT_EQ(f.Doc->DrawItems[0]->LineGap, c.Gap) << c.Name;
    EXPECT_EQ(f.Doc->DrawItems[1]->Top, 16 + c.Gap) << c.Name;
    // The gap is counted below the last line as well: with a gap of 8 the height is 2 × (16 + 8) =
    // 48.
    EXPECT_EQ(f.Doc->DocumentHeight, 32 + 2 * c.Gap) << c.Name;
  }
}

// "a b c d" takes 70 of the 77 pixels once the space before "ee" is trimmed. A justified line is
// split before each space, so every run after the first begins with the space that is widened.
TEST(Formatting, JustificationSpreadsTheFreeSpaceOverTheSpacesFromTheLeft) {
  FormatDoc f;
  f.Doc->AreaWidth = 77;
  f.Doc->Flags = rpdfTrimSpaces;
  f.Para(0)->Alignment = rpaJustify;
  f.Doc->AddText("a b c d ee", 0, 0);
  f.Format();
  // 7 pixels over 3 spaces: 2, 2 and 3; the last line stays left aligned.
  EXPECT_EQ(Runs(*f.Doc), (std::vector<DrawRun>{{0, 1, 1, 0, 0, 10, true},
                                                {0, 2, 2, 10, 0, 22, false},
                                                {0, 4, 2, 32, 0, 22, false},
                                                {0, 6, 2, 54, 0, 23, false},
                                                {0, 9, 2, 0, 16, 20, true}}));
  // 7 / 3 gives 2 for each space, and the remaining pixel goes to the last one, so the run ends at
  // 54 + 23 = 77, exactly at the edge.
  EXPECT_EQ(f.Doc->DrawItems[3]->JustifyExtra, 3);
  // A right-to-left justified paragraph is left aligned.
  FormatDoc rtl;
  rtl.Doc->AreaWidth = 77;
  rtl.Doc->Flags = rpdfTrimSpaces;
  rtl.Para(0)->Alignment = rpaJustify;
  rtl.Para(0)->BiDiMode = rpbdRightToLeft;
  rtl.Doc->AddText("a b c d ee", 0, 0);
  rtl.Format();
  // The line is still split at its spaces, but none is widened: the runs before this one take 10 +
  // 20 + 20 = 50.
  EXPECT_EQ(rtl.Doc->DrawItems[3]->JustifyExtra, 0);
  EXPECT_EQ(rtl.Doc->DrawItems[3]->Left, 50);
}

// The tab starts at 20, after "ab", and the text behind it is 30 wide. To end that text at 100 the
// tab takes 100 − 30 − 20 = 50; to centre it there, 100 − 15 − 20 = 65. The tab's width thus
// depends on text that comes after it.
TEST(Formatting, TabsWithRightAndCentreStops) {
  struct Case {
    const char* Name;
    TRPTabAlign Align;
    Longint TabWidth, TextLeft;
  };
  const Case cases[] = {
      {"left: the text starts at the stop", rptaLeft, 80, 100},
      {"right: the text ends at the stop", rptaRight, 50, 70},
      {"centre: the text is centred on the stop", rptaCenter, 65, 85},
  };
  for (const Case& c : cases) {
    FormatDoc f;
    f.Doc->AreaWidth = 300;
    TRPTabInfo* stop = f.Para(0)->Tabs.Add();
    stop->SetPosition(100);
    stop->Align = c.Align;
    f.Doc->AddText("ab", 0, 0);
    auto* tab = Create<TRPTabItemInfo>(f.Doc.get());
    // Keeps the tab on the line of "ab"; the text after it continues the same line.
    tab->ParaNo = -1;
    f.Doc->AddItem("", tab);
    f.Doc->AddText("xyz", 0, -1);
    f.Format();
    ASSERT_EQ(f.Doc->DrawItems.Count(), 3) << c.Name;
    EXPECT_EQ(f.Doc->DrawItems[1]->Left, 20) << c.Name;
    EXPECT_EQ(f.Doc->DrawItems[1]->Width, c.TabWidth) << c.Name;
    // The tab is as high as a line of text although it shows no characters.
    EXPECT_EQ(f.Doc->DrawItems[1]->Height, 16) << c.Name;
    EXPECT_EQ(f.Doc->DrawItems[2]->Left, c.TextLeft) << c.Name;
  }
}

TEST(Formatting, HorizontalLineTakesAWholeLine) {
  struct Case {
    const char* Name;
    Longint SpaceBefore;
    Longint LineTop, NextTop;
  };
  // The line is 11 pixels high (5 above and below a 1-pixel rule) and adds paragraph 0's space before.
  const Case cases[] = {{"no spacing", 0, 16, 27}, {"space before 2", 2, 22, 35}};
  for (const Case& c : cases) {
    FormatDoc f;
    f.Doc->AreaWidth = 100;
    f.Para(0)->SpaceBefore = c.SpaceBefore;
    f.Doc->AddText("ab", 0, 0);
    auto* line = Create<TRPBreakItemInfo>(f.Doc.get());
    f.Doc->AddItem("", line);
    f.Doc->AddText("cd", 0, 0);
    f.Format();
    ASSERT_EQ(f.Doc->DrawItems.Count(), 3) << c.Name;
    const TRPDrawLineInfo* d = f.Doc->DrawItems[1];
    EXPECT_EQ(d->Height, 11) << c.Name;
    EXPECT_EQ(d->Width, 100) << c.Name;
    EXPECT_EQ(d->Top, c.LineTop) << c.Name;
    EXPECT_EQ(f.Doc->DrawItems[2]->Top, c.NextTop) << c.Name;
    EXPECT_TRUE(f.Doc->DrawItems[2]->StartsLine) << c.Name;
  }
}

// The first line of paragraph 1 starts at 5 + 10 + 20 = 35, the others at 5 + 10 = 15. Its top is
// 3 + 16 + 6 = 25, and the wrapped lines follow 16 apart, without the space before. Trimming is
// off, so the run "abcd " keeps its space and is 50 wide.
TEST(Formatting, IndentsMarginsAndParagraphSpacing) {
  FormatDoc f;
  f.Doc->AreaWidth = 100;
  f.Doc->LeftMargin = 5;
  f.Doc->RightMargin = 5;
  f.Doc->TopMargin = 3;
  f.Doc->BottomMargin = 4;
  TParaInfo* p = f.Para(1);
  p->Alignment = rpaLeft;
  p->LeftIndent = 10;
  p->FirstIndent = 20;
  p->RightIndent = 10;
  p->SpaceBefore = 6;
  p->SpaceAfter = 7;
  f.Doc->AddText("ab", 0, 0);
  f.Doc->AddText("abcd efgh ijk", 0, 1);
  f.Format();
  // Lines of paragraph 1 wrap at 90 − 10 − 10 − 20 (first line) and 90 − 20 (the others).
  EXPECT_EQ(Runs(*f.Doc), (std::vector<DrawRun>{{0, 1, 2, 5, 3, 20, true},
                                                {1, 1, 5, 35, 25, 50, true},
                                                {1, 6, 5, 15, 41, 50, true},
                                                {1, 11, 3, 15, 57, 30, true}}));
  // Top of the last line, its height, the space after the paragraph and the bottom margin. The
  // space after is added once, not for each wrapped line.
  EXPECT_EQ(f.Doc->DocumentHeight, 57 + 16 + 7 + 4);
  // Without items there is no line, and the height is just the two margins, 3 + 4.
  FormatDoc empty;
  empty.Doc->TopMargin = 3;
  empty.Doc->BottomMargin = 4;
  empty.Format();
  EXPECT_EQ(empty.Doc->DocumentHeight, 7);
}

// An empty item still gets a draw item of length and width 0 and takes a line of full height, so
// "ab" starts at 16.
TEST(Formatting, EmptyItemsAndLineBreaks) {
  FormatDoc f;
  f.Doc->AreaWidth = 100;
  f.Doc->AddText("", 0, 0);
  f.Doc->AddText("ab", 0, 0);
  f.Doc->AddText("cd", 0, 0);
  // The item starts a line in any case; the break adds no second one, and "cd" stands directly
  // below "ab" at 32.
  f.Doc->GetItem(2)->SetLineBreakBefore(true);
  f.Format();
  EXPECT_EQ(Runs(*f.Doc),
            (std::vector<DrawRun>{
                {0, 1, 0, 0, 0, 0, true}, {1, 1, 2, 0, 16, 20, true}, {2, 1, 2, 0, 32, 20, true}}));
}

TEST(Formatting, TallerRunRaisesTheLine) {
  FormatDoc f;
  f.Doc->AreaWidth = 200;
  // This font has an ascent of 24 and a descent of 6, against 12 and 4 for the default one. The
  // small text moves down by 24 − 12 = 12, and the line is 24 + 6 = 30 high.
  f.Doc->Fonts[1] = {10, 24, 6, 0, {}};
  f.Doc->AddText("ab", 0, 0);
  f.Doc->AddText("cd", 1, -1);
  f.Format();
  // The line's baseline moves down to the taller run's ascent.
  EXPECT_EQ(f.Doc->DrawItems[0]->Top, 12);
  EXPECT_EQ(f.Doc->DrawItems[1]->Top, 0);
  EXPECT_EQ(f.Doc->DocumentHeight, 30);
}

// The two layout options an item was given.
using TLayoutOptions = std::pair<bool, bool>;

// A picture-like item: 30 × 20 pixels with a descent of 4; it records where it is shown and the layout
// options it was laid out with, and can fail.
class TBoxItem : public TRPRectItemInfo {
 public:
  explicit TBoxItem(TCustomRPData* d) : TRPRectItemInfo(d) { StyleNo = -30; }
  bool Fail = false;
  std::vector<TPoint> Placed;
  std::vector<TLayoutOptions> Options;
  Longint GetWidth() const override { return 30; }
  Longint GetHeight() const override { return 20; }
  void UpdateForDocWidth(Longint, TRPDrawLineInfo*, bool, TCanvas*, TCustomRPData*, const TRPScreenAndDevice*,
                         Longint& extra, Longint& descent, bool layoutOption2, bool layoutOption1) override {
    // Thrown before the out parameters are set and the options recorded, so the pass is broken off
    // in the middle of this item.
    if (Fail) throw ERichPaneError("layout failed");
    extra = 0;
    // Of the 20 pixels, 4 lie below the baseline and 16 above it.
    descent = 4;
    Options.push_back({layoutOption2, layoutOption1});
  }
  void PlaceAt(Longint x, Longint y, bool) override { Placed.push_back({x, y}); }
};

class TRangeRecorder : public test::TTestFormattedData {
 public:
  std::vector<std::pair<int, int>> Ranges;
  // Records the range of item numbers, both ends included, and does not call the inherited method.
  void AfterFormatRange(int first, int last, bool) override { Ranges.push_back({first, last}); }
};

// Text and first box take 20 + 30 = 50 of 70 pixels; the second box would reach 80, so it moves
// whole to the next line. That line starts at 16 + 4 = 20. The draw items of the boxes have
// character offset and length 0.
TEST(Formatting, InlineItemsSitOnTheBaselineAndWrapWhole) {
  FormatDoc f;
  f.Doc->AreaWidth = 70;
  f.Doc->VOffs = 5;
  f.Doc->AddText("ab", 0, 0);
  auto* box = Create<TBoxItem>(f.Doc.get());
  box->ParaNo = -1;
  f.Doc->AddItem("", box);
  auto* wrapped = Create<TBoxItem>(f.Doc.get());
  wrapped->ParaNo = -1;
  f.Doc->AddItem("", wrapped);
  f.Format();
  // The box rises 16 pixels above the baseline, 4 more than the text: the text moves down.
  EXPECT_EQ(Runs(*f.Doc),
            (std::vector<DrawRun>{
                {0, 1, 2, 0, 4, 20, true}, {1, 0, 0, 20, 0, 30, false}, {2, 0, 0, 0, 20, 30, true}}));
  EXPECT_EQ(f.Doc->DocumentHeight, 40);
  // Hosted items are shown where their draw items are, less the scroll offsets.
  EXPECT_EQ(box->Placed, (std::vector<TPoint>{{20, -5}}));
  EXPECT_EQ(wrapped->Placed, (std::vector<TPoint>{{0, 15}}));
}

// A line-wide item, as a table is, recording the layout options it was laid out with.
class TWideItem : public TRPFullLineItemInfo {
 public:
  explicit TWideItem(TCustomRPData* d) : TRPFullLineItemInfo(d) { StyleNo = -31; }
  std::vector<TLayoutOptions> Options;
  void UpdateForDocWidth(Longint, TRPDrawLineInfo*, bool, TCanvas*, TCustomRPData*, const TRPScreenAndDevice*,
                         Longint& extra, Longint& descent, bool layoutOption2, bool layoutOption1) override {
    extra = descent = 0;
    Options.push_back({layoutOption2, layoutOption1});
  }
};

// Items with sub-documents lay them out again as the pass asks: the viewer's Format asks for a new layout,
// its Reformat also for the in-place editor's, a resize for neither.
TEST(Formatting, ItemsAreLaidOutWithTheLayoutOptionsOfThePass) {
  struct Case {
    const char* Name;
    bool LayoutOption2, LayoutOption1;
  };
  const Case cases[] = {{"format", true, false}, {"reformat", true, true}, {"resize", false, false}};
  for (const Case& c : cases) {
    FormatDoc f;
    f.Doc->AreaWidth = 200;
    auto* box = Create<TBoxItem>(f.Doc.get());
    f.Doc->AddItem("", box);
    auto* wide = Create<TWideItem>(f.Doc.get());
    f.Doc->AddItem("", wide);
    f.Doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                  /*append=*/false, c.LayoutOption2, c.LayoutOption1);
    // One entry is expected, so an item that was laid out twice in a pass fails the test as well
    // as one that got the wrong options.
    const std::vector<TLayoutOptions> expected{{c.LayoutOption2, c.LayoutOption1}};
    EXPECT_EQ(box->Options, expected) << c.Name;
    EXPECT_EQ(wide->Options, expected) << c.Name;
  }
}

// A draw item that a print layout could split over pages.
class TSplitDrawItem : public TRPDrawLineInfo {};

class TPrintBox : public TBoxItem {
 public:
  using TBoxItem::TBoxItem;
  std::vector<TPoint> JumpsAt;
  // The distinct type lets the test recognise by dynamic_cast whether the draw item came from
  // here.
  TRPDrawLineInfo* CreatePrintingDrawItem(TCustomRPData*, const TRPScreenAndDevice&) override {
    return new TSplitDrawItem;
  }
  // Takes one jump id by advancing the caller's counter, which the document's NextJumpId must show
  // afterwards.
  void BuildJumps(Longint left, Longint top, Longint& nextJumpId, TCustomRPData*) override {
    JumpsAt.push_back({left, top});
    ++nextJumpId;
  }
};

// With plain flags the box stays behind "ab" on the same line. With print draw items it gets a
// line of its own, although its paragraph number is -1.
TEST(Formatting, PrintDrawItemsTakeALineOfTheirOwnAndItemsBuildTheirJumps) {
  for (Word flags : {Word{0}, Word(rpdfPrintDrawItems | rpdfJumps)}) {
    FormatDoc f;
    f.Doc->AreaWidth = 200;
    f.Doc->Flags = flags;
    f.Doc->AddText("ab", 0, 0);
    auto* box = Create<TPrintBox>(f.Doc.get());
    box->ParaNo = -1;
    f.Doc->AddItem("", box);
    f.Format();
    const bool print = flags & rpdfPrintDrawItems;
    EXPECT_EQ(dynamic_cast<TSplitDrawItem*>(f.Doc->DrawItems[1]) != nullptr, print);
    EXPECT_EQ(f.Doc->DrawItems[1]->StartsLine != 0, print);
    EXPECT_EQ(box->JumpsAt.size(), print ? 1u : 0u);
    if (print) {
      // The jump position is that of the draw item: the left edge, at the top of the box's own
      // line.
      EXPECT_EQ(box->JumpsAt[0], (TPoint{0, f.Doc->DrawItems[1]->Top}));
    }
    EXPECT_EQ(f.Doc->NextJumpId, print ? 1 : 0);
  }
}

// A block on a line of its own whose print draw item gets its size from a print layout of its own, as a
// table's does: the screen size is 30 x 20, the print layout 70 x 45.
class TPrintLaidOutBlock : public TRPFullLineItemInfo {
 public:
  explicit TPrintLaidOutBlock(TCustomRPData* d) : TRPFullLineItemInfo(d) { StyleNo = -30; }
  Longint GetWidth() const override { return 30; }
  Longint GetHeight() const override { return 20; }
  TRPDrawLineInfo* CreatePrintingDrawItem(TCustomRPData*, const TRPScreenAndDevice&) override {
    return new TSplitDrawItem;
  }
  void UpdateForDocWidth(Longint, TRPDrawLineInfo* drawItem, bool printing, TCanvas*, TCustomRPData*,
                         const TRPScreenAndDevice*, Longint& extra, Longint& descent, bool, bool) override {
    extra = descent = 0;
    // Written straight to the draw item, while GetWidth and GetHeight go on answering the screen
    // size. Layout code that copied the item's size afterwards would undo this.
    if (printing) drawItem->SetSize(70, 45);
  }
};

TEST(Formatting, AFullLinePrintDrawItemKeepsTheSizeItsPrintLayoutGaveIt) {
  struct Case {
    const char* Name;
    Word Flags;
    Longint Width, Height;
  } const cases[] = {
      {"on screen the item's size", 0, 30, 20},
      {"in print the print layout's", rpdfPrintDrawItems | rpdfPrinting, 70, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FormatDoc f;
    f.Doc->AreaWidth = 200;
    f.Doc->Flags = c.Flags;
    f.Doc->AddText("ab", 0, 0);
    f.Doc->AddItem("", Create<TPrintLaidOutBlock>(f.Doc.get()));
    f.Doc->AddText("cd", 0, 0);
    f.Format();
    const TRPDrawLineInfo* block = f.Doc->DrawItems[1];
    EXPECT_EQ(block->Width, c.Width);
    EXPECT_EQ(block->Height, c.Height);
    // In print the next line must start 45 below the block's top, not 20. Were the height taken
    // from the item, "cd" would be laid over the block.
    EXPECT_EQ(f.Doc->DrawItems[2]->Top, block->Top + c.Height) << "the next line starts below it";
  }
}

TEST(Formatting, ExceptionLeavesTheDocumentUsable) {
  // Built by hand because the test needs the recording document. The style is declared first so
  // that it outlives the document that points to it.
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  TOwned<TRangeRecorder> doc(Create<TRangeRecorder>());
  doc->Style = style.get();
  doc->AddText("ab", 0, 0);
  auto* box = Create<TBoxItem>(doc.get());
  box->Fail = true;
  doc->AddItem("", box);
  doc->AddText("cd", 0, 0);
  EXPECT_THROW(doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                           /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false),
               ERichPaneError);
  EXPECT_FALSE(doc->State & rpstFormatting);
  // Item 1 failed and item 2 was not reached, yet the whole requested range counts as done and is
  // reported to AfterFormatRange.
  EXPECT_EQ(doc->LastFormattedItem, 2);
  EXPECT_EQ(doc->Ranges, (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(doc->DrawItems.Count(), 1);  // what was made before stays
  box->Fail = false;
  // The second pass lays out all three items, so neither the formatting state nor the draw item
  // left by the failed one gets in its way.
  doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
              /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
  EXPECT_EQ(doc->DrawItems.Count(), 3);
}

TEST(Formatting, JumpAreasOfHypertextRuns) {
  FormatDoc f;
  f.Doc->AreaWidth = 60;
  f.Doc->Flags = rpdfJumps;
  f.Doc->AddText("see ", 0, 0);
  // "see " leaves 20 of the 60 pixels, too few for "the ", and "the " and "link" do not fit
  // together either. The item thus takes draw items 1 and 2, at 16 and 32.
  f.Doc->AddText("the link", 4, -1);  // style 4 is a jump style: moves to the next line, wraps in two
  f.Doc->AddText("", 4, 0);           // an empty one
  f.Doc->AddText("next", 5, 0);
  f.Format();
  // Id, draw item, x, y and width of each area.
  std::vector<std::vector<Longint>> areas;
  for (const auto& j : f.Doc->Jumps) areas.push_back({j->Id, j->DrawItemNo, j->X, j->Y, j->W});
  // Both pieces of the wrapped link share id 0. The empty item has draw item 3 but no area and
  // uses up no id, so "next" in draw item 4 gets id 1.
  EXPECT_EQ(areas,
            (std::vector<std::vector<Longint>>{{0, 1, 0, 16, 40}, {0, 2, 0, 32, 40}, {1, 4, 0, 64, 40}}));
  EXPECT_EQ(f.Doc->GetItem(1)->JumpID, 0);
  EXPECT_EQ(f.Doc->GetItem(2)->JumpID, -3);
  EXPECT_EQ(f.Doc->GetItem(3)->JumpID, 1);
  EXPECT_EQ(f.Doc->NextJumpId, 2);
  f.Doc->Flags = 0;  // jumps not live: no areas, ids still given
  f.Format();
  EXPECT_TRUE(f.Doc->Jumps.empty());
  EXPECT_EQ(f.Doc->GetItem(3)->JumpID, 1);
}

TEST(Formatting, AppendFormattingEqualsFullFormatting) {
  // An item's text and styles depend on its number alone, so filling 0 to 10 and then 10 to 25
  // gives the same items as 0 to 25 at once. Item 8, for instance, is "xx yy zzz 8" in style 2 and
  // paragraph 0.
  auto fill = [](TCustomRPData& d, int from, int to) {
    for (int i = from; i < to; ++i)
      d.AddText(std::string(static_cast<size_t>(i % 7 + 1), 'x') + " yy zzz " + std::to_string(i), i % 3,
                i % 2);
  };
  FormatDoc appended, full;
  for (FormatDoc* f : {&appended, &full}) {
    f->Doc->AreaWidth = 90;
    f->Doc->Flags = rpdfTrimSpaces;
    f->Doc->TopMargin = 2;
    // The first pass ends with this margin in the document height. If the append pass started
    // below it, the new items would be 5 pixels too low.
    f->Doc->BottomMargin = 5;
    f->Para(1)->SpaceBefore = 3;
    f->Para(1)->SpaceAfter = 4;
    f->Para(1)->LineSpacing = 150;
  }
  fill(*appended.Doc, 0, 10);
  appended.Format();
  fill(*appended.Doc, 10, 25);
  // The added items follow one that has space after it, so the append pass must carry on from that
  // paragraph's spacing as a full pass would.
  appended.Doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                       /*append=*/true, /*layoutOption2=*/true, /*layoutOption1=*/false);
  fill(*full.Doc, 0, 25);
  full.Format();
  EXPECT_EQ(Runs(*appended.Doc), Runs(*full.Doc));
  EXPECT_EQ(appended.Doc->DocumentHeight, full.Doc->DocumentHeight);
  EXPECT_EQ(appended.Doc->LastFormattedItem, 24);
}

TEST(Formatting, FormatsOnlyWhenWidthsChangeUnlessForced) {
  FormatDoc f;
  f.Doc->AreaWidth = 50;
  f.Doc->AddText("abcdefg", 0, 0);
  f.Format();
  // Kept for its address, which shows below whether the draw items were made anew.
  TRPDrawLineInfo* first = f.Doc->DrawItems[0];
  f.Doc->Format(/*keepSelection=*/true, /*force=*/false, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/false, /*layoutOption1=*/false);
  EXPECT_EQ(f.Doc->DrawItems[0], first);  // the same object: nothing was laid out again
  f.Doc->AreaWidth = 80;
  f.Doc->Format(/*keepSelection=*/true, /*force=*/false, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/false, /*layoutOption1=*/false);
  // Seven letters take 70 pixels and wrapped at 50. A single run at 80 shows that the changed
  // width alone caused a new layout, without force.
  EXPECT_EQ(f.Doc->DrawItems.Count(), 1);
}

// The values are the limits of a signed 32-bit number. Area less margin, left plus first indent
// and the width of just two letters each exceed them, so such sums need a wider type or a clamp.
TEST(Formatting, SizesFromDataDoNotOverflow) {
  FormatDoc f;
  f.Doc->AreaWidth = 2147483647;
  f.Doc->LeftMargin = -2147483647;
  f.Para(0)->LeftIndent = 2147483647;
  f.Para(0)->FirstIndent = 2147483647;
  f.Para(0)->SpaceBefore = 2147483647;
  f.Para(0)->LineSpacing = 2147483647;
  f.Doc->Fonts[0].Widths['x'] = 2000000000;
  f.Doc->AddText("xxxx xxxx", 0, 0);
  f.Format();  // under the sanitizers: no signed overflow anywhere
  // Positions are not checked, as such sizes have no meaningful ones; it is enough that the pass
  // ends and makes draw items.
  EXPECT_GT(f.Doc->DrawItems.Count(), 0);
}

}  // namespace
}  // namespace tk
