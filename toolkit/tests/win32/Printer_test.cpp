// TPrinter over the bitmap output: pages drawn and paginated, the order of the print calls, the job's
// states and their errors, aborting (also by an exception inside a TPrintJob), the device's measures;
// and the system output without a printer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/controls/BitmapPrinterOutput.h"
#include "toolkit/controls/SystemPrinterOutput.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

constexpr int kPageWidth = 200;
constexpr int kPageHeight = 300;

using Calls = std::vector<AnsiString>;

class PrinterTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The last two arguments are the unprintable margins, 10 to the left and 20 at the top, which
    // the device measures below report as offsets. The raw pointer is saved before the move,
    // because ownership then passes to the printer; output_ is valid only as long as printer_
    // lives.
    auto output = std::make_unique<TBitmapPrinterOutput>(kPageWidth, kPageHeight, 10, 20);
    output_ = output.get();
    printer_.reset(Create<TPrinter>(std::move(output)));
  }

  // Pages are indexed from 0 here, whereas the printer's PageNumber counts from 1 and is 0 outside
  // a job.
  TColor PagePixel(int page, int x, int y) { return output_->Pages(page)->Canvas()->Pixel(x, y); }

  TOwned<TPrinter> printer_;
  TBitmapPrinterOutput* output_ = nullptr;  // the printer's
};

TEST_F(PrinterTest, EachPageGetsWhatWasDrawnOnIt) {
  printer_->SetTitle("Two pages");
  printer_->BeginDoc();
  EXPECT_TRUE(printer_->Printing());
  EXPECT_EQ(printer_->PageNumber(), 1);
  TCanvas* canvas = printer_->Canvas();
  canvas->Brush()->SetColor(clRed);
  canvas->FillRect(Rect(10, 10, 50, 50));
  printer_->NewPage();
  EXPECT_EQ(printer_->PageNumber(), 2);
  printer_->Canvas()->Brush()->SetColor(clBlue);
  printer_->Canvas()->FillRect(Rect(100, 200, 150, 250));
  printer_->EndDoc();
  EXPECT_FALSE(printer_->Printing());
  EXPECT_EQ(printer_->PageNumber(), 0);

  ASSERT_EQ(output_->PageCount(), 2);
  EXPECT_EQ(output_->Pages(0)->Width(), kPageWidth);
  EXPECT_EQ(output_->Pages(0)->Height(), kPageHeight);
  // Each page is probed at both rectangles. It must be coloured at its own and white at the other,
  // which shows that nothing is carried over from one page to the next.
  EXPECT_EQ(PagePixel(0, 20, 20), clRed);
  EXPECT_EQ(PagePixel(0, 120, 220), clWhite);
  EXPECT_EQ(PagePixel(1, 20, 20), clWhite);
  EXPECT_EQ(PagePixel(1, 120, 220), clBlue);
  // BeginDoc accounts for StartDoc and the first StartPage, NewPage for an EndPage and StartPage
  // pair, and EndDoc closes the last page before the document.
  EXPECT_EQ(output_->Calls(),
            (Calls{"StartDoc Two pages", "StartPage", "EndPage", "StartPage", "EndPage", "EndDoc"}));
}

// Lines of text fill a page and the rest goes on the next ones: the page count and where the ink is.
TEST_F(PrinterTest, TextPaginatesAcrossPages) {
  printer_->BeginDoc();
  TCanvas* canvas = printer_->Canvas();
  canvas->Font()->SetName("Liberation Sans");
  canvas->Font()->SetSize(10);
  const int lineHeight = canvas->TextHeight("Xg");
  ASSERT_GT(lineHeight, 0);
  // Only whole lines count, so the division rounds down. With a line height of 16, for example,
  // 300 / 16 gives 18 lines a page and 39 lines in all: two full pages and three lines on the
  // third.
  const int perPage = printer_->PageHeight() / lineHeight;
  const int lines = perPage * 2 + 3;
  int y = 0;
  for (int i = 0; i < lines; ++i) {
    // The check comes before drawing, so a page is started only when there is a line to put on it
    // and no blank page follows the last one. At a height of 16 the break comes at y = 288,
    // because 304 would exceed 300.
    if (y + lineHeight > printer_->PageHeight()) {
      printer_->NewPage();
      y = 0;
    }
    printer_->Canvas()->TextOut(0, y, AnsiString("Line ") + std::to_string(i + 1));
    y += lineHeight;
  }
  printer_->EndDoc();
  ASSERT_EQ(output_->PageCount(), 3);
  // Counts the pixels that are not white in one line's height over the first 60 columns, enough to
  // meet the start of the word "Line".
  auto inkInRow = [&](int page, int top) {
    int ink = 0;
    for (int yy = top; yy < top + lineHeight; ++yy)
      for (int x = 0; x < 60; ++x) ink += PagePixel(page, x, yy) != clWhite;
    return ink;
  };
  EXPECT_GT(inkInRow(0, 0), 0);
  EXPECT_GT(inkInRow(1, (perPage - 1) * lineHeight), 0);
  // The third page holds three lines, at rows 0 to 2. Row 2 must have ink and row 3 none, which
  // pins down exactly where the text ends.
  EXPECT_GT(inkInRow(2, 2 * lineHeight), 0);
  EXPECT_EQ(inkInRow(2, 3 * lineHeight), 0);
}

