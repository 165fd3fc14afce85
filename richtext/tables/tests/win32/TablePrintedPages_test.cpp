// A table printed over pages through the print component onto the recording bitmap printer: every
// row appears once, whole and in order, and the heading row comes again at the top of every page; and what
// lies under a printed cell's items.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TablePrinting.h"
#include "toolkit/controls/BitmapPrinterOutput.h"
#include "toolkit/controls/Printer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk::test {
namespace {

constexpr int kRows = 12;

// Row r's cells: blue 255, the row number in red and green 0.
TColor RowColor(int r) { return static_cast<TColor>((255 << 16) | (r * 10)); }
int RowOf(TColor c) {
  const int rgb = static_cast<int>(ColorToRGB(c));
  return ((rgb >> 16) & 0xFF) == 255 && ((rgb >> 8) & 0xFF) == 0 && (rgb & 0xFF) % 10 == 0 &&
                 (rgb & 0xFF) < kRows * 10
             ? (rgb & 0xFF) / 10
             : -1;
}

// One run of a row's colour down a page: the row and how many pixels it takes.
struct TRun {
  int Row, Top, Height;
};

// The runs of row colours down the column x of a page, in order.
std::vector<TRun> RowRuns(TBitmap* page, int x) {
  std::vector<TRun> runs;
  for (int y = 0; y < page->Height(); ++y) {
    const int row = RowOf(page->Canvas()->Pixel(x, y));
    if (row < 0) continue;
    if (!runs.empty() && runs.back().Row == row && runs.back().Height >= 0 && y > 0 &&
        RowOf(page->Canvas()->Pixel(x, y - 1)) == row)
      ++runs.back().Height;
    else
      runs.push_back({row, y, 1});
  }
  return runs;
}

// Whether dark pixels lie inside the cell left of x between the rows top and bottom (inclusive): right
// of the first pixel of the cell's colour, so that the borders do not count.
bool HasInk(TBitmap* page, int x, int top, int bottom) {
  TCanvas* c = page->Canvas();
  for (int y = top; y <= bottom; ++y) {
    int left = 0;
    while (left < x && RowOf(c->Pixel(left, y)) < 0) ++left;
    for (; left < x; ++left) {
      const int rgb = static_cast<int>(ColorToRGB(c->Pixel(left, y)));
      if ((rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF) < 3 * 100) return true;
    }
  }
  return false;
}

std::string Rows(const std::vector<TRun>& runs) {
  std::string s;
  for (const TRun& r : runs) s += (s.empty() ? "" : " ") + std::to_string(r.Row);
  return s;
}

class TablePrintedPages : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    style_.reset(Create<TRPStyle>(nullptr));
    style_->Color = clWhite;
    TFontInfo* font = style_->TextStyles()->GetItem(0);
    font->FontName = "Arial";
    font->Size = 10;
    font->Color = clBlack;
    source_.reset(Create<TRichPane>(nullptr));
    source_->SetStyle(style_.get());
    print_.reset(Create<TRPPrint>(nullptr));
  }
  void TearDown() override {
    print_.reset();
    source_.reset();
    if (old_) Free(SetPrinter(old_));
  }

  // Pages 400 pixels wide at the screen's resolution and height pixels high inside 20 mm margins at dpi, no
  // unprintable strips.
  void UsePrinter(int height, int dpi) {
    auto output = std::make_unique<TBitmapPrinterOutput>(400 * dpi / 96, height, 0, 0);
    output_ = output.get();
    output_->SetResolution(dpi, dpi);
    old_ = SetPrinter(Create<TPrinter>(std::move(output)));
  }

  // kRows rows of one cell each, row 0 the heading row, every cell in its row's colour with its text at
  // the left; cells 30 pixels high.
  TRPTableItemInfo* AddTable() {
    TRPTableItemInfo* table = TRPTableItemInfo::CreateWithSize(kRows, 1, source_->RPData());
    for (int r = 0; r < kRows; ++r) {
      TRPTableCellData* cell = table->GetCell(r, 0);
      cell->Clear();
      cell->AddText(AnsiString(("row " + std::to_string(r)).c_str()), 0, 0);
      cell->Color = RowColor(r);
      cell->BestHeight = 30;
    }
    table->BorderWidth = 1;
    table->BorderStyle = rptbColor;
    table->BorderColor = clBlack;
    table->CellBorderWidth = 1;
    table->CellBorderStyle = rptbColor;
    table->CellBorderColor = clBlack;
    table->HeadingRowCount = 1;
    source_->RPData()->AddItem(AnsiString(), table);
    return table;
  }

  TOwned<TRPStyle> style_;
  TOwned<TRichPane> source_;
  TOwned<TRPPrint> print_;
  TBitmapPrinterOutput* output_ = nullptr;  // the printer's
  TPrinter* old_ = nullptr;
};

