// RTF import of tables another word processor wrote: small HTML sources are converted to RTF by the office
// suite run headless as its own process, and the import must give the grids the sources hold (merged
// cells, nesting, rows whose column edges differ, cell colours and vertical alignment). Compared by
// features, never whole files.
#include <gtest/gtest.h>

#include "richtext/formats/tests/OfficeSuite.h"
#include "richtext/tables/tests/ImportedTables.h"

namespace tk::test {
namespace {

#ifndef _WIN32

// One table a file, so that each grid is read on its own.
const std::map<std::string, std::string>& OfficeTableSources() {
  static const std::map<std::string, std::string> sources = {
      {"merged.html",
       "<table border=\"1\"><tr><td colspan=\"2\">A</td><td rowspan=\"2\">C</td></tr>"
       "<tr><td>D</td><td>E</td></tr></table>"},
      {"nested.html",
       "<table border=\"1\"><tr><td>X<table border=\"1\"><tr><td>N1</td><td>N2</td></tr>"
       "</table></td><td>Y</td></tr></table>"},
      {"edges.html",
       "<table border=\"1\"><tr><td colspan=\"2\">p</td><td>q</td></tr>"
       "<tr><td>r</td><td colspan=\"2\">s</td></tr></table>"},
      {"heading.html",
       "<table border=\"1\"><thead><tr><th>H1</th><th>H2</th></tr></thead>"
       "<tbody><tr><td>a</td><td>b</td></tr></tbody></table>"},
      {"short.html",
       "<table border=\"1\"><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr>"
       "<tr><td colspan=\"2\">e</td></tr></table>"},
      {"look.html",
       "<table border=\"1\"><tr><td bgcolor=\"#ff0000\" valign=\"bottom\">red</td>"
       "<td bgcolor=\"#00ff00\" valign=\"middle\">green</td><td valign=\"top\">plain</td></tr></table>"},
  };
  return sources;
}

// The RTF the office suite writes for each source, by source name; empty when it could not run.
std::map<std::string, std::string> OfficeTableRTF() {
  std::map<std::string, std::string> html;
  for (const auto& [name, table] : OfficeTableSources())
    html[name] = "<html><head><meta charset=\"utf-8\"></head><body>" + table + "<p>after</p></body></html>";
  return ConvertWithOffice("rtf_tables_office", html, "rtf", "HTML (StarWriter)");
}

struct RTFTableImportOffice : TGridFixture {
  // The file imported into the emptied host document; the first table in it.
  TRPTableItemInfo* Import(const std::string& rtf) {
    Host->Clear();
    EXPECT_EQ(ImportRtfText(rtf, Host.get()), TRPRTFResult::Ok);
    for (int i = 0; i < Host->GetItemCount(); ++i)
      if (auto* table = dynamic_cast<TRPTableItemInfo*>(Host->GetItem(i))) return table;
    return nullptr;
  }
};

TEST_F(RTFTableImportOffice, TablesTheOfficeSuiteWroteGiveTheSourcesGrids) {
  std::map<std::string, std::string> rtf = OfficeTableRTF();
  ASSERT_FALSE(rtf.empty()) << "the office suite gave no RTF";
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"merged.html", "[1x2 . 2x1|c c .:A;C|D;E]/after"},
      {"nested.html", "[c c:X/[c c:N1;N2];Y]/after"},
      {"edges.html", "[1x2 . c|c 1x2 .:p;q|r;s]/after"},
      {"heading.html", "[c c|c c:H1;H2|a;b]/after"},
      {"look.html", "[c c c:red;green;plain]/after"},
      {"short.html", "[c c c|c 1x2 .|1x2 . c:a;b;c|d;|e;]/after"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(rtf[c.name].empty()) << c.name;
    ASSERT_NE(Import(rtf[c.name]), nullptr) << c.name;
    EXPECT_EQ(RtfDescribe(*Host), c.expected) << c.name;
    TRtfWalk walk;
    walk.Walk(*Host, 0);
    EXPECT_EQ(walk.Faults, "") << c.name;
  }

  TRPTableItemInfo* look = Import(rtf["look.html"]);
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->GetCell(0, 0)->Color, TColor(0x0000FF));
  EXPECT_EQ(look->GetCell(0, 0)->VAlign, rpcBottom);
  EXPECT_EQ(look->GetCell(0, 1)->Color, TColor(0x00FF00));
  EXPECT_EQ(look->GetCell(0, 1)->VAlign, rpcMiddle);
  EXPECT_EQ(look->GetCell(0, 2)->VAlign, rpcTop);
  // The source's borders: every cell shows its four sides.
  EXPECT_TRUE(look->GetCell(0, 1)->VisibleBorders.IsAll(true));
}

#endif

}  // namespace
}  // namespace tk::test