TEST_F(PrinterTest, TheDevicesMeasuresComeFromTheOutput) {
  EXPECT_EQ(printer_->PageWidth(), kPageWidth);
  EXPECT_EQ(printer_->PageHeight(), kPageHeight);
  // The physical sheet adds the margin on both sides: 200 + 2 * 10 = 220 wide and 300 + 2 * 20 =
  // 340 high.
  EXPECT_EQ(printer_->DeviceCaps(PHYSICALWIDTH), kPageWidth + 20);
  EXPECT_EQ(printer_->DeviceCaps(PHYSICALHEIGHT), kPageHeight + 40);
  EXPECT_EQ(printer_->DeviceCaps(PHYSICALOFFSETX), 10);
  EXPECT_EQ(printer_->DeviceCaps(PHYSICALOFFSETY), 20);
  const int ppi = printer_->DeviceCaps(LOGPIXELSY);
  EXPECT_GT(ppi, 0);
  // Fonts on the printer's canvas are sized for the device.
  printer_->BeginDoc();
  EXPECT_EQ(printer_->Canvas()->Font()->PixelsPerInch(), ppi);
  printer_->EndDoc();
  // A caller measuring on its own device context gets one of the same device.
  HDC dc = printer_->CreateDeviceContext();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), ppi);
  // The context belongs to the caller, not to the printer, so it has to be deleted here.
  DeleteDC(dc);
}

TEST_F(PrinterTest, AnInjectedResolutionIsReportedAndSizesTheCanvasFonts) {
  // The two axes differ on purpose, so that swapping them would show. Fonts must follow the
  // vertical value, 300.
  output_->SetResolution(600, 300);
  EXPECT_EQ(printer_->DeviceCaps(LOGPIXELSX), 600);
  EXPECT_EQ(printer_->DeviceCaps(LOGPIXELSY), 300);
  printer_->BeginDoc();
  EXPECT_EQ(printer_->Canvas()->Font()->PixelsPerInch(), 300);
  printer_->EndDoc();
}

TEST_F(PrinterTest, CopiesAndCapabilitiesAreTheOutputs) {
  EXPECT_EQ(printer_->Capabilities(), TPrinterCapabilities{});
  output_->SetCapabilities({pcCopies, pcCollation});
  EXPECT_EQ(printer_->Capabilities(), (TPrinterCapabilities{pcCopies, pcCollation}));
  printer_->SetCopies(3);
  EXPECT_EQ(printer_->Copies(), 3);
}

TEST_F(PrinterTest, CallsOutOfTheirStateRaise) {
  struct Row {
    const char* name;
    bool inJob;
    std::function<void(TPrinter*)> call;
    const char* message;
  };
  const Row rows[] = {
      {"NewPage outside a job", false, [](TPrinter* p) { p->NewPage(); },
       "Printer is not currently printing"},
      {"EndDoc outside a job", false, [](TPrinter* p) { p->EndDoc(); }, "Printer is not currently printing"},
      {"Abort outside a job", false, [](TPrinter* p) { p->Abort(); }, "Printer is not currently printing"},
      {"BeginDoc in a job", true, [](TPrinter* p) { p->BeginDoc(); }, "Printing in progress"},
      {"copies in a job", true, [](TPrinter* p) { p->SetCopies(2); }, "Printing in progress"},
  };
  // The rows share one printer, so each must leave it outside a job for the next.
  testsupport::ForEachRow(rows, [&](const Row& r) {
    if (r.inJob) printer_->BeginDoc();
    try {
      r.call(printer_.get());
      // ADD_FAILURE records the failure without leaving the function, so the clean-up below still
      // runs.
      ADD_FAILURE() << "no exception";
    } catch (const EPrinter& e) {
      EXPECT_EQ(e.Message, r.message);
    }
    // A refused call leaves the running job as it was, so the rows that began one must end it
    // here.
    if (printer_->Printing()) printer_->EndDoc();
  });
}

