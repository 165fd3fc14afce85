// List markers laid out: the marker box from its level's indents and alignment, the text after it, and
// the indents of the lines of a list paragraph. Host build only: there marker fonts measure with fixed
// widths like the text; the Windows build measures them with GDI (tests/win32 of the model).
#ifndef _WIN32

#include <gtest/gtest.h>

#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/MarkerList.h"

namespace tk {
namespace {

using test::DrawRun;
using test::Runs;
using test::TFormatFixture;

// Marker fonts of size 10 measure 10 pixels a character, 16 high with a descent of 4, like the text.
struct MarkerDoc : TFormatFixture {
  TRPListLevel* Level = MakeLevel();
  TRPListLevel* MakeLevel() {
    TRPListLevel* l = Style->ListStyles()->Add()->Levels.Add();
    l->ListType = rplstDecimal;
    l->FormatString = "%0:s.";
    l->Font()->Size = 10;
    return l;
  }
  TRPMarkerItemInfo* AddParagraph(const char* text) {
    auto* m = TRPMarkerItemInfo::CreateEx(Doc.get(), 0, 0, 0, false);
    Doc->AddItem("", m);
    Doc->AddMarkerToList(Doc->GetItemCount() - 1);
    Doc->AddTextItem(text, 0, -1, TRPTag());
    return m;
  }
};

TEST(MarkerLayout, GeometryByAlignment) {
  struct Case {
    const char* Name;
    TRPMarkerAlignment Align;
    bool RightToLeft;
    const char* Bullet;
    Longint FirstIndent, LeftIndent, MarkerIndent;
    Longint Width, LeftOffset, SpaceBefore, MinWidth;
  };
  const Case cases[] = {
      {"right", rpmaRight, false, "abc", 20, 0, 0, 50, -30, 0, 20},
      {"left", rpmaLeft, false, "abc", 20, 0, 0, 30, 0, 0, 30},
      {"centre", rpmaCenter, false, "abc", 20, 0, 0, 35, -15, 0, 20},
      {"left, wider gap", rpmaLeft, false, "abc", 10, 40, 10, 40, 0, 0, 40},
      {"right-to-left", rpmaLeft, true, "x", 10, 40, 10, 40, 0, 30, 40},
  };
  for (const Case& c : cases) {
    MarkerDoc f;
    f.Level->ListType = rplstBullet;
    f.Level->FormatString = c.Bullet;
    f.Level->MarkerAlignment = c.Align;
    f.Level->FirstIndent = c.FirstIndent;
    f.Level->LeftIndent = c.LeftIndent;
    f.Level->MarkerIndent = c.MarkerIndent;
    if (c.RightToLeft) f.Style->ParaStyles()->GetItem(0)->BiDiMode = rpbdRightToLeft;
    TRPMarkerItemInfo* m = f.AddParagraph("t");
    const TRPMarkerGeometry g = m->Measure(nullptr, f.Doc.get(), nullptr);
    EXPECT_EQ(g.Width, c.Width) << c.Name;
    EXPECT_EQ(g.LeftOffset, c.LeftOffset) << c.Name;
    EXPECT_EQ(g.SpaceBefore, c.SpaceBefore) << c.Name;
    EXPECT_EQ(g.MinWidth, c.MinWidth) << c.Name;
    EXPECT_EQ(g.Height, 16) << c.Name;
    EXPECT_EQ(g.Descent, 4) << c.Name;
  }
}

TEST(MarkerLayout, MarkerBoxAndTextAfterIt) {
  MarkerDoc f;
  f.Level->LeftIndent = 30;
  f.Level->FirstIndent = 0;
  f.AddParagraph("ab");
  f.AddParagraph("cd");
  f.Format();
  // "1." is 20 wide; the box reaches the text indent of 30.
  EXPECT_EQ(Runs(*f.Doc), (std::vector<DrawRun>{{0, 0, 0, 0, 0, 30, true},
                                                {1, 1, 2, 30, 0, 20, false},
                                                {2, 0, 0, 0, 16, 30, true},
                                                {3, 1, 2, 30, 16, 20, false}}));
  auto* m = static_cast<TRPMarkerItemInfo*>(f.Doc->GetItem(0));
  EXPECT_EQ(m->GetWidth(), 30);
  EXPECT_EQ(m->GetHeight(), 16);
  EXPECT_EQ(m->GetDescent(), 4);
}

TEST(MarkerLayout, RightAlignedMarkerEndsAtItsIndentAndWrappedLinesUseTheLeftIndent) {
  MarkerDoc f;
  f.Doc->AreaWidth = 100;
  f.Level->MarkerAlignment = rpmaRight;
  f.Level->MarkerIndent = 30;
  f.Level->LeftIndent = 40;
  f.Level->FirstIndent = 0;
  f.AddParagraph("aaa bbb ccc");
  f.Format();
  // The marker's line starts at the marker indent (30); the box sticks out 20 pixels to the left of it,
  // the text starts at 40, and the wrapped line at the level's left indent.
  EXPECT_EQ(Runs(*f.Doc), (std::vector<DrawRun>{{0, 0, 0, 10, 0, 30, true},
                                                {1, 1, 4, 40, 0, 40, false},
                                                {1, 5, 4, 40, 16, 40, true},
                                                {1, 9, 3, 40, 32, 30, true}}));
}

TEST(MarkerLayout, RightToLeftMarkerLeavesRoomBeforeItsContent) {
  MarkerDoc f;
  f.Level->ListType = rplstBullet;
  f.Level->FormatString = "x";
  f.Level->LeftIndent = 40;
  f.Level->FirstIndent = 0;
  f.Style->ParaStyles()->GetItem(0)->BiDiMode = rpbdRightToLeft;
  f.AddParagraph("a");
  f.Format();
  EXPECT_EQ(f.Doc->DrawItems[0]->Width, 40);
  EXPECT_EQ(f.Doc->DrawItems[0]->JustifyExtra, 30);
}

// A print copy's document: the paragraph before its part continues the list ListNo at level 0 (none when
// ListNo is -1).
class TContinuingDoc : public test::TTestFormattedData {
 public:
  int ListNo = -1;
  void GetContinuedListMarker(int& listNo, int& levelNo, bool& found) override {
    listNo = ListNo;
    levelNo = 0;
    found = ListNo >= 0;
  }
};

TEST(MarkerLayout, APrintedPartThatBeginsInsideAListParagraphIndentsItAsTheList) {
  struct Case {
    const char* Name;
    bool Continues;
    bool InList;
    std::vector<Longint> LineLefts;
  };
  // The first paragraph wraps; the paragraph style's first indent is 15. Continuing a list, its lines
  // take the level's left indent; continuing a plain paragraph, none of them is a first line.
  const Case cases[] = {{"continues a list", true, true, {40, 40, 40, 15}},
                        {"continues a plain paragraph", true, false, {0, 0, 15}},
                        {"begins with a paragraph", false, true, {15, 0, 15}}};
  for (const Case& c : cases) {
    MarkerDoc f;
    f.Level->LeftIndent = 40;
    f.Level->MarkerIndent = 10;
    f.Style->ParaStyles()->GetItem(0)->FirstIndent = 15;
    auto doc = Own(Create<TContinuingDoc>());
    doc->Style = f.Style.get();
    doc->ListNo = c.InList ? f.Style->ListStyles()->Count() - 1 : -1;
    if (c.Continues) doc->State |= rpstFirstParaContinuesList;
    doc->AddTextItem("aaa bbb ccc", 0, 0, TRPTag());
    doc->AddTextItem("ddd", 0, 0, TRPTag());
    doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
    std::vector<Longint> lefts;
    for (const DrawRun& r : Runs(*doc))
      if (r.StartsLine) lefts.push_back(r.Left);
    EXPECT_EQ(lefts, c.LineLefts) << c.Name;
  }
}

}  // namespace
}  // namespace tk

#endif  // _WIN32
