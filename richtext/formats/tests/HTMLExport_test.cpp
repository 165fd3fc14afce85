// HTML export with the application's say: link targets and hints from the document's events, extra code
// at the page's areas and around paragraphs, picture files placed by the application, the numbering of
// picture files beside a page, and image size attributes. The pages stay valid for tidy and xmllint.
#include <gtest/gtest.h>

#include <fstream>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/tests/HTMLChecks.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/model/HTMLImages.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Rect.h"

namespace tk::test {
namespace {

// A document whose events answer as an application's handlers would.
class TEventDoc : public TRPFTestData {
 public:
  AnsiString Url;                       // DoURLNeeded's answer
  bool OwnLinks = false;                // the link handler replaces target and extras
  std::vector<std::string> Paragraphs;  // DoSaveParaToHTML's calls

  AnsiString DoURLNeeded(Longint id) override { return Url.empty() ? Url : Url + std::to_string(id); }
  void DoWriteHyperlink(Longint id, TCustomRPData* rpData, int itemNo, TRPSaveFormat format,
                        AnsiString& target, AnsiString& extras) override {
    if (!OwnLinks) return WriteHyperlinkDefault(id, rpData, itemNo, format, target, extras);
    target = "mine.html#" + std::to_string(itemNo);
    extras = "target=\"_blank\"";
  }
  AnsiString DoSaveHTMLExtra(TRPHTMLSaveArea area, bool css) override {
    switch (area) {
      case TRPHTMLSaveArea::rp_thms_Head:
        return css ? "<meta name=\"mode\" content=\"css\" />" : "<meta name=\"mode\" content=\"tags\">";
      case TRPHTMLSaveArea::rp_thms_BodyAttribute:
        return "id=\"page\"";
      case TRPHTMLSaveArea::rp_thms_Body:
        return "<!--body-->";
      case TRPHTMLSaveArea::rp_thms_End:
        return "<!--end-->";
    }
    return {};
  }
  AnsiString DoSaveParaToHTML(int itemNo, bool css, bool opening) override {
    Paragraphs.push_back(std::to_string(itemNo) + (opening ? "+" : "-"));
    return {};
  }
};

struct TEventFixture {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TOwned<TEventDoc> Doc{Make(Style.get())};

