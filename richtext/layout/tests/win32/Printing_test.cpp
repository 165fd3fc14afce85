// The print component under Wine over the recording bitmap printer: pages drawn inside the 20 mm margins
// at the screen's and at 600 dpi, the order of sheets for copies with and without collation, the printer's
// own copies, and a page that fails (the job is aborted, the clip region and the copies are put back).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "richtext/formats/RPLayoutInfo.h"
#include "richtext/layout/ImagePrintInfo.h"
#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/controls/Bevel.h"
#include "toolkit/controls/BitmapPrinterOutput.h"
#include "toolkit/controls/Printer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

bool IsInk(TColor c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 160; }

// The bounding box of the ink on a page bitmap (Right and Bottom exclusive); empty when blank.
TRect InkBox(TBitmap* page, int step = 1) {
  TRect box{page->Width(), page->Height(), 0, 0};
  TCanvas* c = page->Canvas();
  for (int y = 0; y < page->Height(); y += step)
    for (int x = 0; x < page->Width(); x += step)
      if (IsInk(c->Pixel(x, y))) {
        box.Left = std::min<Longint>(box.Left, x);
        box.Top = std::min<Longint>(box.Top, y);
        box.Right = std::max<Longint>(box.Right, x + 1);
        box.Bottom = std::max<Longint>(box.Bottom, y + 1);
      }
  return box;
}

// Row r of a tall test picture: blue 255, the row number in red (below 200) and green (hundreds of 200).
TColor RowColor(int r) { return static_cast<TColor>((255 << 16) | ((r / 200 * 100) << 8) | (r % 200)); }
bool IsRowColor(TColor c) { return ((c >> 16) & 0xFF) == 255 && (c & 0xFF) < 200; }
int RowOf(TColor c) { return static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) / 100 * 200); }

// A bitmap of `rows` rows coloured by their number.
TBitmap* RowCodedBitmap(int rows) {
  auto* bitmap = Create<TBitmap>();
  bitmap->SetSize(40, rows);
  for (int r = 0; r < rows; ++r) {
    bitmap->Canvas()->Brush()->SetColor(RowColor(r));
    bitmap->Canvas()->FillRect(TRect{0, r, 40, r + 1});
  }
  return bitmap;
}

class PrintingTest : public ::testing::Test {
 public:
  std::vector<std::string> Events;  // "page/step" of OnSendingToPrinter
  std::vector<int> CopiesSeen;      // the printer's Copies at each page
  int FailAtPage = 0;
  int DrawnTexts = 0;

  void Sending(TCustomRichPane*, int page, TRPPrintingStep step) {
    static const char* const names[] = {"start", "proceed", "finish"};
    Events.push_back(std::to_string(page) + "/" + names[step]);
    if (step == rppsProceeding) CopiesSeen.push_back(Printer()->Copies());
  }
  // The printed picture of a hosted control: rows coloured by their number.
  void ControlPicture(TCustomRPPrint*, TControl* control, TBitmap*& image) {
    image = RowCodedBitmap(control->Height());
  }
  // Fails inside the page's clip region, when the text of page FailAtPage is drawn.
  void TextBack(TRPStyle*, TCanvas*, Longint, Longint, Longint, Longint, Longint, TRPTextDrawStates, bool&) {
    ++DrawnTexts;
    if (FailAtPage > 0 && print_->PrintControl()->PrintData()->CurPageNo == FailAtPage)
      throw Exception("the page failed");
  }

 protected:
  // A page of width x height printable pixels with unprintable strips of offset pixels.
  void UsePrinter(int width, int height, int offset, int dpi = 0) {
    auto output = std::make_unique<TBitmapPrinterOutput>(width, height, offset, offset);
    output_ = output.get();
    if (dpi > 0) output_->SetResolution(dpi, dpi);
    old_ = SetPrinter(Create<TPrinter>(std::move(output)));
  }

