// RTF import of tables: the grid, spans, texts and sizes that rows of RTF give, nested tables, the text
// that lies outside complete rows, and hostile streams that must end with every text kept, within the caps
// and with a sound grid.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/model/TableCaps.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"
#include "richtext/tables/tests/ImportedTables.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::test {
namespace {

// Feeds small RTF streams to the reader and compares the tables that come out with short strings
// or counts. RtfRow and RtfDoc build the stream as text, Import writes it to memory and reads it
// into Host, and the tests then look at Host through RtfDescribe, Walk or TableAt. Props can be
// changed before Import, as the test that ignores tables does. Import does not empty Host, so a
// test that imports more than once clears it in between. The last tests drive single tables and a
// whole import past their limits and work out by hand which row is the last to fit.
struct RTFTableImport : TGridFixture {
  TRPRTFReaderProperties Props;
  TRPRTFResult Result = TRPRTFResult::Ok;

  RTFTableImport() {
    // The alignment tests read a table's alignment from the paragraph style its ParaNo names, so
    // the import has to be able to bring in styles that Host lacks.
    Props.ParaStyleMode = rprsAddIfNeeded;
    Props.TextStyleMode = rprsAddIfNeeded;
  }
  // The stream imported into the empty host document.
  void Import(const std::string& rtf) {
    TMemoryStream s;
    s.Write(rtf.data(), static_cast<Longint>(rtf.size()));
    // Writing leaves the position at the end of the stream; without the rewind the reader would
    // find nothing to read.
    s.SetPosition(0);
    int index = 0;
    // Import itself asserts nothing. The outcome is kept in Result, which the hostile stream test
    // compares with Ok; the other tests judge the document alone.
    Result = Props.InsertRTFFromStream(&s, Host.get(), index);
  }
  // The result is null when the item is not a table, so tests assert on the pointer before they
  // use it.
  TRPTableItemInfo* TableAt(int itemNo) { return dynamic_cast<TRPTableItemInfo*>(Host->GetItem(itemNo)); }
  // A new walk is made for each call, so texts and faults of an earlier document cannot leak into
  // the next comparison.
  TRtfWalk Walk() {
    TRtfWalk w;
    w.Walk(*Host, 0);
    return w;
  }
};

std::string RtfDoc(const std::string& body) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + body + "}";
}

// The edges in defs and the number of texts are independent, which lets cases define more cells
// than they fill, or fewer. One edge at 2000 and the text A give \trowd\cellx2000\pard\intbl
// A\cell\row.
std::string RtfRow(const std::string& defs, const std::vector<std::string>& texts) {
  std::string s = "\\trowd" + defs;
  for (const std::string& t : texts) s += "\\pard\\intbl " + t + "\\cell";
  return s + "\\row";
}

// ------------------------------------------------------------------------------------------ the grid

struct TRtfGridCase {
  const char* name;
  std::string body;
  // In the grid cases square brackets hold a table: first its shape, then after the colon its
  // texts. In the shape c is a single cell, 1x2 a cell one row high and two columns wide, and a
  // dot a position that a spanning cell covers. A bar separates rows, a semicolon cells, and a
  // slash items that follow each other. The alignment test fills this field with plain words
  // instead.
  std::string expected;
};