// At the screen's resolution and at twice it (lengths scaled to the printer).
TEST_P(TablePrintedPages, EveryRowOnceWholeInOrderWithTheHeadingRepeated) {
  const int dpi = GetParam(), scale = dpi / 96;
  UsePrinter(/*height=*/400 * scale, dpi);
  AddTable();
  source_->Format();
  print_->AssignSource(source_.get());
  const int pages = print_->FormatPages();
  ASSERT_GE(pages, 2);
  print_->Print("Table", 1, false);
  ASSERT_EQ(output_->PageCount(), pages);

  // Right of the text, inside the cells.
  const int x = 250 * scale;
  std::string body;
  int height = 0, top = -1;
  for (int p = 0; p < pages; ++p) {
    std::vector<TRun> runs = RowRuns(output_->Pages(p), x);
    ASSERT_GE(runs.size(), p == 0 ? 1u : 2u) << "page " << p + 1;
    // Every page begins with the heading row, at the same place below the top margin.
    EXPECT_EQ(runs.front().Row, 0) << "page " << p + 1 << ": " << Rows(runs);
    int y = 0;
    while (RowOf(output_->Pages(p)->Canvas()->Pixel(x, y)) < 0) ++y;
    if (top < 0) top = y;
    EXPECT_EQ(y, top) << "page " << p + 1;
    // No row is cut: each is as high as the heading row on the first page.
    if (height == 0) height = runs.front().Height;
    for (const TRun& run : runs) {
      EXPECT_EQ(run.Height, height) << "page " << p + 1 << " row " << run.Row;
      // The cell's text is printed inside its own row.
      EXPECT_TRUE(HasInk(output_->Pages(p), x, run.Top + 2, run.Top + run.Height - 3))
          << "page " << p + 1 << " row " << run.Row;
    }
    if (p > 0) runs.erase(runs.begin());
    body += (body.empty() ? "" : " ") + Rows(runs);
  }
  EXPECT_GE(height, 30 * scale);
  std::string all;
  for (int r = 0; r < kRows; ++r) all += (r ? " " : "") + std::to_string(r);
  EXPECT_EQ(body, all);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, TablePrintedPages, ::testing::Values(96, 192));