  void SetUp() override {
    style_.reset(Create<TRPStyle>(nullptr));
    style_->Color = clWhite;
    TFontInfo* font = style_->TextStyles()->GetItem(0);
    font->Unicode = true;
    font->FontName = "Arial";
    font->Size = 12;
    font->Color = clBlack;
    source_.reset(Create<TRichPane>(nullptr));
    source_->SetStyle(style_.get());
    print_.reset(Create<TRPPrint>(nullptr));
    print_->OnSendingToPrinter = TRPPrintingEvent(this, &PrintingTest::Sending);
  }

  void TearDown() override {
    print_.reset();
    source_.reset();
    if (old_) Free(SetPrinter(old_));
  }

  void AddLines(int count) {
    for (int i = 0; i < count; ++i)
      source_->AddTextWTag(u"Line " + std::u16string(1, u'A' + i % 26), 0, 0, {});
  }

  int Paginate() {
    print_->AssignSource(source_.get());
    return print_->FormatPages();
  }

  TOwned<TRPStyle> style_;
  TOwned<TRichPane> source_;
  TOwned<TRPPrint> print_;
  TBitmapPrinterOutput* output_ = nullptr;  // the printer's
  TPrinter* old_ = nullptr;
};

TEST_F(PrintingTest, PagesAreDrawnInsideTheMarginsAtScreenResolution) {
  UsePrinter(400, 300, 0);
  AddLines(12);
  ASSERT_EQ(Paginate(), 2);
  print_->Print("Two pages", 1, false);
  ASSERT_EQ(output_->PageCount(), 2);
  EXPECT_EQ(output_->Calls().front(), "StartDoc Two pages");
  // 20 mm at 96 dpi is 76 pixels; the source's 5-pixel margins are inside them.
  const int margin = MMToDevice(20, output_->DeviceCaps(LOGPIXELSX));
  for (int page = 0; page < 2; ++page) {
    const TRect ink = InkBox(output_->Pages(page));
    ASSERT_LT(ink.Left, ink.Right) << page;
    EXPECT_GE(ink.Left, margin + 5) << page;
    EXPECT_LT(ink.Left, margin + 5 + 4) << page;
    EXPECT_GE(ink.Top, margin + 5) << page;
    EXPECT_LE(ink.Right, 400 - margin) << page;
    EXPECT_LE(ink.Bottom, 300 - margin) << page;
  }
}

TEST_F(PrintingTest, PagesAreLaidOutAt600DpiWithThePhysicalOffset) {
  UsePrinter(1200, 1400, 100, 600);
  AddLines(3);
  ASSERT_EQ(Paginate(), 1);
  auto* data = print_->PrintControl()->PrintData();
  EXPECT_EQ(data->PageLeftMargin, 372);
  EXPECT_EQ(data->PageTopMargin, 372);
  print_->Print("600 dpi", 1, true);
  ASSERT_EQ(output_->PageCount(), 1);
  // The source's 5-pixel left margin is 31 device pixels; a 12-point line is about 115 pixels high.
  const TRect ink = InkBox(output_->Pages(0), 1);
  EXPECT_GE(ink.Left, 372 + 31);
  EXPECT_LT(ink.Left, 372 + 31 + 25);
  EXPECT_GE(ink.Top, 372 + 31);
  EXPECT_GT(ink.Bottom - ink.Top, 2 * 100);
}

TEST_F(PrintingTest, PicturesPrintAtThePrintersResolution) {
  UsePrinter(1200, 1400, 0, 600);
  auto* bitmap = Create<TBitmap>();
  bitmap->SetSize(20, 10);
  bitmap->Canvas()->Brush()->SetColor(clRed);
  bitmap->Canvas()->FillRect(TRect{0, 0, 20, 10});
  source_->RPData()->AddItem("", TRPGraphicItemInfo::CreateWithImage(source_->RPData(), bitmap, 0));
  ASSERT_EQ(Paginate(), 1);
  print_->Print("picture", 1, false);
  ASSERT_EQ(output_->PageCount(), 1);
  // 20 x 10 screen pixels at 96 dpi are 125 x 62.5 at 600 dpi, after the margins and the spacing of 1.
  const TRect ink = InkBox(output_->Pages(0));
  EXPECT_EQ(ink.Left, print_->PrintControl()->PrintData()->PageLeftMargin + 31 + 6);
  EXPECT_NEAR(ink.Right - ink.Left, 125, 1);
  EXPECT_NEAR(ink.Bottom - ink.Top, 62, 1);
}