TEST_F(RTFTableImport, RowsGiveTheGridTheirEdgesHold) {
  // Columns come from the union of the edges of all rows. In the second case the edges 2000, 4000,
  // 6000 and 3000, 6000 make four columns ending at 2000, 3000, 4000 and 6000, so B covers the
  // second and third, D the first two and E the last two.
  const TRtfGridCase cases[] = {
      {"three edges, one row", RtfRow("\\cellx2000\\cellx4000\\cellx6000", {"A", "B", "C"}), "[c c c:A;B;C]"},
      {"a second row splits the columns",
       RtfRow("\\cellx2000\\cellx4000\\cellx6000", {"A", "B", "C"}) +
           RtfRow("\\cellx3000\\cellx6000", {"D", "E"}),
       "[c 1x2 . c|1x2 . 1x2 .:A;B;C|D;E]"},
      {"vertical merge",
       RtfRow("\\clvmgf\\cellx2000\\cellx4000", {"A", "B"}) +
           RtfRow("\\clvmrg\\cellx2000\\cellx4000", {"", "D"}),
       "[2x1 c|. c:A;B|D]"},
      {"horizontal merge", RtfRow("\\clmgf\\cellx2000\\clmrg\\cellx4000\\cellx6000", {"A", "", "C"}),
       "[1x2 . c:A;C]"},
      {"edges within a twip are one",
       RtfRow("\\cellx2000\\cellx4000", {"A", "B"}) + RtfRow("\\cellx2001\\cellx3999", {"C", "D"}),
       "[c c|c c:A;B|C;D]"},
      {"a row starting further right",
       RtfRow("\\cellx2000\\cellx4000", {"A", "B"}) + RtfRow("\\trleft2000\\cellx4000", {"C"}),
       "[c c|c c:A;B|;C]"},
      {"the positions a short row leaves are one empty cell",
       RtfRow("\\cellx2000\\cellx4000\\cellx6000", {"A", "B", "C"}) + RtfRow("\\cellx2000", {"D"}),
       "[c c c|c 1x2 .:A;B;C|D;]"},
      {"the cells a row defines past those it fills are one empty cell",
       RtfRow("\\cellx1000\\cellx2000\\cellx3000\\cellx4000", {"A"}), "[c 1x3 . .:A;]"},
      {"merged cells repeating their owner's edge take no column",
       RtfRow("\\cellx2000\\cellx4000\\cellx6000", {"A", "B", "C"}) +
           RtfRow("\\clmgf\\cellx6000\\clmrg\\cellx6000\\clmrg\\cellx6000", {"wide", "", ""}),
       "[c c c|1x3 . .:A;B;C|wide]"},
      {"a vertical merge below cells that took no column",
       RtfRow("\\clmgf\\cellx2000\\clmrg\\cellx2000\\clvmgf\\cellx4000", {"A", "", "B"}) +
           RtfRow("\\cellx2000\\clvmrg\\cellx4000", {"C", ""}),
       "[c 2x1|c .:A;B|C]"},
      {"a section break ends the table",
       RtfRow("\\cellx2000", {"A"}) + "\\sect\\sectd" + RtfRow("\\cellx2000", {"B"}), "[c:A]/[c:B]"},
      {"a row that merges every cell above leaves no row",
       RtfRow("\\clvmgf\\cellx2000\\clvmgf\\cellx4000", {"A", "B"}) +
           RtfRow("\\clvmrg\\cellx2000\\clvmrg\\cellx4000", {"", ""}),
       "[c c:A;B]"},
      {"merged text stays", RtfRow("\\clvmgf\\cellx2000", {"A"}) + RtfRow("\\clvmrg\\cellx2000", {"B"}),
       "[c:A/B]"},
      {"nested at level 2",
       "\\trowd\\cellx3000\\cellx6000\\pard\\intbl X\\par\\itap2 N1\\nestcell N2\\nestcell"
       "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\pard\\intbl\\itap1 Y\\cell Z\\cell\\row",
       "[c c:X/[c c:N1;N2]/Y;Z]"},
      {"an empty cell past the definition makes no column", RtfRow("\\cellx2000", {"A", ""}), "[c:A]"},
      {"a row of empty cells without a definition places nothing",
       RtfRow("", {"", ""}) + RtfRow("\\cellx2000", {"A"}), "[c:A]"},
      {"text after the last row", RtfRow("\\cellx2000", {"A"}) + "\\pard\\intbl B\\cell C", "[c:A]/B/C"},
      {"no row at all", "\\pard\\intbl B\\cell C\\par\\pard D", "B/C/D"},
  };
  for (const TRtfGridCase& c : cases) {
    Host->Clear();
    Import(RtfDoc(c.body));
    EXPECT_EQ(RtfDescribe(*Host), c.expected) << c.name;
    EXPECT_EQ(Walk().Faults, "") << c.name;
  }
}

