// Tables painted into a memory bitmap from a layout filled in by hand: the dotted grid lines of an
// editable editor and their absence elsewhere, a raised border on a light background, grid lines a
// neighbour's border covers, the selection colours, OnDrawBorder taking over single borders, borders and
// rules of a huge width, the selection cursors, and a screenshot of the border styles, merged cells and a
// nested table.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "codecs/png/win32/PNGObject.h"
#include "richtext/editing/tests/TestEditData.h"
#include "richtext/tables/TableCursors.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"
#include "richtext/tables/tests/HandLayout.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace tk::test {
namespace {

// A white bitmap to paint on, read back pixel by pixel.
struct Surface {
  TOwned<TBitmap> Bitmap{Create<TBitmap>()};
  explicit Surface(int width = 200, int height = 120) {
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(width, height);
    Bitmap->Canvas()->Brush()->SetColor(clWhite);
    Bitmap->Canvas()->FillRect(TRect{0, 0, width, height});
  }
  TCanvas* Canvas() { return Bitmap->Canvas(); }
  bool Is(int x, int y, TColor color) {
    return GetPixel(Canvas()->Handle(), x, y) == graphicstest::RGBOf(color);
  }
  // How many pixels of the rectangle (right and bottom inclusive) have the colour.
  int Count(TColor color, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) n += Is(x, y, color);
    return n;
  }
  int CountAll(TColor color) { return Count(color, 0, 0, Bitmap->Width() - 1, Bitmap->Height() - 1); }
};

// Where the table is painted.
constexpr int kLeft = 10, kTop = 10;

void Paint(TRPTableItemInfo* table, Surface& surface, TRPItemDrawStates state = 0) {
  table->PaintFullWidth(kLeft, surface.Bitmap->Width(), kTop, surface.Canvas(), state, nullptr);
}

// The first and last pixels of a cell's border rectangle.
TRect BorderOf(const TRPTableItemInfo& table, const TRPTableCellData& cell) {
  const int s = table.CellBorderWidth;
  return {kLeft + cell.Left - s, kTop + cell.Top - s, kLeft + cell.Left + cell.Width + s - 1,
          kTop + cell.Top + cell.Height + s - 1};
}

struct TablePaintingTest : ::testing::Test {
  TEditFixture Editor;

  TRPTableItemInfo* EditorTable(int rowCount, int colCount) {
    auto* table = TRPTableItemInfo::CreateWithSize(rowCount, colCount, Editor.Doc.get());
    Editor.Doc->AddItem(AnsiString(), table);
    return table;
  }
};

TEST_F(TablePaintingTest, DefaultTableShowsDottedGridLinesOnlyWhereItCanBeEdited) {
  TRPTableItemInfo* table = EditorTable(2, 2);
  LayOutByHand(*table, {30, 30}, {20, 20});
  const int right = kLeft + table->FormattingInfo->TableWidth - 1;
  const int bottom = kTop + table->FormattingInfo->TableHeight - 1;
  Surface editable;
  Paint(table, editable);
  // Around the table and around every cell, on each of its four sides.
  auto framed = [&](Surface& s, int left, int top, int r, int b) {
    return s.Count(clBtnFace, left, top, r, top) >= (r - left) / 4 &&
           s.Count(clBtnFace, left, b, r, b) >= (r - left) / 4 &&
           s.Count(clBtnFace, left, top, left, b) >= (b - top) / 4 &&
           s.Count(clBtnFace, r, top, r, b) >= (b - top) / 4;
  };
  EXPECT_TRUE(framed(editable, kLeft, kTop, right, bottom));
  table->Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    const TRect b = BorderOf(*table, *cell);
    EXPECT_TRUE(framed(editable, b.Left, b.Top, b.Right, b.Bottom)) << r << "," << c;
  });
  // Nothing else: the content areas stay in the table's colour.
  EXPECT_EQ(editable.Count(clBtnFace, kLeft + 3, kTop + 3, kLeft + 30, kTop + 20), 0);

  Editor.Host.ReadOnly = true;
  Surface readOnly;
  Paint(table, readOnly);
  EXPECT_EQ(readOnly.CountAll(clBtnFace), 0);

  TOwned<THostDoc> viewerDoc(Create<THostDoc>());
  viewerDoc->Style = Editor.Style.get();
  auto* shown = TRPTableItemInfo::CreateWithSize(2, 2, viewerDoc.get());
  viewerDoc->AddItem(AnsiString(), shown);
  LayOutByHand(*shown, {30, 30}, {20, 20});
  Surface viewer;
  Paint(shown, viewer);
  EXPECT_EQ(viewer.CountAll(clBtnFace), 0);
  EXPECT_EQ(shown->ViewLeft, kLeft);
  EXPECT_EQ(shown->ViewTop, kTop);
}