// Down one column of the printed item every page shows the rows that follow the previous page's, once
// each, and all of them together.
void ExpectRowsInBands(TBitmapPrinterOutput* output, int x, int rows) {
  int next = 0;
  for (int p = 0; p < output->PageCount(); ++p) {
    TCanvas* page = output->Pages(p)->Canvas();
    std::vector<int> seen;
    for (int y = 0; y < output->Pages(p)->Height(); ++y)
      if (const TColor c = page->Pixel(x, y); IsRowColor(c)) seen.push_back(RowOf(c));
    ASSERT_FALSE(seen.empty()) << p;
    EXPECT_EQ(seen.front(), next) << p;
    for (size_t i = 1; i < seen.size(); ++i) ASSERT_EQ(seen[i], seen[0] + static_cast<int>(i)) << p;
    next = seen.back() + 1;
  }
  EXPECT_EQ(next, rows);
}

TEST_F(PrintingTest, APictureTallerThanThePageIsCutIntoBandsOfRows) {
  UsePrinter(400, 300, 0);
  constexpr int kRows = 300;
  auto* item = TRPGraphicItemInfo::CreateWithImage(source_->RPData(), RowCodedBitmap(kRows), 0);
  item->MinHeightOnPage = 20;
  source_->RPData()->AddItem("", item);
  const int pages = Paginate();
  ASSERT_GE(pages, 3);
  auto* data = print_->PrintControl()->PrintData();
  ASSERT_NE(dynamic_cast<TRPMultiImagePrintInfo*>(data->DrawItems[0]), nullptr);
  print_->Print("tall", 1, false);
  ASSERT_EQ(output_->PageCount(), pages);
  ExpectRowsInBands(output_, data->PageLeftMargin + data->DrawItems[0]->Left + 1 + 20, kRows);
  // The viewer shows where the pages begin inside the picture.
  const auto& breaks = source_->RPData()->SoftPageBreaks;
  ASSERT_EQ(static_cast<int>(breaks.size()), pages - 1);
  EXPECT_EQ(breaks[0].ItemNo, 0);
  EXPECT_GT(breaks[0].ExtraData, 0);
}

TEST_F(PrintingTest, AHostedControlTallerThanThePagePrintsItsPictureInBands) {
  UsePrinter(400, 300, 0);
  constexpr int kRows = 280;
  print_->OnPrintComponent = TRPPrintComponentEvent(this, &PrintingTest::ControlPicture);
  auto* bevel = Create<TBevel>(nullptr);
  bevel->SetBounds(0, 0, 40, kRows);
  auto* item = TRPControlItemInfo::CreateWithControl(source_->RPData(), bevel, 0);
  item->MinHeightOnPage = 20;
  source_->RPData()->AddItem("", item);
  const int pages = Paginate();
  ASSERT_GE(pages, 2);
  print_->Print("control", 1, false);
  auto* data = print_->PrintControl()->PrintData();
  ExpectRowsInBands(output_, data->PageLeftMargin + data->DrawItems[0]->Left + 1 + 20, kRows);
  // The items go before the viewer: a viewer freed with a hosted control in it frees the control twice.
  source_->Clear();
}

