// The grid: covering cells, merging, inserting and deleting rows and columns, splitting, and the
// invariants after every step of a long random sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "richtext/model/RichPaneError.h"
#include "richtext/tables/tests/GridFixture.h"

namespace tk::test {
namespace {

using Grid = TGridFixture;

// One operation on a fresh grid of RowCount x ColCount, with the shape it must leave, in the
// notation of Shape().
struct GridCase {
  const char* Name;
  int RowCount, ColCount;
  std::function<void(TRPTableRows&)> Change;
  const char* Shape;
  // A merge the grid refuses beeps once on the host and leaves the cells as they were; 0 means
  // that the change went through or had nothing to do.
  int Beeps;
};

// MergeCells takes row, column, column span, row span, while Shape prints rows first:
// MergeCells(0, 0, 2, 1, ...) gives "1x2". In the insert calls the arguments are index, count and
// the line to copy, with -1 for none.
const GridCase kGridCases[] = {
    {"Merge2x2LeavesThreeCoveredPositions", 3, 3, [](auto& g) { g.MergeCells(0, 0, 2, 2, false, true); },
     "2x2 . c|. . c|c c c", 0},
    {"SpanBeyondTheTableIsClipped", 3, 3, [](auto& g) { g.MergeCells(1, 1, 5, 5, true, true); },
     "c c c|c 2x2 .|c . .", 0},
    {"SpansOfOneAndOneDoNothing", 2, 2, [](auto& g) { g.MergeCells(0, 0, 1, 1, false, true); }, "c c|c c", 0},
    {"RectangleCuttingAMergedCellIsRefused", 3, 3,
     [](auto& g) {
       // This covers (0, 1) to (1, 2). The next rectangle, (1, 0) to (2, 1), would take (1, 1) but
       // not the rest of that cell, so it is refused even though empty rows are allowed.
       g.MergeCells(0, 1, 2, 2, true, true);
       g.MergeCells(1, 0, 2, 2, true, true);
     },
     "c 2x2 .|c . .|c c c", 1},
    {"LastTwoRowsOfTwoColumnsRefusedWithoutEmptyRows", 3, 2,
     [](auto& g) { g.MergeCells(1, 0, 2, 2, false, true); }, "c c|c c|c c", 1},
    {"LastTwoRowsOfTwoColumnsMergedWithEmptyRows", 3, 2,
     [](auto& g) { g.MergeCells(1, 0, 2, 2, true, true); }, "c c|2x2 .|. .", 0},
    {"ColumnInsertedUnderASpanningCellWidensIt", 2, 3,
     [](auto& g) {
       // Index 1 lies inside columns 0 and 1 of the merged cell, so the new column cannot have a
       // cell of its own in row 0: the span grows from 2 to 3. Row 1 simply gets a new cell.
       g.MergeCells(0, 0, 2, 1, true, true);
       g.InsertCols(1, 1, -1, false);
     },
     "1x3 . . c|c c c c", 0},
    {"ColumnInsertedBesideASpanningCellCopiesItsRows", 3, 2,
     [](auto& g) {
       // Here index 1 is the edge of the merged cell, not its inside. Nothing is widened, and both
       // new columns get their own 2x1 cell like the one in column 0.
       g.MergeCells(0, 0, 1, 2, true, true);
       g.InsertCols(1, 2, 0, false);
     },
     "2x1 2x1 2x1 c|. . . c|c c c c", 0},
    {"RowInsertedUnderASpanningCellLengthensIt", 3, 2,
     [](auto& g) {
       g.MergeCells(0, 0, 1, 2, true, true);
       g.InsertRows(1, 1, -1, false);
     },
     "3x1 c|. c|. c|c c", 0},
    {"RowCopiedFromASpanningRowSpreadsOverItsColumns", 2, 3,
     [](auto& g) {
       g.MergeCells(0, 0, 2, 1, true, true);
       g.InsertRows(1, 2, 0, false);
     },
     "1x2 . c|1x2 . c|1x2 . c|c c c", 0},
    {"DeletingTheMiddleRowOfAThreeRowSpanLeavesTwo", 3, 2,
     [](auto& g) {
       g.MergeCells(0, 0, 1, 3, true, true);
       g.DeleteRows(1, 1, false);
     },
     "2x1 c|. c", 0},
    {"DeletingTheFirstRowOfASpanSplitsOffTheRest", 3, 2,
     [](auto& g) {
       // The cell starts in the row that goes, so its later rows are split off as a cell first.
       // Without that, the two positions below would be left with no cell covering them.
       g.MergeCells(0, 0, 1, 3, true, true);
       g.DeleteRows(0, 1, false);
     },
     "2x1 c|. c", 0},
    {"DeletingTheMiddleColumnOfAThreeColumnSpanLeavesTwo", 2, 3,
     [](auto& g) {
       g.MergeCells(0, 0, 3, 1, true, true);
       g.DeleteCols(1, 1, false);
     },
     "1x2 .|c c", 0},
    {"DeletingTheFirstColumnOfASpanSplitsOffTheRest", 2, 3,
     [](auto& g) {
       g.MergeCells(0, 0, 3, 1, true, true);
       g.DeleteCols(0, 1, false);
     },
     "1x2 .|c c", 0},
    {"CopiedColumnStopsAboveAWidenedNeighbour", 2, 4,
     [](auto& g) {
       // Column 3 falls inside the 1x3 cell of row 1, which widens to 1x4 and takes the new
       // position there. The copy of the 2x1 cell from column 0 therefore has just row 0 left and
       // becomes a plain cell.
       g.MergeCells(0, 0, 1, 2, true, true);
       g.MergeCells(1, 1, 3, 1, true, true);
       g.InsertCols(3, 1, 0, false);
     },
     "2x1 c c c c|. 1x4 . . .", 0},
    {"CopiedRowStopsBesideALengthenedNeighbour", 4, 2,
     [](auto& g) {
       // The same clash turned by a quarter: the 3x1 cell grows to 4x1 and holds column 1 of the
       // new row, so the copied 1x2 cell is cut to one column.
       g.MergeCells(0, 0, 2, 1, true, true);
       g.MergeCells(1, 1, 1, 3, true, true);
       g.InsertRows(3, 1, 0, false);
     },
     "1x2 .|c 4x1|c .|c .|c .", 0},
    {"InsertingNoColumnsOrRowsDoesNothing", 2, 2,
     [](auto& g) {
       // A count of 0 is a valid request that changes nothing for insertions, unlike a negative
       // one, which raises.
       g.InsertCols(1, 0, 0, true);
       g.InsertRows(1, 0, 0, true);
       g.InsertEmptyPositions(0, 0, 0, 2);
     },
     "c c|c c", 0},
};

class GridCases : public TGridFixture, public ::testing::WithParamInterface<GridCase> {};

// GoogleTest builds a new fixture for every case, so the beep count starts at 0 and no grid
// carries over.
TEST_P(GridCases, GivesTheShapeAndKeepsTheInvariants) {
  const GridCase& c = GetParam();
  Make(c.RowCount, c.ColCount);
  c.Change(*Rows);
  EXPECT_EQ(Rows->CheckInvariants(), "");
  EXPECT_EQ(Shape(*Rows), c.Shape);
  EXPECT_EQ(Host->Beeps, c.Beeps);
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, GridCases, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A cell spanning all four rows (columns) of the first column (row), best size 40, loses deleted lines.
struct SpanDeletionCase {
  const char* Name;
  // The deleted lines, counted among the four the cell spans.
  int Index, Count;
  bool Shrink;
  Longint Span, BestSize;  // the cell left at (0, 0)
};

// Shrinking scales the best size by the lines left: 40 * 2 / 4 = 20, 40 * 3 / 4 = 30. When the
// first line goes, the rest is a split-off part that gets its share, 40 * 3 / 4 = 30, even without
// shrinking.
const SpanDeletionCase kSpanDeletions[] = {
    {"MiddleLinesShrinkingLeaveHalf", 1, 2, true, 2, 20},
    {"MiddleLinesKeepTheBestSize", 1, 2, false, 2, 40},
    {"LastLineShrinkingLeavesThreeQuarters", 3, 1, true, 3, 30},
    {"FirstLineLeavesThePartAfterItsShare", 0, 1, false, 3, 30},
    {"FirstLinesShrinkingLeaveThePartItsShare", 0, 3, true, 1, 10},
};

// Rows and columns share one table of cases because DeleteLines, SpanAlong and BestSizeAlong take
// the axis as an argument; a rule changed for one axis must hold for the other.
TEST_F(Grid, DeletedLinesShortenTheSpanningCellAlongEitherAxis) {
  for (const TGridAxis axis : {TGridAxis::Rows, TGridAxis::Cols})
    for (const SpanDeletionCase& c : kSpanDeletions) {
      const bool cols = IsCols(axis);
      Make(4, 4);
      Rows->MergeCells(0, 0, cols ? 4 : 1, cols ? 1 : 4, true, false);
      // BestSizeAlong returns a reference, so this sets the height for rows and the width for
      // columns.
      BestSizeAlong(axis, *Cell(0, 0)) = 40;
      Rows->DeleteLines(axis, c.Index, c.Count, c.Shrink);
      const std::string where = std::string(cols ? "columns: " : "rows: ") + c.Name;
      // A fatal check, because the lines below use Cell(0, 0) without testing it for null.
      ASSERT_EQ(Rows->CheckInvariants(), "") << where;
      EXPECT_EQ(SpanAlong(axis, *Cell(0, 0)), c.Span) << where;
      EXPECT_EQ(BestSizeAlong(axis, *Cell(0, 0)), c.BestSize) << where;
      // Deleting along one axis must not touch the size across it, which was never set.
      EXPECT_EQ(BestSizeAlong(Crossing(axis), *Cell(0, 0)), 0) << where;
    }
}

// The merged cell covers rows 0 to 2 and columns 1 and 2. (2, 2) is its far corner, and (2, 3) is
// just outside, so that lookup must give the cell standing there itself.
TEST_F(Grid, CoveringCellTwoRowsUpAndOneColumnLeft) {
  Make(4, 4);
  Rows->MergeCells(0, 1, 2, 3, true, true);
  int row = -1, col = -1;
  EXPECT_EQ(Rows->FindCoveringCell(2, 2, row, col), Cell(0, 1));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(Rows->FindCoveringCell(2, 3, row, col), Cell(2, 3));
}

TEST_F(Grid, MergeAppendsTheOtherCellsItemsInOrder) {
  Make(3, 3);
  Type(0, 0, "a");
  Type(0, 1, "b");
  Type(1, 1, "d");  // (1, 0) holds nothing and adds nothing
  Rows->MergeCells(0, 0, 2, 2, false, true);
  EXPECT_EQ(Texts(*Cell(0, 0)), "a/b/d");
  EXPECT_EQ(Rows->CheckInvariants(), "");
}

TEST_F(Grid, MergeRecordedForUndoParksTheOtherCellsUnselected) {
  Make(3, 3);
  Type(0, 1, "b");
  TRPTableCellData* other = Cell(0, 1);
  // Until the merge takes the cell out of its row, both the row and this owner hold it, so the
  // test must not end in between.
  TOwned<TRPTableCellData> parked(other);  // what an undo record would hold
  other->State |= rpstCellSelected;
  Rows->PerformMerge(/*itemNo=*/0, 0, 0, 2, 1, /*recalcBestWidth=*/false);
  EXPECT_EQ(Shape(*Rows), "1x2 . c|c c c|c c c");
  EXPECT_EQ(other->UndoOwner, Host.get());
  EXPECT_EQ(other->State & rpstCellSelected, 0u);
  EXPECT_EQ(other->GetItemCount(), 0);  // its items went to the merged cell
  // The merged cell keeps its own empty first item, so the text that moved in comes second.
  EXPECT_EQ(Texts(*Cell(0, 0)), "/b");
}

// A span of 0 is a caller's error and raises, whereas a sensible rectangle that the grid cannot
// merge just beeps.
TEST_F(Grid, BadMergeParametersRaiseAndChangeNothing) {
  Make(3, 3);
  try {
    Rows->MergeCells(0, 0, 0, 3, true, true);
    FAIL() << "no error";
  } catch (const ERichPaneError& e) {
    EXPECT_STREQ(e.what(), "Parameters for cell merging are not correct");
  }
  EXPECT_EQ(Shape(*Rows), "c c c|c c c|c c c");
}

TEST_F(Grid, NegativeCountsRaiseAndChangeNothing) {
  Make(2, 2);
  // Besides negative counts the list holds a deletion of 0 columns, an insertion at 3 where 2 is
  // the last valid index, a copy from row 2 of a grid with rows 0 and 1, and a deletion of 3 rows
  // out of 2.
  const std::function<void()> calls[] = {
      [&] { Rows->InsertCols(1, -1, -1, false); }, [&] { Rows->InsertRows(1, -2, 0, true); },
      [&] { Rows->InsertRowsPrim(0, -1); },        [&] { Rows->InsertEmptyPositions(0, 0, -1, 1); },
      [&] { Rows->DeleteRows(0, -1, false); },     [&] { Rows->DeleteCols(0, 0, false); },
      [&] { Rows->InsertCols(3, 1, -1, false); },  [&] { Rows->InsertRows(0, 1, 2, false); },
      [&] { Rows->DeleteRows(0, 3, false); },
  };
  for (const auto& call : calls) {
    try {
      call();
      // Unlike FAIL, this does not leave the function, so the remaining calls are still tried.
      ADD_FAILURE() << "no error";
    } catch (const ERichPaneError& e) {
      EXPECT_STREQ(e.what(), "Invalid row or column index");
    }
    // One grid serves the whole list, so each refused call has to leave it intact for the next.
    EXPECT_EQ(Shape(*Rows), "c c|c c");
  }
}

struct SumCase {
  const char* Name;
  // Positive widths are pixels, negative ones percentages. The inner lists must be equally long,
  // since the first one sets the number of columns.
  std::vector<std::vector<TRPHTMLLength>> Widths;  // rows of cells
  TRPHTMLLength Sum;
};

TEST_F(Grid, SumBestWidths) {
  // Widths add up within a row, and the largest row wins: 100 + 50 = 150 beats 120. A percentage
  // beats pixels, both inside a row and between rows. Sums stop at the ends of the int range
  // instead of wrapping.
  const SumCase cases[] = {
      {"PercentBeatsPixelsInARow", {{100, -20}}, -20}, {"PercentRowBeatsPixelRow", {{150}, {-10}}, -10},
      {"LargerPercentWins", {{-10}, {-30}}, -30},      {"PixelsAddUp", {{100, 50}, {120}}, 150},
      {"PercentsAddUpInARow", {{-10, -15}}, -25},      {"PixelsSaturate", {{INT_MAX, INT_MAX}}, INT_MAX},
      {"PercentsSaturate", {{INT_MIN, -5}}, INT_MIN},
  };
  for (const SumCase& c : cases) {
    Make(static_cast<int>(c.Widths.size()), static_cast<int>(c.Widths[0].size()));
    for (size_t r = 0; r < c.Widths.size(); ++r)
      for (size_t k = 0; k < c.Widths[r].size(); ++k)
        Cell(static_cast<int>(r), static_cast<int>(k))->BestWidth = c.Widths[r][k];
    EXPECT_EQ(Rows->SumBestWidths(0, 0, Rows->GetColCount(), Rows->Count()), c.Sum) << c.Name;
  }
}

TEST_F(Grid, SplitKeepsSizesInRangeForHugeBestSizes) {
  Make(3, 3);
  Rows->MergeCells(0, 0, 3, 3, true, false);
  Cell(0, 0)->BestHeight = INT_MAX;
  Cell(0, 0)->BestWidth = INT_MAX;
  Rows->SplitCellHorz(0, 0, 1, /*shrinkHeight=*/true);
  // The lower part has two of three rows. 2 * INT_MAX does not fit in 32 bits, so the product
  // needs 64 bits before the division brings it back into range.
  EXPECT_EQ(Cell(1, 0)->BestHeight, Longint(Int64{2} * INT_MAX / 3));
  EXPECT_EQ(Cell(0, 0)->BestHeight, INT_MAX / 3);
  // The lower part kept the full width in the first split, so its last column gets a third of
  // INT_MAX.
  Rows->SplitCellVert(1, 0, 2, /*shrinkWidth=*/true);
  EXPECT_EQ(Cell(1, 2)->BestWidth, INT_MAX / 3);
  EXPECT_EQ(Rows->CheckInvariants(), "");
  EXPECT_EQ(Shape(*Rows), "1x3 . .|2x2 . 2x1|. . .");
}

TEST_F(Grid, SplitsAndUnsplitsGiveTheCellBack) {
  Make(3, 3);
  Rows->MergeCells(0, 0, 3, 3, true, false);
  Cell(0, 0)->BestHeight = 30;
  // The split falls before row 2, so the parts have two rows and one: 30 * 2 / 3 = 20 and 30 / 3 =
  // 10.
  Rows->SplitCellHorz(0, 0, 2, /*shrinkHeight=*/true);
  EXPECT_EQ(Shape(*Rows), "2x3 . .|. . .|1x3 . .");
  EXPECT_EQ(Cell(0, 0)->BestHeight, 20);
  EXPECT_EQ(Cell(2, 0)->BestHeight, 10);
  // The last argument is the best size to give back. It is passed in because rounded shares need
  // not add up to the old size.
  Rows->UnsplitCellHorz(0, 0, 2, 30);
  EXPECT_EQ(Shape(*Rows), "3x3 . .|. . .|. . .");
  EXPECT_EQ(Cell(0, 0)->BestHeight, 30);
  Rows->SplitCellVert(0, 0, 1, false);
  Rows->UnsplitCellVert(0, 0, 1, 0);
  EXPECT_EQ(Shape(*Rows), "3x3 . .|. . .|. . .");
  EXPECT_EQ(Rows->CheckInvariants(), "");
}

TEST_F(Grid, BrokenGridRaisesInsteadOfReadingOutside) {
  Make(2, 2);
  // Emptying a slot by hand breaks the grid on purpose. The cell is freed here because PutCellAt
  // just replaces the pointer.
  Free(Cell(0, 1));
  Rows->GetRow(0)->PutCellAt(1, nullptr);
  EXPECT_EQ(Rows->CheckInvariants(), "no cell covers at (0, 1)");
  int row, col;
  // The lookup raises rather than returning null, which is why callers such as HoldsWholeCells use
  // its result without a check.
  EXPECT_THROW(Rows->FindCoveringCell(0, 1, row, col), ERichPaneError);
  Cell(1, 0)->RowSpan = 2;
  // The hole at (0, 1) is still there, but spans that leave the table are reported ahead of it.
  EXPECT_EQ(Rows->CheckInvariants(), "the cell at (1, 0) spans 2 x 1, beyond the table");
}

TEST_F(Grid, DeletedColumnsComeBackInOrderFromTheUndoList) {
  Make(2, 3);
  Rows->MergeCells(0, 1, 2, 1, true, true);
  TRPTableCellData* merged = Cell(0, 1);
  TRPTableCellData* lower = Cell(1, 2);
  TOwned<TRPList> kept(Create<TRPList>());
  // The cells go into the list instead of being freed, each tied to the host as its undo owner and
  // without a table.
  Rows->DoDeleteCols(/*itemNo=*/0, 1, 2, kept.get());
  EXPECT_EQ(Shape(*Rows), "c|c");
  EXPECT_EQ(merged->GetTable(), nullptr);
  EXPECT_EQ(merged->UndoOwner, Host.get());
  // No number of columns is passed: the kept cells themselves have to show how many columns they
  // fill, which makes their order and spans part of the record.
  Rows->RestoreCols(1, kept.get());
  EXPECT_EQ(kept->Count(), 0);
  EXPECT_EQ(Shape(*Rows), "c 1x2 .|c c c");
  // The very same objects return, not copies, so a pointer taken before the deletion is still
  // good.
  EXPECT_EQ(Cell(0, 1), merged);
  EXPECT_EQ(Cell(1, 2), lower);
  EXPECT_EQ(merged->UndoOwner, nullptr);
  EXPECT_EQ(Rows->CheckInvariants(), "");
}

TEST_F(Grid, KeptCellsThatDoNotFillTheRowsAreRefused) {
  Make(2, 2);
  TOwned<TRPList> kept(Create<TRPList>());
  kept->Add(Create<TRPTableCellData>(nullptr));
  // One plain cell cannot fill a column of two rows, so the restore is refused.
  EXPECT_THROW(Rows->RestoreCols(1, kept.get()), ERichPaneError);
  Rows->DeleteRows(0, 2, false);
  EXPECT_TRUE(Rows->IsEmpty());
  // With no rows there is nothing to put the cell in. After both refusals the list still holds it,
  // so a failed restore loses nothing.
  EXPECT_THROW(Rows->RestoreCols(0, kept.get()), ERichPaneError);
  EXPECT_EQ(kept->Count(), 1);
}

TEST_F(Grid, DeletedRowsComeBackFromTheUndoList) {
  Make(3, 2);
  Rows->MergeCells(1, 1, 1, 2, true, true);
  Type(1, 0, "x");
  TOwned<TRPList> kept(Create<TRPList>());
  Rows->DeleteRows(1, 2, false);  // frees
  EXPECT_EQ(Shape(*Rows), "c c");
  // A fresh grid, as the rows deleted above are gone for good; from here on they are kept and
  // restored.
  Make(3, 2);
  TRPTableRow* middle = Rows->GetRow(1);
  Rows->DoDeleteRows(/*itemNo=*/0, 1, 2, kept.get());
  EXPECT_EQ(Shape(*Rows), "c c");
  Rows->RestoreRows(1, kept.get());
  EXPECT_EQ(Rows->GetRow(1), middle);
  EXPECT_EQ(Shape(*Rows), "c c|c c|c c");
  EXPECT_EQ(Rows->CheckInvariants(), "");
}

TEST_F(Grid, ClearedCellsAreParkedAndComeBack) {
  Make(2, 2);
  Type(0, 1, "text");
  Cell(0, 1)->BestWidth = 40;
  TRPTableCellData* old = Cell(0, 1);
  TOwned<TRPList> parked(Create<TRPList>());
  TOwned<TRPIntegerList> rowIndexes(Create<TRPIntegerList>()), colIndexes(Create<TRPIntegerList>());
  // The two lists run in step: entry i of each together names one cell.
  rowIndexes->Add(0);
  colIndexes->Add(1);
  // With a list to park in, a new cell takes the old one's place. It inherits attributes such as
  // the best width of 40, but none of the content.
  Rows->ClearCells(parked.get(), *rowIndexes, *colIndexes);
  EXPECT_NE(Cell(0, 1), old);
  EXPECT_EQ(Cell(0, 1)->BestWidth, 40);
  EXPECT_FALSE(Cell(0, 1)->HasData(true));
  EXPECT_EQ(Rows->CheckInvariants(), "");
  Rows->RestoreClearedCells(parked.get(), *rowIndexes, *colIndexes);
  EXPECT_EQ(Cell(0, 1), old);
  EXPECT_EQ(Texts(*old), "text");
  // Without a list there is nothing to restore from, so the cell object stays and is emptied in
  // place.
  Rows->ClearCells(nullptr, *rowIndexes, *colIndexes);
  EXPECT_EQ(Cell(0, 1), old);
  EXPECT_FALSE(old->HasData(true));
  EXPECT_EQ(Rows->CheckInvariants(), "");
}

// Whether rows (columns) first .. first + count - 1 hold only cells that start and end inside them: such a
// block can leave the grid and come back unchanged.
bool HoldsWholeCells(const TRPTableRows& rows, int first, int count, bool columns) {
  // The number of positions in each line of the block, counted along the other axis.
  const int across = columns ? rows.Count() : rows.GetColCount();
  for (int i = first; i < first + count; ++i)
    for (int k = 0; k < across; ++k) {
      int cellRow, cellCol;
      const TRPTableCellData* cell = columns ? rows.FindCoveringCell(k, i, cellRow, cellCol)
                                             : rows.FindCoveringCell(i, k, cellRow, cellCol);
      const int start = columns ? cellCol : cellRow;
      const Longint span = columns ? cell->ColSpan : cell->RowSpan;
      // For rows 1 and 2, a cell starting in row 0 fails the first test; one starting in row 2
      // with a span of 2 ends at 4, past 3, and fails the second.
      if (start < first || start + span > first + count) return false;
    }
  return true;
}

// Merges, splits, inserts and deletes at random places, the grid checked after every one.
TEST_F(Grid, RandomSequenceKeepsTheInvariants) {
  // A fixed seed makes a failing step come back in the next run with the same standard library.
  std::mt19937 random(20261213);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Make(5, 5);
  int parked = 0;
  for (int step = 0; step < 2000; ++step) {
    // Deletions can remove the last line. The picks below need at least one row and one column, or
    // their range would be empty.
    if (Rows->IsEmpty()) Rows->Reset(pick(1, 4), pick(1, 4));
    const int rows = Rows->Count(), cols = Rows->GetColCount();
    const int row = pick(0, rows - 1), col = pick(0, cols - 1);
    std::string what;
    const int kind = pick(0, 8);
    switch (kind) {
      case 0:
      case 1: {
        // Spans may reach past the edge, where they are clipped, or cut another cell, where the
        // merge is refused; both outcomes must keep the grid whole.
        const int colSpan = pick(1, 4), rowSpan = pick(1, 4);
        const bool allow = pick(0, 1);
        what = "merge";
        Rows->MergeCells(row, col, colSpan, rowSpan, allow, true);
        break;
      }
      case 2: {
        int cellRow, cellCol;
        // The random position may be one that a merged cell covers, while a split has to be given
        // the place where the cell starts.
        TRPTableCellData* cell = Rows->FindCoveringCell(row, col, cellRow, cellCol);
        what = "split";
        // The offset runs from 1 to the span less 1, so both parts keep at least one line: a cell
        // in row 1 spanning 3 rows is split before row 2 or 3.
        if (cell->RowSpan > 1 && pick(0, 1))
          Rows->SplitCellHorz(cellRow, cellCol, cellRow + pick(1, cell->RowSpan - 1), true);
        else if (cell->ColSpan > 1)
          Rows->SplitCellVert(cellRow, cellCol, cellCol + pick(1, cell->ColSpan - 1), true);
        break;
      }
      case 3:
        // At most 11 rows can gain 2, so the grid stays within 13 and the full check after each
        // step stays quick.
        if (rows < 12) {
          what = "insert rows";
          // The picks include the ends: index rows appends, a count of 0 does nothing and -1
          // copies no row.
          Rows->InsertRows(pick(0, rows), pick(0, 2), pick(-1, rows - 1), pick(0, 1));
        }
        break;
      case 4:
        if (cols < 12) {
          what = "insert columns";
          Rows->InsertCols(pick(0, cols), pick(0, 2), pick(-1, cols - 1), pick(0, 1));
        }
        break;
      case 5:
        what = "delete rows";
        // The count is cut to the rows that are left, as a deletion past the end would raise.
        Rows->DeleteRows(row, std::min(pick(1, 2), rows - row), pick(0, 1));
        break;
      case 6:
        what = "delete columns";
        Rows->DeleteCols(col, std::min(pick(1, 2), cols - col), pick(0, 1));
        break;
      case 7:
      case 8: {
        const bool columns = kind == 8;
        const int first = columns ? col : row;
        const int count = std::min(pick(1, 2), (columns ? cols : rows) - first);
        if (!HoldsWholeCells(*Rows, first, count, columns)) break;
        what = columns ? "park and restore columns" : "park and restore rows";
        const std::string before = Shape(*Rows);
        TOwned<TRPList> kept(Create<TRPList>());
        if (columns) {
          Rows->DoDeleteCols(0, first, count, kept.get());
          Rows->RestoreCols(first, kept.get());
        } else {
          Rows->DoDeleteRows(0, first, count, kept.get());
          Rows->RestoreRows(first, kept.get());
        }
        ASSERT_EQ(Shape(*Rows), before) << "step " << step << ": " << what;
        ++parked;
        break;
      }
    }
    // Stopping at the first broken step names the operation that caused it; later steps would only
    // work on a damaged grid.
    ASSERT_EQ(Rows->CheckInvariants(), "")
        << "step " << step << ": " << what << " at (" << row << ", " << col << ")\n"
        << Shape(*Rows);
  }
  // Blocks that cut a cell are skipped, so without this count the test could pass while hardly
  // restoring anything.
  EXPECT_GT(parked, 100);  // the blocks that went and came back
}

// Every position of a 300 x 300 table merged into one cell, and every column's percent test, find the one
// cell: a lookup that walked the positions left and up would take hours here.
TEST_F(Grid, LargeMergedCellIsFoundAtEveryPosition) {
  Make(300, 300);
  Rows->MergeCells(0, 0, 300, 300, true, true);
  ASSERT_EQ(Rows->CheckInvariants(), "");
  int found = 0;
  for (int r = 0; r < 300; ++r)
    for (int c = 0; c < 300; ++c) {
      int row, col;
      // A bool adds 1 or 0, so one comparison after the loops replaces 90,000 separate
      // expectations.
      found += Rows->FindCoveringCell(r, c, row, col) == Cell(0, 0) && row == 0 && col == 0;
    }
  EXPECT_EQ(found, 300 * 300);
  Cell(0, 0)->BestWidth = -50;
  int percentColumns = 0;
  for (int c = 0; c < 300; ++c) percentColumns += Rows->ColumnHasPercentWidth(c);
  EXPECT_EQ(percentColumns, 1);  // the column the cell ends in
  // Column 150 lies inside the cell, so the span grows to 301; deleting 50 of its rows then leaves
  // 250.
  Rows->InsertCols(150, 1, -1, false);
  Rows->DeleteRows(100, 50, true);
  // The leading cell tells enough: the whole text would list 250 * 301 = 75,250 positions.
  EXPECT_EQ(Shape(*Rows).substr(0, 8), "250x301 ");
  EXPECT_EQ(Rows->CheckInvariants(), "");
}

}  // namespace
}  // namespace tk::test