// A 3 x 3 table of 30 x 20 cells 6 pixels apart, no borders, 4 pixels of border spacing, laid out at
// (10, 10): 110 x 80 pixels. A rule 2 pixels wide is centred in the spacing between two columns (rows);
// an outermost one in the border spacing.
struct RuleCase {
  const char* Name;
  bool Vertical, Outermost;
  std::vector<int> Lines;  // the x (y) of each line of the rules, every one the table's height (width) long
};

const RuleCase kRuleCases[] = {
    {"VerticalBetweenColumns", true, false, {46, 47, 82, 83}},
    {"VerticalWithOutermost", true, true, {11, 12, 46, 47, 82, 83, 117, 118}},
    {"HorizontalBetweenRows", false, false, {36, 37, 62, 63}},
    {"HorizontalWithOutermost", false, true, {11, 12, 36, 37, 62, 63, 87, 88}},
};

TEST_F(TablePaintingTest, RulesRunBetweenTheColumnsOrRowsAcrossTheWholeTable) {
  TOwned<THostDoc> viewerDoc(Create<THostDoc>());
  viewerDoc->Style = Editor.Style.get();
  auto* table = TRPTableItemInfo::CreateWithSize(3, 3, viewerDoc.get());
  viewerDoc->AddItem(AnsiString(), table);
  table->BorderWidth = table->CellBorderWidth = table->CellPadding = 0;
  table->BorderHSpacing = table->BorderVSpacing = 4;
  table->CellHSpacing = table->CellVSpacing = 6;
  LayOutByHand(*table, {30, 30, 30}, {20, 20, 20});
  ASSERT_EQ(table->FormattingInfo->TableWidth, 110);
  ASSERT_EQ(table->FormattingInfo->TableHeight, 80);
  for (const RuleCase& c : kRuleCases) {
    table->VRuleWidth = c.Vertical ? 2 : 0;
    table->HRuleWidth = c.Vertical ? 0 : 2;
    table->VRuleColor = table->HRuleColor = clRed;
    table->VOutermostRule = table->HOutermostRule = c.Outermost;
    Surface s;
    Paint(table, s);
    const int length = c.Vertical ? 80 : 110;
    for (int at : c.Lines) {
      const int n = c.Vertical ? s.Count(clRed, at, 0, at, 119) : s.Count(clRed, 0, at, 199, at);
      EXPECT_EQ(n, length) << c.Name << " at " << at;
    }
    EXPECT_EQ(s.CountAll(clRed), length * static_cast<int>(c.Lines.size())) << c.Name << ": nothing else";
  }
}

TEST_F(TablePaintingTest, HideGridLinesOptionDrawsNone) {
  TRPTableItemInfo* table = EditorTable(2, 2);
  table->Options.Include(rptoHideGridLines);
  table->GetCell(0, 0)->VisibleBorders.Left = false;
  table->CellBorderWidth = 1;
  table->CellBorderStyle = rptbColor;  // a lowered border on the window's colour would show clBtnFace
  LayOutByHand(*table, {30, 30}, {20, 20});
  Surface s;
  Paint(table, s);
  EXPECT_EQ(s.CountAll(clBtnFace), 0);
}

