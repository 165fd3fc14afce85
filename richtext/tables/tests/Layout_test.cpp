// Table layout with the fixed-width measurer (10 pixels a character): column widths from free, pixel,
// percent and content widths, spanned cells, row heights, when a layout formats the cells again, the
// lists after a change of the grid, and the deepest nesting on the stack.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/ScreenAndDevice.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk::test {
namespace {

// A root document that counts the formats of the cells under it: every cell document that formats asks
// the root for a font cache of its own. It also keeps the deepest stack frame any of them reached.
class TLayoutHost : public TTestFormattedData {
 public:
  int CellFormats = 0;
  std::uintptr_t DeepestFrame = UINTPTR_MAX;
  TRPFontInfoCache* MakeFontInfoCache(TCustomRPFormattedData* owner, TCanvas* canvas) override {
    if (owner != this) {
      ++CellFormats;
      DeepestFrame = std::min(DeepestFrame, reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    }
    return TTestFormattedData::MakeFontInfoCache(owner, canvas);
  }
};

struct TableLayout : ::testing::Test {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TOwned<TLayoutHost> Host{MakeHost()};

  TLayoutHost* MakeHost() {
    auto* d = Create<TLayoutHost>();
    d->Style = Style.get();
    d->Fonts[0] = TRPFixedFont{};  // 10 pixels a character, 16 high
    return d;
  }
  TRPTableItemInfo* AddTable(int rowCount, int colCount) {
    auto* table = TRPTableItemInfo::CreateWithSize(rowCount, colCount, Host.get());
    Host->AddItem(AnsiString(), table);
    return table;
  }
  // Formats the document in width pixels; force lays the tables out even at their previous widths.
  void Format(Longint width, bool force = false) {
    Host->AreaWidth = width;
    Host->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                 /*append=*/false, /*layoutOption2=*/force, /*layoutOption1=*/false);
  }
  // A paragraph style with the indents; noWrap keeps its text on one line, as wide as its characters.
  Longint Para(Longint leftIndent, Longint rightIndent, bool noWrap) {
    TParaInfo* para = Style->ParaStyles()->Add();
    para->LeftIndent = leftIndent;
    para->RightIndent = rightIndent;
    if (noWrap) para->Options.Include(rppaoNoWrap);
    return Style->ParaStyles()->Count() - 1;
  }
  // Gives the cell text that cannot be narrower than `pixels` (one unwrapped line).
  void Needs(TRPTableCellData* cell, int pixels) {
    cell->SetItemText(0, AnsiString(static_cast<size_t>(pixels / 10), 'x'));
    cell->GetItem(0)->ParaNo = Para(0, 0, /*noWrap=*/true);
  }
  // Gives the cell three lines of text (48 pixels) and the best height.
  void ThreeLinesHigh(TRPTableCellData* cell, Longint bestHeight) {
    cell->AddText("b", 0, 0);
    cell->AddText("c", 0, 0);
    cell->BestHeight = bestHeight;
  }
};

// The list's numbers, each followed by a space.
std::string Numbers(const TRPIntegerList& list) {
  std::string s;
  for (int i = 0; i < list.Count(); ++i) s += std::to_string(list[i]) + " ";
  return s;
}

struct LayoutCase {
  const char* name;
  int rowCount, colCount;
  Longint docWidth;
  const char* columns;  // the column widths "in" the table's width
  const char* rows;     // the row heights, checked when given
  std::function<void(TableLayout&, TRPTableItemInfo&)> setUp;
};

// The defaults: cell padding 1, cell spacing 2, outer spacing 2, no borders. A table of n columns spends
// 2n + 2 pixels of its width on spacing and 2n on padding.
const LayoutCase kLayoutCases[] = {
    {"FreeColumnsShareTheWidthTheFirstGettingTheSmallerShares", 1, 3, 600, "195 195 196 in 600", "16",
     [](auto&, auto&) {}},
    {"PixelColumnsMakeTheTableAsWideAsThemInANarrowDocument", 1, 2, 300, "100 100 in 210", nullptr,
     [](auto&, TRPTableItemInfo& t) { t.GetCell(0, 0)->BestWidth = t.GetCell(0, 1)->BestWidth = 100; }},
    {"PixelColumnsMakeTheTableAsWideAsThemInAWideDocument", 1, 2, 1000, "100 100 in 210", nullptr,
     [](auto&, TRPTableItemInfo& t) { t.GetCell(0, 0)->BestWidth = t.GetCell(0, 1)->BestWidth = 100; }},
    {"PercentTableTakesItsShareOfTheDocument", 1, 2, 600, "145 145 in 300", nullptr,
     [](auto&, TRPTableItemInfo& t) { t.BestWidth = -50; }},
    {"TwoSeventyPercentColumnsShareTheRoomEqually", 1, 2, 600, "295 295 in 600", nullptr,
     [](auto&, TRPTableItemInfo& t) { t.GetCell(0, 0)->BestWidth = t.GetCell(0, 1)->BestWidth = -70; }},
    {"TwoSeventyPercentColumnsKeepTheirMinimums", 1, 2, 600, "290 300 in 600", nullptr,
     [](TableLayout& f, TRPTableItemInfo& t) {
       t.GetCell(0, 0)->BestWidth = t.GetCell(0, 1)->BestWidth = -70;
       f.Needs(t.GetCell(0, 1), 300);
     }},
    {"SpannedCellWidensOnlyTheColumnBelowItsEqualShare", 2, 2, 100, "146 150 in 306", nullptr,
     [](TableLayout& f, TRPTableItemInfo& t) {
       t.Rows->MergeCells(0, 0, 2, 1, /*allowEmptyRowsCols=*/false, /*recalcBestWidth=*/true);
       f.Needs(t.GetCell(0, 0), 300);
       f.Needs(t.GetCell(1, 0), 50);
       f.Needs(t.GetCell(1, 1), 150);
     }},
    {"ThreeRowSpanPutsTheMissingHeightIntoTheRowWhereNoCellEnds", 4, 3, 600, "195 195 196 in 600",
     "16 160 16 16",
     [](auto&, TRPTableItemInfo& t) {
       t.Rows->MergeCells(0, 0, 1, 3, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
       t.Rows->MergeCells(1, 1, 1, 3, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
       t.Rows->MergeCells(0, 2, 1, 2, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
       t.GetCell(0, 0)->BestHeight = 200;
     }},
    // Columns without a cell of their own share a spanned cell's need in equal parts, and never more.
    {"ColumnsWithoutCellsShareASpannedCellsPixelsExactly", 1, 4, 537, "357 57 57 56 in 537", nullptr,
     [](TableLayout& f, TRPTableItemInfo& t) {
       t.Rows->MergeCells(0, 1, 3, 1, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
       t.GetCell(0, 0)->BestWidth = 40;
       t.GetCell(0, 1)->BestWidth = 150;
       t.CellPadding = 0;
     }},
    {"PixelCellsRaiseTheMinimumOfATableThatFollowsTheDocument", 1, 2, 100, "300 0 in 310", nullptr,
     [](auto&, TRPTableItemInfo& t) { t.GetCell(0, 0)->BestWidth = 300; }},
    {"LongWordsWidenAPixelTable", 1, 2, 600, "300 300 in 610", nullptr,
     [](TableLayout& f, TRPTableItemInfo& t) {
       t.BestWidth = 100;
       f.Needs(t.GetCell(0, 0), 300);
       f.Needs(t.GetCell(0, 1), 300);
     }},
    {"IgnoringContentWidthKeepsAPixelTableNarrowerThanItsWords", 1, 2, 600, "45 45 in 100", nullptr,
     [](TableLayout& f, TRPTableItemInfo& t) {
       t.BestWidth = 100;
       t.Options.Include(rptoIgnoreContentWidth);
       f.Needs(t.GetCell(0, 0), 300);
       f.Needs(t.GetCell(0, 1), 300);
     }},
    {"ContentTallerThanTheBestHeightHeightensTheRow", 1, 1, 600, "594 in 600", "48",
     [](TableLayout& f, TRPTableItemInfo& t) { f.ThreeLinesHigh(t.GetCell(0, 0), 20); }},
    {"IgnoringContentHeightKeepsTheBestHeight", 1, 1, 600, "594 in 600", "20",
     [](TableLayout& f, TRPTableItemInfo& t) {
       f.ThreeLinesHigh(t.GetCell(0, 0), 20);
       t.Options.Include(rptoIgnoreContentHeight);
     }},
    {"EmptyCellIsAsNarrowAsItsIndents", 1, 1, 10, "15 in 21", nullptr,
     [](TableLayout& f, TRPTableItemInfo& t) { t.GetCell(0, 0)->GetItem(0)->ParaNo = f.Para(10, 5, false); }},
    {"EmptyTableIsItsBorders", 1, 1, 600, "in 10", nullptr,
     [](auto&, TRPTableItemInfo& t) {
       t.Rows->Clear();
       t.BorderWidth = 3;
     }},
};

TEST_F(TableLayout, Cases) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.name);
    Host->Clear();
    TRPTableItemInfo* table = AddTable(c.rowCount, c.colCount);
    c.setUp(*this, *table);
    Format(c.docWidth);
    const TRPTableItemFormattingInfo& f = *table->FormattingInfo;
    EXPECT_EQ(Numbers(f.ColumnWidths) + "in " + std::to_string(f.TableWidth), c.columns);
    if (c.rows) {
      EXPECT_EQ(Numbers(f.RowSizes), std::string(c.rows) + " ");
    }
    EXPECT_EQ(f.ColumnLefts.Count(), table->Rows->GetColCount());
    EXPECT_EQ(f.RowTops.Count(), table->Rows->Count());
  }
}

TEST_F(TableLayout, SpannedCellMeasuresItsNeedWithPadding) {
  TRPTableItemInfo* table = AddTable(2, 2);
  table->Rows->MergeCells(0, 0, 2, 1, /*allowEmptyRowsCols=*/false, /*recalcBestWidth=*/true);
  Needs(table->GetCell(0, 0), 300);
  Needs(table->GetCell(1, 0), 50);
  Needs(table->GetCell(1, 1), 150);
  Format(100);
  const TRPTableItemFormattingInfo& f = *table->FormattingInfo;
  EXPECT_EQ(table->GetCell(0, 0)->Width, 302);
  EXPECT_EQ(table->GetCell(1, 0)->Width, 148);
  // Columns start after the outer spacing, then each after the one before with its padding and spacing.
  EXPECT_EQ(f.ColumnLefts[0], 2);
  EXPECT_EQ(f.ColumnLefts[1], 2 + 148 + 2);
  EXPECT_EQ(table->GetCell(1, 1)->Left, f.ColumnLefts[1]);
  // Rows likewise, and the table holds them with its outer spacing.
  EXPECT_EQ(f.RowTops[0], 2);
  EXPECT_EQ(f.RowTops[1], 2 + 16 + 2 + 2);
  EXPECT_EQ(table->GetCell(1, 0)->Top, f.RowTops[1]);
  EXPECT_EQ(table->GetCell(1, 0)->Height, 18);
  EXPECT_EQ(f.TableHeight, 2 + 18 + 2 + 18 + 2);
  EXPECT_EQ(table->GetHeight(), f.TableHeight);
}

TEST_F(TableLayout, MinimumWidthScalesToTheDeviceAndPutsTheScaleBack) {
  TRPTableItemInfo* table = AddTable(1, 1);
  table->GetCell(0, 0)->GetItem(0)->ParaNo = Para(10, 5, false);
  EXPECT_EQ(table->GetMinWidth(nullptr, nullptr, Host.get()), 2 + 4 + 15);
  TRPScreenAndDevice res;
  res.ppixDevice = res.ppiyDevice = 192;
  EXPECT_EQ(table->GetMinWidth(&res, nullptr, Host.get()), 2 * (2 + 4 + 15));
  EXPECT_EQ(table->DeviceInfo, nullptr);
  // A percent table asks for nothing beyond its columns; a pixel one for its width.
  table->BestWidth = -90;
  EXPECT_EQ(table->GetMinWidth(nullptr, nullptr, Host.get()), 21);
  table->BestWidth = 400;
  EXPECT_EQ(table->GetMinWidth(nullptr, nullptr, Host.get()), 400);
}

// Which layouts format the cells again: only a new width, a waiting change, a grid the lists do not
// match, or the forcing option. An automatic table's width never depends on the room.
TEST_F(TableLayout, ReflowWithoutAWidthChangeFormatsNoCell) {
  struct Step {
    const char* name;
    std::function<void(TRPTableItemInfo&)> before;
    Longint width;
    bool force;
    int formats;
  };
  const Step steps[] = {
      {"first layout", [](auto&) {}, 600, false, 4},
      {"same width", [](auto&) {}, 600, false, 0},
      {"new width", [](auto&) {}, 500, false, 4},
      {"forced", [](auto&) {}, 500, true, 4},
      {"waiting change", [](TRPTableItemInfo& t) { t.SetCellPadding(3); }, 500, false, 4},
      {"lists shorter than the grid",
       [](TRPTableItemInfo& t) { t.Rows->InsertRows(2, 1, -1, /*divideHeights=*/false); }, 500, false, 6},
      {"automatic table, first layout",
       [](TRPTableItemInfo& t) {
         t.Rows->ForEachCell([](TRPTableCellData* cell, int, int) { cell->BestWidth = 80; });
         t.SetChangedFlag();
       },
       500, false, 6},
      {"automatic table, another width", [](auto&) {}, 700, false, 0},
  };
  TRPTableItemInfo* table = AddTable(2, 2);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.before(*table);
    const int before = Host->CellFormats;
    Format(s.width, s.force);
    EXPECT_EQ(Host->CellFormats - before, s.formats);
    EXPECT_FALSE(table->State & rptsChanged);
  }
  EXPECT_EQ(table->FormattingInfo->TableWidth, 2 * 80 + 2 * 2 * 3 + 6);
}

TEST_F(TableLayout, WaitingChangeIsLaidOutBeforeTheListsAreRead) {
  TRPTableItemInfo* table = AddTable(2, 2);
  Format(600);
  table->Rows->InsertCols(1, 1, -1, /*divideWidths=*/false);
  table->SetChangedFlag();
  EXPECT_EQ(table->FormattingInfo->ColumnLefts.Count(), 2);
  table->LayOutIfChanged();
  EXPECT_EQ(table->FormattingInfo->ColumnLefts.Count(), 3);
  EXPECT_EQ(table->FormattingInfo->TableWidth, 600);
  EXPECT_FALSE(table->State & rptsChanged);
  const int formats = Host->CellFormats;
  table->LayOutIfChanged();
  EXPECT_EQ(Host->CellFormats, formats);
}

TEST_F(TableLayout, HugeLengthsSaturate) {
  TRPTableItemInfo* table = AddTable(3, 3);
  table->BorderHSpacing = table->BorderVSpacing = INT32_MAX;
  table->CellHSpacing = table->CellVSpacing = INT32_MAX;
  table->Rows->ForEachCell([](TRPTableCellData* cell, int, int) {
    cell->BestWidth = INT32_MAX;
    cell->BestHeight = INT32_MAX;
  });
  Format(600);
  EXPECT_EQ(table->FormattingInfo->TableWidth, INT32_MAX);
  EXPECT_EQ(table->FormattingInfo->TableHeight, INT32_MAX);
  table->BestWidth = INT32_MIN;
  table->Rows->ForEachCell([](TRPTableCellData* cell, int, int) { cell->BestWidth = INT32_MIN; });
  Format(INT32_MAX, /*force=*/true);
  EXPECT_EQ(table->FormattingInfo->ColumnLefts.Count(), 3);
}

TEST_F(TableLayout, LargeMergedCellIsLaidOutInLinearTime) {
  TRPTableItemInfo* table = AddTable(300, 300);
  table->Rows->MergeCells(0, 0, 300, 300, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
  table->GetCell(0, 0)->BestWidth = -100;
  Format(2000);
  const TRPTableItemFormattingInfo& f = *table->FormattingInfo;
  EXPECT_EQ(f.ColumnLefts.Count(), 300);
  EXPECT_EQ(f.RowTops.Count(), 300);
  EXPECT_EQ(table->GetCell(0, 0)->Width, 2000 - 4);
  EXPECT_EQ(Host->CellFormats, 1);
}

// Where the layout put the table's columns and cells, as far as it can go wrong: lists as long as the grid,
// columns in order, and every cell inside the table. Empty when all holds.
std::string LayoutFault(TRPTableItemInfo& t) {
  const TRPTableItemFormattingInfo& f = *t.FormattingInfo;
  const int cols = t.Rows->GetColCount(), rows = t.Rows->Count();
  if (f.ColumnWidths.Count() != cols || f.ColumnLefts.Count() != cols || f.RowSizes.Count() != rows ||
      f.RowTops.Count() != rows)
    return "lists not as long as the grid";
  const Int64 pad = 2 * Int64{t.CellPadding};
  for (int c = 0; c < cols; ++c)
    if (f.ColumnWidths[c] < 0 ||
        (c > 0 && f.ColumnLefts[c - 1] + f.ColumnWidths[c - 1] + pad > f.ColumnLefts[c]))
      return "column " + std::to_string(c) + " overlaps the one before it";
  std::string fault;
  t.Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    if (fault.empty() && (cell->Left < 0 || cell->Top < 0 || Int64{cell->Left} + cell->Width > f.TableWidth ||
                          Int64{cell->Top} + cell->Height > f.TableHeight || cell->Width < pad))
      fault = "the cell at (" + std::to_string(r) + ", " + std::to_string(c) + ") lies outside the table";
  });
  return fault;
}