  static TEventDoc* Make(TRPStyle* style) {
    auto* d = Create<TEventDoc>();
    d->Style = style;
    return d;
  }
};

std::string ExportedHtml(TCustomRPData* d, Word options, bool css) {
  TMemoryStream s;
  const TRect margins{5, 5, 5, 5};
  const bool ok = css ? WriteHTMLWithCSS(d, &s, "", "T", options, clNone, margins, "", "", "")
                      : WriteHTML(d, &s, "", "T", options, clNone, margins);
  return ok ? Bytes(s) : "<failed>";
}

void FillLinks(TEventFixture& f) {
  f.Doc->Options = {rpoTagsArePChars};
  while (f.Style->TextStyles()->Count() < 2) f.Style->TextStyles()->Add();
  f.Style->TextStyles()->GetItem(1)->Jump = true;
  f.Doc->AddText("see ", 0, 0);
  f.Doc->AddTextItem("here", 1, -1, StringTag("from-tag.html"));
  f.Doc->GetItem(1)->Hint = "a \"hint\"";
  f.Doc->AddText("next", 0, 0);
}

TEST(HTMLExport, LinkTargetsComeFromTheDocumentsEvents) {
  struct Case {
    const char* name;
    AnsiString url;
    bool ownLinks;
    const char* link;
  };
  const Case cases[] = {
      {"the string tag without a URL handler", "", false,
       "<a href=\"from-tag.html\" title=\"a 'hint'\"><font"},
      {"the URL handler's target with the jump id", "http://x.test/?a&b=", false,
       "<a href=\"http://x.test/?a&amp;b=0\" title=\"a 'hint'\"><font"},
      {"the link handler's target and extras", "", true, "<a href=\"mine.html#1\" target=\"_blank\"><font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEventFixture f;
    FillLinks(f);
    f.Doc->Url = c.url;
    f.Doc->OwnLinks = c.ownLinks;
    const std::string tag = ExportedHtml(f.Doc.get(), rphsoDefault0Style, false);
    EXPECT_NE(tag.find(c.link), std::string::npos) << tag;
    EXPECT_EQ(Tidy(tag), "");
  }
}

TEST(HTMLExport, ExtraCodeAtTheAreasAndAroundParagraphs) {
  TEventFixture f;
  FillLinks(f);
  const std::string tag = ExportedHtml(f.Doc.get(), 0, false);
  EXPECT_NE(tag.find("<meta name=\"mode\" content=\"tags\"></head>"), std::string::npos) << tag;
  EXPECT_NE(tag.find("<body id=\"page\" leftmargin=5"), std::string::npos) << tag;
  EXPECT_NE(tag.find("bottommargin=5>\r\n<!--body-->"), std::string::npos) << tag;
  EXPECT_NE(tag.find("<!--end--></body></html>"), std::string::npos) << tag;
  // The first paragraph (items 0 and 1) opens at item 0 and closes where item 2 opens the next one; the
  // last closes with the item count.
  EXPECT_EQ(f.Doc->Paragraphs, (std::vector<std::string>{"0+", "2-", "2+", "3-"}));

  f.Doc->Paragraphs.clear();
  const std::string css = ExportedHtml(f.Doc.get(), rphsoXhtml, true);
  EXPECT_NE(css.find("<meta name=\"mode\" content=\"css\" /></head>"), std::string::npos) << css;
  EXPECT_NE(css.find("<body id=\"page\">\r\n<!--body-->"), std::string::npos) << css;
  EXPECT_EQ(f.Doc->Paragraphs, (std::vector<std::string>{"0+", "2-", "2+", "3-"}));
  EXPECT_EQ(Xmllint(css), "");
}

// Picture files: the counter is raised first; existing files are skipped unless they may be overwritten,
// and read-only ones always.
TEST(HTMLExport, NextFileNameSkipsFilesThatExist) {
  const AnsiString folder = AnsiString(::testing::TempDir()) + "html_export_files/";
  CreateDir(folder);
  for (int i : {1, 2}) std::ofstream(std::string(folder) + "pic" + std::to_string(i) + ".jpg") << "x";
  FileSetReadOnly(folder + "pic2.jpg", true);
  TEventFixture f;
  int counter = 0;
  EXPECT_EQ(f.Doc->GetNextFileName("pic", folder, false, counter, ".jpg"), folder + "pic3.jpg");
  EXPECT_EQ(counter, 3);
  counter = 0;
  EXPECT_EQ(f.Doc->GetNextFileName("pic", folder, true, counter, ".jpg"), folder + "pic1.jpg");
  EXPECT_EQ(f.Doc->GetNextFileName("pic", folder, true, counter, ".jpg"), folder + "pic3.jpg")
      << "a read-only file is never overwritten";
  // A prefix with a drive is a path of its own.
  counter = 4;
  EXPECT_EQ(f.Doc->GetNextFileName("Z:\\img\\p", folder, false, counter, ".png"), "Z:\\img\\p5.png");
  FileSetReadOnly(folder + "pic2.jpg", false);
  for (int i : {1, 2}) DeleteFile(folder + "pic" + std::to_string(i) + ".jpg");
}

TEST(HTMLExport, ImageSizeAttributes) {
  struct Case {
    const char* name;
    Word options;
    bool noSize;
    const char* attributes;
  };
  const Case cases[] = {
      {"nothing asked", 0, false, " "},
      {"borders off", rphsoNoImageBorders, false, " border=0 "},
      {"sizes", rphsoImageSizes, false, " width=16 height=8 "},
      {"the item refuses sizes", rphsoImageSizes | rphsoNoImageBorders, true, " border=0 "},
      {"XHTML quotes the values", rphsoImageSizes | rphsoNoImageBorders | rphsoXhtml, false,
       " border=\"0\" width=\"16\" height=\"8\" "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeHTMLImageSizeAttributes(c.options, 16, 8, c.noSize), c.attributes) << c.name;
}

}  // namespace
}  // namespace tk::test
