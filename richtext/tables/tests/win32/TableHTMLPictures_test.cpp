// The background pictures of a table and its cells in HTML: their stored file names, however hostile,
// come out escaped in the background attribute and in the CSS url().
#include <gtest/gtest.h>

#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/GridFixture.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace tk::test {
namespace {

using graphicstest::Filled;

struct TableHTMLPictures : TGridFixture {
  TOwned<TBitmap> Picture{Filled(4, 4, clBlue)};

  // Clears the host first, so each call writes a document state holding just one new 1 x 1 table.
  // Table and cell share the picture and differ only in file name, which tells their output apart.
  std::string TableHtml(const char* tableFile, const char* cellFile, bool css) {
    Host->Clear();
    auto* table = TRPTableItemInfo::CreateWithSize(1, 1, Host.get());
    Host->AddItem(AnsiString(), table);
    table->SetBackgroundImage(Picture.get());
    // Both names sit in the folder of page.html passed below; the expected HTML has them without
    // that folder.
    table->BackgroundImageFileName = AnsiString("C:\\out\\") + tableFile;
    TRPTableCellData* cell = table->GetCell(0, 0);
    cell->SetBackgroundImage(Picture.get());
    cell->BackgroundImageFileName = AnsiString("C:\\out\\") + cellFile;
    TMemoryStream s;
    table->SaveToHTML(&s, Host.get(), 0, "", "C:\\out\\page.html", rphsoUseItemImageFileNames, css);
    return Bytes(s);
  }
};

TEST_F(TableHTMLPictures, HostileFileNamesComeOutEscaped) {
  struct Case {
    const char* Name;
    const char* TableFile;
    const char* CellFile;
    bool Css;
    // Present holds the escaped text that must occur, Absent the raw text that would appear if
    // escaping failed.
    std::vector<std::string> Present, Absent;
  };
  // In attributes a quote becomes &quot; and angle brackets become &lt; and &gt;. In CSS, ' ( )
  // take a backslash and a double quote becomes \22 plus a space ending the hex escape, hence two
  // spaces before onload.
  const Case cases[] = {
      {"attributes",
       "a\" onload=x.png",
       "c</td>.png",
       false,
       {"<table border=0 cellpadding=1 cellspacing=2 bgcolor=\"#ffffff\" background=\"a&quot; "
        "onload=x.png\">",
        "<td background=\"c&lt;/td&gt;.png\">"},
       {"\" onload", "</td>.png"}},
      {"css strings",
       "b'); x(.png",
       "a\" onload=x.png",
       true,
       {"background-image: url('b\\'\\); x\\(.png');", "background-image: url('a\\22  onload=x.png');"},
       {"'); x(", "\" onload"}},
  };
  for (const Case& c : cases) {
    const std::string html = TableHtml(c.TableFile, c.CellFile, c.Css);
    for (const std::string& s : c.Present)
      EXPECT_NE(html.find(s), std::string::npos) << c.Name << ": " << s << "\n" << html;
    // "</td>.png" keeps its suffix because the cell's own closing tag would match a bare "</td>".
    for (const std::string& s : c.Absent)
      EXPECT_EQ(html.find(s), std::string::npos) << c.Name << ": " << s << "\n" << html;
  }
}

}  // namespace
}  // namespace tk::test
