// Tables written as HTML: the table, tr and td elements with their attributes as Python's html.parser
// reads them (run as its own process), the quoting the raw page shows, and whole pages in the tag and CSS
// forms that xmllint and tidy accept.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/tests/HTMLChecks.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/WriterFixture.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Rect.h"

namespace tk::test {
namespace {

// The parser's lines of the page's tables, or "fault: ..." when it does not parse cleanly.
std::string ParsedTables(const std::string& page) {
#ifdef _WIN32
  // Both tests that call this check kHostTools first, so this text is not compared with anything
  // on Windows.
  return "<skipped>";
#else
  // The checker script is found through the source directory in the environment. When that is not
  // set, the returned fault makes the comparison fail with its reason.
  const char* dir = std::getenv("ZELMO_SOURCE_DIR");
  if (!dir) return "fault: no ZELMO_SOURCE_DIR";
  const std::string path = ::testing::TempDir() + "table_html_writer_page.html";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Python opens it. Binary mode keeps the line ends as the writer made them.
  std::ofstream(path, std::ios::binary) << page;
  // The quotes keep paths with spaces whole, and 2>&1 brings Python's error messages into the
  // captured output, where the fault text can show them.
  const std::string command = "python3 '" + std::string(dir) +
                              "/richtext/formats/tests/data/html_check.py' '" + path + "' --tables 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  // Testing pipe first skips the loop when popen failed. Otherwise it reads until the script
  // closes its output, before pclose waits for it to end.
  for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // A failed popen becomes -1, which takes the same path as a script that exits with an error.
  const int status = pipe ? pclose(pipe) : -1;
  std::remove(path.c_str());
  return status == 0 ? out : "fault: " + out;
#endif
}

#ifdef _WIN32
// A constant instead of conditional blocks in the tests keeps their code compiled on both
// platforms.
constexpr bool kHostTools = false;
#else
constexpr bool kHostTools = true;
#endif

struct TableHTML : TTableWriterFixture {
  std::string Page(Word options, bool css) {
    TMemoryStream s;
    const bool ok = css ? WriteHTMLWithCSS(Host.get(), &s, "", "T", options, clNone, TRect(), "", "", "")
                        : WriteHTML(Host.get(), &s, "", "T", options, clNone, TRect());
    // The function returns a value, so it cannot use an ASSERT macro, which returns without one; a
    // failed write is reported and the bytes are still returned.
    EXPECT_TRUE(ok);
    return Bytes(s);
  }
  // The table element alone as the writer writes it.
  std::string TableHtml(TRPTableItemInfo* t, Word options, bool css) {
    TMemoryStream s;
    // The writer is given the table's item number in Host, so t has to be an item of Host itself
    // and not of a cell.
    t->SaveToHTML(&s, Host.get(), Host->FindItemNo(t), "", "", options, css);
    return Bytes(s);
  }
};

TEST_F(TableHTML, AttributesFollowTheTableAndItsCells) {
  struct Case {
    const char* Name;
    // A plain function pointer, so the lambdas in the table of cases cannot capture anything and
    // reach the table through their argument.
    void (*Change)(TRPTableItemInfo*);
    Word Options;
    // An empty string means that the parsed form is not compared and only the raw text is checked.
    std::string Parsed;                        // html.parser's lines
    std::vector<std::string> Present, Absent;  // in the raw text
  };
  const Case cases[] = {
      {"defaults: padding 1, spacing 2, no width, no valign, no bgcolor in cells",
       [](TRPTableItemInfo*) {},
       0,
       "table border=0 cellpadding=1 cellspacing=2 bgcolor=#ffffff\ntr valign=top\ntd: 0,0\ntd: 0,1\n"
       "tr valign=top\ntd: 1,0\ntd: 1,1\n",
       {},
       {" width=", "<td valign", "<td bgcolor"}},
      {"a percent width quoted also without XHTML, padding 0 written, spacing 2.5 to 2",
       [](TRPTableItemInfo* t) {
         t->BestWidth = -80;
         t->CellPadding = 0;
         // HTML has one cellspacing for both directions. The spacings 3 and 2 average 2.5 and are
         // written as 2.
         t->CellHSpacing = 3;
         t->CellVSpacing = 2;
       },
       0,
       "",
       {"<table width=\"80%\" border=0 cellpadding=0 cellspacing=2"},
       {}},
      {"a pixel width bare, quoted with XHTML",
       [](TRPTableItemInfo* t) { t->BestWidth = 400; },
       rphsoXhtml,
       "",
       {"<table width=\"400\""},
       {}},
      {"a pixel width bare",
       [](TRPTableItemInfo* t) { t->BestWidth = 400; },
       0,
       "",
       {"<table width=400 "},
       {}},
      {"merged cells get their spans; cell sizes, alignment and an own colour",
       [](TRPTableItemInfo* t) {
         // The arguments are row, column, column span and row span: the two cells of the first row
         // become one, which the parser shows as colspan=2 holding both texts.
         t->Rows->MergeCells(0, 0, 2, 1, false, false);
         t->GetCell(1, 0)->BestWidth = -30;
         t->GetCell(1, 0)->BestHeight = 40;
         t->GetCell(1, 1)->VAlign = rpcBottom;
         t->GetCell(1, 1)->SetColor(clRed);
         // Without a default alignment the second row writes a bare tr, while the first keeps
         // valign=top.
         t->Rows->GetRow(1)->DefaultVAlign = rpcVDefault;
       },
       0,
       "table border=0 cellpadding=1 cellspacing=2 bgcolor=#ffffff\ntr valign=top\ntd colspan=2: 0,0 "
       "0,1\ntr\n"
       "td width=30% height=40: 1,0\ntd valign=bottom bgcolor=#ff0000: 1,1\n",
       {},
       {"rowspan"}},
      {"a cell of the table's own colour writes none",
       [](TRPTableItemInfo* t) { t->GetCell(0, 0)->SetColor(clWindow); },
       0,
       "",
       {},
       {"<td bgcolor"}},
      {"raised colours: light before dark",
       [](TRPTableItemInfo* t) {
         t->BorderStyle = rptbRaisedColor;
         t->BorderColor = clRed;
         t->BorderLightColor = clYellow;
       },
       0,
       "",
       {"bordercolorlight=\"#ffff00\" bordercolordark=\"#ff0000\""},
       {}},
      {"an empty cell holds a line break",
       [](TRPTableItemInfo* t) { t->GetCell(0, 0)->SetItemText(0, ""); },
       0,
       "",
       {"<td><br>\r\n</td>"},
       {}},
      {"closed with XHTML",
       [](TRPTableItemInfo* t) { t->GetCell(0, 0)->SetItemText(0, ""); },
       rphsoXhtml,
       "",
       {"<td><br />\r\n</td>"},
       {}},
  };
  for (const Case& c : cases) {
    Host->Clear();
    TRPTableItemInfo* t = AddTable(2, 2);
    c.Change(t);
    const std::string html = TableHtml(t, c.Options, false);
    // The parsed comparison needs Python, but the raw checks below run on every platform.
    if (!c.Parsed.empty() && kHostTools) {
      EXPECT_EQ(ParsedTables(html), c.Parsed) << c.Name << "\n" << html;
    }
    for (const std::string& s : c.Present)
      EXPECT_NE(html.find(s), std::string::npos) << c.Name << ": " << s << "\n" << html;
    for (const std::string& s : c.Absent)
      EXPECT_EQ(html.find(s), std::string::npos) << c.Name << ": " << s << "\n" << html;
  }
}

// The CSS form: declarations without braces, lengths with units, one style attribute per element.
TEST_F(TableHTML, TheCssFormIsValidCss) {
  struct Case {
    const char* Name;
    void (*Change)(TRPTableItemInfo*);
    bool UseCss;
    Word Options;
    std::vector<std::string> Present, Absent;
  };
  const Case cases[] = {
      {"a borderless table with cell borders cuts its own border in its style",
       [](TRPTableItemInfo* t) { t->CellBorderWidth = 1; },
       true,
       0,
       {"<table border=1 cellpadding=1 cellspacing=2 style=\"border-width: 0px; background-color: "
        "#ffffff;\">"},
       {}},
      {"cell border widths with their unit",
       [](TRPTableItemInfo* t) {
         t->BorderWidth = 2;
         t->CellBorderWidth = 2;
       },
       true,
       0,
       {"<td style=\"border-width: 2px; border-style: inset;\">"},
       {}},
      {"no cell border width for equal widths of 1",
       [](TRPTableItemInfo* t) {
         // A nonzero border attribute on the table already gives its cells borders of 1 pixel in
         // HTML, so only the border style has to be written.
         t->BorderWidth = 1;
         t->CellBorderWidth = 1;
       },
       true,
       0,
       {"<td style=\"border-style: inset;\">"},
       {"border-width"}},
      {"negative spacing collapses the borders",
       [](TRPTableItemInfo* t) {
         // A negative cellspacing is not valid in the attribute, so it is written as 0 and the
         // style collapses the borders instead.
         t->CellHSpacing = -1;
         t->CellVSpacing = -1;
       },
       true,
       0,
       {"border-collapse: collapse;", "cellspacing=0"},
       {"cellspacing=-"}},
      {"cell sizes in the style with XHTML, with units",
       [](TRPTableItemInfo* t) {
         // With XHTML these sizes go into the style, and the width attribute must be gone so that
         // the size is not given twice.
         t->GetCell(0, 0)->BestWidth = 120;
         t->GetCell(0, 0)->BestHeight = 30;
         t->GetCell(0, 1)->BestWidth = -40;
       },
       true,
       rphsoXhtml,
       {"style=\"width: 120px; height: 30px;\"", "style=\"width: 40%;\""},
       {" width=\"120\""}},
      {"hidden sides and an own cell colour",
       [](TRPTableItemInfo* t) {
         t->BorderWidth = 1;
         // Only the two hidden sides are written as none; the top and right keep the border the
         // table has.
         t->VisibleBorders.SetValues(/*left=*/false, /*top=*/true, /*right=*/true, /*bottom=*/false);
         t->GetCell(0, 0)->SetColor(clRed);
       },
       true,
       0,
       {"border-bottom: none; border-left: none;", " background-color: #ff0000;\">"},
       {}},
      {"the CSS form of the tags forced by option without the page's CSS",
       [](TRPTableItemInfo* t) {
         t->BorderStyle = rptbColor;
         t->BorderColor = clRed;
       },
       false,
       0x0080,
       {"bordercolor=\"#ff0000\"", "<table border=0 cellpadding=1 bordercolor"},
       {"border-color:"}},
  };
  for (const Case& c : cases) {
    Host->Clear();
    TRPTableItemInfo* t = AddTable(2, 2);
    c.Change(t);
    const std::string html = TableHtml(t, c.Options, c.UseCss);
    for (const std::string& s : c.Present)
      EXPECT_NE(html.find(s), std::string::npos) << c.Name << ": " << s << "\n" << html;
    for (const std::string& s : c.Absent)
      EXPECT_EQ(html.find(s), std::string::npos) << c.Name << ": " << s << "\n" << html;
    // A style attribute takes bare declarations; braces belong to rules in a style sheet and would
    // make it invalid.
    EXPECT_EQ(html.find("{"), std::string::npos) << c.Name << "\n" << html;
    // The pattern cannot cross a closing angle bracket, so it matches only when one tag carries
    // two style attributes, which XML forbids.
    EXPECT_FALSE(std::regex_search(html, std::regex("<[^>]* style=[^>]* style="))) << c.Name << "\n" << html;
  }
}

// Whole pages with a merged, coloured and nested table pass xmllint (XHTML) and tidy (HTML), and the
// parser finds the nested table inside its cell.
TEST_F(TableHTML, WholePagesPassTheCheckers) {
  Host->AddText("Before", 0, 0);
  TRPTableItemInfo* t = AddTable(2, 3);
  t->BorderWidth = 1;
  t->CellBorderWidth = 1;
  t->BestWidth = -90;
  t->Rows->MergeCells(0, 0, 2, 1, false, false);
  // Column span 1 and row span 2: the third column becomes one cell. With the merge above, the
  // second row keeps cells of its own only at (1,0) and (1,1).
  t->Rows->MergeCells(0, 2, 1, 2, false, false);
  t->GetCell(1, 1)->SetColor(clYellow);
  t->GetCell(1, 1)->VAlign = rpcMiddle;
  t->GetCell(1, 1)->SetItemText(0, "");
  // The inner table goes into the cell after its text 1,0, so the parser lists it, indented, under
  // that cell.
  TRPTableItemInfo* inner = AddTable(1, 2, t->GetCell(1, 0));
  inner->GetCell(0, 1)->BestWidth = 50;
  Host->AddText("After", 0, 0);
  // This must stay ahead of the comparisons below, all of which start external programs.
  if (!kHostTools) GTEST_SKIP() << "the checkers run on the host only";
  const std::string parsed =
      "table width=90% border=1 cellpadding=1 cellspacing=2 bgcolor=#ffffff\ntr valign=top\n"
      "td colspan=2: 0,0 0,1\ntd rowspan=2: 0,2 1,2\ntr valign=top\ntd: 1,0\n"
      "  table border=0 cellpadding=1 cellspacing=2 bgcolor=#ffffff\n  tr valign=top\n  td: 0,0\n"
      "  td width=50: 0,1\ntd valign=middle bgcolor=#ffff00: \n";
  EXPECT_EQ(ParsedTables(Page(0, false)), parsed);
  // HTML pages go to tidy and XHTML pages to xmllint, each with and without CSS; an empty result
  // means the tool had no complaint.
  EXPECT_EQ(Tidy(Page(0, false)), "");
  EXPECT_EQ(Tidy(Page(0, true)), "");
  EXPECT_EQ(Xmllint(Page(rphsoXhtml, false)), "");
  EXPECT_EQ(Xmllint(Page(rphsoXhtml, true)), "");
  EXPECT_EQ(Xmllint(Page(rphsoXhtml | rphsoInlineCSS, true)), "");
}

}  // namespace
}  // namespace tk::test
