// Partial reformatting: after seeded random edits, rebuilding only the touched lines leaves the same draw
// items, first draw items and height as formatting the whole document; and the paragraph bounds.
#include <gtest/gtest.h>

#include <random>

#include "richtext/layout/tests/TestFormattedData.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

using test::DrawRun;
using test::Runs;
using test::TFormatFixture;
using test::TTestFormattedData;

// Checks FormatPartial by taking a full Format of the same document as the reference, then checks
// which draw items it keeps, what remains when an item throws, and how ExpandToParagraphs widens a
// range. RandomDocument supplies text and edits to a PartialFixture, and Take copies the outcome
// into a Layout, so that the partial result survives the full format that follows it.
// FormatPartial needs an up-to-date layout from before the edit, since its range is given in the
// draw item numbers of that layout.
struct Layout {
  std::vector<DrawRun> Draw;
  std::vector<Longint> FirstDrawItems;
  std::vector<Longint> Gaps;
  Longint Height;
  friend bool operator==(const Layout&, const Layout&) = default;
};

Layout Take(TCustomRPFormattedData& d) {
  Layout l{Runs(d), {}, {}, d.DocumentHeight};
  // Records where each item begins in the draw items, so a partial format that builds the right
  // lines but leaves an item's DrawItemNo stale is still caught.
  for (int i = 0; i < d.GetItemCount(); ++i) l.FirstDrawItems.push_back(d.GetItem(i)->DrawItemNo);
  for (int i = 0; i < d.DrawItems.Count(); ++i) l.Gaps.push_back(d.DrawItems[i]->LineGap);
  return l;
}

class RandomDocument {
 public:
  explicit RandomDocument(unsigned seed) : rng_(seed) {}