// Tables of random shapes, best sizes, contents and options laid out at random widths.
TEST_F(TableLayout, RandomTablesStayInsideThemselves) {
  std::mt19937 random(20261213);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 300; ++round) {
    Host->Clear();
    TRPTableItemInfo* table = AddTable(pick(1, 6), pick(1, 6));
    for (int merges = pick(0, 3); merges > 0; --merges)
      table->Rows->MergeCells(pick(0, table->Rows->Count() - 1), pick(0, table->Rows->GetColCount() - 1),
                              pick(1, 3), pick(1, 3), /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
    const int bestWidths[] = {0, 0, 0, 40, 150, -20, -70};
    table->BestWidth = bestWidths[pick(0, 6)];
    table->CellPadding = pick(0, 4);
    if (pick(0, 3) == 0) table->Options.Include(rptoIgnoreContentWidth);
    if (pick(0, 3) == 0) table->Options.Include(rptoIgnoreContentHeight);
    table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
      cell->BestWidth = bestWidths[pick(0, 6)];
      cell->BestHeight = pick(0, 2) * 20;
      if (pick(0, 1)) Needs(cell, pick(0, 40) * 10);
    });
    for (Longint width : {pick(0, 1200), pick(0, 1200)}) {
      Format(width);
      ASSERT_EQ(LayoutFault(*table), "")
          << "round " << round << ", width " << width << "\n"
          << Numbers(table->FormattingInfo->ColumnWidths) << "in " << table->FormattingInfo->TableWidth;
    }
  }
}

