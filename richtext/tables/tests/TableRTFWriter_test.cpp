// Tables written as RTF: the keywords of rows and cell definitions, merged and nested cells, the layout
// the column edges come from, sizes at the limits; then our RTF as the office suite (its flat document
// XML) and unrtf read it, each run as its own process.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReader.h"
#include "richtext/formats/RTFReaderState.h"
#include "richtext/formats/RTFWriter.h"
#include "richtext/formats/tests/OfficeSuite.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/ImportedTables.h"
#include "richtext/tables/tests/WriterFixture.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::test {
namespace {

size_t Occurrences(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

// The numbers of every occurrence of the keyword (with its backslash) in order.
std::vector<long long> KeywordValues(const std::string& rtf, const std::string& keyword) {
  std::vector<long long> values;
  const std::regex re("\\" + keyword + "(-?[0-9]+)");
  for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), re); it != std::sregex_iterator(); ++it)
    values.push_back(std::stoll((*it)[1]));
  return values;
}

struct TableRTF : TTableWriterFixture {
  void SetUp() override {
    saved = ScreenPixelsPerInchOverride;
    ScreenPixelsPerInchOverride = 96;  // 15 twips per pixel
  }
  void TearDown() override { ScreenPixelsPerInchOverride = saved; }
  Longint saved = 0;

  std::string Rtf() {
    TMemoryStream s;
    EXPECT_TRUE(WriteRTF(Host.get(), &s, WideString(), 15, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                         clWindow, false));
    return Bytes(s);
  }

  // The right edge of column col in twips as the writer takes it from the table's screen layout.
  static long long EdgeTwips(const TRPTableItemInfo* t, int col) {
    const TRPTableItemFormattingInfo& info = *t->FormattingInfo;
    return std::llround((info.ColumnLefts.GetItem(col) + info.ColumnWidths.GetItem(col)) * 15.0 +
                        15.0 * t->CellHSpacing / 2);
  }
};

// One row with its keywords in the writer's order: the defaults of a new table but for the padding.
TEST_F(TableRTF, ARowIsAGroupOfItsDefinitionAndItsCells) {
  TRPTableItemInfo* t = AddTable(1, 2);
  t->CellBorderWidth = 1;
  const std::string rtf = Rtf();
  const size_t start = rtf.find("{\\trowd");
  ASSERT_NE(start, std::string::npos) << rtf;
  // (padding 1 + cell border 1) x 2 + spacing 2 = 6 pixels, half of it 45 twips.
  EXPECT_EQ(
      rtf.substr(start, rtf.find("\\clftsWidth1", start) - start),
      "{\\trowd\\trgaph45\\trleft0\\itap1\\trpaddl15\\trpaddt15\\trpaddr15\\trpaddb15\\trpaddfl3\\trpaddft3"
      "\\trpaddfr3\\trpaddfb3\\trspdl15\\trspdr15\\trspdfl3\\trspdfr3\\trspdt15\\trspdft3\\trspdb15\\trspdfb3"
      "\\trftsWidth1\\richpanetbw0");
  const std::string definition =
      "\\clftsWidth1\\richpanecbw0\\richpanecbh0\\clbrdrl\\brdrinset\\brdrw15"
      "\\clbrdrt\\brdrinset\\brdrw15\\clbrdrr\\brdrinset\\brdrw15\\clbrdrb\\brdrinset"
      "\\brdrw15\\clcbpat";
  EXPECT_EQ(Occurrences(rtf, definition), 2u) << rtf;
  EXPECT_EQ(KeywordValues(rtf, "\\cellx"), (std::vector<long long>{EdgeTwips(t, 0), EdgeTwips(t, 1)}));
  const size_t cells = rtf.find("\\pard\\intbl\\itap1{");
  ASSERT_NE(cells, std::string::npos);
  EXPECT_NE(rtf.find("0,0\\cell}{", cells), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("0,1\\cell}}\\pard\\intbl\\itap1\\row}", cells), std::string::npos) << rtf;
}