TEST_F(RTFTableImport, CellWidthsComeFromTheEdgesOrTheirOwnWidth) {
  // A twip is 1/1440 inch, so at 96 pixels per inch 2000 twips are 133.33 pixels, rounded to 133.
  // The three edges lie 2000 apart, which is why one value serves all three cells.
  const Longint f2000 = static_cast<Longint>(std::nearbyint(2000.0 * GetScreenPixelsPerInch() / 1440));
  Import(RtfDoc(RtfRow("\\cellx2000\\cellx4000\\cellx6000", {"A", "B", "C"})));
  TRPTableItemInfo* table = TableAt(0);
  ASSERT_NE(table, nullptr);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(table->GetCell(0, c)->BestWidth, f2000) << c;
  EXPECT_EQ(table->CellPadding, 0);
  // Without borders no side is counted: no width, and no division by that count.
  EXPECT_EQ(table->CellBorderWidth, 0);
  EXPECT_EQ(table->BorderWidth, 0);

  // The table pointer from the first import must not be used after this, so it is fetched again
  // below.
  Host->Clear();
  Import(
      RtfDoc(RtfRow("\\clwWidth2500\\clftsWidth2\\cellx2000\\clvertalc\\clcbpat1\\cellx4000", {"A", "B"})));
  table = TableAt(0);
  ASSERT_NE(table, nullptr);
  // 2500 fiftieths are 50 percent. A negative BestWidth is a percentage and a positive one a
  // number of pixels, hence -50.
  EXPECT_EQ(table->GetCell(0, 0)->BestWidth, -50);  // fiftieths of a percent
  EXPECT_EQ(table->GetCell(0, 1)->BestWidth, 0);    // once widths are given, a cell without one is automatic
  EXPECT_EQ(table->GetCell(0, 1)->VAlign, rpcMiddle);
}

TEST_F(RTFTableImport, TablePropertiesComeFromTheRows) {
  Import(RtfDoc("\\pard before\\par\\page" +
                RtfRow("\\trhdr\\trqc\\trpaddl150\\trpaddfl3\\trpaddr150\\trpaddfr3\\cellx3000", {"H"}) +
                RtfRow("\\trqc\\cellx3000", {"b"}) + "\\pard after\\par"));
  // Item 0 is the paragraph "before", so the table is item 1.
  TRPTableItemInfo* table = TableAt(1);
  ASSERT_NE(table, nullptr);
  // Two rows are read but only the first carries \trhdr, so the count is 1.
  EXPECT_EQ(table->HeadingRowCount, 1);
  EXPECT_EQ(Style->ParaStyles()->GetItem(table->ParaNo)->Alignment, rpaCenter);
  // The padding of four sides a row, averaged: 300 twips over 8 sides.
  EXPECT_EQ(table->CellPadding,
            static_cast<Longint>(std::nearbyint(300.0 / 8 * GetScreenPixelsPerInch() / 1440)));
  // No border and no spacing: the table draws none of its own.
  EXPECT_EQ(table->BorderWidth, 0);
  EXPECT_EQ(table->CellHSpacing, -1);
  // A page break read before the table goes before it.
  EXPECT_TRUE(table->GetPageBreakBefore());
}