// What lies under the items of a printed cell, painted into the bitmap of a picture inside the cell: the
// table's colour, and from the second level on that of the cell whose print copy is drawing.
TEST(TableBackgroundForPrinting, LevelsTableAndDrawingCell) {
  struct Case {
    int Level;
    bool CellDrawing, WhitePaper;
    TColor Under;
  } const cases[] = {
      {0, true, false, clWhite}, {1, true, false, clLime}, {2, false, false, clLime},
      {2, true, false, clRed},   {2, true, true, clWhite},
  };
  TOwned<TRichPane> pane(Create<TRichPane>(nullptr));
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  pane->SetStyle(style.get());
  TRPTableItemInfo* table = TRPTableItemInfo::CreateWithSize(1, 1, pane->RPData());
  pane->RPData()->AddItem(AnsiString(), table);
  table->Color = clLime;
  table->GetCell(0, 0)->Color = clRed;
  table->PaintingCellRect = {0, 0, 100, 100};
  for (const Case& c : cases) {
    TOwned<TBitmap> bitmap(Create<TBitmap>());
    bitmap->SetSize(40, 40);
    bitmap->Canvas()->Brush()->SetColor(clWhite);
    bitmap->Canvas()->FillRect(TRect{0, 0, 40, 40});
    table->PaintingCell = c.CellDrawing ? table->GetCell(0, 0) : nullptr;
    table->PrintOptions = c.WhitePaper ? TRPTablePrintOptions{rptoWhiteBackground} : TRPTablePrintOptions{};
    // The bitmap lies 10 pixels inside the table.
    table->DrawBackgroundForPrinting(bitmap->Canvas(), {0, 0, 40, 40}, c.Level, rpcmColor,
                                     {-10, -10, 90, 90});
    const std::string what =
        "level " + std::to_string(c.Level) + (c.CellDrawing ? " cell" : "") + (c.WhitePaper ? " white" : "");
    EXPECT_EQ(ColorToRGB(bitmap->Canvas()->Pixel(0, 0)), ColorToRGB(c.Under)) << what;
    EXPECT_EQ(ColorToRGB(bitmap->Canvas()->Pixel(39, 39)), ColorToRGB(c.Under)) << what;
  }
  table->PaintingCell = nullptr;
}

// The Windows side of print_to_pdf.sh, which names the job's title and the file for the document's text:
// a table of a heading row and 20 rows on the system's default printer (the script's CUPS PDF queue), cut
// over two pages, its text as the pages show it: the heading row again above the rows of the second one.
TEST(TablePrintToPdf, ATableOverTwoPagesRepeatsItsHeading) {
  const char* title = std::getenv("ZELMO_PDF_TITLE");
  const char* textOut = std::getenv("ZELMO_PDF_TEXT_OUT");
  if (!title || !textOut) GTEST_SKIP() << "run by print_to_pdf.sh with a CUPS PDF printer";
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  TFontInfo* font = style->TextStyles()->GetItem(0);
  font->FontName = "Arial";
  font->Size = 14;
  TOwned<TRichPane> source(Create<TRichPane>(nullptr));
  source->SetStyle(style.get());
  constexpr int kPdfRows = 21;
  TRPTableItemInfo* table = TRPTableItemInfo::CreateWithSize(kPdfRows, 1, source->RPData());
  std::vector<std::string> texts;
  for (int r = 0; r < kPdfRows; ++r) {
    texts.push_back(r == 0 ? "Heading" : "row" + std::to_string(100 + r));
    TRPTableCellData* cell = table->GetCell(r, 0);
    cell->Clear();
    cell->AddText(AnsiString(texts.back().c_str()), 0, 0);
    cell->BestHeight = 60;
  }
  table->HeadingRowCount = 1;
  source->RPData()->AddItem(AnsiString(), table);
  source->Format();
  TOwned<TRPPrint> print(Create<TRPPrint>(nullptr));
  print->AssignSource(source.get());
  ASSERT_EQ(print->FormatPages(), 2);
  TRPTablePrintInfo* drawItem = nullptr;
  TCustomMainPtblRPData* printed = print->PrintControl()->PrintData();
  for (int i = 0; i < printed->DrawItems.Count() && !drawItem; ++i)
    drawItem = dynamic_cast<TRPTablePrintInfo*>(printed->DrawItems[i]);
  ASSERT_NE(drawItem, nullptr);
  ASSERT_EQ(drawItem->PartsList.Count(), 2);
  std::string text;
  for (int part = 0; part < 2; ++part) {
    text += texts[0] + "\n";
    for (int r = drawItem->Part(part).StartRow;
         r < drawItem->Part(part).StartRow + drawItem->Part(part).RowCount; ++r)
      text += texts[r] + "\n";
  }
  print->Print(title, 1, false);
  std::ofstream(textOut, std::ios::binary) << text;
}

}  // namespace
}  // namespace tk::test
