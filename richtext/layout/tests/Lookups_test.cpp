// Lookups over the draw items of a formatted document: hit testing, conversions between items and draw
// items, lines, visibility, selection bounds and minimal widths.
#include <gtest/gtest.h>

#include "richtext/layout/tests/TestFormattedData.h"

namespace tk {
namespace {

using test::TFormatFixture;

// A stand-in for the list marker until markers exist: 20 × 10 pixels.
class TMarkerLike : public TRPRectItemInfo {
 public:
  // The style number gives this plain rectangle the marker's role, and its fixed size keeps the x
  // positions of the text after it predictable.
  explicit TMarkerLike(TCustomRPData* d) : TRPRectItemInfo(d) { StyleNo = rpsnListMarker; }
  Longint GetWidth() const override { return 20; }
  Longint GetHeight() const override { return 10; }
};

// Line 0: a marker (x 0..20) and "abcde" (x 20..70); line 1: "fghij" (x 0..50, y 16..32).
struct HitFixture : TFormatFixture {
  HitFixture() {
    // 100 pixels hold the first line's 20 + 50, so nothing wraps and item numbers equal draw item
    // numbers. Paragraph -1 continues the marker's line, while 0 starts a new one.
    Doc->AreaWidth = 100;
    auto* marker = Create<TMarkerLike>(Doc.get());
    Doc->AddItem("", marker);
    Doc->AddText("abcde", 0, -1);
    Doc->AddText("fghij", 0, 0);
    Format();
  }
};

TEST(HitTesting, PointsToDrawItemsAndOffsets) {
  HitFixture f;
  ASSERT_EQ(f.Doc->DrawItems.Count(), 3);
  struct Case {
    const char* Name;
    Longint X, Y;
    bool Exact;
    int DrawItem;
    Longint Offs;
  };
  const Case cases[] = {
      {"left of a line: its first draw item, first offset", -5, 20, false, 2, 1},
      {"right of a line: its last draw item, last offset", 500, 20, false, 2, 6},
      {"exactly half way: the boundary to the left", 15, 20, false, 2, 2},
      {"just past half way", 16, 20, false, 2, 3},
      {"just before half way", 14, 20, false, 2, 2},
      {"on a character's left edge", 30, 20, false, 2, 4},
      {"the marker passes the hit to the next draw item", 5, 5, false, 1, 1},
      {"the marker itself when exact, right half", 15, 5, true, 0, 1},
      {"the marker itself when exact, left half", 2, 5, true, 0, 0},
      {"exact and outside every draw item", 500, 20, true, -1, -1},
      {"exact on the bottom edge counts", 10, 32, true, 2, 2},
      {"below the document: the last line", 25, 1000, false, 2, 3},
      {"above the document: the first line", 45, -50, false, 1, 3},
  };
  for (const Case& c : cases) {
    int n = 0;
    Longint offs = 0;
    f.Doc->FindDrawItemAtPoint(c.X, c.Y, c.Exact, n, offs);
    EXPECT_EQ(n, c.DrawItem) << c.Name;
    EXPECT_EQ(offs, c.Offs) << c.Name;
  }
  struct Rect {
    const char* Name;
    Longint X, Y;
    int DrawItem;
  };
  // These rectangles are half-open, unlike the exact hit test above: (10, 32) on the bottom edge
  // is a hit there and a miss here.
  const Rect rects[] = {{"inside", 25, 10, 1},
                        {"left and top edges are inside", 20, 0, 1},
                        {"the right edge is outside", 70, 10, -1},
                        {"the bottom edge is outside", 10, 32, -1},
                        {"second line", 49, 31, 2}};
  for (const Rect& r : rects) EXPECT_EQ(f.Doc->GetDrawItemAtPoint(r.X, r.Y), r.DrawItem) << r.Name;
}

TEST(HitTesting, ItemsAndDrawItemsAcrossConsumedSpaces) {
  TFormatFixture f;
  // Five characters fit in 50 pixels, so the runs are "ab" and "cdefg", and the trimmed space
  // belongs to neither.
  f.Doc->AreaWidth = 50;
  f.Doc->Flags = rpdfTrimSpaces;
  f.Doc->AddText("ab cdefg", 0, 0);
  f.Format();
  ASSERT_EQ(f.Doc->DrawItems.Count(), 2);
  struct Case {
    const char* Name;
    Longint ItemOffs;
    int DrawItem;
    Longint DrawOffs;
  };
  // The second run starts at item offset 4, so its offsets are 3 less than the item's: 9 becomes
  // 6. Offset 3, before the space, stays with the first run as its end.
  const Case cases[] = {
      {"start", 1, 0, 1},
      {"right after a run that ended at a consumed space", 3, 0, 3},
      {"the next run's start", 4, 1, 1},
      {"the end", 9, 1, 6},
  };
  for (const Case& c : cases) {
    // The start value -2 differs from -1, the answer for no item, so an output left unset fails
    // the test.
    int n = -2;
    Longint offs = -2;
    f.Doc->ItemToDrawItem(0, c.ItemOffs, n, offs);
    EXPECT_EQ(n, c.DrawItem) << c.Name;
    EXPECT_EQ(offs, c.DrawOffs) << c.Name;
    int item = -2;
    Longint itemOffs = -2;
    f.Doc->DrawItemToItem(n, offs, item, itemOffs);
    EXPECT_EQ(item, 0) << c.Name;
    EXPECT_EQ(itemOffs, c.ItemOffs) << c.Name;
  }
  int n = 0;
  Longint offs = 0;
  f.Doc->ItemToDrawItem(-1, 1, n, offs);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(f.Doc->GetItemLastDrawItem(0), 1);
  EXPECT_EQ(f.Doc->FindItemDrawItemByScan(0), 0);
  EXPECT_EQ(f.Doc->FindItemDrawItemByScan(5), -1);
}

TEST(Lookups, SelectionBoundsRoundTrip) {
  TFormatFixture f;
  f.Doc->AreaWidth = 50;
  f.Doc->AddText("abcdefghij", 0, 0);
  f.Doc->AddText("xy", 0, 0);
  f.Format();
  // The anchor is item 1, offset 2, and the moving end is item 0, offset 7. The first item wraps
  // after five characters, so its offset 7 becomes draw item 1, offset 2.
  f.Doc->StoreSelectionBounds(1, 0, 2, 7);  // made backwards
  int s, e;
  Longint so, eo;
  // The last argument selects document order: false keeps the backward direction, true swaps the
  // ends.
  f.Doc->GetDrawSelectionBounds(s, e, so, eo, false);
  EXPECT_EQ((std::vector<Longint>{s, so, e, eo}), (std::vector<Longint>{2, 2, 1, 2}));
  f.Doc->GetSelectionBounds(s, e, so, eo, true);
  EXPECT_EQ((std::vector<Longint>{s, so, e, eo}), (std::vector<Longint>{0, 7, 1, 2}));
  f.Doc->SelectAll();
  f.Doc->GetDrawSelectionBounds(s, e, so, eo, true);
  EXPECT_EQ((std::vector<Longint>{s, so, e, eo}), (std::vector<Longint>{0, 1, 2, 3}));
  f.Doc->Deselect(nullptr, false);
  EXPECT_FALSE(f.Doc->SelectionExists());
}

TEST(Lookups, LinesAndVisibility) {
  TFormatFixture f;
  f.Doc->AreaWidth = 50;
  f.Doc->AreaHeight = 20;
  for (int i = 0; i < 6; ++i) f.Doc->AddText("ab", 0, 0);  // line i at y = 16 i
  f.Doc->AddText("cd", 0, -1);                             // continues line 5
  f.Format();
  int first, last;
  f.Doc->GetLineDrawItems(6, first, last);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 6);
  struct Case {
    const char* Name;
    Longint Y;
    int Mode;
    int DrawItem;
  };
  // The tops are 0, 16, 32, 48, 64 and 80, the last shared by draw items 5 and 6. From y 64, draw
  // item 4, two lines back is 2.
  const Case cases[] = {
      {"at the top", 0, 0, 0},
      {"first top at or below", 40, 0, 3},
      {"exactly on a top", 48, 0, 3},
      {"two lines back", 64, 1, 2},
      {"two lines back, clamped", 20, 1, 0},
      {"mode 3 past the last top", 1000, 3, 6},
      {"mode 2", 40, 2, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Doc->FindDrawItemAtY(c.Y, c.Mode), c.DrawItem) << c.Name;
  // The view now covers y 48..68. The first visible item is taken two lines before the one at 48,
  // hence 1, and the first top from 68 on is 80, hence 5.
  f.Doc->VOffs = 48;
  EXPECT_EQ(f.Doc->GetFirstVisibleItemNo(), 1);
  EXPECT_EQ(f.Doc->GetLastVisibleItemNo(), 5);  // the first draw item whose top is at or below the view's end
  f.Doc->VOffs = 0;
  // No top lies below such a view, so the last item is the answer.
  f.Doc->AreaHeight = 1000;  // a view taller than the document
  EXPECT_EQ(f.Doc->GetLastVisibleItemNo(), 6);
}

TEST(Lookups, MinimalWidths) {
  struct Case {
    const char* Name;
    bool NoWrap;
    Longint Expected;
  };
  // Indents 5 + 7 + first 3; the text "abc defgh" is 90 pixels, a wrapping paragraph needs 20.
  const Case cases[] = {{"no wrap: the whole text and the indents", true, 105},
                        {"wrapping: the narrowest item and the indents", false, 35}};
  // The indents add up to 15, giving 90 + 15 = 105 without wrapping and 20 + 15 = 35 with it.
  for (const Case& c : cases) {
    TFormatFixture f;
    f.Doc->AreaWidth = 50;
    TParaInfo* p = f.Style->ParaStyles()->GetItem(0);
    p->LeftIndent = 5;
    p->RightIndent = 7;
    p->FirstIndent = 3;
    if (c.NoWrap) p->Options = TRPParaOptions{rppaoNoWrap};
    f.Doc->AddText("abc ", 0, 0);
    f.Doc->AddText("defgh", 1, -1);
    // Both widths are asked for before Format, so they must not depend on draw items. They agree
    // because the two texts form one paragraph.
    EXPECT_EQ(f.Doc->CalcDocumentMinWidth(nullptr, nullptr), c.Expected) << c.Name;
    EXPECT_EQ(f.Doc->CalcParaMinWidth(1), c.Expected) << c.Name;
    f.Format();
    // A paragraph that does not wrap widens the document.
    EXPECT_EQ(f.Doc->DocumentWidth, std::max<Longint>(50, c.Expected)) << c.Name;
  }
}

}  // namespace
}  // namespace tk