// Each table takes the alignment its own rows give: a row alignment read before the table's first text,
// or before a table nested in it, is the table's; the next table starts without it.
TEST_F(RTFTableImport, RowAlignmentIsEachTablesOwn) {
  // The outer \trqr is read before the inner table begins, and the inner row's own definition
  // gives no alignment. The inner table must therefore come out left-aligned inside a
  // right-aligned one.
  const std::string nested =
      "\\trowd\\trqr\\cellx3000\\cellx6000\\pard\\intbl X\\par\\itap2 N\\nestcell{\\*\\nesttableprops"
      "\\trowd\\cellx1000\\nestrow}\\pard\\intbl\\itap1 Y\\cell Z\\cell\\row";
  const TRtfGridCase cases[] = {
      {"one centred row", RtfRow("\\trqc\\cellx3000", {"a"}), "center"},
      {"a right-aligned row around a nested table", nested, "right left"},
      {"a table after a centred one",
       RtfRow("\\trqc\\cellx3000", {"a"}) + "\\pard x\\par" + RtfRow("\\cellx3000", {"b"}), "center left"},
  };
  // A lambda cannot name itself, so it receives itself as the second argument. The return type is
  // written out because it cannot be deduced while the body already calls itself. A table's own
  // alignment comes before those of the tables in its cells, which gives "right left" for the
  // nested case.
  const auto alignments = [&](const TCustomRPData& d, const auto& self) -> std::string {
    std::string s;
    for (int i = 0; i < d.GetItemCount(); ++i)
      if (const auto* table = dynamic_cast<const TRPTableItemInfo*>(d.GetItem(i))) {
        const TRPAlignment a = Style->ParaStyles()->GetItem(table->ParaNo)->Alignment;
        s += std::string(s.empty() ? "" : " ") + (a == rpaCenter  ? "center"
                                                  : a == rpaRight ? "right"
                                                                  : "left");
        table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
          if (const std::string inner = self(*cell, self); !inner.empty()) s += " " + inner;
        });
      }
    return s;
  };
  for (const TRtfGridCase& c : cases) {
    Host->Clear();
    Import(RtfDoc(c.body));
    EXPECT_EQ(alignments(*Host, alignments), c.expected) << c.name;
  }
}

TEST_F(RTFTableImport, IgnoringTablesGivesParagraphs) {
  // With tables ignored, the end of a cell acts as the end of a paragraph, so the two cells and
  // the text after them become three paragraphs.
  Props.IgnoreTables = true;
  Import(RtfDoc(RtfRow("\\cellx2000\\cellx4000", {"A", "B"}) + "\\pard After\\par"));
  EXPECT_EQ(RtfDescribe(*Host), "A/B/After");
}

// ------------------------------------------------------------------------------------------ hostile streams

struct TRtfHostileCase {
  const char* name;
  std::string body;
  std::string texts;  // every text, in reading order
};

// Joins part(0) to part(n - 1), so the index can give each piece its own edge or text.
std::string RtfRepeat(int n, const std::function<std::string(int)>& part) {
  std::string s;
  for (int i = 0; i < n; ++i) s += part(i);
  return s;
}

TEST_F(RTFTableImport, HostileStreamsKeepEveryText) {
  // Texts are compared without separators, so these cases leave open how the text is spread over
  // cells and paragraphs and insist only that none is lost, doubled or moved. The empty fourth
  // cell of "more cells than cellx" therefore leaves no trace in "abc".
  const TRtfHostileCase cases[] = {
      {"itap 100", "\\pard\\intbl\\itap100 deep\\nestcell\\nestrow\\pard\\itap0 out\\par", "deepout"},
      {"non-ascending cellx", RtfRow("\\cellx4000\\cellx2000\\cellx2000\\cellx-5", {"a", "b", "c", "d"}),
       "abcd"},
      {"merge marks outside the table", RtfRow("\\clmrg\\clvmrg\\cellx2000\\clvmrg\\cellx4000", {"a", "b"}),
       "ab"},
      {"more cellx than cells", RtfRow("\\cellx1000\\cellx2000\\cellx3000", {"a"}) + "\\pard after\\par",
       "aafter"},
      {"more cells than cellx", RtfRow("\\cellx1000", {"a", "b", "c", ""}), "abc"},
      {"cells without any cellx", RtfRow("", {"a", "b"}), "ab"},
      {"a row left open at the end",
       RtfRow("\\cellx1000", {"a"}) + "\\trowd\\cellx1000\\pard\\intbl b\\cell c", "abc"},
      {"32-bit limits",
       RtfRow(
           "\\trleft-2147483648\\trgaph2147483647\\trspdl2147483647\\trspdfl3\\trpaddl2147483647\\trpaddfl3"
           "\\trbrdrl\\brdrs\\brdrw2147483647\\clbrdrl\\brdrs\\brdrw2147483647\\clwWidth2147483647"
           "\\cellx2147483647\\clwWidth-2147483648\\cellx-2147483648",
           {"a", "b"}),
       "ab"},
      {"a thousand rows adding edges",
       RtfRepeat(1000, [](int i) { return RtfRow("\\cellx" + std::to_string(10 + 3 * i), {"r"}); }),
       std::string(1000, 'r')},
      {"ten thousand small tables",
       RtfRepeat(10000, [](int) { return RtfRow("\\cellx1000", {"t"}) + "\\pard x\\par"; }),
       RtfRepeat(10000, [](int) { return std::string("tx"); })},
  };
  for (const TRtfHostileCase& c : cases) {
    Host->Clear();
    Import(RtfDoc(c.body));
    // Malformed table data is not an error of the import: the reader has to finish with Ok and
    // place what it can.
    EXPECT_EQ(Result, TRPRTFResult::Ok) << c.name;
    const TRtfWalk w = Walk();
    EXPECT_EQ(w.Text, c.texts) << c.name;
    EXPECT_EQ(w.Faults, "") << c.name;
    EXPECT_LE(w.Depth, rpMaxTableNesting) << c.name;
  }
}