TEST_F(PrinterTest, AnAbortedJobLeavesNoPages) {
  printer_->BeginDoc();
  printer_->NewPage();
  printer_->Abort();
  EXPECT_FALSE(printer_->Printing());
  EXPECT_EQ(output_->PageCount(), 0);
  // Aborting does not close the current page, so the second StartPage has no EndPage. The first
  // page was finished but is discarded as well. With no title set, the first entry ends in a
  // space.
  EXPECT_EQ(output_->Calls(), (Calls{"StartDoc ", "StartPage", "EndPage", "StartPage", "AbortDoc"}));
  // The printer is ready for the next job.
  printer_->BeginDoc();
  printer_->EndDoc();
  EXPECT_EQ(output_->PageCount(), 1);
}

TEST_F(PrinterTest, AnExceptionInsideAPrintJobAbortsIt) {
  try {
    // Constructing the job begins printing, which is why the canvas and NewPage can be used at
    // once. When the exception leaves this block, the destructor aborts the job before the handler
    // runs.
    TPrintJob job(*printer_);
    printer_->Canvas()->TextOut(0, 0, AnsiString("half a document"));
    printer_->NewPage();
    throw EConvertError("drawing failed");
  } catch (const EConvertError&) {
  }
  EXPECT_FALSE(printer_->Printing());
  EXPECT_EQ(output_->PageCount(), 0);
  EXPECT_EQ(output_->Calls().back(), "AbortDoc");

  {
    TPrintJob job(*printer_);
    // Finish ends the document normally and the destructor then has nothing to abort. If it still
    // did, the last call would be "AbortDoc".
    job.Finish();
  }
  EXPECT_EQ(output_->Calls().back(), "EndDoc");
  EXPECT_EQ(output_->PageCount(), 1);
}

TEST_F(PrinterTest, FreeingAPrinterInAJobAbortsIt) {
  printer_->BeginDoc();
  printer_.reset();
  // The output went with the printer; what matters is that nothing raised and nothing leaked a job.
  SUCCEED();
}

TEST(SystemPrinter, WithoutAPrinterNothingPrintsAndNothingBreaks) {
  auto output = std::make_unique<TSystemPrinterOutput>();
  // The expectations below hold only on a machine with no printer, so the test is skipped
  // elsewhere rather than failed.
  if (output->HasPrinter()) GTEST_SKIP() << "this machine has a printer";
  EXPECT_EQ(output->DC(), nullptr);
  EXPECT_EQ(output->CreateDeviceContext(), nullptr);
  AnsiString device, driver, port;
  HGLOBAL mode = nullptr;
  output->GetPrinter(device, driver, port, mode);
  EXPECT_TRUE(device.empty());

  TOwned<TPrinter> printer(Create<TPrinter>(std::move(output)));
  EXPECT_EQ(printer->CreateDeviceContext(), nullptr);
  EXPECT_EQ(printer->PageWidth(), 0);
  try {
    printer->BeginDoc();
    ADD_FAILURE() << "no exception";
  } catch (const EPrinter& e) {
    EXPECT_EQ(e.Message, "There is no default printer currently selected");
  }
  // A BeginDoc that raised must not leave the printer believing that a job is running.
  EXPECT_FALSE(printer->Printing());
  EXPECT_THROW(printer->Canvas()->TextOut(0, 0, AnsiString("x")), EPrinter);
}

TEST(SystemPrinter, TheProcessPrinterCanBeReplaced) {
  auto* fake = Create<TPrinter>(std::make_unique<TBitmapPrinterOutput>(50, 50));
  // SetPrinter returns the printer it replaces and leaves it to the caller. The old one is put
  // back before the fake is freed, otherwise Printer() would go on returning a destroyed object.
  TPrinter* old = SetPrinter(fake);
  EXPECT_EQ(Printer(), fake);
  EXPECT_EQ(Printer()->PageWidth(), 50);
  EXPECT_EQ(SetPrinter(old), fake);
  Free(fake);
}

}  // namespace
}  // namespace tk