TEST_F(TablePaintingTest, RaisedBorderOnTheLightColourUsesButtonFaceTopLeft) {
  TRPTableItemInfo* table = EditorTable(1, 1);
  table->BorderWidth = 2;
  table->BorderStyle = rptbRaised;
  table->Color = clYellow;
  LayOutByHand(*table, {40}, {20});
  const int right = kLeft + table->FormattingInfo->TableWidth - 1;
  const int bottom = kTop + table->FormattingInfo->TableHeight - 1;
  for (const auto& [background, topLeft] :
       {std::pair{clBtnHighlight, clBtnFace}, std::pair{clAqua, clBtnHighlight}}) {
    Editor.Host.Color = background;
    Surface s;
    Paint(table, s);
    for (int k = 0; k < 2; ++k) {
      EXPECT_TRUE(s.Is(kLeft + 20, kTop + k, topLeft)) << k;
      EXPECT_TRUE(s.Is(kLeft + k, kTop + 15, topLeft)) << k;
      EXPECT_TRUE(s.Is(kLeft + 20, bottom - k, clBtnShadow)) << k;
      EXPECT_TRUE(s.Is(right - k, kTop + 15, clBtnShadow)) << k;
    }
    EXPECT_FALSE(s.Is(kLeft + 20, kTop + 2, topLeft)) << "two lines only";
  }
}

TEST_F(TablePaintingTest, NoGridLineWhereTheCellAboveShowsItsBottomBorder) {
  TRPTableItemInfo* table = EditorTable(2, 1);
  table->CellBorderWidth = 1;
  table->CellBorderStyle = rptbColor;
  table->CellBorderColor = clRed;
  table->CellVSpacing = -1;
  table->GetCell(1, 0)->VisibleBorders.Top = false;
  LayOutByHand(*table, {40}, {20, 20});
  // The rows overlap: the upper cell's bottom line is where the lower cell's top would be.
  const TRect upper = BorderOf(*table, *table->GetCell(0, 0));
  const int y = upper.Bottom;
  ASSERT_EQ(BorderOf(*table, *table->GetCell(1, 0)).Top, y);
  Surface covered;
  Paint(table, covered);
  EXPECT_EQ(covered.Count(clBtnFace, upper.Left, y, upper.Right, y), 0);
  EXPECT_EQ(covered.Count(clRed, upper.Left, y, upper.Right, y), upper.Right - upper.Left + 1);

  table->GetCell(0, 0)->VisibleBorders.Bottom = false;
  Surface open;
  Paint(table, open);
  EXPECT_GT(open.Count(clBtnFace, upper.Left, y, upper.Right, y), 5);
}

TEST_F(TablePaintingTest, SelectedCellsInTheActiveOrInactiveSelectionColour) {
  TRPTableItemInfo* table = EditorTable(2, 2);
  LayOutByHand(*table, {30, 30}, {20, 20});
  Editor.Style->SelColor = clRed;
  Editor.Style->InactiveSelColor = clBlue;
  table->State |= rptsMultiCellSelection;
  table->SelStartRow = table->SelStartCol = 0;
  table->SelColOffs = 1;
  auto centre = [&](int r, int c) {
    const TRPTableCellData* cell = table->GetCell(r, c);
    return TPoint{kLeft + cell->Left + cell->Width / 2, kTop + cell->Top + cell->Height / 2};
  };
  for (const auto& [state, color] : {std::pair<TRPItemDrawStates, TColor>{rpidsControlFocused, clRed},
                                     std::pair<TRPItemDrawStates, TColor>{0, clBlue}}) {
    Surface s;
    Paint(table, s, state);
    EXPECT_TRUE(s.Is(centre(0, 0).X, centre(0, 0).Y, color));
    EXPECT_TRUE(s.Is(centre(0, 1).X, centre(0, 1).Y, color));
    EXPECT_TRUE(s.Is(centre(1, 0).X, centre(1, 0).Y, clWindow));
  }
  // The whole table inside the document's selection: every cell, flagged only while it paints.
  table->State &= ~rptsMultiCellSelection;
  Surface whole;
  Paint(table, whole, rpidsSelected | rpidsControlFocused);
  EXPECT_TRUE(whole.Is(centre(1, 1).X, centre(1, 1).Y, clRed));
  EXPECT_FALSE(table->GetCell(1, 1)->State & rpstCellSelected);
}

