// Pagination of the print copy with the fixed-width fonts (16-pixel lines): page breaks by height, kept
// paragraphs, explicit page breaks, split draw items, the formatting events and the page margins in
// millimetres at 96 and 600 dpi.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/layout/ImagePrintInfo.h"
#include "richtext/layout/PrintableData.h"
#include "richtext/layout/tests/FakePrintHost.h"
#include "richtext/layout/tests/FakeViewerHost.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/PrintParts.h"
#include "richtext/model/RichPaneError.h"
#include "toolkit/rtl/Math.h"

namespace tk {
namespace {

using test::TFakeHost;
using test::TFakePrintHost;
using test::TFixedPrintData;
using test::TFixedViewerData;

// A draw item cut into parts of at most the room given, never below `MinPart` for a first part.
class TTestSplitDrawItem : public TRPMultiDrawItemInfo {
 public:
  Longint MinPart = 20;
  bool InitSplit() override {
    PartsList.Clear();
    PartsList.Add(Height);
    return true;
  }
  bool CanStartOnPage(Longint y) override { return y >= MinPart; }
  bool SplitAtHeight(Longint y) override {
    auto& last = PartsList.GetItem(PartsList.Count() - 1);
    if (last.Height <= y || y <= 0) return false;
    const Longint rest = last.Height - y;
    last.Height = y;
    PartsList.Add(rest);
    return true;
  }
};

// A tall block (a picture with a minimal height per page) that makes a split draw item in print layouts.
class TTestTallItem : public TRPRectItemInfo {
 public:
  explicit TTestTallItem(TCustomRPData* d) : TRPRectItemInfo(d) { StyleNo = -30; }
  Longint MinPart = 20;
  TRPDrawLineInfo* CreatePrintingDrawItem(TCustomRPData*, const TRPScreenAndDevice&) override {
    auto* d = Create<TTestSplitDrawItem>();
    d->MinPart = MinPart;
    return d;
  }
  Longint GetWidth() const override { return 30; }
  Longint GetHeight() const override { return 250; }
  void UpdateForDocWidth(Longint, TRPDrawLineInfo*, bool, TCanvas*, TCustomRPData*, const TRPScreenAndDevice*,
                         Longint& extra, Longint& descent, bool, bool) override {
    extra = descent = 0;
  }
};

// A picture of `Rows` image rows (no spacing) that may be cut over pages with parts of at least
// MinHeightOnPage rows, printed through a bitmap as pictures are.
class TTestPicture : public TRPRectItemInfo {
 public:
  TTestPicture(TCustomRPData* d, Longint rows, Longint minHeight) : TRPRectItemInfo(d), Rows(rows) {
    StyleNo = -31;
    Spacing = 0;
    MinHeightOnPage = minHeight;
  }
  Longint Rows;
  Longint GetImageWidth(TRPStyle*) const override { return 30; }
  Longint GetImageHeight(TRPStyle*) const override { return Rows; }
  Longint GetWidth() const override { return 30; }
  Longint GetHeight() const override { return Rows; }
  TRPDrawLineInfo* CreatePrintingDrawItem(TCustomRPData*, const TRPScreenAndDevice& res) override {
    return MakeImagePrintDrawItem(this, res);
  }
  void UpdateForDocWidth(Longint, TRPDrawLineInfo*, bool, TCanvas*, TCustomRPData*, const TRPScreenAndDevice*,
                         Longint& extra, Longint& descent, bool, bool) override {
    extra = descent = 0;
  }
};

// A page of 60 x 100 printable pixels: 50 pixels of text width, six 16-pixel lines.
struct PrintFixture : test::TPrintDocuments {
  PrintFixture() : TPrintDocuments(60, 100) {}
  TParaInfo* Para(int n) {
    while (Style->ParaStyles()->Count() <= n) Style->ParaStyles()->Add();
    return Style->ParaStyles()->GetItem(n);
  }
  void Lines(int count, Longint paraNo = 0) {
    for (int i = 0; i < count; ++i) Source->AddText("ab", 0, paraNo);
  }
  int FormatPages() {
    Print->ResetSharedItems(Source.get());
    return Print->FormatPages();
  }
  // FirstPartNo of every page.
  std::vector<int> FirstParts() {
    std::vector<int> r;
    for (int i = 0; i < Print->Pages.Count(); ++i) r.push_back(Print->Pages.Items(i).FirstPartNo);
    return r;
  }
  // The first draw item of every page.
  std::vector<int> Starts() {
    std::vector<int> r;
    for (int i = 0; i < Print->Pages.Count(); ++i) r.push_back(Print->Pages.Items(i).FirstDrawItemNo);
    return r;
  }
};

TEST(Pagination, LinesThatFitMakeOnePageAndReportEachStep) {
  PrintFixture f;
  f.Lines(3);
  EXPECT_EQ(f.FormatPages(), 1);
  EXPECT_EQ(f.Starts(), std::vector<int>{0});
  EXPECT_EQ(f.Print->Pages.Items(0).TopY, 0);
  EXPECT_EQ(f.Printer.Events, (std::vector<std::string>{"0/start", "0/proceed", "1/proceed", "1/finish"}));
}

TEST(Pagination, EmptyDocumentOrNoPrinterGivesNoPage) {
  for (bool printer : {true, false}) {
    PrintFixture f;
    if (!printer) f.Lines(3);
    f.Printer.HasPrinter = printer;
    EXPECT_EQ(f.FormatPages(), 0) << printer;
    EXPECT_EQ(f.Printer.Events, std::vector<std::string>{"0/start"}) << printer;
    EXPECT_EQ(f.Print->DrawItems.Count(), 0);
  }
}

TEST(Pagination, LineThatDoesNotFitBeginsTheNextPage) {
  PrintFixture f;
  f.Lines(14);
  EXPECT_EQ(f.FormatPages(), 3);
  EXPECT_EQ(f.Starts(), (std::vector<int>{0, 6, 12}));
  EXPECT_EQ(f.Print->Pages.Items(1).TopY, 96);
  EXPECT_EQ(f.Printer.Events, (std::vector<std::string>{"0/start", "0/proceed", "1/proceed", "2/proceed",
                                                        "3/proceed", "3/finish"}));
  // Every draw item is on exactly one page.
  int first, part, last;
  f.Print->GetPageDrawRange(2, first, part, last);
  EXPECT_EQ(first, 6);
  EXPECT_EQ(part, -1);
  EXPECT_EQ(last, 11);
  f.Print->GetPageDrawRange(3, first, part, last);
  EXPECT_EQ(last, 13);
}

TEST(Pagination, SpaceBeforeOfTheParagraphIsLeftAboveTheNextPage) {
  PrintFixture f;
  f.Para(1)->SpaceBefore = 4;
  f.Lines(6, 1);
  EXPECT_EQ(f.FormatPages(), 2);
  // Lines 20 pixels apart: 0..4 fit in 100, the sixth begins page 2 at its top minus the space.
  const Longint top = f.Print->DrawItems[f.Print->Pages.Items(1).FirstDrawItemNo]->Top;
  EXPECT_EQ(f.Print->Pages.Items(1).TopY, top - 4);
}

// A paragraph of one-word lines (four, or eight at the page top) after `Before` one-line paragraphs.
struct KeepCase {
  const char* Name;
  int Before;              // one-line paragraphs before the long one
  TRPParaOptions Options;  // of the long paragraph
  std::vector<int> Starts;
};

TEST(Pagination, KeepLinesTogether) {
  const KeepCase cases[] = {
      {"without the option the cut falls at the line that does not fit", 4, {}, {0, 6}},
      {"with it the paragraph moves whole", 4, TRPParaOptions{rppaoKeepLinesTogether}, {0, 4}},
      {"a paragraph that began at the page top is cut", 0, TRPParaOptions{rppaoKeepLinesTogether}, {0, 6}},
  };
  for (const KeepCase& c : cases) {
    PrintFixture f;
    f.Para(1)->Options = c.Options;
    f.Lines(c.Before);
    f.Source->AddText(c.Before > 0 ? "aaaa bbbb cccc dddd" : "aaaa bbbb cccc dddd eeee ffff gggg hhhh", 0, 1);
    f.FormatPages();
    EXPECT_EQ(f.Starts(), c.Starts) << c.Name;
  }
}

TEST(Pagination, KeepWithNext) {
  struct Case {
    const char* Name;
    int Before;                  // one-line paragraphs before the headings
    int Headings;                // one-line paragraphs with keep-with-next
    bool KeptLastLinesTogether;  // the paragraph before them is kept together
    const char* Next;            // the paragraph that does not fit
    std::vector<int> Starts;
  };
  const Case cases[] = {
      {"a heading goes with the paragraph whose first line does not fit", 5, 1, false, "aaaa", {0, 5}},
      {"a chain of headings goes with it", 4, 2, false, "aaaa", {0, 4}},
      {"a chain from the page top is given up", 0, 6, false, "aaaa", {0, 6}},
      {"a later line that does not fit leaves the heading", 4, 1, false, "aaaa bbbb", {0, 6}},
  };
  for (const Case& c : cases) {
    PrintFixture f;
    f.Para(1)->Options = TRPParaOptions{rppaoKeepWithNext};
    f.Para(2);
    f.Lines(c.Before, 0);
    f.Lines(c.Headings, 1);
    f.Source->AddText(c.Next, 0, 2);
    f.FormatPages();
    EXPECT_EQ(f.Starts(), c.Starts) << c.Name;
  }
}

TEST(Pagination, PageBreakBefore) {
  struct Case {
    const char* Name;
    int BreakAt;
    std::vector<int> Starts;
  };
  const Case cases[] = {
      {"an item that fits begins a new page", 2, {0, 2}},
      {"the page's first item makes no empty page", 0, {0}},
  };
  for (const Case& c : cases) {
    PrintFixture f;
    f.Lines(4);
    f.Source->GetItem(c.BreakAt)->SetPageBreakBefore(true);
    f.FormatPages();
    EXPECT_EQ(f.Starts(), c.Starts) << c.Name;
  }
}

TEST(Pagination, TallLineStaysAloneOnItsPage) {
  PrintFixture f;
  f.Style->TextStyles()->GetItem(0)->Size = 100;  // 160-pixel lines on 100-pixel pages
  f.Printer.Metrics.PageWidth = f.Printer.Metrics.PhysWidth = 400;
  f.Lines(3);
  EXPECT_EQ(f.FormatPages(), 3);
  EXPECT_EQ(f.Starts(), (std::vector<int>{0, 1, 2}));
}

TEST(Pagination, SplitDrawItemIsCutIntoPageParts) {
  struct Case {
    const char* Name;
    int Before;       // one-line paragraphs above the 250-pixel block
    Longint MinPart;  // the smallest first part it allows
    std::vector<int> FirstParts;
    std::vector<int> Starts;
  };
  const Case cases[] = {
      // 68 pixels left below two lines: parts 68, 100 and 82, then the line below it.
      {"the first part fills the rest of the page", 2, 20, {0, 2, 3}, {0, 2, 2}},
      // A first part of 68 is not allowed: the block begins page 2 with parts 100, 100 and 50.
      {"a first part too small begins the next page", 2, 80, {0, 1, 2, 3}, {0, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    PrintFixture f;
    f.Printer.Metrics.PageWidth = f.Printer.Metrics.PhysWidth = 400;
    f.Lines(c.Before);
    auto* item = Create<TTestTallItem>(f.Source.get());
    item->MinPart = c.MinPart;
    item->ParaNo = 0;
    f.Source->AddItem("", item);
    f.Lines(1);
    f.Print->ResetSharedItems(f.Source.get());
    f.Print->FormatPages();
    auto* d = dynamic_cast<TTestSplitDrawItem*>(f.Print->DrawItems[c.Before]);
    ASSERT_NE(d, nullptr) << c.Name;
    std::vector<int> parts;
    for (int i = 0; i < f.Print->Pages.Count(); ++i) parts.push_back(f.Print->Pages.Items(i).FirstPartNo);
    EXPECT_EQ(f.Starts(), c.Starts) << c.Name;
    EXPECT_EQ(parts, c.FirstParts) << c.Name;
    // The line after the block is on the last page, below the last part.
    int first, part, last;
    f.Print->GetPageDrawRange(f.Print->Pages.Count(), first, part, last);
    EXPECT_EQ(last, c.Before + 1) << c.Name;
    EXPECT_GT(f.Print->Pages.Items(f.Print->Pages.Count() - 1).TopYAfterPart, 0) << c.Name;
  }
}

TEST(Pagination, MarginsInMillimetres) {
  struct Case {
    const char* Name;
    TRPPrinterMetrics Metrics;
    Longint MM;
    TRPPageMargins Expected;
  };
  const Case cases[] = {
      {"20 mm at 96 dpi", {96, 96, 0, 0, 800, 1100, 800, 1100}, 20, {76, 76, 76, 76, 76}},
      {"20 mm at 600 dpi less a 100-pixel offset",
       {600, 600, 100, 100, 5000, 7000, 4800, 6800},
       20,
       {372, 372, 372, 372, 372}},
      {"a margin inside the unprintable strip is 0",
       {600, 600, 100, 100, 5000, 7000, 4800, 6800},
       5,
       {18, 18, 18, 18, 18}},
      {"below the offset", {600, 600, 300, 300, 5000, 7000, 4400, 6400}, 5, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const TRPPageMargins m = ComputePageMargins(c.Metrics, c.MM, c.MM, c.MM, c.MM);
    EXPECT_EQ(m.Left, c.Expected.Left) << c.Name;
    EXPECT_EQ(m.Top, c.Expected.Top) << c.Name;
    EXPECT_EQ(m.Right, c.Expected.Right) << c.Name;
    EXPECT_EQ(m.Bottom, c.Expected.Bottom) << c.Name;
    EXPECT_EQ(m.MirroredLeft, c.Expected.MirroredLeft) << c.Name;
  }
}

TEST(Pagination, PageGeometryAt600DpiWithMirroredMargins) {
  PrintFixture f;
  f.Printer.Metrics = {600, 600, 100, 100, 5000, 7000, 4800, 6800};
  f.Printer.Left = 20;
  f.Printer.Right = 30;
  f.Printer.Top = f.Printer.Bottom = 20;
  f.Printer.Mirror = true;
  f.Source->AddText("ab", 0, 0);
  f.FormatPages();
  EXPECT_EQ(f.Print->PageLeftMargin, 372);
  EXPECT_EQ(f.Print->PageRightMargin, 609);  // MulDiv(30, 3000, 127) = 709, + 100 + 4800 - 5000
  EXPECT_EQ(f.Print->GetAreaWidth(), 4800 - 372 - 609);
  EXPECT_EQ(f.Print->GetAreaHeight(), 6800 - 2 * 372);
  EXPECT_EQ(f.Print->GetPageLeft(1), 372);
  EXPECT_EQ(f.Print->GetPageLeft(2), 609);  // 709 - 100
  EXPECT_EQ(f.Print->GetPageLeft(3), 372);
  // The print control's 5-pixel margins scale to 31 device pixels each.
  EXPECT_EQ(f.Print->DrawItems[0]->Left, 31);
}

TEST(Pagination, SourceTopAndBottomMarginsAreReservedOnEveryPage) {
  PrintFixture f;
  f.Print->SourceTopMargin = 10;
  f.Print->SourceBottomMargin = 10;
  f.Lines(6);
  // 80 pixels for content: five lines per page.
  EXPECT_EQ(f.FormatPages(), 2);
  EXPECT_EQ(f.Starts(), (std::vector<int>{0, 5}));
  EXPECT_EQ(f.Print->GetPageTop(2), 80 - 0 - 10);
}

TEST(Pagination, TheSourceLayoutIsLeftAsItWas) {
  PrintFixture f;
  f.Lines(10);
  f.Source->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                   /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
  std::vector<Longint> before;
  for (int i = 0; i < f.Source->GetItemCount(); ++i) before.push_back(f.Source->GetItem(i)->DrawItemNo);
  f.Print->SourceTopMargin = 40;  // the copy lays out differently from the source
  f.FormatPages();
  f.FormatPages();  // assigning again clears the copy
  std::vector<Longint> after;
  for (int i = 0; i < f.Source->GetItemCount(); ++i) after.push_back(f.Source->GetItem(i)->DrawItemNo);
  EXPECT_EQ(after, before);
  EXPECT_EQ(f.Print->Pages.Count(), 4);  // three lines in the 60 pixels left
}

TEST(Pagination, CheckPageNoAndClearing) {
  PrintFixture f;
  f.Lines(1);
  f.FormatPages();
  EXPECT_NO_THROW(f.Print->CheckPageNo(1));
  EXPECT_THROW(f.Print->CheckPageNo(0), ERichPaneError);
  EXPECT_THROW(f.Print->CheckPageNo(2), ERichPaneError);
  // The copy never frees the source's items.
  f.Print->ContinuedListNo = 3;
  f.Print->Clear();
  EXPECT_EQ(f.Print->ContinuedListNo, -1);
  EXPECT_EQ(f.Source->GetItemCount(), 1);
}

// The image rows of every part of a split picture's draw item, as "top+rows".
std::vector<std::string> ImageParts(TRPDrawLineInfo* d) {
  std::vector<std::string> r;
  auto* info = dynamic_cast<TRPMultiImagePrintInfo*>(d);
  if (!info) return r;
  for (int i = 0; i < info->PartsList.Count(); ++i) {
    auto& part = static_cast<TRPImagePrintPart&>(info->PartsList.GetItem(i));
    r.push_back(std::to_string(part.ImgTop) + "+" + std::to_string(part.ImgHeight));
  }
  return r;
}

TEST(ImagePrintParts, RowsAreCutKeepingTheMinimalHeightOnBothSides) {
  // A 100-row picture with at least 30 rows per page, at 96 dpi (device heights equal rows).
  struct Case {
    const char* Name;
    Longint Height;
    bool CanStart;
    bool Splits;
  };
  const Case cases[] = {
      {"half and half", 50, true, true},
      {"the rest would be 20 rows", 80, false, false},
      {"the first part would be 20 rows", 20, false, false},
      {"the whole picture fits", 120, true, false},
      {"no room", 0, false, false},
  };
  PrintFixture f;
  TTestPicture item(f.Source.get(), 100, 30);
  for (const Case& c : cases) {
    TRPMultiImagePrintInfo d(&item, TRPScreenAndDevice{});
    ASSERT_TRUE(d.InitSplit());
    EXPECT_EQ(ImageParts(&d), std::vector<std::string>{"0+100"}) << c.Name;
    EXPECT_EQ(d.CanStartOnPage(c.Height), c.CanStart) << c.Name;
    EXPECT_EQ(d.SplitAtHeight(c.Height), c.Splits) << c.Name;
  }
  TRPMultiImagePrintInfo d(&item, TRPScreenAndDevice{});
  d.InitSplit();
  ASSERT_TRUE(d.SplitAtHeight(50));
  EXPECT_EQ(ImageParts(&d), (std::vector<std::string>{"0+50", "50+50"}));
  EXPECT_EQ(d.PartsList.GetItem(1).GetPartStart(), 50);
  EXPECT_FALSE(d.SplitAtHeight(50)) << "the last part fits";
}

TEST(ImagePrintParts, DeviceHeightsAreScaledToRowsAndBack) {
  PrintFixture f;
  TTestPicture item(f.Source.get(), 250, 30);
  TRPScreenAndDevice res;
  res.ppixDevice = res.ppiyDevice = 600;
  TRPMultiImagePrintInfo d(&item, res);
  EXPECT_EQ(d.Height, tk::MulDiv(250, 600, 96));
  ASSERT_TRUE(d.InitSplit());
  // 625 device pixels are 100 rows.
  ASSERT_TRUE(d.SplitAtHeight(625));
  EXPECT_EQ(ImageParts(&d), (std::vector<std::string>{"0+100", "100+150"}));
  EXPECT_EQ(d.PartsList.GetItem(0).Height, 625);
  EXPECT_EQ(d.PartsList.GetItem(1).Height, tk::MulDiv(150, 600, 96));
}

TEST(ImagePrintParts, WithoutAMinimalHeightThereAreNoParts) {
  PrintFixture f;
  TTestPicture whole(f.Source.get(), 100, 0);
  TRPScreenAndDevice res;
  EXPECT_EQ(MakeImagePrintDrawItem(&whole, res), nullptr) << "a plain draw item";
  TRPMultiImagePrintInfo d(&whole, res);
  EXPECT_FALSE(d.InitSplit());
  EXPECT_FALSE(d.SplitAtHeight(50));
  TTestPicture cut(f.Source.get(), 100, 30);
  TRPMultiImagePrintInfo early(&cut, res);
  EXPECT_THROW(early.SplitAtHeight(50), ERichPaneError) << "cut before its parts were made";
}

TEST(ImagePrintParts, APictureTallerThanThePageIsPaginatedInParts) {
  struct Case {
    const char* Name;
    Longint Dpi;
    int Before;  // 16-pixel lines above it (at 96 dpi)
    Longint Rows, MinHeight;
    std::vector<int> Starts;
    std::vector<int> FirstParts;
    std::vector<std::string> Parts;
  };
  const Case cases[] = {
      // 68 rows are left below two lines; then 100 rows a page.
      {"the first part fills the rest of the page",
       96,
       2,
       250,
       30,
       {0, 2, 2},
       {0, 2, 3},
       {"0+68", "68+100", "168+82"}},
      {"a first part below the minimal height begins the next page",
       96,
       2,
       300,
       70,
       {0, 2, 2, 2},
       {0, 1, 2, 3},
       {"0+100", "100+100", "200+100"}},
      {"a rest that cannot keep the minimal height stays whole",
       96,
       2,
       250,
       80,
       {0, 2, 2},
       {0, 1, 2},
       {"0+100", "100+150"}},
      // 625 device pixels a page are 100 rows.
      {"at 600 dpi from the page top", 600, 0, 250, 30, {0, 0, 0}, {1, 2, 3}, {"0+100", "100+100", "200+50"}},
  };
  for (const Case& c : cases) {
    PrintFixture f;
    const Longint side = tk::MulDiv(100, c.Dpi, 96);
    f.Printer.Metrics = {c.Dpi, c.Dpi, 0, 0, 4 * side, side, 4 * side, side};
    f.Lines(c.Before);
    auto* item = new TTestPicture(f.Source.get(), c.Rows, c.MinHeight);
    item->ParaNo = 0;
    f.Source->AddItem("", item);
    f.FormatPages();
    EXPECT_EQ(f.Starts(), c.Starts) << c.Name;
    EXPECT_EQ(f.FirstParts(), c.FirstParts) << c.Name;
    EXPECT_EQ(ImageParts(f.Print->DrawItems[c.Before]), c.Parts) << c.Name;
    // The viewer's automatic page breaks fall inside the picture where its parts begin.
    std::vector<Longint> inside;
    for (const TRPSoftPageBreak& b : f.Print->MakeSoftPageBreaks()) {
      EXPECT_EQ(b.ItemNo, c.Before) << c.Name;
      inside.push_back(b.ExtraData);
    }
    std::vector<Longint> expected;
    for (size_t i = 1; i < c.Parts.size(); ++i) expected.push_back(std::stol(c.Parts[i].substr(0, 3)));
    if (c.FirstParts[1] == 1) expected.insert(expected.begin(), -1);  // the picture begins page 2
    EXPECT_EQ(inside, expected) << c.Name;
  }
}

TEST(SoftPageBreaksFromPagination, EveryPageAfterTheFirstBeginsABreak) {
  struct Case {
    const char* Name;
    int Lines;
    const char* Words;                // a paragraph of one-word lines after them
    int BreakAt;                      // an item with a page break before it, -1 none
    std::vector<std::string> Breaks;  // "page:item:offset"
  };
  const Case cases[] = {
      {"at the start of lines", 14, nullptr, -1, {"2:6:1", "3:12:1"}},
      {"inside a wrapped paragraph", 0, "aaaa bbbb cccc dddd eeee ffff gggg hhhh", -1, {"2:0:31"}},
      {"none where the item breaks the page itself", 4, nullptr, 2, {}},
  };
  for (const Case& c : cases) {
    PrintFixture f;
    f.Lines(c.Lines);
    if (c.Words) f.Source->AddText(c.Words, 0, 0);
    if (c.BreakAt >= 0) f.Source->GetItem(c.BreakAt)->SetPageBreakBefore(true);
    f.FormatPages();
    std::vector<std::string> breaks;
    for (const TRPSoftPageBreak& b : f.Print->MakeSoftPageBreaks()) {
      EXPECT_EQ(b.ExtraData, -1) << c.Name;
      breaks.push_back(std::to_string(b.PageNo) + ":" + std::to_string(b.ItemNo) + ":" +
                       std::to_string(b.Offset));
    }
    EXPECT_EQ(breaks, c.Breaks) << c.Name;
  }
}

}  // namespace
}  // namespace tk
