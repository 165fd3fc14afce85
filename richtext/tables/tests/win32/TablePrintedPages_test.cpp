// A table printed over pages through the print component onto the recording bitmap printer: every
// row appears once, whole and in order, and the heading row comes again at the top of every page; borders
// as one stroke per side, background pictures at the printer's resolution, an empty cell's colour and
// border; and what lies under a printed cell's items.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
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
#include "toolkit/tests/win32/GraphicsFixtures.h"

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

// A rich pane whose document goes to the recording bitmap printer through the print component.
class PrintedTableTest : public ::testing::Test {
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
  // unprintable strips; the system's printer comes back after the test.
  void UsePrinter(int height, int dpi) {
    auto output = std::make_unique<TBitmapPrinterOutput>(400 * dpi / 96, height, 0, 0);
    output_ = output.get();
    output_->SetResolution(dpi, dpi);
    TPrinter* previous = SetPrinter(Create<TPrinter>(std::move(output)));
    if (old_)
      Free(previous);
    else
      old_ = previous;
  }

  // The pages of the source, printed; false when it gives none.
  bool PrintPages() {
    source_->Format();
    print_->AssignSource(source_.get());
    const int pages = print_->FormatPages();
    print_->Print("Table", 1, false);
    return pages > 0 && output_->PageCount() == pages;
  }

  TOwned<TRPStyle> style_;
  TOwned<TRichPane> source_;
  TOwned<TRPPrint> print_;
  TBitmapPrinterOutput* output_ = nullptr;  // the printer's
  TPrinter* old_ = nullptr;
};