TEST_F(PrintingTest, TheBackgroundPictureLiesUnderThePrintedItems) {
  UsePrinter(400, 300, 0);
  TOwned<TBitmap> tile(Create<TBitmap>());
  tile->SetSize(8, 8);
  tile->Canvas()->Brush()->SetColor(clGreen);
  tile->Canvas()->FillRect(TRect{0, 0, 8, 8});
  source_->SetBackgroundBitmap(tile.get());
  source_->SetBackgroundStyle(bsTiledAndScrolled);
  // A picture whose white is transparent, with a red square in the middle.
  auto* picture = Create<TBitmap>();
  picture->SetSize(20, 20);
  picture->Canvas()->Brush()->SetColor(clWhite);
  picture->Canvas()->FillRect(TRect{0, 0, 20, 20});
  picture->Canvas()->Brush()->SetColor(clRed);
  picture->Canvas()->FillRect(TRect{5, 5, 15, 15});
  picture->SetTransparentMode(tmFixed);
  picture->SetTransparentColor(clWhite);
  picture->SetTransparent(true);
  source_->RPData()->AddItem("", TRPGraphicItemInfo::CreateWithImage(source_->RPData(), picture, 0));
  ASSERT_EQ(Paginate(), 1);
  print_->Print("background", 1, false);
  TCanvas* page = output_->Pages(0)->Canvas();
  const int margin = 76;  // 20 mm at 96 dpi
  EXPECT_EQ(page->Pixel(margin + 1, 200), clGreen) << "the content area";
  EXPECT_EQ(page->Pixel(margin - 2, margin - 2), clWhite) << "the margin";
  // Around the red square, inside the picture, the background shows through.
  TRect red{400, 300, 0, 0};
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (page->Pixel(x, y) == clRed) {
        red.Left = std::min<Longint>(red.Left, x);
        red.Top = std::min<Longint>(red.Top, y);
        red.Right = std::max<Longint>(red.Right, x + 1);
        red.Bottom = std::max<Longint>(red.Bottom, y + 1);
      }
  ASSERT_EQ(red.Right - red.Left, 10);
  EXPECT_EQ(page->Pixel(red.Left - 3, red.Top - 3), clGreen);
  EXPECT_EQ(page->Pixel(red.Right + 2, red.Bottom + 2), clGreen);
  // Paper does not scroll: the print control's background tiles from the page's corner.
  EXPECT_EQ(print_->PrintControl()->BackgroundStyle(), bsTiled);
}

TEST_F(PrintingTest, MetafilePicturesAreDrawnAtThePrintersResolution) {
  UsePrinter(1200, 1400, 0, 600);
  // 20 x 10 screen pixels, red, with a vertical line of one device pixel in the middle.
  auto* metafile = Create<TMetafile>();
  metafile->SetMMWidth(529);
  metafile->SetMMHeight(265);
  {
    TMetafileCanvas canvas(metafile, nullptr);
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(TRect{0, 0, 20, 10});
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(canvas.Handle(), pen);
    MoveToEx(canvas.Handle(), 10, 0, nullptr);
    LineTo(canvas.Handle(), 10, 10);
    SelectObject(canvas.Handle(), old);
    DeleteObject(pen);
  }
  source_->RPData()->AddItem("", TRPGraphicItemInfo::CreateWithImage(source_->RPData(), metafile, 0));
  ASSERT_EQ(Paginate(), 1);
  print_->Print("metafile", 1, false);
  const TRect ink = InkBox(output_->Pages(0));
  EXPECT_EQ(ink.Left, print_->PrintControl()->PrintData()->PageLeftMargin + 31 + 6);
  EXPECT_NEAR(ink.Right - ink.Left, 125, 2);
  EXPECT_NEAR(ink.Bottom - ink.Top, 62, 2);
  // Drawn as a metafile, the line stays thin; a screen-size bitmap would make it six pixels wide.
  TCanvas* page = output_->Pages(0)->Canvas();
  int black = 0;
  for (Longint x = ink.Left; x < ink.Right; ++x)
    black += page->Pixel(x, (ink.Top + ink.Bottom) / 2) == clBlack;
  EXPECT_GE(black, 1);
  EXPECT_LE(black, 3);
}