TEST_F(TableRTF, KeywordsFollowTheTablesAndCellsProperties) {
  struct Case {
    const char* Name;
    void (*Change)(TRPTableItemInfo*);
    std::vector<std::string> Present, Absent;
  };
  const Case cases[] = {
      {"a percent table and cell width",
       [](TRPTableItemInfo* t) {
         t->BestWidth = -50;
         t->GetCell(0, 0)->BestWidth = -25;
       },
       {"\\trwWidth2500\\trftsWidth2", "\\clwWidth1250\\clftsWidth2\\richpanecbw-25\\richpanecbh0",
        "\\richpanetbw-50"},
       {}},
      {"a pixel table width counts its borders",
       [](TRPTableItemInfo* t) {
         t->BestWidth = 300;
         t->BorderWidth = 2;
       },
       {"\\trwWidth4560\\trftsWidth3", "\\richpanetbw300"},
       {}},
      {"a pixel cell width travels in the own keyword alone",
       [](TRPTableItemInfo* t) {
         t->GetCell(0, 1)->BestWidth = 80;
         t->GetCell(0, 1)->BestHeight = 30;
       },
       {"\\clwWidth0\\richpanecbw80\\richpanecbh30", "\\trrh450"},
       {"\\clwWidth1200"}},
      {"or in twips when the table asks",
       [](TRPTableItemInfo* t) {
         t->GetCell(0, 1)->BestWidth = 80;
         t->Options.Include(rptoRTFSaveCellPixelBestWidth);
       },
       {"\\clwWidth1200\\clftsWidth3\\richpanecbw80"},
       {"\\clwWidth0"}},
      {"no row height, no borders at width 0", [](TRPTableItemInfo*) {}, {}, {"\\trrh", "brdr"}},
      {"a border with all sides hidden writes none",
       [](TRPTableItemInfo* t) {
         t->BorderWidth = 1;
         t->VisibleBorders.SetValues(/*left=*/false, /*top=*/false, /*right=*/false, /*bottom=*/false);
       },
       {},
       {"brdr"}},
      {"raised colours light the upper left",
       [](TRPTableItemInfo* t) {
         t->BorderWidth = 1;
         t->BorderStyle = rptbRaisedColor;
         t->BorderColor = clRed;
         t->BorderLightColor = clYellow;
       },
       // clYellow and clRed are entries 7 and 6 of the fixed colours.
       {"\\trbrdrl\\brdrs\\brdrw15\\brdrcf7\\trbrdrt\\brdrs\\brdrw15\\brdrcf7\\trbrdrr\\brdrs\\brdrw15\\brdrc"
        "f6"
        "\\trbrdrb\\brdrs\\brdrw15\\brdrcf6"},
       {}},
      {"heading rows, unsplittable rows, autofit",
       [](TRPTableItemInfo* t) {
         t->HeadingRowCount = 1;
         t->PrintOptions.Exclude(rptoRowsSplit);
         t->Options.Include(rptoRTFAllowAutofit);
       },
       {"\\trhdr", "\\trftsWidth1\\trautofit1", "\\trkeep\\trkeepfollow"},
       {}},
      {"a centred table paragraph centres the rows",
       [](TRPTableItemInfo* t) {
         t->GetDocument()->GetRPStyle()->ParaStyles()->GetItem(0)->Alignment = rpaCenter;
       },
       {"{\\trowd\\trqc\\trgaph"},
       {}},
      {"cell alignment and colour",
       [](TRPTableItemInfo* t) {
         t->GetCell(0, 0)->VAlign = rpcBottom;
         t->GetCell(0, 1)->VAlign = rpcMiddle;
         t->GetCell(0, 1)->SetColor(clLime);
       },
       {"\\clvertalb", "\\clcbpat4\\clvertalc"},
       {}},
      {"sizes at the limits saturate",
       [](TRPTableItemInfo* t) {
         t->BestWidth = INT_MIN;
         t->GetCell(0, 0)->BestWidth = INT_MIN;
         t->CellPadding = INT_MAX;
         t->CellHSpacing = INT_MAX;
       },
       {"\\trwWidth2147483647\\trftsWidth2", "\\clwWidth2147483647\\clftsWidth2", "\\trgaph2147483647",
        "\\trpaddl2147483647"},
       {"\\trwWidth-"}},
      {"a huge pixel table width saturates",
       [](TRPTableItemInfo* t) {
         t->BestWidth = INT_MAX;
         t->BorderWidth = INT_MAX;
       },
       {"\\trwWidth2147483647\\trftsWidth3"},
       {}},
  };
  for (const Case& c : cases) {
    Host->Clear();
    Style->ParaStyles()->GetItem(0)->Alignment = rpaLeft;
    TRPTableItemInfo* t = AddTable(1, 2);
    c.Change(t);
    const std::string rtf = Rtf();
    for (const std::string& s : c.Present)
      EXPECT_NE(rtf.find(s), std::string::npos) << c.Name << ": " << s << "\n" << rtf;
    for (const std::string& s : c.Absent)
      EXPECT_EQ(rtf.find(s), std::string::npos) << c.Name << ": " << s << "\n" << rtf;
  }
}