// Records every border OnDrawBorder is asked for and takes over the one it names.
struct BorderTaker {
  std::vector<std::pair<int, int>> Asked;
  int Row = -2, Col = -2;
  void DrawBorder(TRPTableItemInfo*, TCanvas*, Longint, Longint, Longint, Longint, Longint, TColor, TColor,
                  TColor, TRPTableBorderStyle, bool, TRPBooleanRect*, int row, int col, bool& doDefault) {
    Asked.emplace_back(row, col);
    if (row == Row && col == Col) doDefault = false;
  }
};

TEST_F(TablePaintingTest, DrawBorderEventSuppressesExactlyTheBorderItClears) {
  TRPTableItemInfo* table = EditorTable(2, 2);
  table->BorderWidth = 2;
  table->BorderStyle = rptbColor;
  table->BorderColor = clBlue;
  table->CellBorderWidth = 2;
  table->CellBorderStyle = rptbColor;
  table->CellBorderColor = clRed;
  LayOutByHand(*table, {30, 30}, {20, 20});
  BorderTaker taker;
  table->OnDrawBorder = TRPTableDrawBorderEvent(&taker, &BorderTaker::DrawBorder);
  const int middle = kTop + table->FormattingInfo->TableHeight / 2;
  auto cellBorderShown = [&](Surface& s, int r, int c) {
    const TRect b = BorderOf(*table, *table->GetCell(r, c));
    return s.Is(b.Left, (b.Top + b.Bottom) / 2, clRed);
  };
  for (const auto& [row, col] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{-1, -1}}) {
    taker.Asked.clear();
    taker.Row = row;
    taker.Col = col;
    Surface s;
    Paint(table, s);
    EXPECT_EQ(taker.Asked, (std::vector<std::pair<int, int>>{{-1, -1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(s.Is(kLeft, middle, clBlue), row != -1);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) EXPECT_EQ(cellBorderShown(s, r, c), r != row || c != col) << r << "," << c;
  }
}

TEST_F(TablePaintingTest, HugeBorderAndRuleWidthsPaintWhatTheBitmapShows) {
  TRPTableItemInfo* table = EditorTable(3, 3);
  LayOutByHand(*table, {30, 30, 30}, {20, 20, 20});
  table->VRuleWidth = table->HRuleWidth = 2'000'000'000;
  table->VOutermostRule = table->HOutermostRule = true;
  table->GetCell(1, 1)->VisibleBorders.Top = false;
  table->Color = clYellow;
  table->BorderWidth = table->CellBorderWidth = 2'000'000'000;
  // The last cell's border, wider than the bitmap, covers it: its bottom-right colour in the bitmap's
  // bottom-right corner.
  const std::pair<TRPTableBorderStyle, TColor> cases[] = {{rptbRaised, clBtnShadow},
                                                          {rptbLowered, clBtnHighlight},
                                                          {rptbColor, clWindowText},
                                                          {rptbRaisedColor, clWindowText},
                                                          {rptbLoweredColor, clBtnHighlight}};
  for (const auto& [style, corner] : cases) {
    for (bool hideSides : {false, true}) {
      table->BorderStyle = table->CellBorderStyle = style;
      table->VisibleBorders.Left = !hideSides;
      table->GetCell(2, 2)->VisibleBorders.Top = !hideSides;
      table->Options = hideSides ? TRPTableOptions{rptoOverlappingCorners} : rptoDefaultOptions;
      Surface s;
      Paint(table, s);
      EXPECT_TRUE(s.Is(195, 115, corner)) << static_cast<int>(style) << " " << hideSides;
    }
  }
}

// Formats a cell's content at the width the layout gave it, as the table's layout would.
void FormatCell(TRPTableCellData* cell, TCanvas* canvas) {
  cell->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, canvas,
               /*append=*/false,
               /*layoutOption2=*/false, /*layoutOption1=*/false);
}

TEST_F(TablePaintingTest, NestedTablesPaintDownToTheDeepestNestingAllowed) {
  // A table in the first cell of a table, two levels deeper than readers and inserts allow.
  std::vector<TRPTableItemInfo*> tables{EditorTable(1, 1)};
  for (int level = 1; level <= rpMaxTableNesting + 1; ++level) {
    TRPTableCellData* cell = tables.back()->GetCell(0, 0);
    auto* inner = TRPTableItemInfo::CreateWithSize(1, 1, cell);
    cell->AddItem(AnsiString(), inner);
    tables.push_back(inner);
  }
  ASSERT_EQ(tables.back()->GetNestingLevel(), rpMaxTableNesting + 1);
  Surface s(400, 400);
  Longint width = 20, height = 10;
  for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
    LayOutByHand(**it, {width}, {height});
    FormatCell((*it)->GetCell(0, 0), s.Canvas());
    width = (*it)->FormattingInfo->TableWidth + 2;
    height = (*it)->FormattingInfo->TableHeight + 20;
  }
  // Formatting places the tables it holds too: only painting may move them from here.
  for (TRPTableItemInfo* t : tables) t->ViewLeft = -777;
  Paint(tables.front(), s);
  // Each table is painted by its cell's content, down to the one whose cells' content is not painted.
  for (size_t i = 0; i < tables.size(); ++i)
    EXPECT_EQ(tables[i]->ViewLeft != -777, static_cast<int>(i) <= rpMaxTableNesting) << i;
  EXPECT_GT(tables[rpMaxTableNesting]->ViewLeft, tables[rpMaxTableNesting - 1]->ViewLeft);
}