TEST_F(RTFTableImport, TablesNestedPastTheCapPutTheirTextIntoTheDeepestCell) {
  // Forty levels, each a table of one cell and one row, the innermost holding the text.
  std::string body = "\\pard\\intbl\\itap40 deep";
  // A nested row gives its definition after its cells, so the innermost level is closed first.
  // Each turn ends the cell and row of one level and continues at the level around it; the last
  // turn, at level 2, leaves the stream at \itap1.
  for (int level = 40; level > 1; --level)
    body += "\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\\pard\\intbl\\itap" +
            std::to_string(level - 1) + " ";
  // Closes the one level the loop left open, the ordinary outer row, again with its definition
  // after the cell.
  body += "\\cell\\trowd\\cellx1000\\row\\pard after\\par";
  Import(RtfDoc(body));
  const TRtfWalk w = Walk();
  EXPECT_EQ(w.Text, "deepafter");
  EXPECT_EQ(w.Faults, "");
  // Equality shows that the levels up to the cap do become tables; an upper bound alone would also
  // pass if nesting were dropped altogether.
  EXPECT_EQ(w.Depth, rpMaxTableNesting);
  ASSERT_NE(TableAt(0), nullptr);
  EXPECT_EQ(TableAt(0)->GetNestedDepth(), rpMaxTableNesting);
}

TEST_F(RTFTableImport, RowsPastThePositionCapComeInAsParagraphsAfterTheTable) {
  // Every row adds a column: row n makes the table n x n, and 316 x 316 is the last within the cap.
  std::string body;
  // The edges are 3 twips apart because edges within one twip of each other count as one and would
  // add no column.
  for (int r = 0; r < 400; ++r)
    body += RtfRow("\\cellx" + std::to_string(10 + 3 * r), {"r" + std::to_string(r)});
  Import(RtfDoc(body + "\\pard end\\par"));
  TRPTableItemInfo* table = TableAt(0);
  ASSERT_NE(table, nullptr);
  // 316 x 316 is 99,856 positions, while one more row and column would make 317 x 317, or 100,489.
  EXPECT_EQ(table->Rows->Count(), 316);
  EXPECT_EQ(table->Rows->GetColCount(), 316);
  // The last row that fits has the furthest edge, so its single cell spans all the columns.
  EXPECT_EQ(table->GetCell(315, 0)->ColSpan, 316);
  // The positions right of each shorter row are one empty cell, not one each.
  EXPECT_EQ(table->GetCell(0, 1)->ColSpan, 315);
  int cells = 0;
  table->Rows->ForEachCell([&](TRPTableCellData*, int, int) { ++cells; });
  // One text cell for each of the 316 rows, and one empty cell for each row but the last, which
  // already reaches the right edge.
  EXPECT_EQ(cells, 316 + 315);
  EXPECT_EQ(Texts(*table->GetCell(315, 0)), "r315");
  std::string rest;
  for (int i = 1; i < Host->GetItemCount(); ++i) rest += Host->GetItemText(i) + "/";
  std::string expected;
  // Rows count from 0, so r315 is the last in the table and r316 to r399 follow as 84 paragraphs,
  // in their order and ahead of "end".
  for (int r = 316; r < 400; ++r) expected += "r" + std::to_string(r) + "/";
  EXPECT_EQ(rest, expected + "end/");
}

