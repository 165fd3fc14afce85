// HTML export: the exact pieces of small pages, and whole pages of a document with paragraphs, styles, a
// list, checkpoints and hostile texts read by a real HTML parser (Python's html.parser, run as its own
// process), which must find every element closed and the texts in their blocks.
#include "richtext/formats/HTMLWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/tests/HTMLChecks.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "tests/support/Occurrences.h"
#include "toolkit/rtl/Rect.h"

namespace tk::test {
namespace {

using testsupport::Occurrences;

const TRect kMargins{5, 6, 7, 8};

// The parser and xmllint run on the host only.
#ifdef _WIN32
constexpr bool kHostTools = false;
#else
constexpr bool kHostTools = true;
#endif

std::string Html(TCustomRPData* d, Word options, const AnsiString& title = "T") {
  TMemoryStream s;
  if (!WriteHTML(d, &s, "", title, options, clNone, kMargins)) return "<failed>";
  return Bytes(s);
}

std::string Css(TCustomRPData* d, Word options, const AnsiString& title = "T") {
  TMemoryStream s;
  if (!WriteHTMLWithCSS(d, &s, "", title, options, clNone, kMargins, "", "", "")) return "<failed>";
  return Bytes(s);
}

// The parser's block texts, or "fault: ..." when the page does not parse cleanly.
std::string ParsedBlocks(const std::string& page, const char* flags = "") {
#ifdef _WIN32
  return "<skipped>";
#else
  const char* dir = std::getenv("ZELMO_TEST_DATA");
  if (!dir) return "fault: no ZELMO_TEST_DATA";
  const std::string path = ::testing::TempDir() + "html_writer_page.html";
  std::ofstream(path, std::ios::binary) << page;
  const std::string command =
      "python3 '" + std::string(dir) + "/html_check.py' '" + path + "' " + flags + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "fault: no python3";
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : "fault: " + out;
#endif
}

TEST(HTMLWriter, OneParagraphInTagMode) {
  TRPFFixture f;
  f.Doc->AddText("Hi", 0, 0);
  const std::string page = Html(f.Doc.get(), 0);
  EXPECT_EQ(page.rfind("<html><head><title>T</title>\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("<body leftmargin=5 topmargin=6 rightmargin=7 bottommargin=8>\r\n"), std::string::npos);
  EXPECT_NE(page.find("<div>Hi</div>\r\n"), std::string::npos) << page;
  EXPECT_EQ(page.substr(page.size() - 16), "</body></html>\r\n");
  EXPECT_EQ(Occurrences(page, "<font"), Occurrences(page, "</font>"));

  const std::string xhtml = Html(f.Doc.get(), rphsoXhtml);
  EXPECT_EQ(xhtml.rfind("<?xml version=\"1.0\"", 0), 0u) << xhtml;
  EXPECT_NE(xhtml.find("leftmargin=\"5\" topmargin=\"6\" rightmargin=\"7\" bottommargin=\"8\">"),
            std::string::npos)
      << xhtml;
  if (xhtml.find("<meta") != std::string::npos) {
    EXPECT_NE(xhtml.find(" />"), std::string::npos);
  }

  // The parts alone.
  const std::string head = Html(f.Doc.get(), rphsoFirstOnly);
  EXPECT_EQ(head.find("Hi"), std::string::npos);
  EXPECT_EQ(head.substr(head.size() - 2), "\r\n");
  EXPECT_EQ(Html(f.Doc.get(), rphsoMiddleOnly).find("<html>"), std::string::npos);
  EXPECT_EQ(Html(f.Doc.get(), rphsoLastOnly), "</body></html>\r\n");
}

TEST(HTMLWriter, EmptyLinesAnchorsAndLineBreaks) {
  TRPFFixture f;
  f.Doc->AddNamedCheckpoint("", false, TRPTag());
  f.Doc->AddText("one", 0, 0);
  f.Doc->AddText("", 0, 0);
  f.Doc->AddText("two", 0, 0);
  f.Doc->AddText("three", 0, 0);
  f.Doc->GetItem(3)->SetLineBreakBefore(true);
  const std::string page = Html(f.Doc.get(), rphsoDefault0Style);
  EXPECT_NE(page.find("<a name=RichPaneCheckpoint0></a>"), std::string::npos) << page;
  EXPECT_NE(page.find("<div><br></div>"), std::string::npos) << page;
  EXPECT_NE(page.find("two<br>\r\nthree"), std::string::npos) << page;
}

// A document of every kind this library writes itself: styled runs, an aligned paragraph, a two-level
// numbered list, a hint, an empty line and hostile texts.
void FillDocument(TRPFFixture& f) {
  f.Style->ParaStyles()->GetItem(1)->Alignment = rpaCenter;
  TRPListInfo* list = f.Style->ListStyles()->Add();
  for (int i = 0; i < 2; ++i) {
    TRPListLevel* level = list->Levels.Add();
    level->ListType = rplstDecimal;
    level->FormatString = "%0:s.";
  }
  f.Doc->AddText("Title <&> \"quoted\"", 1, 1);
  f.Doc->AddText("plain ", 0, 0);
  f.Doc->AddText("key", 3, -1);
  f.Doc->AddText(" word", 3, -1);
  f.Doc->GetItem(3)->Hint = "a \"hint\" <b>";
  for (int level : {0, 1, 1, 0}) {
    auto* marker = TRPMarkerItemInfo::CreateEx(f.Doc.get(), 0, level, 1, false);
    marker->ParaNo = 0;
    f.Doc->AddItem("", marker);
    f.Doc->AddMarkerToList(f.Doc->GetItemCount() - 1);
    f.Doc->AddText("item" + std::to_string(level), 0, -1);
  }
  f.Doc->RecalcMarkerCounters(0, true);
  f.Doc->AddText("after", 0, 0);
  f.Doc->AddText("", 0, 0);
  f.Doc->AddText("end", 2, 0);
}

TEST(HTMLWriter, TagModePageParses) {
  TRPFFixture f;
  FillDocument(f);
  if (kHostTools) {
    EXPECT_EQ(Xmllint(Html(f.Doc.get(), rphsoXhtml | rphsoUtf8)), "");
  }
  const std::string page = Html(f.Doc.get(), 0, "A <title> & more");
  EXPECT_NE(page.find("<title>A &lt;title&gt; &amp; more</title>"), std::string::npos);
  EXPECT_NE(page.find("Title &lt;&amp;&gt; \"quoted\""), std::string::npos);
  EXPECT_NE(page.find("align=center"), std::string::npos);
  // Two list levels open before the first level-1 item and close before the normal paragraph.
  EXPECT_EQ(Occurrences(page, "<ol"), 2u) << page;
  EXPECT_EQ(Occurrences(page, "</ol>"), 2u);
  EXPECT_LT(page.rfind("</ol>"), page.find("after"));
  EXPECT_EQ(Tidy(page), "");
  if (kHostTools) {
    EXPECT_EQ(ParsedBlocks(page),
              "A <title> & more\nTitle <&> \"quoted\"\nplain key word\nitem0\nitem1\nitem1\n"
              "item0\nafter\nend\n");
  }
}

TEST(HTMLWriter, CssModePageParses) {
  TRPFFixture f;
  FillDocument(f);
  const std::string page = Css(f.Doc.get(), 0);
  EXPECT_EQ(
      page.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html><head>", 0), 0u)
      << page;
  EXPECT_NE(page.find("  margin: 6px 7px 8px 5px;"), std::string::npos);
  // The two runs of style 3 on one line share one span.
  EXPECT_NE(page.find("<span class=rpts3>key<span title=\"a 'hint' &lt;b&gt;\"> word</span></span>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("class=rpps1"), std::string::npos);
  EXPECT_EQ(Tidy(page), "");
  if (kHostTools) {
    EXPECT_EQ(ParsedBlocks(page),
              "T\nTitle <&> \"quoted\"\nplain key word\nitem0\nitem1\nitem1\nitem0\nafter\nend\n");
  }

  const std::string inlined = Css(f.Doc.get(), rphsoInlineCSS | rphsoXhtml | rphsoUtf8);
  EXPECT_EQ(inlined.find("rpts"), std::string::npos);
  if (!kHostTools) return;
  EXPECT_EQ(Xmllint(inlined), "");
  EXPECT_EQ(Xmllint(Css(f.Doc.get(), rphsoXhtml)), "");
  const std::string blocks = ParsedBlocks(inlined, "--xml --utf8");
  EXPECT_EQ(blocks.rfind("T\nTitle", 0), 0u) << blocks;
}

// Links: a hypertext item opens an a element with the target the document gives (the string tag by
// default), escaped; in CSS mode the element carries the text style's class and no span. An item whose
// document names no target is no link.
TEST(HTMLWriter, LinksBecomeAnchorsWithTheirTargets) {
  TRPFFixture f;
  f.Doc->Options = {rpoTagsArePChars};
  while (f.Style->TextStyles()->Count() < 2) f.Style->TextStyles()->Add();
  f.Style->TextStyles()->GetItem(1)->Jump = true;
  f.Doc->AddText("see ", 0, 0);
  f.Doc->AddTextItem("here", 1, -1, StringTag("http://example.test/?a=1&b=\"2\""));
  f.Doc->AddTextItem("none", 1, 0, TRPTag());
  const std::string tag = Html(f.Doc.get(), rphsoDefault0Style);
  EXPECT_NE(tag.find("see <a href=\"http://example.test/?a=1&amp;b=&quot;2&quot;\">"), std::string::npos)
      << tag;
  EXPECT_NE(tag.find("here</b></font></a>"), std::string::npos) << tag;
  EXPECT_EQ(Occurrences(tag, "<a "), 1u) << tag;
  const std::string css = Css(f.Doc.get(), 0);
  EXPECT_NE(css.find("<a class=rpts1 href=\"http://example.test/?a=1&amp;b=&quot;2&quot;\">here</a>"),
            std::string::npos)
      << css;
  EXPECT_EQ(Occurrences(css, "<a "), 1u) << css;
}

// A target held as UTF-8 (LinkTarget.h), and one held as the code page's text as targets were before: in a
// UTF-8 page as its characters, in a page of the code page as its bytes where the code page has the
// characters, and as the percent escapes of their UTF-8 where it lacks them.
TEST(HTMLWriter, LinkTargetsInThePagesEncoding) {
  TRPFFixture f;
  f.Doc->Options = {rpoTagsArePChars};
  while (f.Style->TextStyles()->Count() < 2) f.Style->TextStyles()->Add();
  f.Style->TextStyles()->GetItem(1)->Jump = true;
  f.Doc->AddTextItem("utf8", 1, 0, StringTag("/café/при"));
  f.Doc->AddTextItem("earlier", 1, 0, StringTag("/caf\xE9"));
  const std::string page = Html(f.Doc.get(), rphsoDefault0Style);
  EXPECT_NE(page.find("<a href=\"/caf\xE9/%D0%BF%D1%80%D0%B8\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<a href=\"/caf\xE9\">"), std::string::npos) << page;
  const std::string utf8 = Html(f.Doc.get(), rphsoDefault0Style | rphsoUtf8);
  EXPECT_NE(utf8.find("<a href=\"/café/при\">"), std::string::npos) << utf8;
  EXPECT_NE(utf8.find("<a href=\"/café\">"), std::string::npos) << utf8;
}

TEST(HTMLWriter, NoStyleSheetWritesNothing) {
  TOwned<TTestRPData> d(Create<TTestRPData>());
  d->AddText("x", 0, 0);
  TMemoryStream s;
  EXPECT_FALSE(WriteHTML(d.get(), &s, "", "", 0, clNone, kMargins));
  EXPECT_FALSE(WriteHTMLWithCSS(d.get(), &s, "", "", 0, clNone, kMargins, "", "", ""));
  EXPECT_EQ(s.Size(), 0);
}

}  // namespace
}  // namespace tk::test