// The stack a nesting level may take: the program's main thread gets the linker's 2 MB, of which the
// deepest nesting may use an eighth. The host build's sanitizers make frames several times larger.
#ifdef NDEBUG
constexpr std::uintptr_t kStackPerLevel = 16 * 1024;
#else
constexpr std::uintptr_t kStackPerLevel = 64 * 1024;
#endif

// Tables nested as deep as the readers allow are laid out within a small part of a main thread's stack.
TEST_F(TableLayout, DeepestNestingFitsTheMainThreadsStack) {
  TRPTableItemInfo* outer = AddTable(1, 2);
  TRPTableItemInfo* inner = outer;
  for (int level = 1; level < rpMaxTableNesting; ++level) {
    auto* table = TRPTableItemInfo::CreateWithSize(1, 2, inner->GetCell(0, 0));
    inner->GetCell(0, 0)->AddItem(AnsiString(), table);
    inner = table;
  }
  ASSERT_EQ(inner->GetNestingLevel(), rpMaxTableNesting - 1);
  ASSERT_TRUE(outer->FitsNestingIn(Host.get()));
  const auto top = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  Format(1000);
  EXPECT_EQ(Host->CellFormats, 2 * rpMaxTableNesting);
  EXPECT_GT(inner->FormattingInfo->TableWidth, 0);
  EXPECT_LT(inner->FormattingInfo->TableWidth, outer->FormattingInfo->TableWidth);
  const std::uintptr_t used = top - Host->DeepestFrame;
  RecordProperty("StackBytes", static_cast<int>(used));
  EXPECT_LT(used, rpMaxTableNesting * kStackPerLevel);
}

}  // namespace
}  // namespace tk::test