// A cell without a colour of its own in a table without one is written with the document's colour, which
// the colour table holds.
TEST_F(TableRTF, CellBackgroundsFallingBackToTheDocumentsColourAreInTheColourTable) {
  TRPTableItemInfo* t = AddTable(1, 2);
  t->SetColor(clNone);
  t->GetCell(0, 1)->SetColor(clLime);
  Style->Color = TColor(0x123456);  // none of the colours every colour table has
  const std::string rtf = Rtf();
  const size_t table = rtf.find("{\\colortbl");
  ASSERT_NE(table, std::string::npos) << rtf;
  std::vector<std::string> entries;
  std::istringstream list(rtf.substr(table + 10, rtf.find('}', table) - table - 10));
  for (std::string entry; std::getline(list, entry, ';');) entries.push_back(entry);
  std::vector<std::string> backgrounds;
  for (const long long index : KeywordValues(rtf, "\\clcbpat"))
    backgrounds.push_back(index >= 0 && index < static_cast<long long>(entries.size()) ? entries[index]
                                                                                       : "?");
  EXPECT_EQ(backgrounds, (std::vector<std::string>{"\\red86\\green52\\blue18", "\\red0\\green255\\blue0"}))
      << rtf;
}

TEST_F(TableRTF, MergedCellsHaveOneDefinition) {
  TRPTableItemInfo* t = AddTable(3, 3);
  t->Rows->MergeCells(0, 0, 2, 1, false, true);  // (0,0) over two columns
  t->Rows->MergeCells(1, 2, 1, 2, false, true);  // (1,2) over two rows
  ASSERT_EQ(Shape(*t->Rows), "1x2 . c|c c 2x1|c c .");
  const std::string rtf = Rtf();
  std::vector<std::string> rows;
  for (size_t p = rtf.find("{\\trowd"); p != std::string::npos; p = rtf.find("{\\trowd", p + 1))
    rows.push_back(rtf.substr(p, rtf.find("\\row}", p) - p));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(KeywordValues(rows[0], "\\cellx"), (std::vector<long long>{EdgeTwips(t, 1), EdgeTwips(t, 2)}));
  EXPECT_EQ(Occurrences(rows[0], "\\cell}"), 2u);
  EXPECT_EQ(Occurrences(rows[0], "\\clvm"), 0u);
  EXPECT_EQ(Occurrences(rows[1], "\\clvmgf"), 1u);
  EXPECT_EQ(Occurrences(rows[2], "\\clvmrg"), 1u);
  EXPECT_EQ(KeywordValues(rows[2], "\\cellx"),
            (std::vector<long long>{EdgeTwips(t, 0), EdgeTwips(t, 1), EdgeTwips(t, 2)}));
  // The covered position keeps its cell's look and gets an empty group.
  EXPECT_NE(rows[2].find("\\clvmrg\\clcbpat"), std::string::npos) << rows[2];
  EXPECT_NE(rows[2].find("2,1\\cell}{\\cell}}"), std::string::npos) << rows[2];
  EXPECT_EQ(rows[2].find("\\richpanecbw", rows[2].find("\\clvmrg")), std::string::npos) << rows[2];
}

TEST_F(TableRTF, ATableInACellIsANestedTable) {
  TRPTableItemInfo* outer = AddTable(1, 2);
  TRPTableCellData* cell = outer->GetCell(0, 1);
  AddTable(2, 1, cell);
  const std::string rtf = Rtf();
  const size_t nested = rtf.find("{\\*\\nesttableprops\\trowd\\trgaph");
  ASSERT_NE(nested, std::string::npos) << rtf;
  EXPECT_EQ(Occurrences(rtf, "{\\*\\nesttableprops"), 2u);
  EXPECT_EQ(Occurrences(rtf, "\\nestcell}"), 2u);
  EXPECT_EQ(Occurrences(rtf, "\\nestrow}"), 2u);
  EXPECT_EQ(Occurrences(rtf, "\\row}"), 1u);
  EXPECT_NE(rtf.find("\\itap2", nested), std::string::npos);
  EXPECT_NE(rtf.find("\\pard\\intbl\\itap2{"), std::string::npos);
  EXPECT_NE(rtf.find("1,0\\nestcell}"), std::string::npos) << rtf;
  // The nested rows lie inside the outer cell's group, before the outer row ends; each row's cells come
  // before its definition, outside the destination that readers without nested tables skip.
  EXPECT_LT(rtf.rfind("\\nestrow}"), rtf.find("\\row}"));
  EXPECT_LT(rtf.find("1,0\\nestcell}"), rtf.rfind("{\\*\\nesttableprops"));
  EXPECT_GT(rtf.find("1,0\\nestcell}"), rtf.find("{\\*\\nesttableprops"));
  EXPECT_EQ(Occurrences(rtf, "\\nestrow}{\\nonesttables\\par}"), 2u);
}

