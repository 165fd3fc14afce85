// The draw item list's freed-slot window, run text ranges and the misspelling zigzag.
#include "richtext/layout/DrawLines.h"

#include <gtest/gtest.h>

#include "richtext/layout/WordPainters.h"
#include "richtext/model/UnicodeText.h"
#include "richtext/model/tests/RPTestData.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

TRPDrawLineInfo* Make(Longint itemNo) { return Create<TRPDrawLineInfo>(0, 0, 0, 0, itemNo, false); }

// Each item's number equals its starting slot and new items get numbers from 100 up, so a number
// tells old from new. The tests compare kept[8] and kept[9], which lie behind the freed window, to
// see by pointer where an old object has moved.
struct FreedFixture {
  TRPDrawLines lines;
  std::vector<TRPDrawLineInfo*> kept;  // the objects at slots 0..9 before the window
  FreedFixture() {
    for (int i = 0; i < 10; ++i) {
      lines.Add(Make(i));
      kept.push_back(lines[i]);
    }
  }
};

TEST(DrawLines, FreedWindowIsRefilledInPlace) {
  FreedFixture f;
  // Both bounds are inclusive: 5 to 7 frees three slots.
  f.lines.MarkFreed(5, 7);
  EXPECT_EQ(f.lines.FirstFreedIndex, 5);
  EXPECT_EQ(f.lines.FreedCount, 3);
  for (int i = 5; i <= 7; ++i) f.lines.InsertDrawItem(i, Make(100 + i));
  EXPECT_EQ(f.lines.Count(), 10);  // the list did not move
  EXPECT_EQ(f.lines.FreedCount, 0);
  EXPECT_EQ(f.lines[8], f.kept[8]);
  EXPECT_EQ(f.lines[7]->ItemNo, 107);
  // A fourth insertion is an ordinary one; nothing is left to remove.
  f.lines.InsertDrawItem(8, Make(108));
  EXPECT_EQ(f.lines.Count(), 11);
  EXPECT_EQ(f.lines[9], f.kept[8]);
  f.lines.RemoveFreed();
  EXPECT_EQ(f.lines.Count(), 11);
}

TEST(DrawLines, RemoveFreedDropsTheSlotsLeft) {
  FreedFixture f;
  f.lines.MarkFreed(5, 7);
  f.lines.InsertDrawItem(5, Make(105));
  f.lines.InsertDrawItem(6, Make(106));
  // Two of the three freed slots were refilled, so just slot 7 goes: 10 - 1 = 9 items, and the old
  // items 8 and 9 move down by one.
  f.lines.RemoveFreed();
  ASSERT_EQ(f.lines.Count(), 9);
  EXPECT_EQ(f.lines[6]->ItemNo, 106);
  EXPECT_EQ(f.lines[7], f.kept[8]);
  EXPECT_EQ(f.lines[8], f.kept[9]);
}

TEST(DrawLines, DeleteJoinsTheWindowAndInsertOutsideItFails) {
  FreedFixture f;
  f.lines.MarkFreed(5, 7);
  f.lines.InsertDrawItem(5, Make(105));
  // The slot goes back to the window instead of closing up, so the window grows from 6..7 to 5..7
  // again.
  f.lines.DeleteDrawItem(5);  // the formatter takes back the draw item it just made
  EXPECT_EQ(f.lines.FirstFreedIndex, 5);
  EXPECT_EQ(f.lines.FreedCount, 3);
  // While freed slots remain, an insertion must go to the window; slot 2 lies before it.
  EXPECT_THROW(f.lines.InsertDrawItem(2, Make(1)), EListError);
  // Freed slots still count, so the valid indexes are 0 to 9 until RemoveFreed.
  EXPECT_THROW(f.lines.GetItem(10), EListError);
  f.lines.RemoveFreed();
  EXPECT_EQ(f.lines.Count(), 7);
}

TEST(DrawLines, TextOfRunsInBothForms) {
  test::TDocFixture f;
  f.Style->TextStyles()->GetItem(1)->Unicode = true;
  f.Doc->AddText("Hello", 0, 0);
  f.Doc->AddTextWTag(u"a\u4E2Dbcd", 1, 0, {});
  TRPDrawLines lines;
  auto* ansi = Make(0);
  // Offsets count from 1: three characters from the second one of "Hello" are "ell".
  ansi->CharOffset = 2;
  ansi->Length = 3;
  lines.Add(ansi);
  auto* wide = Make(1);
  wide->CharOffset = 1;
  wide->Length = 5;
  lines.Add(wide);
  EXPECT_EQ(lines.GetDrawItemText(0, f.Doc.get()), "ell");
  struct Case {
    const char* Name;
    int From, Count;
    std::u16string Expected;
  };
  // From and Count are in characters, not bytes. The run has 5, so from 3 a count of 10 is cut to
  // "bcd". With the huge count, 5 + 2147483647 does not fit in a 32-bit int, so the cut must not
  // depend on that sum.
  const Case cases[] = {
      {"inside", 2, 2, u"\u4E2Db"},
      {"past the end stops at the run's end", 3, 10, u"bcd"},
      {"to the end", 1, 5, u"a\u4E2Dbcd"},
      {"huge count", 5, 2147483647, u"d"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lines.GetDrawItemTextRange(1, f.Doc.get(), c.From, c.Count), WideToRawUnicode(c.Expected))
        << c.Name;
}

TEST(WordPainters, ZigzagPoints) {
  struct Case {
    const char* Name;
    TRect Rect;
    size_t Points;
  };
  const Case cases[] = {
      {"2 pixels: one point, nothing drawn", {10, 0, 12, 20}, 0},
      {"3 pixels: two points", {10, 0, 13, 20}, 2},
      {"wider than 2046 pixels: 1024 points", {0, 0, 5000, 20}, 1024},
      {"empty", {10, 0, 10, 20}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<TPoint> p = MakeMisspellZigzag(c.Rect);
    ASSERT_EQ(p.size(), c.Points) << c.Name;
    if (p.empty()) continue;
    // The last point sits on the right edge even when the number of points is capped: at two
    // pixels a step, 1024 points would reach only 2046 of the 5000 pixels.
    EXPECT_EQ(p.back().X, c.Rect.Right) << c.Name;
    EXPECT_EQ(p[0], (TPoint{c.Rect.Left, c.Rect.Bottom - 2})) << c.Name;
    EXPECT_EQ(p[1].Y, c.Rect.Bottom) << c.Name;
  }
  // Points advance by two pixels and alternate between Bottom - 2 and Bottom: point 3 is at 3 * 2
  // = 6, and being odd it lies on the bottom, 20.
  EXPECT_EQ(MakeMisspellZigzag({0, 0, 9, 20})[3], (TPoint{6, 20}));
}

}  // namespace
}  // namespace tk
