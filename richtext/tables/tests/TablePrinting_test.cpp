// Tables paginated for a printer (the fake print host, fixed-width fonts): the print draw item's own
// layout and size, the print copies of the cells, and the parts of whole rows a table is cut into, with
// its heading rows and the rows that cells spanning rows tie together; a part saved alone holds its rows.
#include "richtext/tables/TablePrinting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/layout/tests/FakePrintHost.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableRows.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::test {
namespace {

// Pages of 400 x 200 printable pixels.
struct TablePrint : ::testing::Test, TPrintDocuments {
  TRPTableItemInfo* Table = nullptr;

  TablePrint() : TPrintDocuments(400, 200) {}
  // `before` one-line paragraphs, then a table of rows x cols whose cells hold "r<row>c<col>".
  void Build(int before, int rows, int cols) {
    // The print copies read the cells' items: the old pagination goes before the cells it copies.
    Print->ResetFormatting();
    Source->Clear();
    for (int i = 0; i < before; ++i) Source->AddText("line", 0, 0);
    Table = TRPTableItemInfo::CreateWithSize(rows, cols, Source.get());
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) SetText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    Source->AddItem(AnsiString(), Table);
    Source->AddText("after", 0, 0);
  }
  void SetText(int row, int col, const std::string& text) {
    TRPTableCellData* cell = Table->GetCell(row, col);
    cell->Clear();
    cell->AddText(AnsiString(text.c_str()), 0, 0);
  }
  int Paginate() {
    Source->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                   /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
    Print->ResetSharedItems(Source.get());
    return Print->FormatPages();
  }
  int TableDrawItemNo() {
    const int itemNo = Source->FindItemNo(Table);
    for (int i = 0; i < Print->DrawItems.Count(); ++i)
      if (Print->DrawItems[i]->ItemNo == itemNo) return i;
    return -1;
  }
  TRPTablePrintInfo* DrawItem() {
    const int n = TableDrawItemNo();
    return n < 0 ? nullptr : dynamic_cast<TRPTablePrintInfo*>(Print->DrawItems[n]);
  }
  // The parts as "start+count" from the first, "whole" when the table is not split.
  std::string Parts() {
    TRPTablePrintInfo* d = DrawItem();
    if (!d) return "no table draw item";
    if (d->PartsList.Count() == 0) return "whole";
    std::string s;
    for (int i = 0; i < d->PartsList.Count(); ++i)
      s += (i ? " " : "") + std::to_string(d->Part(i).StartRow) + "+" + std::to_string(d->Part(i).RowCount);
    return s;
  }
  // The page on which the table begins (1-based): the last one that begins before it or with its start.
  int TablePage() {
    const int n = TableDrawItemNo();
    int page = 0;
    for (int i = 0; i < Print->Pages.Count(); ++i) {
      const TRPPageInfo& p = Print->Pages.Items(i);
      if (p.FirstDrawItemNo < n || (p.FirstDrawItemNo == n && p.FirstPartNo <= 1)) page = i + 1;
    }
    return page;
  }
};

TEST_F(TablePrint, TheDrawItemHasThePrintLayoutsSizeAtThePrintersResolution) {
  Build(0, 2, 2);
  Printer.Metrics.DpiX = Printer.Metrics.DpiY = 192;
  Printer.Metrics.PageWidth = Printer.Metrics.PhysWidth = 800;
  Printer.Metrics.PageHeight = Printer.Metrics.PhysHeight = 400;
  ASSERT_EQ(Paginate(), 1);
  TRPTablePrintInfo* d = DrawItem();
  ASSERT_TRUE(d);
  const TRPTableItemFormattingInfo& print = *d->FormattingInfo;
  EXPECT_EQ(d->Width, print.TableWidth);
  EXPECT_EQ(d->Height, print.TableHeight);
  // Twice the screen's resolution: the table's lengths doubled (the fixed-width fonts measure the same
  // at any resolution), while the screen layout and the cells' own places stay the screen's.
  const TRPTableItemFormattingInfo& screen = *Table->FormattingInfo;
  EXPECT_EQ(print.ColumnLefts[0], 2 * screen.ColumnLefts[0]);
  EXPECT_EQ(print.RowTops[0], 2 * screen.RowTops[0]);
  const auto rowGap = [](const TRPTableItemFormattingInfo& info) {
    return info.RowTops[1] - info.RowTops[0] - info.RowSizes[0];
  };
  EXPECT_EQ(rowGap(print), 2 * rowGap(screen));
  EXPECT_EQ(Table->GetCell(1, 0)->Top, screen.RowTops[1]);
  // The line after the table begins below the printed table.
  EXPECT_EQ(Print->DrawItems[TableDrawItemNo() + 1]->Top, d->Top + d->Height);
  EXPECT_EQ(Table->DeviceInfo, nullptr);
}