TEST_F(TableRTF, ColumnEdgesComeFromAFreshLayout) {
  // Never laid out: laid out in 600 pixels first.
  TRPTableItemInfo* t = AddTable(1, 2);
  t->BestWidth = -100;
  ASSERT_EQ(t->FormattingInfo->TableWidth, 0);
  std::string rtf = Rtf();
  EXPECT_EQ(t->FormattingInfo->TableWidth, 600);
  EXPECT_EQ(KeywordValues(rtf, "\\cellx"), (std::vector<long long>{EdgeTwips(t, 0), EdgeTwips(t, 1)}));

  // A change waiting: the first column's new width shows.
  t->GetCell(0, 0)->BestWidth = 200;
  t->SetChangedFlag();
  rtf = Rtf();
  EXPECT_EQ(t->FormattingInfo->ColumnWidths.GetItem(0), 200);
  EXPECT_EQ(KeywordValues(rtf, "\\cellx")[0], EdgeTwips(t, 0));

  // A grid grown without the change bit: the layout's lists are too short for it until laid out again.
  t->Rows->Reset(2, 3);
  rtf = Rtf();
  EXPECT_EQ(t->FormattingInfo->ColumnLefts.Count(), 3);
  const std::vector<long long> edges = KeywordValues(rtf, "\\cellx");
  ASSERT_EQ(edges.size(), 6u);
  EXPECT_LT(edges[0], edges[1]);
  EXPECT_LT(edges[1], edges[2]);
  EXPECT_EQ(edges[2], EdgeTwips(t, 2));
}

// The writer's first-paragraph bit: what follows a table starts without a \par, also after an empty table.
TEST_F(TableRTF, TextAfterATableStartsItsOwnParagraph) {
  for (const bool empty : {false, true}) {
    Host->Clear();
    Host->AddText("before", 0, 0);
    TRPTableItemInfo* t = AddTable(1, 1);
    if (empty) t->Rows->Reset(0, 0);
    Host->AddText("after", 0, 0);
    const std::string rtf = Rtf();
    EXPECT_EQ(Occurrences(rtf, "\\par "), 1u) << rtf;  // before the table only
    EXPECT_EQ(Occurrences(rtf, "\\trowd"), empty ? 0u : 1u);
    EXPECT_NE(rtf.find("after}"), std::string::npos) << rtf;
  }
}

#ifndef _WIN32
std::string RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string WriteTempFile(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}
#endif

// The document the second readers get: text, a 2 x 3 table with cells merged both ways, a table nested in
// a cell, text after it.
struct TableRTFReaders : TableRTF {
  TRPTableItemInfo* Outer = nullptr;
  TRPTableItemInfo* Inner = nullptr;
  void Fill() {
    Host->AddText("Before", 0, 0);
    Outer = AddTable(2, 3);
    Outer->GetCell(0, 0)->BestWidth = 100;
    Outer->GetCell(0, 2)->BestWidth = 200;
    Outer->Rows->MergeCells(0, 0, 2, 1, false, false);  // "0,0" over two columns
    Outer->Rows->MergeCells(0, 2, 1, 2, false, false);  // "0,2" over two rows
    Inner = AddTable(1, 2, Outer->GetCell(1, 0));
    Inner->GetCell(0, 0)->SetItemText(0, "in0");
    Inner->GetCell(0, 1)->SetItemText(0, "in1");
    Host->AddText("After", 0, 0);
  }
};

// Our RTF reader at every row's end: the row's nesting level and its cells' right edges, vertical merge
// marks (1 first, 2 continued) and own best widths, as the writer wrote them.
class TRowRecorder : public TObject {
 public:
  TRPRTFReader Reader{nullptr};
  std::vector<std::string> Rows;
  TRowRecorder() { Reader.OnTable = {this, &TRowRecorder::Table}; }

