// The RTF writer: the pieces of small documents, then whole documents read back by our RTF reader and, as
// a second reader run as its own process, by unrtf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFFontTable.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/formats/tests/OfficeSuite.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/formats/tests/RTFLinkDocuments.h"
#include "richtext/formats/tests/RTFTestReader.h"
#include "richtext/formats/tests/Unrtf.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/SharedRoutines.h"
#include "tests/support/Occurrences.h"
#include "tests/support/TextLines.h"

namespace tk::test {
namespace {

using testsupport::Occurrences;

// The body: what follows the header's line end.
std::string Body(const std::string& rtf) { return rtf.substr(rtf.find("\r\n\\uc") + 2); }

struct RTFWriterTest : ::testing::Test {
  void SetUp() override {
    saved = ScreenPixelsPerInchOverride;
    ScreenPixelsPerInchOverride = 96;  // 15 twips per pixel
  }
  void TearDown() override { ScreenPixelsPerInchOverride = saved; }
  Longint saved = 0;
  TRPFFixture f;
};

TEST_F(RTFWriterTest, OneParagraph) {
  f.Doc->AddText("Hi", 0, 0);
  const std::string rtf = RTFOf(f.Doc.get());
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"), std::string::npos);
  EXPECT_EQ(Body(rtf), "\\uc1\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 Hi}");
}

// The application's extra RTF code lands at the end of the header and of each style's properties.
TEST_F(RTFWriterTest, ExtraCodeOfTheApplication) {
  struct TExtraData : TRPFTestData {
    std::vector<TObject*> Objects;
    AnsiString DoSaveRTFExtra(TRPRTFSaveArea area, TObject* obj, int, int, bool) override {
      Objects.push_back(obj);
      switch (area) {
        case rp_rtfs_Doc:
          return "{\\*\\zdoc}";
        case rp_rtfs_ParaStyle:
          return "\\zpara";
        case rp_rtfs_TextStyle:
          return "\\ztext";
        default:
          return "";
      }
    }
  };
  TOwned<TExtraData> d(Create<TExtraData>());
  d->Style = f.Style.get();
  d->AddText("Hi", 0, 0);
  const std::string rtf = RTFOf(d.get());
  EXPECT_NE(rtf.find("{\\*\\zdoc}\r\n\\uc1"), std::string::npos) << rtf;
  EXPECT_EQ(Body(rtf),
            "\\uc1\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0\\zpara \\plain \\f0\\fs20\\ztext Hi}");
  EXPECT_NE(std::find(d->Objects.begin(), d->Objects.end(), f.Style->ParaStyles()->GetItem(0)),
            d->Objects.end());
  EXPECT_NE(std::find(d->Objects.begin(), d->Objects.end(), f.Style->TextStyles()->GetItem(0)),
            d->Objects.end());
  // Without a handler nothing is added.
  f.Doc->AddText("Hi", 0, 0);
  EXPECT_EQ(RTFOf(f.Doc.get()).find("\\z"), std::string::npos);
}

TEST_F(RTFWriterTest, ParagraphsAndLineBreaks) {
  f.Doc->AddText("one", 0, 0);
  f.Doc->AddText("two", 0, 0);
  f.Doc->AddText("three", 0, 0);
  f.Doc->GetItem(2)->SetLineBreakBefore(true);
  f.Doc->AddText("four", 0, 0);
  f.Doc->SetPageBreakBefore(3, true);
  const std::string body = Body(RTFOf(f.Doc.get()));
  EXPECT_EQ(Occurrences(body, "\\par "), 2u);
  EXPECT_EQ(Occurrences(body, "\\line "), 1u);
  EXPECT_EQ(Occurrences(body, "\\page "), 1u);
  EXPECT_LT(body.find("one"), body.find("\\par "));  // none before the first paragraph
  // A final empty paragraph is kept.
  f.Doc->AddText("", 0, 0);
  EXPECT_EQ(Body(RTFOf(f.Doc.get())).substr(Body(RTFOf(f.Doc.get())).size() - 5), "\\par}");
}

TEST_F(RTFWriterTest, Selections) {
  TOwned<TSelectionTestData> d(Create<TSelectionTestData>());
  d->Style = f.Style.get();
  d->AddText("Hello", 0, 0);
  d->AddText("World", 1, 0);
  d->From = d->To = 0, d->FromOffs = 2, d->ToOffs = 5;
  EXPECT_EQ(Body(RTFOf(d.get(), true)),
            "\\uc1\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 ell}");
  // Ending at the very start of the second item leaves it out.
  d->From = 0, d->To = 1, d->FromOffs = 4, d->ToOffs = 1;
  const std::string body = Body(RTFOf(d.get(), true));
  EXPECT_NE(body.find(" lo"), std::string::npos) << body;
  EXPECT_EQ(body.find("World"), std::string::npos);
  EXPECT_EQ(body.find("\\par "), std::string::npos);
}

TEST_F(RTFWriterTest, TextStyleProperties) {
  TFontInfo* s = f.Style->TextStyles()->GetItem(1);
  s->VShift = 30;
  s->Size = 10;
  s->CharScale = 150;
  s->CharSpacing = 2;
  s->StyleEx.Include(rpfsAllCaps);
  f.Doc->AddText("x", 1, 0);
  const std::string body = Body(RTFOf(f.Doc.get()));
  EXPECT_NE(body.find("\\plain \\f0\\b\\super\\charscalex150\\expndtw30\\caps\\fs40\\cf"), std::string::npos)
      << body;
}

TEST_F(RTFWriterTest, HtmlAndRtfCodeText) {
  f.Style->TextStyles()->GetItem(1)->Options.Include(rpteoHTMLCode);
  f.Style->TextStyles()->GetItem(2)->Options.Include(rpteoRTFCode);
  f.Doc->AddText("<b>html</b>", 1, 0);
  f.Doc->AddText("{\\i raw}", 2, 0);
  f.Doc->AddText("{esc}", 0, 0);
  const std::string body = Body(RTFOf(f.Doc.get()));
  EXPECT_EQ(body.find("html"), std::string::npos);
  EXPECT_NE(body.find("{\\i raw}"), std::string::npos);
  EXPECT_NE(body.find("\\{esc\\}"), std::string::npos);
}

TEST_F(RTFWriterTest, CheckpointsBecomeBookmarks) {
  f.Doc->AddNamedCheckpoint("first", false, TRPTag());
  f.Doc->AddText("a", 0, 0);
  f.Doc->AddNamedCheckpoint("", false, TRPTag());
  f.Doc->AddText("b", 0, 0);
  f.Doc->AddNamedCheckpoint("", false, TRPTag());
  f.Doc->AddText("c", 0, 0);
  const std::string body = Body(RTFOf(f.Doc.get()));
  EXPECT_NE(body.find("{\\*\\bkmkstart first}{\\*\\bkmkend first}"), std::string::npos);
  EXPECT_NE(body.find("{\\*\\bkmkstart RichPaneCheckpoint1}"), std::string::npos);
  EXPECT_NE(body.find("{\\*\\bkmkstart RichPaneCheckpoint2}{\\*\\bkmkend RichPaneCheckpoint2}"),
            std::string::npos);
}

// Shift-JIS names whose trail bytes are RTF's special characters go a whole character at a time: the face
// "ソ表" (83 5C 95 5C) in a font of its charset, the style "本マ" (96 7B 83 7D), the bookmark "日本".
TEST_F(RTFWriterTest, DoubleByteNamesInTheHeaderAndBookmarks) {
  f.Style->DefCodePage = 932;
  TFontInfo* text = f.Style->TextStyles()->GetItem(0);
  text->FontName = "\x83\\\x95\\";
  text->Charset = 128;
  text->StyleName = "\x96{\x83}";
  text->Standard = true;
  f.Doc->SetRTFOptions(RTFDefaultOptions + TRPRTFOptions{rprtfSaveStyleSheet});
  f.Doc->AddNamedCheckpoint("\x93\xFA\x96{", false, TRPTag());
  f.Doc->AddText("a", 0, 0);
  const std::string rtf = RTFOf(f.Doc.get());
  EXPECT_NE(rtf.find("{\\f0\\fnil\\fcharset128 \\'83\\'5c\\'95\\'5c;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find(" \\'96\\'7b\\'83\\'7d;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\*\\bkmkstart \\'93\\'fa\\'96\\'7b}{\\*\\bkmkend \\'93\\'fa\\'96\\'7b}"),
            std::string::npos)
      << rtf;
}

TEST_F(RTFWriterTest, ListTables) {
  TRPListInfo* three = f.Style->ListStyles()->Add();
  for (int i = 0; i < 3; ++i) three->Levels.Add()->ListType = rplstDecimal;
  three->Levels[0]->FormatString = "%0:s.";
  TRPListInfo* one = f.Style->ListStyles()->Add();
  one->Levels.Add()->ListType = rplstBullet;
  f.Doc->AddText("x", 0, 0);
  const std::string rtf = RTFOf(f.Doc.get());
  EXPECT_EQ(Occurrences(rtf, "{\\listlevel"), 10u);
  EXPECT_EQ(Occurrences(rtf, "\\listsimple1"), 1u);
  EXPECT_NE(rtf.find("{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\listoverridecount0\\ls1}"), std::string::npos);
  EXPECT_NE(rtf.find("\\listoverridecount0\\ls2}"), std::string::npos);
  // Levels past the last repeat it.
  EXPECT_EQ(Occurrences(rtf, "{\\leveltext\\'02\\'00.;}"), 1u);
  // Levels 1..8 of the first list and the bullet of the second: the default middle dot.
  EXPECT_EQ(Occurrences(rtf, "{\\leveltext\\'01\\'b7;}"), 9u) << rtf;
}

TEST_F(RTFWriterTest, HostileNamesCannotBreakTheHeader) {
  f.Style->TextStyles()->GetItem(0)->FontName = "Evil}{\\b;x";
  TRPListInfo* list = f.Style->ListStyles()->Add();
  list->Levels.Add()->ListType = rplstDecimal;
  list->Levels[0]->FormatString = "{%0:s}\\";
  f.Doc->AddText("x", 0, 0);
  const std::string rtf = RTFOf(f.Doc.get());
  EXPECT_NE(rtf.find("{\\f0\\fnil\\fcharset0 Evil\\}\\{\\\\bx;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\leveltext\\'04\\{\\'00\\}\\\\;}"), std::string::npos) << rtf;
  RTFRecorder rec;
  ASSERT_EQ(rec.Read(rtf), TRPRTFResult::Ok);
  ASSERT_EQ(rec.runs.size(), 1u);
  EXPECT_EQ(rec.runs[0].text, "x");
}

// Links: a link in the text, one with backslashes in its target and a hint, and a target with a quote.
void FillLinkDocument(TRPFFixture& f) {
  f.Doc->Options.Include(rpoTagsArePChars);
  f.Doc->AddText("See ", 0, 0);
  f.Doc->AddTextAItem("the link", 4, -1, StringTag("http://example.test/page?a=1&b=2"));
  f.Doc->AddText(" and ", 0, -1);
  f.Doc->AddTextAItem("the file", 5, -1, StringTag("C:\\dir\\f {1}.txt"));
  f.Doc->GetItem(3)->Hint = "a tip";
  f.Doc->AddText(".", 0, -1);
  f.Doc->AddTextAItem("quoted", 4, 0, StringTag("http://example.test/\"q\""));
}

// Links whose targets read as another address when changed: escapes, and places in a document (read back
// by the office suite, which runs on the host only).
[[maybe_unused]] void FillPlaceLinkDocument(TRPFFixture& f) {
  f.Doc->Options.Include(rpoTagsArePChars);
  f.Doc->AddTextAItem("escaped", 4, 0, StringTag("http://example.test/a%2Fb?q=100%25"));
  f.Doc->AddTextAItem("mark", 4, 0, StringTag("#bookmark_1"));
  f.Doc->AddTextAItem("page mark", 4, 0, StringTag("http://example.test/page.htm#top"));
}

TEST_F(RTFWriterTest, LinksBecomeHyperlinkFields) {
  FillLinkDocument(f);
  const std::string body = Body(RTFOf(f.Doc.get()));
  EXPECT_NE(body.find("{\\field{\\*\\fldinst HYPERLINK \"http://example.test/page?a=1&b=2\"}{\\fldrslt "
                      "\\plain \\f0\\ul\\fs20\\cf"),
            std::string::npos)
      << body;
  // Each backslash of the target is doubled for the field and then again for RTF.
  EXPECT_NE(body.find("HYPERLINK \"C:\\\\\\\\dir\\\\\\\\f \\{1\\}.txt\" \\\\o \"a tip\"}"), std::string::npos)
      << body;
  EXPECT_NE(body.find("HYPERLINK \"http://example.test/%22q%22\"}"), std::string::npos) << body;
  EXPECT_EQ(Occurrences(body, "{\\field"), 3u);
  EXPECT_NE(body.find(" the file}}\\plain \\f0\\fs20 ."), std::string::npos)
      << body;  // the field ends with its text

  // Without a target and extras there is no field.
  f.Doc->GetItem(1)->Tag = TRPTag();
  EXPECT_EQ(Occurrences(Body(RTFOf(f.Doc.get())), "{\\field"), 2u);
}

TEST_F(RTFWriterTest, OurReaderReadsTheLinksBack) {
  FillLinkDocument(f);
  const std::string rtf = RTFOf(f.Doc.get());
  TRPFFixture g;
  g.Doc->Options.Include(rpoTagsArePChars);
  TRPRTFReaderProperties props;
  TMemoryStream s;
  SetStream(s, rtf);
  int index = 0;
  ASSERT_EQ(props.InsertRTFFromStream(&s, g.Doc.get(), index), TRPRTFResult::Ok);
  std::vector<std::string> links;
  for (int i = 0; i < g.Doc->GetItemCount(); ++i) {
    const TCustomRPItemInfo* item = g.Doc->GetItem(i);
    if (!g.Style->TextStyles()->GetItem(item->StyleNo)->Jump) continue;
    links.push_back(std::string(g.Doc->GetItemText(i)) + "|" + TagString(item->Tag) + "|" + item->Hint);
  }
  EXPECT_EQ(links, (std::vector<std::string>{"the link|\"http://example.test/page?a=1&b=2\"|",
                                             "the file|\"C:\\dir\\f {1}.txt\"|a tip",
                                             "quoted|\"http://example.test/\"q\"\"|"}));
}

// A link's field read by our reader and written back is the field it was: escapes as written, a place in
// a document with its switch, a hint after the target.
TEST_F(RTFWriterTest, LinkFieldsComeBackAsTheyWereRead) {
  const char* const instructions[] = {
      R"(HYPERLINK "a%2Fb?q=100%25")",     R"(HYPERLINK "http://example.test/a%20b?x=%22%41")",
      R"(HYPERLINK \\l "bookmark_1")",     R"(HYPERLINK "C:\\\\dir\\\\f.txt" \\o "a tip")",
      R"(HYPERLINK "page.htm" \\l "top")",
  };
  for (const char* instruction : instructions) {
    SCOPED_TRACE(instruction);
    TRPFFixture g;
    g.Doc->Options.Include(rpoTagsArePChars);
    TRPRTFReaderProperties props;
    TMemoryStream s;
    SetStream(s, std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\field{\\*\\fldinst ") + instruction +
                     "}{\\fldrslt link}}}");
    int index = 0;
    ASSERT_EQ(props.InsertRTFFromStream(&s, g.Doc.get(), index), TRPRTFResult::Ok);
    const std::string body = Body(RTFOf(g.Doc.get()));
    const std::string field = std::string("{\\field{\\*\\fldinst ") + instruction + "}";
    EXPECT_NE(body.find(field), std::string::npos) << body;
  }
}

// The links of a document made of RTF: tag and hint per link.
std::vector<std::string> LinksOf(const std::string& rtf) {
  TRPFFixture g;
  if (ReadLinkDocument(g, rtf) != TRPRTFResult::Ok) return {"<failed>"};
  std::vector<std::string> links;
  for (int i = 0; i < g.Doc->GetItemCount(); ++i)
    if (g.Style->TextStyles()->GetItem(g.Doc->GetItem(i)->StyleNo)->Jump)
      links.push_back(std::string(TagText(g.Doc->GetItem(i)->Tag)) + "|" + g.Doc->GetItem(i)->Hint);
  return links;
}

std::string LinkRTF(const std::string& instruction) {
  return "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}{\\field{\\*\\fldinst " + instruction +
         "}{\\fldrslt link}}}";
}

// Characters of a target that the code page lacks, as the office suite writes them (\u with a "?" after),
// and without a fallback: the target holds them as UTF-8, whatever the file's code page, our field writes
// them as \u characters again (with fallbacks, setting \uc where the body has none), and reading that gives
// the same target. A hint is shown in the document's code page.
TEST_F(RTFWriterTest, LinkTargetsKeepCharactersTheCodePageLacks) {
  const struct {
    const char* name;
    const char* instruction;
    const char* link;  // tag|hint
    bool duplicateUnicode;
    const char* field;  // the instruction our writer makes of it
  } cases[] = {
      {"office suite",
       R"(HYPERLINK "http://example.test/\u1087\'3f\u1088\'3f\u1080\'3f/\u26085\'3f\u26412\'3f")",
       "http://example.test/при/日本|", true,
       R"(HYPERLINK "http://example.test/\u1087 ?\u1088 ?\u1080 ?/\u26085 ?\u26412 ?")"},
      {"no fallback", R"(\uc0 HYPERLINK "/\u1087 x\u233 ")", "/пxé|", false,
       R"(HYPERLINK "/\uc1 \u1087 ?x\u233 \'e9\uc0 ")"},
      {"a pair and a place", R"(HYPERLINK "a\u-10179 ?\u-8704 ?" \\l "\u1087 ?")", "a\U0001F600#п|", true,
       R"(HYPERLINK "a\u-10179 ?\u-8704 ?" \\l "\u1087 ?")"},
      {"a hint", R"(HYPERLINK "x" \\o "\u1087 ?\u233 \'e9")", "x|?\xE9", false,
       R"(HYPERLINK "x" \\o "?\uc1 \u233 \'e9"\uc0 )"},
      // Escapes are the file's: they stay as written, of UTF-8 or not.
      {"escapes stay", R"(HYPERLINK "x%C3%A9/%D0/%D0%BF")", "x%C3%A9/%D0/%D0%BF|", true,
       R"(HYPERLINK "x%C3%A9/%D0/%D0%BF")"},
      // The bytes of the code page the file declares, and the characters of a font's charset.
      {"file's code page", R"(HYPERLINK "/caf\'e9")", "/café|", true, R"(HYPERLINK "/caf\u233 \'e9")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> links = LinksOf(LinkRTF(c.instruction));
    EXPECT_EQ(links, std::vector<std::string>{c.link});
    TRPFFixture g;
    ASSERT_EQ(ReadLinkDocument(g, LinkRTF(c.instruction)), TRPRTFResult::Ok);
    TRPRTFOptions options = RTFDefaultOptions;
    if (!c.duplicateUnicode) options.Exclude(rprtfDuplicateUnicode);
    g.Doc->SetRTFOptions(options);
    const std::string rtf = RTFOf(g.Doc.get());
    EXPECT_NE(rtf.find(std::string("{\\field{\\*\\fldinst ") + c.field + "}"), std::string::npos) << rtf;
    EXPECT_EQ(LinksOf(rtf), links);
  }
}

// A field instruction's bytes are read in the charset of the font they are under, as body text is, whatever
// the code page the file declares; a target written back is the one read.
TEST_F(RTFWriterTest, LinkInstructionBytesAreReadInTheirFontsCharset) {
#ifndef _WIN32
  GTEST_SKIP() << "the host knows code page 1252 alone";
#else
  const struct {
    const char* name;
    const char* fontCharset;
    const char* codePage;
    const char* target;  // the instruction's bytes
    const char* link;
  } cases[] = {
      {"Cyrillic font", "204", "1252", R"(/\'cf\'f0\'e8\'e2\'e5\'f2)", "/Привет|"},
      {"Shift-JIS font, trail bytes { and \\", "128", "1252", R"(/\'93\'fa\'96\'7b/\'95\'5c)", "/日本/表|"},
      {"Western font in a Cyrillic file", "0", "1251", R"(/caf\'e9)", "/café|"},
      {"the file's code page", "1", "1251", R"(/\'cf\'f0\'e8\'e2\'e5\'f2)", "/Привет|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string rtf = std::string("{\\rtf1\\ansi\\ansicpg") + c.codePage +
                            "{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset" + c.fontCharset +
                            " Other;}}{\\field{\\*\\fldinst {\\f1 HYPERLINK \"" + c.target +
                            "\"}}{\\fldrslt link}}}";
    const std::vector<std::string> links = LinksOf(rtf);
    EXPECT_EQ(links, std::vector<std::string>{c.link});
    TRPFFixture g;
    ASSERT_EQ(ReadLinkDocument(g, rtf), TRPRTFResult::Ok);
    EXPECT_EQ(LinksOf(RTFOf(g.Doc.get())), links);
  }
#endif
}

// Targets read from a file of code page 1252 and written to files of other code pages: the same targets,
// their characters as \u characters with fallbacks of the file written.
TEST_F(RTFWriterTest, LinkTargetsAreWrittenForTheFilesCodePage) {
#ifndef _WIN32
  GTEST_SKIP() << "the host knows code page 1252 alone";
#else
  const std::string western = LinkRTF(R"(HYPERLINK "/caf\'e9/cr\'e8me" \\l "\u1079 ?\u1072 ?_1")");
  for (const Cardinal codePage : {1252u, 1251u, 932u}) {
    SCOPED_TRACE(codePage);
    TRPFFixture g;
    g.Style->DefCodePage = codePage;
    ASSERT_EQ(ReadLinkDocument(g, western), TRPRTFResult::Ok);
    const std::string rtf = RTFOf(g.Doc.get());
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage), 0), 0u) << rtf;
    EXPECT_EQ(LinksOf(rtf), std::vector<std::string>{"/café/crème#за_1|"}) << rtf;
  }
#endif
}

// RPF stored before targets were held as UTF-8: a link's target as the code page's text, in which UTF-8
// escapes stood for characters the code page lacks. Read from the file and written to RTF, the targets
// are what they were.
TEST_F(RTFWriterTest, TargetsStoredAsCodePageTextStillRead) {
  f.Doc->Options.Include(rpoTagsArePChars);
  f.Doc->AddTextAItem("accented", 4, 0, StringTag("http://example.test/caf\xE9"));
  f.Doc->AddTextAItem("escaped", 4, 0, StringTag("/caf\xE9/%D0%BF"));
  const std::string stored = WriteToString(f.Doc.get());
  TRPFFixture g;
  g.Doc->Options.Include(rpoTagsArePChars);
  ASSERT_TRUE(LoadFromString(g.Doc.get(), stored)) << stored;
  EXPECT_EQ(LinksOf(RTFOf(g.Doc.get())), (std::vector<std::string>{"http://example.test/café|", "/café/п|"}));
}

// A list of two numbered paragraphs.
void FillListDocument(TRPFFixture& f, TCustomRPData* d) {
  TRPListLevel* level = f.Style->ListStyles()->Add()->Levels.Add();
  level->ListType = rplstDecimal;
  level->FormatString = "%0:s.";
  for (const char* text : {"one", "two"}) {
    d->AddItem("", TRPMarkerItemInfo::CreateEx(d, 0, 0, 0, false));
    d->AddMarkerToList(d->GetItemCount() - 1);
    d->AddText(text, 0, -1);
  }
  d->AddText("after", 0, 0);
}

TEST_F(RTFWriterTest, SelectionInsideAListParagraphKeepsItsListText) {
  TOwned<TSelectionTestData> d(Create<TSelectionTestData>());
  d->Style = f.Style.get();
  FillListDocument(f, d.get());
  d->From = 1, d->FromOffs = 2, d->To = 3, d->ToOffs = 4;
  const std::string body = Body(RTFOf(d.get(), true));
  EXPECT_EQ(
      body.find(
          "\\uc1\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 {\\listtext\\pard\\plain\\f0\\fs16 1.\\tab}"
          "\\ls1\\ilvl0 \\plain \\f0\\fs20 ne"),
      0u)
      << body;
  EXPECT_EQ(Occurrences(body, "{\\listtext"), 2u);
  // A selection from the start of the marker writes it once.
  d->From = 0, d->FromOffs = 0;
  EXPECT_EQ(Occurrences(Body(RTFOf(d.get(), true)), "{\\listtext"), 2u);
  // The whole document writes each marker where it stands.
  EXPECT_EQ(Occurrences(Body(RTFOf(d.get())), "{\\listtext"), 2u);
}

// Our reader makes list paragraphs of it again, numbered as they were.
TEST_F(RTFWriterTest, OurReaderReadsTheListBack) {
  TOwned<TSelectionTestData> d(Create<TSelectionTestData>());
  d->Style = f.Style.get();
  FillListDocument(f, d.get());
  d->From = 1, d->FromOffs = 2, d->To = 3, d->ToOffs = 4;
  TRPFFixture g;
  TRPRTFReaderProperties props;
  props.ParaStyleMode = rprsAddIfNeeded;  // which brings the numbering in
  TMemoryStream s;
  SetStream(s, RTFOf(d.get(), true));
  int index = 0;
  ASSERT_EQ(props.InsertRTFFromStream(&s, g.Doc.get(), index), TRPRTFResult::Ok);
  std::vector<std::string> paragraphs;
  for (int i = 0; i < g.Doc->GetItemCount(); ++i) {
    const TCustomRPItemInfo* item = g.Doc->GetItem(i);
    if (item->StartsParagraph()) paragraphs.emplace_back();
    if (item->StyleNo == rpsnListMarker)
      paragraphs.back() += static_cast<const TRPMarkerItemInfo*>(item)->DisplayString + " ";
    else
      paragraphs.back() += g.Doc->GetItemText(i);
  }
  EXPECT_EQ(paragraphs, (std::vector<std::string>{"1. ne", "2. two"}));
}

// Raised and lowered text between plain text, and a paragraph after it.
void FillScriptDocument(TRPFFixture& f) {
  f.Style->TextStyles()->GetItem(1)->Style = {};
  f.Style->TextStyles()->GetItem(1)->Color = clWindowText;
  f.Style->TextStyles()->GetItem(1)->VShift = 45;
  f.Style->TextStyles()->GetItem(2)->Style = {};
  f.Style->TextStyles()->GetItem(2)->Color = clWindowText;
  f.Style->TextStyles()->GetItem(2)->VShift = -25;
  f.Doc->AddText("A ", 0, 0);
  f.Doc->AddText("sup", 1, -1);
  f.Doc->AddText(" B ", 0, -1);
  f.Doc->AddText("sub", 2, -1);
  f.Doc->AddText(" C.", 0, -1);
  f.Doc->AddText("Next paragraph.", 0, 0);
}

TEST_F(RTFWriterTest, RaisedAndLoweredRunsAreGrouped) {
  FillScriptDocument(f);
  const std::string rtf = RTFOf(f.Doc.get());
  EXPECT_EQ(Body(rtf),
            "\\uc1\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 A {\\plain "
            "\\f0\\super\\fs40 sup}"
            " B {\\plain \\f0\\sub\\fs40 sub} C.\r\n\\par \\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 Next "
            "paragraph.}");
  RTFRecorder rec;
  ASSERT_EQ(rec.Read(rtf), TRPRTFResult::Ok);
  std::vector<std::string> runs;
  for (const auto& r : rec.runs)
    runs.push_back(r.text + "/" + std::to_string(static_cast<int>(r.chars.Script)));
  EXPECT_EQ(runs,
            (std::vector<std::string>{"A /0", "sup/2", " B /0", "sub/1", " C./0", "Next paragraph./0"}));
}

// Shift-JIS text, "注文書燿", whose lead bytes include 0x95 and whose last trail byte is 0xA0; then text of
// the default code page with a bullet and a no-break space.
void FillDoubleByteDocument(TRPFFixture& f) {
  TFontInfo* japanese = f.Style->TextStyles()->GetItem(1);
  japanese->Style = {};
  japanese->Color = clWindowText;
  japanese->FontName = "MS Gothic";
  japanese->Charset = 128;  // SHIFTJIS_CHARSET
  f.Doc->AddText("\x92\x8d\x95\xb6\x8f\x91\xe0\xa0", 1, 0);
  f.Doc->AddText("\x95 a\xa0z", 0, 0);
}

TEST_F(RTFWriterTest, NamedCharactersOnlyInSingleByteCodePages) {
  FillDoubleByteDocument(f);
  const std::string rtf = RTFOf(f.Doc.get());
  EXPECT_NE(rtf.find("\\plain \\f1\\lang1041\\fs20 \\'92\\'8d\\'95\\'b6\\'8f\\'91\\'e0\\'a0\r\n"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("\\bullet  a\\~z"), std::string::npos) << rtf;
  RTFRecorder rec;
  ASSERT_EQ(rec.Read(rtf), TRPRTFResult::Ok);
  ASSERT_EQ(rec.runs.size(), 2u);
  EXPECT_EQ(rec.runs[0].text, "\x92\x8d\x95\xb6\x8f\x91\xe0\xa0");
  EXPECT_EQ(rec.runs[1].text, "\x95 a\xa0z");
}
// A styled document: bold, italic, a size, a colour, a centred paragraph, a line break, Cyrillic text in a
// Unicode style, and characters RTF must escape.
void FillStyledDocument(TRPFFixture& f) {
  f.Style->TextStyles()->GetItem(2)->Size = 14;
  f.Style->TextStyles()->GetItem(2)->Style = {fsUnderline};
  f.Style->TextStyles()->GetItem(4)->Unicode = true;
  f.Doc->AddText("Plain {text} \\ ", 0, 0);
  f.Doc->AddText("bold", 1, -1);
  f.Doc->AddText("italic", 3, 1);
  f.Doc->AddText("big", 2, 1);
  f.Doc->GetItem(3)->SetLineBreakBefore(true);
  f.Doc->AddTextWTag(u"\u041F\u0440\u0438\u0432\u0435\u0442", 4, 0, TRPTag());
}

TEST_F(RTFWriterTest, OurReaderReadsItBack) {
  FillStyledDocument(f);
  RTFRecorder rec(true);
  ASSERT_EQ(rec.Read(RTFOf(f.Doc.get())), TRPRTFResult::Ok);
  std::vector<std::string> texts;
  for (const auto& r : rec.runs) texts.push_back(r.text + "/" + std::to_string(r.position));
  EXPECT_EQ(texts, (std::vector<std::string>{"Plain {text} \\ /2", "bold/0", "italic/2", "big/1",
                                             "U:\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82/2"}));
  ASSERT_EQ(rec.runs.size(), 5u);
  EXPECT_EQ(rec.runs[0].chars.Styles, 0);
  EXPECT_EQ(rec.runs[0].chars.Size, 10);
  EXPECT_EQ(rec.runs[1].chars.Styles, rtfBold);
  EXPECT_EQ(rec.runs[1].chars.Color, clBlue);
  EXPECT_EQ(rec.runs[2].chars.Styles, rtfItalic);
  EXPECT_EQ(rec.runs[2].chars.Color, clMaroon);
  EXPECT_EQ(rec.runs[2].para.Alignment, 2);  // centred
  EXPECT_EQ(rec.runs[0].para.Alignment, 0);
  EXPECT_EQ(rec.runs[3].chars.Styles, rtfUnderline);
  EXPECT_EQ(rec.runs[3].chars.Size, 14);
}

TEST_F(RTFWriterTest, UnrtfReadsTheParagraphs) {
#ifdef _WIN32
  GTEST_SKIP() << "unrtf runs on the host only";
#else
  FillStyledDocument(f);
  const std::string path = ::testing::TempDir() + "rtf_writer_unrtf.rtf";
  {
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string rtf = RTFOf(f.Doc.get());
    std::fwrite(rtf.data(), 1, rtf.size(), out);
    std::fclose(out);
  }
  // Its text output has no Cyrillic (it shows the fallback characters); its HTML has.
  const std::vector<std::string> lines = UnrtfLines(path);
  ASSERT_EQ(lines.size(), 4u) << UnrtfOutput(path, "text");
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"Plain {text} \\ bold", "italic", "big"}));
  const std::string html = UnrtfOutput(path, "html");
  for (const char* piece :
       {"<b><font color=\"#0000ff\">bold", "<i><font color=\"#800000\"><center>italic",
        "<u><font size=\"4\"><font color=\"#000080\">big", "&#1055;&#1088;&#1080;&#1074;&#1077;&#1090;"})
    EXPECT_NE(html.find(piece), std::string::npos) << piece << "\n" << html;
  std::remove(path.c_str());
#endif
}

// The office suite as a second reader, run as its own process: the texts of the documents above as its text
// export shows them, list numbers included, and the links' targets as its HTML export has them.
TEST_F(RTFWriterTest, TheOfficeSuiteReadsIt) {
#ifdef _WIN32
  GTEST_SKIP() << "the office suite runs on the host only";
#else
  std::map<std::string, std::string> files;
  const auto write = [&](const char* name, void (*fill)(TRPFFixture&)) {
    TRPFFixture g;
    fill(g);
    files[name] = RTFOf(g.Doc.get());
  };
  write("links.rtf", FillLinkDocument);
  write("scripts.rtf", FillScriptDocument);
  write("shiftjis.rtf", FillDoubleByteDocument);
  {
    TRPFFixture g;
    TOwned<TSelectionTestData> d(Create<TSelectionTestData>());
    d->Style = g.Style.get();
    FillListDocument(g, d.get());
    d->From = 1, d->FromOffs = 2, d->To = 4, d->ToOffs = 4;
    files["list.rtf"] = RTFOf(d.get(), true);
  }
  std::map<std::string, std::string> texts =
      ConvertWithOffice("rtf_writer_office", files, "txt:Text (encoded):UTF8");
  ASSERT_EQ(texts.size(), files.size()) << "the office suite converted nothing";
  const auto lines = [&](const std::string& name) {
    std::string text = texts[name];
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> r = testsupport::NonEmptyLines(text);
    for (std::string& line : r) line.erase(0, line.find_first_not_of(" \t"));
    return r;
  };
  EXPECT_EQ(lines("links.rtf"), (std::vector<std::string>{"See the link and the file.", "quoted"}));
  EXPECT_EQ(lines("scripts.rtf"), (std::vector<std::string>{"A sup B sub C.", "Next paragraph."}));
  EXPECT_EQ(lines("shiftjis.rtf"), (std::vector<std::string>{"注文書燿", "• a\u00A0z"}));
  EXPECT_EQ(lines("list.rtf"), (std::vector<std::string>{"1. ne", "2. two", "aft"}));

  write("places.rtf", FillPlaceLinkDocument);
  std::map<std::string, std::string> html = ConvertWithOffice(
      "rtf_writer_office", {{"links.rtf", files["links.rtf"]}, {"places.rtf", files["places.rtf"]}}, "html");
  for (const char* href :
       {"href=\"http://example.test/page?a=1&amp;b=2\"", "href=\"http://example.test/%22q%22\""})
    EXPECT_NE(html["links.rtf"].find(href), std::string::npos) << href << "\n" << html["links.rtf"];
  // Escapes as written, and a place in this document rather than a file of its name.
  for (const char* href : {"href=\"http://example.test/a%2Fb?q=100%25\"", "href=\"#bookmark_1\"",
                           "href=\"http://example.test/page.htm#top\""})
    EXPECT_NE(html["places.rtf"].find(href), std::string::npos) << href << "\n" << html["places.rtf"];
#endif
}

// Accented text under the style sheet's fonts of the default charset, a style's accented name and a link
// with an accented target: the office suite reads each character of our RTF. Links whose targets the code
// page lacks, from the office suite's own RTF, read back from ours as the same targets.
TEST_F(RTFWriterTest, TheOfficeSuiteReadsAccentsAndLinkTargets) {
#ifdef _WIN32
  GTEST_SKIP() << "the office suite runs on the host only";
#else
  const std::string html = R"(<html><head><meta charset="utf-8"></head><body><p>)"
                           R"(<a href="http://example.test/при/日本?q=日#上">wide</a> )"
                           R"(<a href="/при/日本">path</a></p></body></html>)";
  std::map<std::string, std::string> files;
  files["office.rtf"] =
      ConvertWithOffice("rtf_links_office", {{"links.html", html}}, "rtf", "HTML (StarWriter)")["links.html"];
  ASSERT_FALSE(files["office.rtf"].empty()) << "the office suite gave no RTF";
  TRPFFixture g;
  ASSERT_EQ(ReadLinkDocument(g, files["office.rtf"]), TRPRTFResult::Ok);
  files["ours-of-office.rtf"] = RTFOf(g.Doc.get());

  TFontInfo* text = f.Style->TextStyles()->GetItem(0);
  text->StyleName = "Caf\xe9 text";
  text->Standard = true;
  f.Doc->SetRTFOptions(RTFDefaultOptions + TRPRTFOptions{rprtfSaveStyleSheet});
  f.Doc->Options.Include(rpoTagsArePChars);
  f.Doc->AddText("caf\xe9 cr\xe8me ", 0, 0);
  f.Doc->AddTextAItem("link", 4, -1, StringTag("http://example.test/caf\xe9"));
  files["accents.rtf"] = RTFOf(f.Doc.get());

  std::map<std::string, std::string> fodt = ConvertWithOffice("rtf_links_office", files, "fodt");
  ASSERT_EQ(fodt.size(), files.size()) << "the office suite converted nothing";
  const auto hrefs = [&](const std::string& name) {
    std::vector<std::string> r;
    const std::string& x = fodt[name];
    for (size_t at = x.find("xlink:href=\""); at != std::string::npos; at = x.find("xlink:href=\"", at + 1))
      r.push_back(x.substr(at + 12, x.find('"', at + 12) - at - 12));
    return r;
  };
  EXPECT_EQ(hrefs("office.rtf").size(), 2u) << fodt["office.rtf"];
  EXPECT_EQ(hrefs("ours-of-office.rtf"), hrefs("office.rtf"));
  EXPECT_NE(fodt["accents.rtf"].find(">café crème <"), std::string::npos) << fodt["accents.rtf"];
  EXPECT_EQ(hrefs("accents.rtf"), std::vector<std::string>{"http://example.test/café"});
  EXPECT_NE(fodt["accents.rtf"].find("style:display-name=\"Café text\""), std::string::npos);
#endif
}

}  // namespace
}  // namespace tk::test