  // May return an empty string, and about one text in five with words starts with a space, so
  // empty items and leading spaces get laid out too.
  AnsiString Text() {
    AnsiString s;
    const int words = Pick(0, 6);
    for (int w = 0; w < words; ++w) {
      if (w > 0 || Pick(0, 4) == 0) s += std::string(static_cast<size_t>(Pick(1, 2)), ' ');
      s += std::string(static_cast<size_t>(Pick(1, 12)), static_cast<char>('a' + Pick(0, 25)));
    }
    return s;
  }
  void Fill(TCustomRPData& d, int paragraphs) {
    for (int p = 0; p < paragraphs; ++p) {
      const int items = Pick(1, 3);
      const int para = Pick(0, 3);
      // Only the first item names a paragraph style; -1 joins the others to it.
      for (int i = 0; i < items; ++i) d.AddText(Text(), Pick(0, 2), i == 0 ? para : -1);
    }
  }
  // Every random choice draws from the one generator, so adding or removing a Pick changes all
  // that follows for the same seed.
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

struct PartialFixture : TFormatFixture {
  explicit PartialFixture(unsigned seed) {
    Doc->AreaWidth = 120;
    Doc->LeftMargin = 3;
    Doc->TopMargin = 2;
    Doc->BottomMargin = 4;
    // Odd seeds trim spaces and even seeds do not, so both modes are covered.
    Doc->Flags = seed % 2 ? rpdfTrimSpaces : 0;
    Doc->Fonts[1] = {8, 14, 3, 0, {}};
    Doc->Fonts[2] = {12, 20, 6, 0, {{' ', 5}}};
    // Fill and the style edit pick paragraph styles 0 to 3, so four must exist.
    TParaInfos* paras = Style->ParaStyles();
    while (paras->Count() < 4) paras->Add();
    paras->GetItem(2)->Alignment = rpaJustify;
    TParaInfo* p = paras->GetItem(3);
    p->LeftIndent = 8;
    p->FirstIndent = -4;
    p->RightIndent = 6;
    p->SpaceBefore = 5;
    p->SpaceAfter = 3;
    p->LineSpacing = 150;
    paras->GetItem(0)->SpaceAfter = 2;
  }
};

TEST(PartialFormatting, RandomEditsLeaveTheSameLayoutAsAFullFormat) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    PartialFixture f(seed);
    RandomDocument r(seed);
    r.Fill(*f.Doc, 12);
    f.Format();
    TTestFormattedData& d = *f.Doc;
    for (int step = 0; step < 30; ++step) {
      const int count = d.GetItemCount();
      // Both kinds of deletion require k > 0, so item 0 stays and this range is never empty.
      const int k = r.Pick(0, count - 1);
      const int kind = r.Pick(0, 3);
      // Taken before the edit, while the draw items still match the text. An edit whose conditions
      // below do not hold falls through to a text change.
      int first = d.GetItemFirstDrawItem(k), last = d.GetItemLastDrawItem(k), delta = 0;
      const char* what = "text";
      if (kind == 1 && k > 0 && d.GetItem(k)->GetJoinsPrevious()) {
        what = "delete a joined item";
        // The item before may share a line with the deleted one, so its lines are rebuilt as well.
        first = d.GetItemFirstDrawItem(k - 1);
        d.DeleteItems(k, 1);
        delta = -1;
      } else if (kind == 2 && k > 0 && d.IsParaStart(k) && (k + 1 == count || d.IsParaStart(k + 1))) {
        what = "delete a paragraph";
        first = d.GetItemFirstDrawItem(k - 1);
        d.DeleteItems(k, 1);
        delta = -1;
      } else if (kind == 3) {
        what = "paragraph style";
        const int start = d.GetParaStart(k);
        int end = k;
        while (end + 1 < count && !d.IsParaStart(end + 1)) ++end;
        first = d.GetItemFirstDrawItem(start);
        last = d.GetItemLastDrawItem(end);
        const int para = r.Pick(0, 3);
        // The style belongs to the whole paragraph, so all its items get it and the range runs
        // from its first to its last draw item.
        for (int i = start; i <= end; ++i) d.GetItem(i)->ParaNo = para;
      } else {
        d.SetItemText(k, r.Text());
      }
      // delta is the change in the number of items: -1 after a deletion, otherwise 0.
      d.FormatPartial(first, last, delta);
      const Layout partial = Take(d);
      // Overwrites the partial layout, so each step starts from a full one and a mismatch belongs
      // to the step that reports it.
      f.Format();
      const Layout full = Take(d);
      // Compared first on its own, so that a failure here points at the draw items rather than at
      // gaps, item starts or height.
      ASSERT_EQ(partial.Draw, full.Draw)
          << "seed " << seed << ", step " << step << ": " << what << " at " << k;
      ASSERT_EQ(partial, full) << "seed " << seed << ", step " << step << ": " << what << " at " << k;
    }
  }
}

TEST(PartialFormatting, OnlyTheTouchedLinesAreRebuilt) {
  TFormatFixture f;
  f.Doc->AreaWidth = 100;
  f.Doc->AddText("first paragraph", 0, 0);
  f.Doc->AddText("aaaa bbbb cccc dddd eeee", 0, 0);  // three lines
  f.Doc->AddText("third", 0, 0);
  f.Doc->AddText("last paragraph", 0, 0);  // reformatted with any change before it
  f.Format();
  TRPDrawLineInfo* above = f.Doc->DrawItems[0];
  const int third = f.Doc->GetItemFirstDrawItem(2);
  TRPDrawLineInfo* below = f.Doc->DrawItems[third];
  // Same length and same spaces, so the paragraph keeps its three lines.
  f.Doc->SetItemText(1, "aaaa bbbb cxcc dddd eeee");
  f.Doc->FormatPartial(f.Doc->GetItemFirstDrawItem(1), f.Doc->GetItemLastDrawItem(1), 0);
  // Nothing moved vertically: the draw items above and below are the same objects.
  EXPECT_EQ(f.Doc->DrawItems[0], above);
  ASSERT_EQ(f.Doc->DrawItems[third], below);
  // A longer paragraph moves the rest down and grows the document.
  const Longint height = f.Doc->DocumentHeight;
  // Copied now because the same object is moved down by the next format.
  const Longint top = below->Top;
  f.Doc->SetItemText(1, "aaaa bbbb cccc dddd eeee ffff gggg");
  f.Doc->FormatPartial(f.Doc->GetItemFirstDrawItem(1), f.Doc->GetItemLastDrawItem(1), 0);
  EXPECT_EQ(f.Doc->DrawItems[third + 1]->Top, top + 16);
  // The paragraph grew by one 16-pixel line, so the old draw item sits one place later and is
  // moved rather than rebuilt.
  EXPECT_EQ(f.Doc->DrawItems[third + 1], below);
  EXPECT_EQ(f.Doc->GetItemFirstDrawItem(2), third + 1);
  EXPECT_EQ(f.Doc->DocumentHeight, height + 16);
  ASSERT_FALSE(f.Doc->Invalidated.empty());
  EXPECT_EQ(f.Doc->Invalidated.back().Bottom, f.Doc->AreaHeight);  // to the bottom of the view
}