TEST_F(PrintingTest, PaginationShowsWherePagesBeginInTheViewer) {
  UsePrinter(400, 300, 0);
  AddLines(12);
  source_->Format();
  ASSERT_EQ(Paginate(), 2);
  auto* data = print_->PrintControl()->PrintData();
  const auto& breaks = source_->RPData()->SoftPageBreaks;
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(breaks[0].PageNo, 2);
  EXPECT_EQ(breaks[0].ItemNo, data->DrawItems[data->Pages.Items(1).FirstDrawItemNo]->ItemNo);
  EXPECT_EQ(breaks[0].ExtraData, -1);
  source_->Clear();
  EXPECT_TRUE(source_->RPData()->SoftPageBreaks.empty());
}

// A print control whose document records where its pages place checkpoints.
struct TPlacedCheckpoint {
  int PageNo, ItemNo;
  Longint X, Y;
  friend bool operator==(const TPlacedCheckpoint&, const TPlacedCheckpoint&) = default;
};

class TCheckpointRecordingData : public TPrintableRPData {
 public:
  using TPrintableRPData::TPrintableRPData;
  std::vector<TPlacedCheckpoint> Placed;
  void AddCheckpointPos(TCustomRPData*, int itemNo, Longint x, Longint y) override {
    Placed.push_back({CurPageNo, itemNo, x, y});
  }
};

class TCheckpointRecordingRP : public TPrintableRP {
 public:
  using TPrintableRP::TPrintableRP;

 protected:
  TRichPaneRPData* CreateRPData() override { return Create<TCheckpointRecordingData>(this, this); }
};

// Each printed page places the checkpoints of the items that begin on it where their lines stand on the
// paper, and shows them when the options ask for it.
TEST_F(PrintingTest, PrintedPagesPlaceTheCheckpointsOfTheirLines) {
  UsePrinter(400, 300, 0);
  for (int i = 0; i < 12; ++i) {
    if (i == 2 || i == 10) source_->RPData()->AddNamedCheckpoint("mark", false, {});
    source_->AddTextWTag(u"Line " + std::u16string(1, u'A' + i), 0, 0, {});
  }
  auto control = Own(Create<TCheckpointRecordingRP>(nullptr));
  auto* data = static_cast<TCheckpointRecordingData*>(control->PrintData());
  data->ResetSharedItems(source_->RPData());
  control->SetStyle(style_.get());
  control->SetOptions(control->Options() + TRPOptions{rpoShowCheckpoints});
  std::vector<TPlacedCheckpoint> shown;
  struct Log : TObject {
    TCustomPrintableRPData* Data;
    std::vector<TPlacedCheckpoint>* Shown;
    void Draw(TRPStyle*, TCanvas*, Longint x, Longint y, int itemNo, Longint, bool, TObject*, bool&) {
      Shown->push_back({static_cast<int>(Data->CurPageNo), itemNo, x, y});
    }
  } log;
  log.Data = data;
  log.Shown = &shown;
  style_->OnDrawCheckpoint = TRPDrawCheckpointEvent(&log, &Log::Draw);
  ASSERT_EQ(control->FormatPages(), 2);
  control->Print("Checkpoints", 1, false);

  // The text starts at the 20 mm margin (76 pixels) plus the print control's 5-pixel left margin.
  const Longint margin = MMToDevice(20, output_->DeviceCaps(LOGPIXELSX));
  const auto lineTop = [&](int itemNo, int pageNo) {
    const int first = data->Pages.Items(pageNo - 1).FirstDrawItemNo;
    return margin + data->DrawItems[itemNo]->Top - data->DrawItems[first]->Top;
  };
  ASSERT_GT(data->Pages.Items(1).FirstDrawItemNo, 2);
  ASSERT_LE(data->Pages.Items(1).FirstDrawItemNo, 10);
  const std::vector<TPlacedCheckpoint> expected{{1, 2, margin + 5, lineTop(2, 1)},
                                                {2, 10, margin + 5, lineTop(10, 2)}};
  EXPECT_EQ(data->Placed, expected);
  EXPECT_EQ(shown, expected);
  style_->OnDrawCheckpoint = {};
}