 private:
  void Table(TRPRTFReader* reader, TRPRTFTableEventKind kind) {
    if (kind != rpf_tbl_RowEnd) return;
    std::string s = "L" + std::to_string(reader->State().ParaProps.NestingLevel) + ":";
    for (const TRPRTFCellProperties& cell : reader->State().RowProps().Cells)
      s += " " + std::to_string(cell.RightBoundary) + (cell.VMerge ? "v" + std::to_string(cell.VMerge) : "") +
           " w" + std::to_string(cell.BestWidth);
    Rows.push_back(s);
  }
};

TEST_F(TableRTFReaders, OurReaderSeesEveryRowWithItsCells) {
  Fill();
  const std::string rtf = Rtf();
  TRowRecorder rec;
  TMemoryStream stream;
  stream.Write(rtf.data(), static_cast<Longint>(rtf.size()));
  stream.SetPosition(0);
  ASSERT_EQ(rec.Reader.ReadFromStream(&stream), TRPRTFResult::Ok);
  const auto edge = [](const TRPTableItemInfo* t, int col) { return std::to_string(EdgeTwips(t, col)); };
  EXPECT_EQ(rec.Rows,
            (std::vector<std::string>{
                "L1: " + edge(Outer, 1) + " w100 " + edge(Outer, 2) + "v1 w200",
                "L2: " + edge(Inner, 0) + " w0 " + edge(Inner, 1) + " w0",
                "L1: " + edge(Outer, 0) + " w0 " + edge(Outer, 1) + " w0 " + edge(Outer, 2) + "v2 w0",
            }));
}

// Our own import reads the written tables back to the grids, spans and sizes they were written from.
TEST_F(TableRTFReaders, OurImportGivesBackTheSameTables) {
  Fill();
  Outer->GetCell(1, 1)->BestHeight = 40;
  const std::string rtf = Rtf();
  TOwned<THostDoc> back{MakeHost()};
  ASSERT_EQ(ImportRtfText(rtf, back.get()), TRPRTFResult::Ok);
  EXPECT_EQ(RtfDescribe(*back), RtfDescribe(*Host));
  const auto sizes = [](const TRPTableItemInfo* t) {
    std::string s;
    for (int r = 0; r < t->Rows->Count(); ++r)
      for (int c = 0; c < t->Rows->GetColCount(); ++c)
        if (const TRPTableCellData* cell = t->GetCell(r, c))
          s += std::to_string(r) + "," + std::to_string(c) + ": " + std::to_string(cell->ColSpan) + "x" +
               std::to_string(cell->RowSpan) + " w" + std::to_string(cell->BestWidth) + " h" +
               std::to_string(cell->BestHeight) + "; ";
    return s;
  };
  const auto* outerBack = dynamic_cast<const TRPTableItemInfo*>(back->GetItem(1));
  ASSERT_NE(outerBack, nullptr);
  EXPECT_EQ(sizes(outerBack), sizes(Outer));
  const TRPTableCellData* holder = outerBack->GetCell(1, 0);
  const TRPTableItemInfo* innerBack = nullptr;
  for (int i = 0; i < holder->GetItemCount() && !innerBack; ++i)
    innerBack = dynamic_cast<const TRPTableItemInfo*>(holder->GetItem(i));
  ASSERT_NE(innerBack, nullptr);
  EXPECT_EQ(sizes(innerBack), sizes(Inner));
}

TEST_F(TableRTFReaders, TheOfficeSuiteSeesTheSameTables) {
#ifdef _WIN32
  GTEST_SKIP() << "the office suite runs on the host only";
#else
  Fill();
  const std::string rtf = Rtf();
  const std::map<std::string, std::string> converted =
      ConvertWithOffice("table_rtf_office", {{"t.rtf", rtf}}, "fodt");
  ASSERT_FALSE(converted.empty() || converted.at("t.rtf").empty()) << "the office suite converted nothing";
  const char* data = std::getenv("ZELMO_TEST_DATA");
  ASSERT_NE(data, nullptr);
  const std::string fodt = WriteTempFile("table_rtf_office.fodt", converted.at("t.rtf"));
  const std::string features = RunCommand("python3 '" + std::string(data) + "/odf_tables.py' '" + fodt + "'");
  std::remove(fodt.c_str());
  // Per table: its columns' widths in twips, then per row its cells (text, column and row spans, a
  // table inside; "covered" for a position a merged cell covers); the nested table follows the outer one.
  std::istringstream lines(features);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 6u) << features;
  // Merging joined the merged cells' texts.
  EXPECT_EQ(got[1], "row: [0,0/0,1] 2x1 | covered | [0,2/1,2] 1x2") << features;
  EXPECT_EQ(got[2], "row: [1,0 +table] 1x1 | [1,1] 1x1 | covered") << features;
  EXPECT_EQ(got[4], "row: [in0] 1x1 | [in1] 1x1") << features;
  EXPECT_EQ(got[5], "text: Before | After") << features;
  // Column widths within two pixels of the edges we wrote.
  std::istringstream widths(got[0].substr(got[0].find(':') + 1));
  for (int c = 0; c < 3; ++c) {
    long long w = 0;
    ASSERT_TRUE(widths >> w) << got[0];
    const long long ours = EdgeTwips(Outer, c) - (c == 0 ? 0 : EdgeTwips(Outer, c - 1));
    EXPECT_NEAR(w, ours, 30) << "column " << c << ": " << got[0];
  }