// An item whose layout fails once asked to.
class TFailingItem : public TRPRectItemInfo {
 public:
  explicit TFailingItem(TCustomRPData* d) : TRPRectItemInfo(d) { StyleNo = -30; }
  // Off at first so that the initial Format succeeds; the test then turns it on to throw in the
  // middle of a rebuild.
  bool Fail = false;
  Longint GetWidth() const override { return 10; }
  Longint GetHeight() const override { return 10; }
  void UpdateForDocWidth(Longint, TRPDrawLineInfo*, bool, TCanvas*, TCustomRPData*, const TRPScreenAndDevice*,
                         Longint& extra, Longint& descent, bool, bool) override {
    if (Fail) throw Exception("layout failed");
    extra = 0;
    descent = 0;
  }
};

TEST(PartialFormatting, AFailedRebuildLeavesNoEmptySlots) {
  TFormatFixture f;
  f.Doc->AreaWidth = 100;
  f.Doc->AddText("before", 0, 0);
  auto* item = Create<TFailingItem>(f.Doc.get());
  f.Doc->AddItem("", item);
  f.Doc->AddText("after", 0, -1);
  f.Doc->AddText("last", 0, 0);
  f.Format();
  item->Fail = true;
  // Draw items 1 and 2 are the failing item and the text "after", so the exception comes while
  // these are being replaced.
  EXPECT_THROW(f.Doc->FormatPartial(1, 2, 0), Exception);
  EXPECT_EQ(f.Doc->DrawItems.FreedCount, 0);
  for (int i = 0; i < f.Doc->DrawItems.Count(); ++i) EXPECT_NE(f.Doc->DrawItems[i], nullptr);
  // A full format must still work after the failure and give one draw item for each of the four
  // items.
  item->Fail = false;
  f.Format();
  EXPECT_EQ(f.Doc->DrawItems.Count(), 4);
}

TEST(PartialFormatting, ParagraphBounds) {
  TFormatFixture f;
  f.Doc->AreaWidth = 50;
  f.Doc->AddText("aaaa bbbb", 0, 0);  // draw items 0, 1
  f.Doc->AddText("cc", 0, 0);         // 2
  f.Doc->AddText("dd", 0, -1);        // 3
  f.Doc->AddText("eeee ffff", 0, 0);  // 4, 5
  f.Doc->AddText("gg", 0, 0);         // 6
  f.Format();
  ASSERT_EQ(f.Doc->DrawItems.Count(), 7);
  struct Case {
    const char* Name;
    int First, Last, NewFirst, NewLast;
  };
  // The range grows to whole paragraphs plus one neighbour on each side where there is one. Draw
  // item 3 is in paragraph 2..3, with neighbours 0..1 and 4..5, which gives 0..5.
  const Case cases[] = {
      {"the paragraphs before and after", 3, 3, 0, 5},
      {"from the first paragraph", 1, 1, 0, 3},
      {"to the last paragraph", 5, 6, 2, 6},
  };
  for (const Case& c : cases) {
    int first = -1, last = -1;
    f.Doc->ExpandToParagraphs(c.First, c.Last, first, last);
    EXPECT_EQ(first, c.NewFirst) << c.Name;
    EXPECT_EQ(last, c.NewLast) << c.Name;
  }
}

}  // namespace
}  // namespace tk
