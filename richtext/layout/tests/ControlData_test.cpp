// The viewer document answers from its control: scroll units, vertical alignment, colours, the scroll
// range, and the font cache it keeps for one formatting pass and shares with sub-documents.
#include "richtext/layout/ControlData.h"

#include <gtest/gtest.h>

#include "richtext/layout/tests/FakeViewerHost.h"

namespace tk {
namespace {

using test::TFakeHost;
using test::ViewerFixture;

TEST(ViewerDocument, VerticalScrollUnitKeepsTheRangeWithin32000Units) {
  ViewerFixture f;
  struct Case {
    const char* Name;
    Longint Height;
    Longint Unit;
  };
  const Case cases[] = {
      {"400000 pixels: 400000 / 32000 = 12 leaves more than 32000, so 13", 400000, 13},
      {"shrinking to 300000 returns to 10", 300000, 10},
      {"exactly 320000 stays at 10", 320000, 10},
      {"320010 needs 11", 320010, 11},
  };
  for (const Case& c : cases) {
    f.Doc->DocumentHeight = c.Height;
    f.Doc->AdjustVScrollUnit();
    EXPECT_EQ(f.Host.VSmallStep, c.Unit) << c.Name;
  }
  f.Doc->SetDocumentAreaSize(300, 101, true);
  EXPECT_EQ(f.Host.RangeUnits, 10);  // ⌈101 / 11⌉
  EXPECT_EQ(f.Host.RangeWidth, 300);
}

TEST(ViewerDocument, VerticalAlignmentAndOffsets) {
  struct Case {
    const char* Name;
    TRPVAlign Align;
    Longint Height;
    Longint Offset;
  };
  const Case cases[] = {
      {"top", TRPVAlign::Top, 40, 0},
      {"centre", TRPVAlign::Center, 40, 30},
      {"bottom", TRPVAlign::Bottom, 40, 60},
      {"centre, taller than the view", TRPVAlign::Center, 500, 0},
  };
  for (const Case& c : cases) {
    ViewerFixture f;
    f.Host.VAlign = c.Align;
    f.Doc->DocumentHeight = c.Height;
    EXPECT_EQ(f.Doc->GetVAlignOffset(), c.Offset) << c.Name;
    f.Host.VPos = 3;
    EXPECT_EQ(f.Doc->GetVOffs(), 30 - c.Offset) << c.Name;
  }
}

TEST(ViewerDocument, ColourFallsBackToTheStyleSheets) {
  ViewerFixture f;
  f.Style->Color = clYellow;
  EXPECT_EQ(f.Doc->GetColor(), clYellow);
  f.Host.Color = clRed;
  EXPECT_EQ(f.Doc->GetColor(), clRed);
}

TEST(ViewerDocument, FormatsThroughTheControl) {
  ViewerFixture f;
  f.Doc->AddText("aaaa bbbb cccc dddd eeee ffff", 0, 0);
  f.Doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
  // 190 pixels for text between the 5-pixel margins: two lines of 16 pixels.
  EXPECT_EQ(f.Doc->DrawItems.Count(), 2);
  EXPECT_EQ(f.Doc->DocumentHeight, 5 + 32 + 5);
  EXPECT_EQ(f.Host.RangeWidth, 200);
  EXPECT_EQ(f.Host.RangeUnits, 5);
  f.Doc->DoJump(1);
  EXPECT_EQ(f.Host.JumpIds, std::vector<Longint>{1});
}

TEST(ViewerDocument, WidthChangeKeepsTheFirstVisibleItemInPlace) {
  // Every item wraps into two lines, so the view starts on first and on later lines of items.
  for (Longint pos = 10; pos <= 40; pos += 3) {
    ViewerFixture f;
    for (int i = 0; i < 40; ++i)
      f.Doc->AddText("word word word word word word word " + std::to_string(i), 0, 0);
    f.Doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                  /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
    f.Host.VPos = pos;
    const int item = f.Doc->GetFirstVisibleItemNo();
    const Longint distance = f.Doc->GetVOffs() - f.Doc->DrawItems[f.Doc->GetItemFirstDrawItem(item)]->Top;
    // The same width does not lay out again; another one does and scrolls to the same item.
    TRPDrawLineInfo* kept = f.Doc->DrawItems[0];
    f.Doc->Format(/*keepSelection=*/true, /*force=*/false, /*noScrollRestore=*/false, 0, nullptr,
                  /*append=*/false, /*layoutOption2=*/false, /*layoutOption1=*/false);
    EXPECT_EQ(f.Doc->DrawItems[0], kept);
    f.Host.ClientWidth = 120;
    f.Doc->Format(/*keepSelection=*/true, /*force=*/false, /*noScrollRestore=*/false, 0, nullptr,
                  /*append=*/false, /*layoutOption2=*/false, /*layoutOption1=*/false);
    const Longint top = f.Doc->DrawItems[f.Doc->GetItemFirstDrawItem(item)]->Top;
    EXPECT_EQ(f.Host.VPos, (top + distance) / 10) << "position " << pos;
  }
}

// A sub-document (a table cell) that formats inside its root's pass.
class TCellData : public TCustomRPFormattedData {
 public:
  TCustomRPFormattedData* Root = nullptr;
  TCustomRPData* GetRootData() override { return Root; }
  TRPStyle* GetRPStyle() override { return Root->GetRPStyle(); }
  Word GetFlags() override { return 0; }
  void SetFlags(Word) override {}
  Longint GetLeftMargin() override { return 0; }
  Longint GetRightMargin() override { return 0; }
  Longint GetTopMargin() override { return 0; }
  Longint GetBottomMargin() override { return 0; }
  Longint GetMinTextWidth() override { return 0; }
  Longint GetMaxTextWidth() override { return 0; }
  Longint GetAreaWidth() override { return 50; }
  Longint GetAreaHeight() override { return 50; }
  void SetDocumentAreaSize(Longint, Longint, bool) override {}
  TCanvas* GetCanvas() override { return nullptr; }
};

// An item that formats its cell while it is laid out, as a table does.
class TCellHolder : public TRPFullLineItemInfo {
 public:
  explicit TCellHolder(TCustomRPData* d) : TRPFullLineItemInfo(d) { StyleNo = -20; }
  TCellData* Cell = nullptr;
  TCustomRPData* SeenOwner = nullptr;  // of the cache the cell got during the root's pass
  void UpdateForDocWidth(Longint, TRPDrawLineInfo*, bool, TCanvas*, TCustomRPData*, const TRPScreenAndDevice*,
                         Longint& extra, Longint& descent, bool, bool) override {
    extra = 0;
    descent = 0;
    TRPFontInfoCache* cache = Cell->GetFontInfoCache(nullptr, Cell);
    SeenOwner = cache->Owner;
    Cell->FreeFontInfoCache(cache);  // leaves the root's cache alive for the rest of the pass
    Cell->FormatAll(false);
  }
};

TEST(ViewerDocument, CellsShareTheRootsFontCacheDuringItsPass) {
  ViewerFixture f;
  auto cell = Own(Create<TCellData>());
  cell->Root = f.Doc.get();
  cell->AddText("in the cell", 0, 0);
  auto* holder = Create<TCellHolder>(f.Doc.get());
  holder->Cell = cell.get();
  f.Doc->AddText("before", 0, 0);
  f.Doc->AddItem("", holder);
  f.Doc->AddText("after", 0, 0);
  f.Doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
  EXPECT_EQ(holder->SeenOwner, f.Doc.get());  // the root's
  EXPECT_EQ(cell->DrawItems.Count(), 3);      // "in ", "the ", "cell" at 50 pixels
  // Alone, a cell gets a cache of its own and frees it (the sanitizers see a leak otherwise).
  TRPFontInfoCache* own = cell->GetFontInfoCache(nullptr, cell.get());
  EXPECT_EQ(own->Owner, cell.get());
  cell->FreeFontInfoCache(own);
}

}  // namespace
}  // namespace tk