TEST_F(PrintingTest, CopiesAndCollation) {
  struct Case {
    const char* Name;
    int Copies;
    bool Collate;
    bool PrinterCopies;  // the printer makes the copies itself
    std::vector<std::string> Events;
    std::vector<int> CopiesSeen;
  };
  const std::vector<std::string> twice = {"0/start",   "1/proceed", "2/proceed",
                                          "1/proceed", "2/proceed", "0/finish"};
  const Case cases[] = {
      {"collated copies are whole sets", 2, true, false, twice, {1, 1, 1, 1}},
      {"uncollated copies repeat each page",
       2,
       false,
       false,
       {"0/start", "1/proceed", "1/proceed", "2/proceed", "2/proceed", "0/finish"},
       {1, 1, 1, 1}},
      {"a printer with copies prints each page once",
       3,
       false,
       true,
       {"0/start", "1/proceed", "2/proceed", "0/finish"},
       {3, 3}},
      {"copies below 1 print once",
       0,
       true,
       false,
       {"0/start", "1/proceed", "2/proceed", "0/finish"},
       {1, 1}},
  };
  for (const Case& c : cases) {
    UsePrinter(400, 300, 0);
    if (c.PrinterCopies) output_->SetCapabilities({pcCopies, pcCollation});
    output_->SetCopies(7);
    Events.clear();
    CopiesSeen.clear();
    if (source_->GetItemCount() == 0) AddLines(12);
    ASSERT_EQ(Paginate(), 2);
    print_->Print("Copies", c.Copies, c.Collate);
    EXPECT_EQ(Events, c.Events) << c.Name;
    EXPECT_EQ(CopiesSeen, c.CopiesSeen) << c.Name;
    const int sheets = static_cast<int>(c.Events.size()) - 2;
    EXPECT_EQ(output_->PageCount(), sheets) << c.Name;
    // One page per sheet, no page after the last.
    std::vector<AnsiString> calls{"StartDoc Copies"};
    for (int i = 0; i < sheets; ++i) calls.insert(calls.end(), {"StartPage", "EndPage"});
    calls.push_back("EndDoc");
    EXPECT_EQ(output_->Calls(), calls) << c.Name;
    EXPECT_EQ(output_->Copies(), 7) << c.Name;
    Free(SetPrinter(old_));
    old_ = nullptr;
  }
}

TEST_F(PrintingTest, AFailedPageAbortsTheJobAndPutsClipAndCopiesBack) {
  UsePrinter(400, 300, 0);
  output_->SetCopies(5);
  style_->OnDrawTextBack = TRPDrawTextBackEvent(this, &PrintingTest::TextBack);
  print_->ClipMargins = true;
  AddLines(12);
  ASSERT_EQ(Paginate(), 2);
  FailAtPage = 2;
  EXPECT_THROW(print_->Print("Fails", 1, true), Exception);
  EXPECT_FALSE(Printer()->Printing());
  EXPECT_EQ(output_->Calls().back(), "AbortDoc");
  EXPECT_EQ(output_->PageCount(), 0);
  EXPECT_EQ(output_->Copies(), 5);
  // The finished event is not reported for an aborted job.
  EXPECT_EQ(Events, (std::vector<std::string>{"0/start", "1/proceed"}));
  // The device context has no clip region left from the failed page.
  HRGN rgn = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetClipRgn(output_->DC(), rgn), 0);
  DeleteObject(rgn);
  // The printer takes the next job.
  FailAtPage = 0;
  print_->Print("Again", 1, true);
  EXPECT_EQ(output_->PageCount(), 2);
}