TEST_F(TablePrint, AnEmptyUnmergedCellGetsNoPrintCopy) {
  Build(0, 2, 2);
  SetText(0, 1, "");
  Table->GetCell(1, 1)->Color = clRed;
  Table->Rows->MergeCells(1, 0, 2, 1, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
  SetText(1, 0, "");
  ASSERT_EQ(Paginate(), 1);
  const TRPList& copies = *DrawItem()->FormattingInfo->Cells;
  ASSERT_EQ(copies.Count(), 4);
  auto copy = [&](int n) { return static_cast<TCellPtblRPData*>(copies.Items(n)); };
  ASSERT_TRUE(copy(0));
  EXPECT_EQ(copy(0)->SourceData, Table->GetCell(0, 0));
  EXPECT_EQ(copy(0)->GetRPStyle(), Style.get());
  EXPECT_TRUE(copy(0)->ParentBackground) << "a cell without colour lets the table show";
  EXPECT_EQ(copy(1), nullptr) << "empty";
  EXPECT_TRUE(copy(2)) << "a merged cell prints even when empty";
  EXPECT_EQ(copy(3), nullptr) << "covered";
  // The print copy lies inside its cell less the padding, and is formatted at that width.
  const TRPTableItemFormattingInfo& print = *DrawItem()->FormattingInfo;
  EXPECT_EQ(copy(0)->Left, print.ColumnLefts[0] + Table->CellPadding);
  EXPECT_EQ(copy(0)->Top, print.RowTops[0] + Table->CellPadding);
  EXPECT_EQ(copy(0)->Width, print.ColumnWidths[0]);
  EXPECT_GT(copy(0)->DocumentHeight, 0);
}

TEST_F(TablePrint, TablesAreCutIntoPartsOfWholeRows) {
  struct Case {
    const char* Name;
    int Before;  // one-line paragraphs above the table
    int Rows;
    bool RowsSplit;
    Longint HeadingRows;
    int SpanFrom, SpanRows;  // a cell of column 0 spanning rows, none when SpanRows is 0
    int TallLines;           // lines in that cell
    const char* Parts;
    int Page;  // where the table begins
  } const cases[] = {
      {"a short table is one part below the lines", 2, 3, true, 0, 0, 0, 0, "0+3", 1},
      {"a table that may not be split moves whole to the next page", 10, 3, false, 0, 0, 0, 0, "whole", 2},
      {"a long table is cut at the rows that do not fit", 0, 12, true, 0, 0, 0, 0, "0+9 9+3", 1},
      {"heading rows repeat above every part, the first included", 0, 12, true, 1, 0, 0, 0, "1+8 9+3", 1},
      {"every row a heading row: the table is never split", 0, 12, true, 12, 0, 0, 0, "whole", 1},
      {"a heading cell reaching into row 1 repeats no headings", 0, 12, true, 1, 0, 2, 1, "0+9 9+3", 1},
      {"rows tied by a spanning cell go on together", 0, 12, true, 0, 7, 3, 1, "0+7 7+5", 1},
      {"rows tied and taller than a page stay on one part", 0, 12, true, 0, 3, 3, 14, "0+3 3+3 6+6", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Build(c.Before, c.Rows, 2);
    if (!c.RowsSplit) Table->PrintOptions = {rptoHalftoneBorders};
    Table->HeadingRowCount = c.HeadingRows;
    if (c.SpanRows) {
      Table->Rows->MergeCells(c.SpanFrom, 0, 1, c.SpanRows, /*allowEmptyRowsCols=*/true,
                              /*recalcBestWidth=*/false);
      TRPTableCellData* tall = Table->GetCell(c.SpanFrom, 0);
      tall->Clear();
      for (int i = 0; i < c.TallLines; ++i) tall->AddText("tall", 0, 0);
    }
    Paginate();
    EXPECT_EQ(Parts(), c.Parts);
    EXPECT_EQ(TablePage(), c.Page);
  }
}

// A page part saved alone (as the page's content is) reads back as the heading row and the part's rows, in
// order, a cell spanning rows of the part whole with them, and no other row.
TEST_F(TablePrint, APagePartSavedAndReadBackHoldsExactlyItsRows) {
  Build(0, 12, 2);
  Table->HeadingRowCount = 1;
  Table->Rows->MergeCells(8, 1, 1, 3, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
  Paginate();
  TRPTablePrintInfo* d = DrawItem();
  ASSERT_TRUE(d);
  ASSERT_GE(d->PartsList.Count(), 2);
  for (int p = 0; p < d->PartsList.Count(); ++p) {
    const TRPTablePrintPart& part = d->Part(p);
    SCOPED_TRACE("part " + std::to_string(p) + " from row " + std::to_string(part.StartRow));
    TMemoryStream s;
    WriteStreamLine(&s, "-8 1 3");
    Table->SaveRPF(&s, Source.get(), Source->FindItemNo(Table), 0, AnsiString(), &part, false);
    s.SetPosition(0);
    TOwned<TRichPaneRPData> read(Create<TFixedViewerData>(&SourceHost));
    TColor color = clNone;
    ASSERT_TRUE(LoadRPFFromStream(read.get(), &s, color, nullptr, nullptr));
    ASSERT_EQ(read->GetItemCount(), 1);
    auto* table = dynamic_cast<TRPTableItemInfo*>(read->GetItem(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Rows->CheckInvariants(), "");
    std::vector<int> rows{0};
    for (int r = part.StartRow; r < part.StartRow + part.RowCount; ++r) rows.push_back(r);
    std::string expected, got;
    for (size_t i = 0; i < rows.size(); ++i) {
      const TRPTableCellData* source = Table->GetCell(rows[i], 0);
      expected += AnsiString(source->GetItemText(0)) + "/";
      if (static_cast<int>(i) < table->Rows->Count())
        got += AnsiString(table->GetCell(static_cast<int>(i), 0)->GetItemText(0)) + "/";
      // The spanning cell comes with the rows it spans.
      if (rows[i] == 8) {
        const TRPTableCellData* tall = table->GetCell(static_cast<int>(i), 1);
        ASSERT_TRUE(tall);
        EXPECT_EQ(tall->RowSpan, 3);
        EXPECT_EQ(tall->GetItemText(0), "r8c1");
      }
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(table->Rows->Count(), static_cast<int>(rows.size()));
    EXPECT_EQ(table->HeadingRowCount, 1);
  }
}

TEST_F(TablePrint, ASplitWithoutPartsIsAnInternalError) {
  Build(0, 3, 1);
  Paginate();
  TRPTablePrintInfo* d = DrawItem();
  ASSERT_TRUE(d);
  d->PartsList.Clear();
  try {
    d->SplitAtHeight(10);
    ADD_FAILURE() << "no error";
  } catch (const ERichPaneError& e) {
    EXPECT_STREQ(e.what(), "Internal printing error");
  }
}

// The pagination and the table it copies are freed in either order: a print copy reads nothing of a cell
// that has gone (the sanitizers watch).
TEST_F(TablePrint, PaginationAndTableGoInEitherOrder) {
  const struct {
    const char* Name;
    bool TableFirst;
  } cases[] = {{"the pagination first", false}, {"the table first", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Build(2, 3, 2);
    ASSERT_GE(Paginate(), 1);
    ASSERT_TRUE(DrawItem());
    if (c.TableFirst) Source->Clear();
    Print->ResetFormatting();
    Source->Clear();
  }
}

}  // namespace
}  // namespace tk::test