TEST_F(TablePaintingTest, ScreenshotOfBorderStylesMergedCellsAndANestedTable) {
  Surface s(640, 250);
  Editor.Host.Color = clWhite;
  // The five border styles, one table each.
  const TRPTableBorderStyle styles[] = {rptbRaised, rptbLowered, rptbColor, rptbRaisedColor,
                                        rptbLoweredColor};
  for (int i = 0; i < 5; ++i) {
    TRPTableItemInfo* table = EditorTable(2, 2);
    table->BorderWidth = 3;
    table->CellBorderWidth = 2;
    table->BorderStyle = table->CellBorderStyle = styles[i];
    table->Color = clCream;
    table->BorderColor = clNavy;
    table->BorderLightColor = clSkyBlue;
    table->CellBorderColor = clMaroon;
    table->CellBorderLightColor = clYellow;
    table->Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
      cell->SetItemText(0, AnsiString(1, static_cast<char>('A' + c)) + std::to_string(r + 1));
    });
    LayOutByHand(*table, {40, 40}, {20, 20});
    table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) { FormatCell(cell, s.Canvas()); });
    table->PaintTable(10 + 125 * i, 10, s.Canvas(), 0, s.Canvas()->ClipRect(), rpcmColor);
  }
  // Merged cells with their own colours and borders, rules between them, and a table in the last cell.
  TRPTableItemInfo* table = EditorTable(3, 4);
  table->Rows->MergeCells(0, 0, 2, 2, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
  table->Rows->MergeCells(0, 2, 2, 1, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
  table->BorderWidth = 2;
  table->BorderStyle = rptbColor;
  table->BorderColor = clTeal;
  table->CellBorderWidth = 1;
  table->CellBorderStyle = rptbLowered;
  table->VRuleWidth = table->HRuleWidth = 1;
  table->VRuleColor = table->HRuleColor = clSilver;
  table->CellVSpacing = table->CellHSpacing = 5;
  table->GetCell(0, 0)->Color = clMoneyGreen;
  table->GetCell(0, 2)->Color = clSkyBlue;
  table->GetCell(2, 1)->VisibleBorders.SetAll(false);
  TRPTableCellData* host = table->GetCell(2, 3);
  auto* inner = TRPTableItemInfo::CreateWithSize(2, 3, host);
  host->AddItem(AnsiString(), inner);
  inner->BorderWidth = 1;
  inner->BorderStyle = rptbColor;
  inner->BorderColor = clRed;
  inner->CellBorderWidth = 1;
  inner->CellBorderStyle = rptbColor;
  inner->CellBorderColor = clBlue;
  inner->Color = clYellow;
  inner->Rows->MergeCells(0, 1, 2, 1, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/false);
  LayOutByHand(*inner, {20, 20, 20}, {12, 12});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      if (TRPTableCellData* cell = table->GetCell(r, c); cell && cell != host)
        cell->SetItemText(0, "cell " + std::to_string(r) + std::to_string(c));
  // Formatting the host cell lays its table out at the cell's width: the host's row is then sized again to
  // what the table took.
  for (int pass = 0; pass < 2; ++pass) {
    LayOutByHand(*table, {60, 60, 60, inner->FormattingInfo->TableWidth + 4},
                 {20, 20, inner->FormattingInfo->TableHeight + 20});
    table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) { FormatCell(cell, s.Canvas()); });
  }
  table->State |= rptsMultiCellSelection;
  table->SelStartRow = 2;
  table->SelStartCol = 0;
  Editor.Style->InactiveSelColor = clAqua;
  table->PaintTable(10, 90, s.Canvas(), 0, s.Canvas()->ClipRect(), rpcmColor);
  // Painted by its cell's content, inside the cell.
  EXPECT_GT(inner->ViewLeft, 10 + host->Left);
  EXPECT_LT(inner->ViewLeft + inner->FormattingInfo->TableWidth, 10 + host->Left + host->Width);
  EXPECT_GT(inner->ViewTop, 90 + host->Top);
  EXPECT_LT(inner->ViewTop + inner->FormattingInfo->TableHeight, 90 + host->Top + host->Height);

  TOwned<TPNGObject> png(Create<TPNGObject>());
  png->Assign(s.Bitmap.get());
  std::string path = graphicstest::OutputPath("TablePainting.png");
  if (path.empty()) path = "TablePainting.png";
  png->SaveToFile(AnsiString(path));
}