class TablePrintedPages : public PrintedTableTest, public ::testing::WithParamInterface<int> {
 protected:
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

// One run of a colour along a row of a page.
struct TColorRun {
  COLORREF Color;
  int Left, Width;
};

std::vector<TColorRun> ColorRuns(TBitmap* page, int y) {
  std::vector<TColorRun> runs;
  for (int x = 0; x < page->Width(); ++x) {
    const COLORREF c = GetPixel(page->Canvas()->Handle(), x, y);
    if (!runs.empty() && runs.back().Color == c)
      ++runs.back().Width;
    else
      runs.push_back({c, x, 1});
  }
  return runs;
}

// The first pixel of a colour on a page, in reading order; (-1, -1) when there is none.
TPoint FirstOf(TBitmap* page, TColor color) {
  const COLORREF wanted = ColorToRGB(color);
  for (int y = 0; y < page->Height(); ++y)
    for (int x = 0; x < page->Width(); ++x)
      if (GetPixel(page->Canvas()->Handle(), x, y) == wanted) return {x, y};
  return {-1, -1};
}

// Below a line of text, a table of one empty white cell 120 x 40, with a border of `width` pixels whose
// top and left sides are lime and bottom and right sides red, printed at dpi.
class PrintedTableLook : public PrintedTableTest {
 protected:
  // With style rptbColor the border is red all round; hideLeft hides its left side.
  TBitmap* PrintBorder(int dpi, int width, bool halftone, TRPTableBorderStyle style = rptbRaisedColor,
                       bool hideLeft = false) {
    // The print component's pages copy the source's items: it goes before them.
    print_.reset(Create<TRPPrint>(nullptr));
    source_->Clear();
    UsePrinter(400 * dpi / 96, dpi);
    source_->AddText("before", 0, 0);
    TRPTableItemInfo* table = TRPTableItemInfo::CreateWithSize(1, 1, source_->RPData());
    table->Color = clWhite;
    table->BorderWidth = width;
    table->BorderStyle = style;
    table->VisibleBorders.Left = !hideLeft;
    table->BorderLightColor = clLime;
    table->BorderColor = clRed;
    table->BestWidth = 120;
    table->GetCell(0, 0)->BestHeight = 40;
    table->PrintOptions = halftone ? TRPTablePrintOptions{rptoHalftoneBorders, rptoRowsSplit}
                                   : TRPTablePrintOptions{rptoRowsSplit};
    source_->RPData()->AddItem(AnsiString(), table);
    return PrintPages() ? output_->Pages(0) : nullptr;
  }
};

// On paper each side of a border may be one wide stroke, the bottom and right ones over the others at the
// corners; a printer finer than the screen gets it a pixel wider, reaching a pixel further up and left, so
// that no paper shows between a border and its neighbours however the lengths round.
TEST_F(PrintedTableLook, HalftoneBordersAreOneStrokePerSideAPixelWiderOnFinerPaper) {
  struct Case {
    const char* Name;
    int Dpi;
    bool Halftone;
    int Thickness;  // of the top side
    int CornerRun;  // of the right side's colour at the end of the top side's first line
    int Shift;      // how much further up and left than line by line
  } const cases[] = {
      {"line by line at the screen's resolution", 96, false, 2, 1, 0},
      {"strokes at the screen's resolution", 96, true, 2, 2, 0},
      {"line by line at twice it", 192, false, 4, 1, 0},
      {"strokes at twice it", 192, true, 5, 5, 1},
  };
  TPoint lineByLine[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap* page = PrintBorder(c.Dpi, 2, c.Halftone);
    ASSERT_TRUE(page);
    const TPoint corner = FirstOf(page, clLime);
    ASSERT_GE(corner.X, 0);
    const int resolution = c.Dpi == 96 ? 0 : 1;
    if (!c.Halftone) lineByLine[resolution] = corner;
    EXPECT_EQ(lineByLine[resolution].X - corner.X, c.Shift);
    EXPECT_EQ(lineByLine[resolution].Y - corner.Y, c.Shift);
    int thickness = 0;
    while (GetPixel(page->Canvas()->Handle(), corner.X + 20, corner.Y + thickness) ==
           graphicstest::RGBOf(clLime))
      ++thickness;
    EXPECT_EQ(thickness, c.Thickness);
    const std::vector<TColorRun> runs = ColorRuns(page, corner.Y);
    size_t top = 0;
    while (top < runs.size() && runs[top].Color != graphicstest::RGBOf(clLime)) ++top;
    ASSERT_LT(top + 1, runs.size());
    EXPECT_EQ(runs[top + 1].Color, ColorToRGB(clRed));
    EXPECT_EQ(runs[top + 1].Width, c.CornerRun);
  }
}

// A colour border with a side hidden is drawn side by side: with half-tone borders each shown side is one
// stroke of its full length, so its lines all begin at the corner; line by line the top side's lines
// begin one pixel further in each, beside the hidden side.
TEST_F(PrintedTableLook, AColourBorderWithAHiddenSideStrokesItsOtherSidesWhole) {
  struct Case {
    const char* Name;
    bool Halftone;
    int Thickness;
    int Step;  // how much further right each line of the top side begins
  } const cases[] = {
      {"line by line", false, 5, 1},
      {"strokes", true, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap* page = PrintBorder(192, 2, c.Halftone, rptbColor, /*hideLeft=*/true);
    ASSERT_TRUE(page);
    const TPoint corner = FirstOf(page, clRed);
    ASSERT_GE(corner.X, 0);
    for (int line = 0; line < c.Thickness; ++line) {
      const std::vector<TColorRun> runs = ColorRuns(page, corner.Y + line);
      size_t i = 0;
      while (i < runs.size() && runs[i].Color != graphicstest::RGBOf(clRed)) ++i;
      ASSERT_LT(i, runs.size()) << "line " << line;
      EXPECT_EQ(runs[i].Left, corner.X + line * c.Step) << "line " << line;
    }
    EXPECT_NE(GetPixel(page->Canvas()->Handle(), corner.X + 20, corner.Y + c.Thickness), ColorToRGB(clRed));
  }
}

// Background pictures on paper: at the printer's resolution, the cell's from its corner, and under a
// transparent one without a colour the table's picture as the page shows it.
TEST_F(PrintedTableLook, BackgroundPicturesPrintAtThePrintersResolution) {
  UsePrinter(800, 192);
  source_->AddText("before", 0, 0);
  // Tiles of two screen pixels of each colour: four printer pixels each.
  auto tile = [](TColor first, TColor second) {
    TOwned<TBitmap> b = graphicstest::Filled(4, 1, first);
    SetPixel(b->Canvas()->Handle(), 2, 0, ColorToRGB(second));
    SetPixel(b->Canvas()->Handle(), 3, 0, ColorToRGB(second));
    return b;
  };
  TRPTableItemInfo* table = TRPTableItemInfo::CreateWithSize(1, 3, source_->RPData());
  table->Color = clNone;
  TOwned<TBitmap> tablePicture = tile(clRed, clBlue);
  table->SetBackgroundImage(tablePicture.get());
  table->SetBackgroundStyle(rpbsTiled);
  TOwned<TBitmap> cellPicture = tile(clLime, clYellow);
  TOwned<TBitmap> holes = tile(clWhite, clBlack);
  holes->SetTransparent(true);
  holes->SetTransparentColor(clWhite);
  for (int c = 0; c < 3; ++c) {
    TRPTableCellData* cell = table->GetCell(0, c);
    cell->BestWidth = 60;
    cell->BestHeight = 40;
    cell->Color = clNone;
  }
  table->GetCell(0, 0)->SetBackgroundImage(cellPicture.get());
  table->GetCell(0, 0)->SetBackgroundStyle(rpbsTiled);
  table->GetCell(0, 2)->SetBackgroundImage(holes.get());
  table->GetCell(0, 2)->SetBackgroundStyle(rpbsTiled);
  ASSERT_TRUE(table->GetCell(0, 2)->GetBackgroundImage()->Transparent());
  source_->RPData()->AddItem(AnsiString(), table);
  ASSERT_TRUE(PrintPages());
  TBitmap* page = output_->Pages(0);
  const TPoint first = FirstOf(page, clLime);
  ASSERT_GE(first.X, 0);
  const std::vector<TColorRun> runs = ColorRuns(page, first.Y + 20);
  auto is = [](const TColorRun& r, std::initializer_list<TColor> colors) {
    for (TColor c : colors)
      if (r.Color == graphicstest::RGBOf(c)) return true;
    return false;
  };
  // The cell's tiles from the cell's corner, every whole one four pixels a colour.
  size_t i = 0;
  while (i < runs.size() && !is(runs[i], {clLime})) ++i;
  ASSERT_LT(i, runs.size());
  EXPECT_EQ(runs[i].Left, first.X);
  int tiles = 0;
  for (; i + 1 < runs.size() && is(runs[i + 1], {clLime, clYellow}); ++i, ++tiles)
    EXPECT_EQ(runs[i].Width, 4) << "run at " << runs[i].Left;
  EXPECT_GE(tiles, 20);
  // The table's picture through the spacing and the cell without a picture, in the same tiles.
  int tableTiles = 0;
  for (++i; i + 1 < runs.size() && is(runs[i + 1], {clRed, clBlue}); ++i, ++tableTiles)
    if (is(runs[i], {clRed, clBlue}) && tableTiles > 0) {
      EXPECT_EQ(runs[i].Width, 4) << "run at " << runs[i].Left;
    }
  EXPECT_GE(tableTiles, 20);
  // The transparent picture: black tiles, and the table's picture where it has holes, never the paper.
  int black = 0, throughHoles = 0;
  for (; i < runs.size() && is(runs[i], {clRed, clBlue, clBlack}); ++i) {
    if (is(runs[i], {clBlack})) {
      ++black;
      if (i + 1 < runs.size() && is(runs[i + 1], {clRed, clBlue})) {
        EXPECT_EQ(runs[i].Width, 4);
      }
    } else {
      ++throughHoles;
    }
  }
  EXPECT_GE(black, 10);
  EXPECT_GE(throughHoles, 10);
}

// A cell that says nothing gets no print copy, yet its colour and its border print as the others' do.
TEST_F(PrintedTableLook, AnEmptyCellPrintsItsColourAndBorder) {
  UsePrinter(800, 192);
  TRPTableItemInfo* table = TRPTableItemInfo::CreateWithSize(1, 2, source_->RPData());
  table->CellBorderWidth = 1;
  table->CellBorderStyle = rptbColor;
  table->CellBorderColor = clBlack;
  table->GetCell(0, 0)->SetItemText(0, "text");
  for (int c = 0; c < 2; ++c) {
    table->GetCell(0, c)->Color = c == 0 ? clYellow : clAqua;
    table->GetCell(0, c)->BestWidth = 60;
  }
  table->GetCell(0, 1)->SetItemText(0, "");
  source_->RPData()->AddItem(AnsiString(), table);
  ASSERT_TRUE(PrintPages());
  TBitmap* page = output_->Pages(0);
  const TPoint yellow = FirstOf(page, clYellow), aqua = FirstOf(page, clAqua);
  ASSERT_GE(yellow.X, 0);
  ASSERT_GE(aqua.X, 0) << "the empty cell's colour";
  EXPECT_EQ(aqua.Y, yellow.Y);
  // Its border frames it as the other cell's does: black above and left of its first pixel.
  const std::vector<TColorRun> runs = ColorRuns(page, aqua.Y + 4);
  size_t i = 0;
  while (i < runs.size() && runs[i].Color != graphicstest::RGBOf(clAqua)) ++i;
  ASSERT_GT(i, 0u);
  ASSERT_LT(i + 1, runs.size());
  EXPECT_EQ(runs[i - 1].Color, ColorToRGB(clBlack));
  EXPECT_EQ(runs[i + 1].Color, ColorToRGB(clBlack));
  EXPECT_EQ(GetPixel(page->Canvas()->Handle(), aqua.X + 4, aqua.Y - 1), ColorToRGB(clBlack));
}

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

// Under a printed cell's items the pictures lie where they lie on the page: the table's from the table's
// corner, the drawing cell's from its own, whatever part of them the bitmap holds.
TEST(TableBackgroundForPrinting, PicturesLieFromTheirCorners) {
  TOwned<TRichPane> pane(Create<TRichPane>(nullptr));
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  pane->SetStyle(style.get());
  TRPTableItemInfo* table = TRPTableItemInfo::CreateWithSize(1, 1, pane->RPData());
  pane->RPData()->AddItem(AnsiString(), table);
  // Tiles of three pixels: red, green, blue from the left.
  auto stripes = [](TColor a, TColor b, TColor c) {
    TOwned<TBitmap> bitmap = graphicstest::Filled(3, 1, a);
    SetPixel(bitmap->Canvas()->Handle(), 1, 0, ColorToRGB(b));
    SetPixel(bitmap->Canvas()->Handle(), 2, 0, ColorToRGB(c));
    return bitmap;
  };
  TOwned<TBitmap> tablePicture = stripes(clRed, clLime, clBlue),
                  cellPicture = stripes(clYellow, clAqua, clFuchsia);
  table->SetBackgroundImage(tablePicture.get());
  table->SetBackgroundStyle(rpbsTiled);
  TRPTableCellData* cell = table->GetCell(0, 0);
  cell->SetBackgroundImage(cellPicture.get());
  cell->SetBackgroundStyle(rpbsTiled);
  table->PaintingCell = cell;
  // The cell 4 pixels right of the table's corner.
  table->PaintingCellRect = {4, 0, 100, 100};
  struct Case {
    int Level, Inside;  // the bitmap's left this many pixels inside the table
    TColor First, Second;
  } const cases[] = {
      {1, 10, clLime, clBlue},    // table x 10, 11: stripes 1, 2
      {1, 12, clRed, clLime},     // table x 12, 13: stripes 0, 1
      {2, 10, clYellow, clAqua},  // cell x 6, 7: the cell's stripes 0, 1, counted from its corner
      {2, 11, clAqua, clFuchsia},
  };
  for (const Case& c : cases) {
    TOwned<TBitmap> bitmap = graphicstest::Filled(8, 4, clWhite);
    table->DrawBackgroundForPrinting(bitmap->Canvas(), {0, 0, 8, 4}, c.Level, rpcmColor,
                                     {-c.Inside, -2, 100 - c.Inside, 98});
    const std::string what = "level " + std::to_string(c.Level) + " from " + std::to_string(c.Inside);
    EXPECT_EQ(GetPixel(bitmap->Canvas()->Handle(), 0, 1), ColorToRGB(c.First)) << what;
    EXPECT_EQ(GetPixel(bitmap->Canvas()->Handle(), 1, 1), ColorToRGB(c.Second)) << what;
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