TEST_F(PrintingTest, ContentAreaColourFollowsTheColourModeAndTransparency) {
  constexpr TColor kPaper = 0x0080FFFF;  // yellow
  struct Case {
    const char* Name;
    TRPColorMode Mode;
    bool Transparent;
    TColor Inside;
  };
  const Case cases[] = {
      {"in colour the area gets the document colour", rpcmColor, false, kPaper},
      {"transparent leaves the paper", rpcmColor, true, clWhite},
      {"black and white fills with white", rpcmBlackAndWhite, false, clWhite},
  };
  style_->Color = kPaper;
  AddLines(2);
  const int margin = 76;  // 20 mm at 96 dpi
  for (const Case& c : cases) {
    UsePrinter(400, 300, 0);
    print_->SetColorMode(c.Mode);
    print_->SetTransparentBackground(c.Transparent);
    ASSERT_EQ(Paginate(), 1);
    print_->Print("Colour", 1, true);
    TCanvas* page = output_->Pages(0)->Canvas();
    EXPECT_EQ(page->Pixel(margin + 1, margin + 1), c.Inside) << c.Name;
    EXPECT_EQ(page->Pixel(margin - 2, margin - 2), clWhite) << c.Name;
    EXPECT_EQ(page->Pixel(400 - margin + 2, 150), clWhite) << c.Name;
    Free(SetPrinter(old_));
    old_ = nullptr;
  }
}

TEST_F(PrintingTest, ALayoutRecordTellsThePrintCopyWhereItsListsContinue) {
  TCustomPrintableRP* control = print_->PrintControl();
  TCustomMainPtblRPData* data = control->PrintData();
  auto layout = Own(Create<TRPLayoutInfo>());
  layout->LeftMargin = 7;
  layout->MaxTextWidth = 300;
  layout->FirstParaAborted = 1;
  layout->FirstMarkerListNo = 2;
  layout->FirstMarkerLevel = 1;
  layout->LastParaAborted = 1;
  control->ApplyLayoutInfo(layout.get());
  EXPECT_EQ(control->LeftMargin(), 7);
  EXPECT_EQ(control->MaxTextWidth(), 300);
  EXPECT_EQ(data->State & (rpstFirstParaContinuesList | rpstLastParaContinues),
            rpstFirstParaContinuesList | rpstLastParaContinues);
  EXPECT_EQ(data->State & rpstFormatting, 0u) << "the flag that held formatting back is cleared";
  int listNo = -1, level = -1;
  bool found = false;
  data->GetContinuedListMarker(listNo, level, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(listNo, 2);
  EXPECT_EQ(level, 1);
  // A record of a part that begins and ends at paragraph boundaries clears both.
  layout->FirstParaAborted = layout->LastParaAborted = 0;
  control->ApplyLayoutInfo(layout.get());
  EXPECT_EQ(data->State & (rpstFirstParaContinuesList | rpstLastParaContinues), 0u);
  EXPECT_EQ(data->ContinuedListNo, -1);
  EXPECT_EQ(data->ContinuedListLevel, -1);
}

TEST_F(PrintingTest, EmptyDocumentPrintsNothing) {
  UsePrinter(400, 300, 0);
  EXPECT_EQ(Paginate(), 0);
  EXPECT_EQ(print_->GetPagesCount(), 0);
  print_->Print("Empty", 1, true);
  EXPECT_TRUE(Events.empty());
  EXPECT_TRUE(output_->Calls().empty());
}

// A table cell's document printed into a rectangle of the page: its print copy shows the cell's items in
// place, measures on the printer's canvas while the page's document paginates, and may sit in a cell of
// another cell.
TEST_F(PrintingTest, ARectangleDocumentMadeFromADocumentPrintsItsItems) {
  UsePrinter(400, 300, 0);
  AddLines(1);
  ASSERT_EQ(Paginate(), 1);
  TOwned<TRichPane> cell(Create<TRichPane>(nullptr));
  cell->SetStyle(style_.get());
  cell->AddTextWTag(u"Cell text", 0, 0, {});
  cell->AddTextWTag(u"second", 0, 0, {});
  TCustomPrintableRP* control = print_->PrintControl();
  TCustomMainPtblRPData* page = control->PrintData();
  TOwned<TRectPtblRPData> rect(Create<TRectPtblRPData>(control, page, cell->RPData()));
  ASSERT_EQ(rect->GetItemCount(), 2);
  EXPECT_EQ(rect->GetItem(0), cell->GetItem(0));
  TOwned<TRectPtblRPData> nested(Create<TRectPtblRPData>(control, rect.get(), cell->RPData()));
  EXPECT_EQ(nested->MainPrintData(), page);
  EXPECT_EQ(nested->GetRootData(), page->GetRootData());

  Printer()->BeginDoc();
  TCanvas* canvas = Printer()->Canvas();
  // The page's document has its canvas only while it paginates, and lends it to its cells.
  EXPECT_EQ(nested->GetCanvas(), nullptr);
  page->PrinterCanvas = canvas;
  EXPECT_EQ(nested->GetCanvas(), canvas);
  bool opened = false;
  EXPECT_EQ(rect->CreatePrinterCanvas(opened), canvas);
  EXPECT_TRUE(opened);
  rect->Left = 100;
  rect->Top = 150;
  rect->Width = 200;
  rect->Height = 100;
  rect->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, rect->GetCanvas(),
               /*append=*/false, /*layoutOption2=*/false, /*layoutOption1=*/false);
  page->PrinterCanvas = nullptr;
  rect->DrawPage(1, canvas, /*preview=*/false, /*correction=*/false);
  Printer()->EndDoc();
  ASSERT_EQ(output_->PageCount(), 1);
  const TRect ink = InkBox(output_->Pages(0));
  ASSERT_LT(ink.Left, ink.Right);
  // Both lines, inside the rectangle.
  EXPECT_GE(ink.Left, 100);
  EXPECT_GE(ink.Top, 150);
  EXPECT_LE(ink.Right, 300);
  EXPECT_LE(ink.Bottom, 250);
  EXPECT_GT(ink.Bottom - ink.Top, 20);
}