TEST_F(TablePaintingTest, EveryTableLoadsTheSelectionCursors) {
  Screen->SetCursors(crRPSelectRow, nullptr);
  Screen->SetCursors(crRPSelectCol, nullptr);
  TOwned<TRPTableItemInfo> table(TRPTableItemInfo::CreateWithSize(1, 1, Editor.Doc.get()));
  const HCURSOR arrow = Screen->Cursors(crArrow);
  EXPECT_NE(Screen->Cursors(crRPSelectRow), arrow);
  EXPECT_NE(Screen->Cursors(crRPSelectCol), arrow);
  EXPECT_NE(Screen->Cursors(crRPSelectRow), Screen->Cursors(crRPSelectCol));
  // Monochrome 32 x 32 with the hot spots at the arrows' tips.
  for (const auto& [id, x, y] : {std::tuple{crRPSelectRow, 20, 15}, std::tuple{crRPSelectCol, 14, 20}}) {
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(Screen->Cursors(id), &info));
    EXPECT_EQ(info.xHotspot, static_cast<DWORD>(x));
    EXPECT_EQ(info.yHotspot, static_cast<DWORD>(y));
    EXPECT_EQ(info.hbmColor, nullptr) << "monochrome";
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof(mask), &mask);
    EXPECT_EQ(mask.bmWidth, 32);
    EXPECT_EQ(mask.bmHeight, 64);  // the AND and XOR masks one above the other
    DeleteObject(info.hbmMask);
  }
}

}  // namespace
}  // namespace tk::test