#endif
}

// Tables one right after another, at the top and in a cell: each stays a table of its own in our import
// and in the office suite's reading.
struct AdjacentTables : TableRTFReaders {
  void Fill() {
    Host->AddText("Before", 0, 0);
    AddTable(1, 2);
    AddTable(2, 1);
    TRPTableItemInfo* outer = AddTable(1, 1);
    AddTable(1, 1, outer->GetCell(0, 0));
    AddTable(1, 2, outer->GetCell(0, 0));
    Host->AddText("After", 0, 0);
  }
};

TEST_F(AdjacentTables, OurImportReadsEachTableApart) {
  Fill();
  TOwned<THostDoc> back{MakeHost()};
  ASSERT_EQ(ImportRtfText(Rtf(), back.get()), TRPRTFResult::Ok);
  // An empty paragraph parts each pair.
  EXPECT_EQ(RtfDescribe(*back), "Before/[c c:0,0;0,1]//[c|c:0,0|1,0]//[c:0,0/[c:0,0]//[c c:0,0;0,1]]/After");
}

TEST_F(AdjacentTables, TheOfficeSuiteReadsEachTableApart) {
#ifdef _WIN32
  GTEST_SKIP() << "the office suite runs on the host only";
#else
  Fill();
  const std::map<std::string, std::string> converted =
      ConvertWithOffice("adjacent_tables_office", {{"t.rtf", Rtf()}}, "fodt");
  ASSERT_FALSE(converted.empty() || converted.at("t.rtf").empty()) << "the office suite converted nothing";
  const char* data = std::getenv("ZELMO_TEST_DATA");
  ASSERT_NE(data, nullptr);
  const std::string fodt = WriteTempFile("adjacent_tables_office.fodt", converted.at("t.rtf"));
  const std::string features = RunCommand("python3 '" + std::string(data) + "/odf_tables.py' '" + fodt + "'");
  std::remove(fodt.c_str());
  std::vector<std::string> rows;
  std::istringstream lines(features);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("row: ", 0) == 0) rows.push_back(line.substr(5));
  // The three tables at the top in order, then the two in the last one's cell.
  EXPECT_EQ(Occurrences(features, "columns:"), 5u) << features;
  EXPECT_EQ(rows, (std::vector<std::string>{"[0,0] 1x1 | [0,1] 1x1", "[0,0] 1x1", "[1,0] 1x1",
                                            "[0,0 +table] 1x1", "[0,0] 1x1", "[0,0] 1x1 | [0,1] 1x1"}))
      << features;
#endif
}

TEST_F(TableRTFReaders, UnrtfReadsTheCellTextsInOrder) {
#ifdef _WIN32
  GTEST_SKIP() << "unrtf runs on the host only";
#else
  Fill();
  const std::string path = WriteTempFile("table_rtf_unrtf.rtf", Rtf());
  const std::string text = RunCommand("unrtf --text '" + path + "' 2>/dev/null");
  std::remove(path.c_str());
  const size_t dashes = text.find("-----------------\n");
  ASSERT_NE(dashes, std::string::npos) << text;
  std::vector<std::string> words;
  std::istringstream in(text.substr(dashes + 18));
  for (std::string w; in >> w;) words.push_back(w);
  EXPECT_EQ(words, (std::vector<std::string>{"Before", "0,0", "0,1", "0,2", "1,2", "1,0", "in0", "in1", "1,1",
                                             "After"}))
      << text;
#endif
}

}  // namespace
}  // namespace tk::test