TEST_F(RTFTableImport, RowsPastTheColumnCapComeInAsParagraphsAfterTheTable) {
  // Every row brings 60 edges of its own: 17 rows make 1,020 columns, the 18th would pass 1,024.
  std::string body;
  for (int r = 0; r < 20; ++r) {
    std::string defs;
    // Edges of one row are 1200 twips apart and rows are shifted by 20, at most 380 for row 19, so
    // no two rows share an edge. At 17 rows the table has 17 x 1020 = 17,340 positions, far below
    // the position cap, so it is the column count that stops it.
    for (int c = 1; c <= 60; ++c) defs += "\\cellx" + std::to_string(c * 1200 + r * 20);
    body += RtfRow(defs, {"r" + std::to_string(r)});
  }
  Import(RtfDoc(body + "\\pard end\\par"));
  TRPTableItemInfo* table = TableAt(0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Rows->Count(), 17);
  EXPECT_EQ(table->Rows->GetColCount(), 1020);
  EXPECT_EQ(table->Rows->CheckInvariants(), "");
  std::string rest;
  for (int i = 1; i < Host->GetItemCount(); ++i) rest += Host->GetItemText(i) + "/";
  EXPECT_EQ(rest, "r17/r18/r19/end/");
  EXPECT_EQ(Walk().Faults, "");
}

TEST_F(RTFTableImport, TablesPastTheImportsPositionsComeInAsParagraphs) {
  // Tables of 99 rows, every row bringing 10 edges of its own and reaching the same right edge: row k
  // makes the table k x (10k + 1), 99 x 991 = 98,109 positions in all. Ten such tables leave 18,910 of
  // the import's 1,000,000: the eleventh gets 43 rows (18,533) and its other 56 come in as paragraphs.
  std::string table;
  for (int r = 0; r < 99; ++r) {
    std::string defs;
    // Row r has edges from 30 x (10r + 1) to 30 x (10r + 10). The highest is 29,700 in row 98,
    // still left of the shared edge at 40000, so 99 rows give 990 edges plus that one.
    for (int k = 1; k <= 10; ++k) defs += "\\cellx" + std::to_string(30 * (10 * r + k));
    table += RtfRow(defs + "\\cellx40000", {"r"});
  }
  std::string body;
  // The paragraph after each copy ends the table, so the next copy starts a new one instead of
  // adding rows to it.
  for (int t = 0; t < 11; ++t) body += table + "\\pard t" + std::to_string(t) + "\\par";
  Import(RtfDoc(body));
  std::string shapes;
  int paragraphs = 0;
  for (int i = 0; i < Host->GetItemCount(); ++i) {
    const AnsiString text = Host->GetItemText(i);
    if (const auto* t = dynamic_cast<const TRPTableItemInfo*>(Host->GetItem(i)))
      shapes += std::to_string(t->Rows->Count()) + "x" + std::to_string(t->Rows->GetColCount()) + " ";
    else if (text == "r")
      ++paragraphs;
    else if (!text.empty())
      shapes += text + " ";
  }
  std::string expected;
  for (int t = 0; t < 10; ++t) expected += "99x991 t" + std::to_string(t) + " ";
  // With 44 rows the eleventh table would need 44 x 441 = 19,404 positions, more than the 18,910
  // left; 43 x 431 = 18,533 still fits.
  EXPECT_EQ(shapes, expected + "43x431 t10 ");
  EXPECT_EQ(paragraphs, 56);
  const TRtfWalk w = Walk();
  // The loop above counts the paragraphs "r" without their place. The walk's text adds the order:
  // 99 times r before each label, also where the rows are split between table and paragraphs.
  EXPECT_EQ(w.Text, RtfRepeat(11, [](int t) { return std::string(99, 'r') + "t" + std::to_string(t); }));
  EXPECT_EQ(w.Faults, "");
}

}  // namespace
}  // namespace tk::test