TEST_F(PrintingTest, ComponentDefaults) {
  EXPECT_EQ(print_->LeftMarginMM(), 20);
  EXPECT_EQ(print_->RightMarginMM(), 20);
  EXPECT_EQ(print_->TopMarginMM(), 20);
  EXPECT_EQ(print_->BottomMarginMM(), 20);
  EXPECT_EQ(print_->ColorMode(), rpcmPrinterColor);
  EXPECT_TRUE(print_->PreviewCorrection);
  EXPECT_EQ(print_->PrintControl()->GetDocFlags(), 0x0166);
  EXPECT_FALSE(print_->PrintControl()->CanUseCustomPPI());
}

// The Windows side of print_to_pdf.sh, which names the job's title and the file for the document's text:
// two pages on the system's default printer (the script's CUPS PDF queue) with 20 mm margins.
TEST(PrintToPdf, TwoPagesOnTheDefaultPrinter) {
  const char* title = std::getenv("ZELMO_PDF_TITLE");
  const char* textOut = std::getenv("ZELMO_PDF_TEXT_OUT");
  if (!title || !textOut) GTEST_SKIP() << "run by print_to_pdf.sh with a CUPS PDF printer";
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  TFontInfo* font = style->TextStyles()->GetItem(0);
  font->Unicode = true;
  font->FontName = "Arial";
  font->Size = 14;
  TOwned<TRichPane> source(Create<TRichPane>(nullptr));
  source->SetStyle(style.get());
  const std::u16string lines[] = {u"Zelmo prints the first page", u"with a second line",
                                  u"The second page begins here", u"and ends with this line"};
  std::string text;
  for (const std::u16string& line : lines) {
    source->AddTextWTag(line, 0, 0, {});
    text += std::string(line.begin(), line.end()) + "\n";
  }
  source->GetItem(2)->SetPageBreakBefore(true);
  TOwned<TRPPrint> print(Create<TRPPrint>(nullptr));
  print->AssignSource(source.get());
  ASSERT_EQ(print->FormatPages(), 2);
  EXPECT_EQ(print->PrintControl()->PrintData()->PageLeftMargin,
            MMToDevice(20, Printer()->DeviceCaps(LOGPIXELSX)) - Printer()->DeviceCaps(PHYSICALOFFSETX));
  print->Print(title, 1, false);
  std::ofstream(textOut, std::ios::binary) << text;
}

}  // namespace
}  // namespace tk
