// RTF import into a document: hand-written fixtures for the style modes, runs, breaks, hyperlinks and
// list numbering; our own RTF written and imported back.
#include <gtest/gtest.h>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/formats/tests/RTFFixtureTexts.h"
#include "richtext/formats/tests/RTFLinkDocuments.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/SharedRoutines.h"
#include "toolkit/platform/TextServices.h"

namespace tk::test {
namespace {

// One line per item: kind (text style, "tab" or "marker list/level/reset"), paragraph style, the
// paragraph-start mark ("P" new paragraph, "L" line break, "-" continuing), page break "!", hint, text.
std::string ImportDump(TCustomRPData* d) {
  std::string r;
  for (int i = 0; i < d->GetItemCount(); ++i) {
    const TCustomRPItemInfo* it = d->GetItem(i);
    if (it->StyleNo == rpsnListMarker) {
      const auto* m = static_cast<const TRPMarkerItemInfo*>(it);
      r +=
          "marker " + std::to_string(m->ListNo) + "/" + std::to_string(m->Level) + (m->Reset ? "/reset" : "");
    } else if (it->StyleNo == rpsnTab) {
      r += "tab";
    } else {
      r += std::to_string(it->StyleNo);
    }
    r += " p" + std::to_string(it->ParaNo) + " ";
    r += it->GetJoinsPrevious() ? "-" : it->GetLineBreakBefore() ? "L" : "P";
    if (it->GetPageBreakBefore()) r += "!";
    if (!it->Hint.empty()) r += " h:" + it->Hint;
    if (it->StyleNo >= 0) r += " |" + (it->IsUnicode() ? StringToHex(d->GetItemText(i)) : d->GetItemText(i));
    r += "\n";
  }
  return r;
}

struct RTFImportTest : ::testing::Test {
  void SetUp() override {
    saved = ScreenPixelsPerInchOverride;
    ScreenPixelsPerInchOverride = 96;  // 15 twips per pixel
  }
  void TearDown() override { ScreenPixelsPerInchOverride = saved; }

  TRPRTFResult Import(std::string_view rtf, int index = 0) {
    TMemoryStream s;
    SetStream(s, rtf);
    at = index;
    return props.InsertRTFFromStream(&s, f.Doc.get(), at);
  }
  std::string Dump() { return ImportDump(f.Doc.get()); }
  TFontInfo* Text(int i) { return f.Style->TextStyles()->GetItem(i); }
  TParaInfo* Para(int i) { return f.Style->ParaStyles()->GetItem(i); }

  Longint saved = 0;
  TRPFFixture f;
  TRPRTFReaderProperties props;
  int at = 0;
};

constexpr const char* kFonts =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset204 Times;}}";

TEST_F(RTFImportTest, SettingsAndTheirChecks) {
  EXPECT_EQ(props.UnicodeMode, rpruNoUnicode);
  EXPECT_EQ(props.TextStyleMode, rprsUseClosest);
  EXPECT_TRUE(props.SkipHiddenText);
  EXPECT_EQ(props.ConvertHighlight, rtfhlColorTable);
  props.SetTextStyleNo(3);
  EXPECT_THROW(props.SetTextStyleNo(-1), ERichPaneError);
  EXPECT_THROW(props.SetParaStyleNo(-2), ERichPaneError);
  EXPECT_EQ(props.TextStyleNo(), 3);
  TRPRTFReaderProperties copy;
  props.LineBreaksAsParagraphs = true;
  copy.Assign(&props);
  EXPECT_EQ(copy.TextStyleNo(), 3);
  EXPECT_TRUE(copy.LineBreaksAsParagraphs);
}

TEST_F(RTFImportTest, ParagraphsLinesTabsAndPageBreaks) {
  props.TextStyleMode = rprsUseSpecified;
  props.ParaStyleMode = rprsUseSpecified;
  f.Style->SpacesInTab = 0;
  ASSERT_EQ(Import(std::string(kFonts) + "one\\par two\\line three\\tab four\\page five\\par\\par}"),
            TRPRTFResult::Ok);
  EXPECT_EQ(Dump(),
            "0 p0 P |one\n0 p0 P |two\n0 p0 L |three\ntab p0 -\n0 p0 - |four\n0 p0 P! |five\n0 p0 P |\n");
  EXPECT_EQ(at, 0);
  EXPECT_EQ(props.NonFirstItemCount(), 6);

  // With blanks for tabs the tab stays in the text; line breaks may start paragraphs instead.
  f.Doc->Clear();
  f.Style->SpacesInTab = 2;
  props.LineBreaksAsParagraphs = true;
  ASSERT_EQ(Import(std::string(kFonts) + "a\\tab b\\line c}"), TRPRTFResult::Ok);
  EXPECT_EQ(Dump(), "0 p0 P |a  b\n0 p0 P |c\n");
}

// RTF cut off inside its groups (no closing braces) keeps every run it holds, the last one included, and
// says that it was incomplete.
TEST_F(RTFImportTest, DataEndingInsideOpenGroupsKeepsItsLastRun) {
  props.TextStyleMode = rprsUseSpecified;
  props.ParaStyleMode = rprsUseSpecified;
  EXPECT_EQ(Import(std::string(kFonts) + "one\\par{\\b two"), TRPRTFResult::GroupsOpen);
  EXPECT_EQ(Dump(), "0 p0 P |one\n0 p0 P |two\n");
  EXPECT_EQ(props.NonFirstItemCount(), 1);
}

// A long import reports its progress as a loading operation to the document's handler, when it has one.
TEST_F(RTFImportTest, ProgressReachesTheDocumentsHandler) {
  struct TProgressData : TRPFTestData {
    bool Listening = true;
    std::vector<std::pair<int, int>> Calls;  // operation, stage
    bool HasProgressHandler() override { return Listening; }
    void DoProgress(TRPLongOperation operation, TRPProgressStage stage, Byte) override {
      Calls.emplace_back(operation, stage);
    }
  };
  TOwned<TProgressData> d(Create<TProgressData>());
  d->Style = f.Style.get();
  const std::string rtf = std::string(kFonts) + std::string(30000, 'x') + "}";
  TMemoryStream s;
  SetStream(s, rtf);
  int index = 0;
  ASSERT_EQ(props.InsertRTFFromStream(&s, d.get(), index), TRPRTFResult::Ok);
  ASSERT_GE(d->Calls.size(), 3u);
  EXPECT_EQ(d->Calls.front(), std::make_pair(int{rploLoading}, int{rpstgStarting}));
  EXPECT_EQ(d->Calls.back(), std::make_pair(int{rploLoading}, int{rpstgEnding}));
  for (size_t i = 1; i + 1 < d->Calls.size(); ++i)
    EXPECT_EQ(d->Calls[i], std::make_pair(int{rploLoading}, int{rpstgRunning}));
  d->Calls.clear();
  d->Listening = false;
  SetStream(s, rtf);
  ASSERT_EQ(props.InsertRTFFromStream(&s, d.get(), index), TRPRTFResult::Ok);
  EXPECT_TRUE(d->Calls.empty());
}

// A picture field's location goes to the document's application first; without a picture from it the
// field's result stands.
TEST_F(RTFImportTest, PictureFieldsAskTheDocument) {
  struct TImportData : TRPFTestData {
    std::vector<std::string> Asked;
    TGraphic* DoImportPicture(const AnsiString& location, Longint, Longint, bool&) override {
      Asked.push_back(location);
      return nullptr;
    }
  };
  TOwned<TImportData> d(Create<TImportData>());
  d->Style = f.Style.get();
  props.BasePath = "C:\\docs\\";
  props.TextStyleMode = rprsUseSpecified;
  TMemoryStream s;
  SetStream(s, std::string(kFonts) + "{\\field{\\*\\fldinst INCLUDEPICTURE \"pic.png\"}{\\fldrslt r}}}");
  int index = 0;
  ASSERT_EQ(props.InsertRTFFromStream(&s, d.get(), index), TRPRTFResult::Ok);
  EXPECT_EQ(d->Asked, std::vector<std::string>{"C:\\docs\\pic.png"});
  EXPECT_EQ(ImportDump(d.get()), "0 p0 P |r\n");
}

TEST_F(RTFImportTest, SpecifiedStylesWhateverTheRTFSays) {
  props.TextStyleMode = rprsUseSpecified;
  props.ParaStyleMode = rprsUseSpecified;
  props.SetTextStyleNo(2);
  props.SetParaStyleNo(1);
  ASSERT_EQ(Import(std::string(kFonts) + "\\qc\\li720 {\\b\\fs40 big} small\\par next}"), TRPRTFResult::Ok);
  EXPECT_EQ(Dump(), "2 p1 P |big\n2 p1 - | small\n2 p1 P |next\n");
}

TEST_F(RTFImportTest, AddedStylesMatchTheRunsAndAreAddedOnce) {
  props.TextStyleMode = rprsAddIfNeeded;
  props.ParaStyleMode = rprsAddIfNeeded;
  const std::string rtf =
      std::string(kFonts) +
      "{\\colortbl;\\red255\\green0\\blue0;}\\qc\\li720\\fi-360\\sb120 plain {\\b\\i\\cf1\\fs28 "
      "bold}{\\super up}\\par\\pard\\ql\\keepn next\\par}";
  const int texts = f.Style->TextStyles()->Count(), paras = f.Style->ParaStyles()->Count();
  ASSERT_EQ(Import(rtf), TRPRTFResult::Ok);
  const int t = texts;
  ASSERT_EQ(f.Style->TextStyles()->Count(), texts + 3);
  EXPECT_EQ(Text(t)->FontName, "Arial");
  EXPECT_EQ(Text(t)->Size, 12);
  EXPECT_EQ(Text(t + 1)->Style, (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(Text(t + 1)->Color, TColor(0x0000FF));
  EXPECT_EQ(Text(t + 1)->Size, 14);
  EXPECT_EQ(Text(t + 2)->VShift, 45);
  EXPECT_EQ(Text(t + 2)->Size, 6);
  ASSERT_EQ(f.Style->ParaStyles()->Count(), paras + 2);
  TParaInfo* p = Para(paras);
  EXPECT_EQ(p->Alignment, rpaCenter);
  EXPECT_EQ(p->LeftIndent, 48);
  EXPECT_EQ(p->FirstIndent, -24);
  EXPECT_EQ(p->SpaceBefore, 8);
  EXPECT_TRUE(Para(paras + 1)->Options.Contains(rppaoKeepWithNext));
  const std::string expected = "6 p2 P |plain \n7 p2 - |bold\n8 p2 - |up\n6 p3 P |next\n";
  EXPECT_EQ(Dump(), expected);
  // The same RTF again adds nothing.
  ASSERT_EQ(Import(rtf, f.Doc->GetItemCount()), TRPRTFResult::Ok);
  EXPECT_EQ(f.Style->TextStyles()->Count(), texts + 3);
  EXPECT_EQ(f.Style->ParaStyles()->Count(), paras + 2);
  EXPECT_EQ(Dump(), expected + expected);
}

TEST_F(RTFImportTest, HiddenTextIsDroppedOrKept) {
  props.ParaStyleMode = rprsUseSpecified;
  const std::string rtf = std::string(kFonts) + "shown {\\v secret} again}";
  ASSERT_EQ(Import(rtf), TRPRTFResult::Ok);
  EXPECT_EQ(Dump(), "0 p0 P |shown \n0 p0 - | again\n");
  f.Doc->Clear();
  props.SkipHiddenText = false;
  ASSERT_EQ(Import(rtf), TRPRTFResult::Ok);
  EXPECT_EQ(Dump(), "0 p0 P |shown \n0 p0 - |secret\n0 p0 - | again\n");
}

// Mixed: a run that the code page of its font's charset holds becomes 8-bit text, one that it does not
// stays UTF-16; only Unicode: 8-bit text too is converted from its font's code page.
TEST_F(RTFImportTest, UnicodeModes) {
  props.TextStyleMode = rprsAddIfNeeded;
  props.ParaStyleMode = rprsUseSpecified;
  props.UnicodeMode = rpruMixed;
  const std::string fonts = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Times;}}";
  ASSERT_EQ(Import(fonts + "{\\u233?\\u233?}\\par{\\u8364?\\u20013?}}"), TRPRTFResult::Ok);
  ASSERT_EQ(f.Doc->GetItemCount(), 2);
  EXPECT_FALSE(f.Doc->GetItem(0)->IsUnicode());
  EXPECT_EQ(f.Doc->GetItemText(0), "\xE9\xE9");
  EXPECT_EQ(Text(f.Doc->GetItem(0)->StyleNo)->Charset, 0);
  EXPECT_TRUE(f.Doc->GetItem(1)->IsUnicode());
  EXPECT_EQ(f.Doc->GetItemText(1), std::string("\xAC\x20\x2D\x4E", 4));
  EXPECT_TRUE(Text(f.Doc->GetItem(1)->StyleNo)->Unicode);

  f.Doc->Clear();
  props.UnicodeMode = rpruOnlyUnicode;
  ASSERT_EQ(Import(fonts + "\\u233? and \\'e9}"), TRPRTFResult::Ok);
  for (int i = 0; i < f.Doc->GetItemCount(); ++i) EXPECT_TRUE(f.Doc->GetItem(i)->IsUnicode()) << i;
  EXPECT_EQ(f.Doc->GetItemText(0), std::string("\xE9\0", 2));
  EXPECT_EQ(f.Doc->GetItemText(1), std::string(" \0a\0n\0d\0 \0\xE9\0", 12));

  // Cyrillic where the platform knows code page 1251 (Windows).
  if (!platform::IsValidCodePage(1251)) return;
  f.Doc->Clear();
  props.UnicodeMode = rpruMixed;
  ASSERT_EQ(Import(fonts + "{\\f1\\u1055?\\u1088?}}"), TRPRTFResult::Ok);
  EXPECT_FALSE(f.Doc->GetItem(0)->IsUnicode());
  EXPECT_EQ(f.Doc->GetItemText(0), "\xCF\xF0");
  EXPECT_EQ(Text(f.Doc->GetItem(0)->StyleNo)->Charset, 204);
}

// 8-bit text never shows under a style of another code page: with a Unicode style and an 8-bit one in the
// default charset, each file reads as written whatever the system's code page (these tests run again
// under other ones), in every Unicode mode that has a Unicode style to go to.
struct RTFImportFiles : RTFImportTest, ::testing::WithParamInterface<TRTFFixture> {};

TEST_P(RTFImportFiles, ReadAsWritten) {
  const TRTFFixture& c = GetParam();
  if (c.codePage != 0 && !platform::IsValidCodePage(c.codePage))
    GTEST_SKIP() << "no code page " << c.codePage;
  const std::string rtf = ReadFileBytes(RTFFixturePath(c));
  ASSERT_FALSE(rtf.empty());
  while (f.Style->TextStyles()->Count() < 2) f.Style->TextStyles()->Add();
  Text(0)->Unicode = true;
  Text(1)->Unicode = false;
  props.ParaStyleMode = rprsAddIfNeeded;  // list numbering comes in only so
  for (const TRPReaderStyleMode textMode : {rprsUseClosest, rprsAddIfNeeded}) {
    for (const TRPReaderUnicode mode : {rpruMixed, rpruOnlyUnicode}) {
      SCOPED_TRACE(testing::Message() << "text styles " << textMode << ", Unicode mode " << mode);
      f.Doc->Clear();
      props.TextStyleMode = textMode;
      props.UnicodeMode = mode;
      EXPECT_EQ(Import(rtf), c.officeReadsIt ? TRPRTFResult::Ok : TRPRTFResult::GroupsOpen);
      f.Doc->RecalcMarkerCounters(0, true);
      EXPECT_EQ(ParagraphTexts(f.Doc.get()), c.paragraphs);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RTFImportFiles, ::testing::ValuesIn(RTFFixtures()),
                         [](const auto& info) { return std::string(info.param.name); });

// Without Unicode styles text is converted through Unicode into the chosen style's code page: what that
// holds is kept, never shown as other characters.
TEST_F(RTFImportTest, WithoutUnicodeTextGoesThroughUnicodeToTheStylesCodePage) {
  if (!platform::IsValidCodePage(1251)) GTEST_SKIP() << "no code page 1251";
  props.TextStyleMode = rprsUseSpecified;
  props.ParaStyleMode = rprsUseSpecified;
  Text(0)->Charset = 204;
  ASSERT_EQ(Import("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Greek;}}"
                   "caf\\'e9 {\\f1 \\'e1} \\'ab\\par}"),
            TRPRTFResult::Ok);
  EXPECT_EQ(ParagraphTexts(f.Doc.get()), (std::vector<std::string>{"caf? ? \xC2\xAB"}));
}

TEST_F(RTFImportTest, HyperlinksGetJumpStylesAndHints) {
  props.TextStyleMode = rprsAddIfNeeded;
  props.ParaStyleMode = rprsUseSpecified;
  const std::string rtf = std::string(kFonts) +
                          "see {\\field{\\*\\fldinst{HYPERLINK \"http://example.test/a\" \\\\o \"The tip\"}}"
                          "{\\fldrslt{\\ul link}}} after}";
  ASSERT_EQ(Import(rtf), TRPRTFResult::Ok);
  ASSERT_EQ(f.Doc->GetItemCount(), 3);
  EXPECT_FALSE(Text(f.Doc->GetItem(0)->StyleNo)->Jump);
  EXPECT_TRUE(Text(f.Doc->GetItem(1)->StyleNo)->Jump);
  EXPECT_EQ(f.Doc->GetItem(1)->Hint, "The tip");
  EXPECT_EQ(f.Doc->GetItemText(1), "link");
  EXPECT_FALSE(Text(f.Doc->GetItem(2)->StyleNo)->Jump);
  EXPECT_EQ(f.Doc->GetItem(2)->StyleNo, f.Doc->GetItem(0)->StyleNo);
}

// With string tags the document keeps a link's target as the item's tag: escapes as written, doubled
// backslashes single, a place in a document after a "#", the base path before a relative target only; a
// picture inside a link is a link too.
TEST_F(RTFImportTest, HyperlinkTargetsAndTheBasePath) {
  f.Doc->Options = {rpoTagsArePChars};
  props.BasePath = "C:\\docs\\";
  struct Case {
    const char* Name;
    const char* Instruction;
    const char* Target;
  };
  const Case cases[] = {
      {"an address keeps its scheme and escapes", "HYPERLINK \"http://example.test/a%20b?q=100%25\"",
       "http://example.test/a%20b?q=100%25"},
      {"a relative name gets the base path", "HYPERLINK \"sub\\\\\\\\page.htm\"", "C:\\docs\\sub\\page.htm"},
      {"a drive path is kept with its place", "HYPERLINK \"D:\\\\\\\\x.htm\" \\\\l \"top\"", "D:\\x.htm#top"},
      {"a place in this document takes no base path", "HYPERLINK \\\\l \"bookmark_1\"", "#bookmark_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    f.Doc->Clear();
    ASSERT_EQ(Import(std::string(kFonts) + "{\\field{\\*\\fldinst{" + c.Instruction +
                     "}}{\\fldrslt{link{\\pict\\wbitmap0\\picw1\\pich1\\wbmbitspixel1 0000}}}}}"),
              TRPRTFResult::Ok);
    ASSERT_EQ(f.Doc->GetItemCount(), 2);
    EXPECT_EQ(TagString(f.Doc->GetItem(0)->Tag), "\"" + std::string(c.Target) + "\"");
    EXPECT_EQ(f.Doc->GetItem(1)->StyleNo, rpsnHotPicture);
    EXPECT_EQ(TagString(f.Doc->GetItem(1)->Tag), "\"" + std::string(c.Target) + "\"");
  }
}

// A link's run stays a link with its text and target whatever link styles the sheet has (none, one of the
// other kind, Unicode or not, or both), whether the import takes the closest styles or adds the ones it
// needs, with a font table and without; and our RTF of the result is read back as the same link.
TEST_F(RTFImportTest, LinkRunsStayLinksWhateverTheStyleSheet) {
  for (const TLinkSheet& sheet : kLinkSheets)
    for (const TLinkText& text : kLinkTexts)
      for (const TRPReaderStyleMode textMode : {rprsUseClosest, rprsAddIfNeeded})
        for (const TRPReaderUnicode unicodeMode : {rpruNoUnicode, rpruMixed, rpruOnlyUnicode})
          for (const bool fontTable : {true, false}) {
            // Without Unicode the import keeps only what every system's code page holds: ASCII.
            if (unicodeMode == rpruNoUnicode && &text != &kLinkTexts[0]) continue;
            SCOPED_TRACE(testing::Message()
                         << sheet.Name << ", " << text.Name << ", text styles " << int(textMode)
                         << ", Unicode mode " << int(unicodeMode) << (fontTable ? "" : ", no font table"));
            const std::string expected = "[" + std::string(text.Utf8) + " -> \"" + kLinkTarget + "\"]";
            TRPFFixture g;
            ASSERT_EQ(ReadLinkInto(g, sheet, OneLinkRTF(text.Rtf, fontTable), textMode, unicodeMode),
                      TRPRTFResult::Ok);
            EXPECT_EQ(LinkSummary(g.Doc.get()), expected);
            const std::string rtf = RTFOf(g.Doc.get());
            EXPECT_NE(rtf.find("{\\field{\\*\\fldinst HYPERLINK \"" + std::string(kLinkTarget) + "\"}"),
                      std::string::npos)
                << rtf;
            TRPFFixture back;
            ASSERT_EQ(ReadLinkInto(back, sheet, rtf, textMode, unicodeMode), TRPRTFResult::Ok);
            EXPECT_EQ(LinkSummary(back.Doc.get()), expected) << rtf;
          }
}

// Pictures become picture items (the host build has no graphics, so without one of their own); scaled
// ones take their display size from the goal size and the scale; IgnorePictures drops them.
TEST_F(RTFImportTest, PicturesBecomePictureItems) {
  props.ParaStyleMode = rprsUseSpecified;
  const std::string rtf = std::string(kFonts) +
                          "a{\\pict\\wbitmap0\\picw2\\pich2\\wbmbitspixel1\\picwgoal300\\pichgoal150"
                          "\\picscalex200\\picscaley50 00000000}b}";
  ASSERT_EQ(Import(rtf), TRPRTFResult::Ok);
  ASSERT_EQ(f.Doc->GetItemCount(), 3);
  auto* picture = dynamic_cast<TRPGraphicItemInfo*>(f.Doc->GetItem(1));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->StyleNo, rpsnPicture);
  EXPECT_TRUE(picture->GetJoinsPrevious());
  EXPECT_EQ(picture->ImageWidth, 40);  // 300 twips are 20 pixels, twice
  EXPECT_EQ(picture->ImageHeight, 5);  // 150 twips are 10 pixels, half
  f.Doc->Clear();
  props.IgnorePictures = true;
  ASSERT_EQ(Import(rtf), TRPRTFResult::Ok);
  EXPECT_EQ(Dump(), "0 p0 P |ab\n");
}

TEST_F(RTFImportTest, InsertsBeforeTheIndex) {
  props.ParaStyleMode = rprsUseSpecified;
  f.Doc->AddText("before", 0, 0);
  f.Doc->AddText("after", 0, 0);
  ASSERT_EQ(Import(std::string(kFonts) + "one\\par two}", 1), TRPRTFResult::Ok);
  EXPECT_EQ(at, 1);
  EXPECT_EQ(props.NonFirstItemCount(), 1);
  EXPECT_EQ(Dump(), "0 p0 P |before\n0 p0 P |one\n0 p0 P |two\n0 p0 P |after\n");
}

// Old paragraph numbering: paragraphs of one level share a list style and continue their numbers; a
// paragraph without numbering between them restarts them.
TEST_F(RTFImportTest, OldNumberingSharesOneListStyle) {
  props.ParaStyleMode = rprsAddIfNeeded;
  const int lists = f.Style->ListStyles()->Count();
  const std::string pn = "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}";
  ASSERT_EQ(Import(std::string(kFonts) + "\\li720\\fi-360" + pn + "one\\par" + pn +
                   "two\\par\\pard plain\\par\\li720\\fi-360" + pn + "three\\par}"),
            TRPRTFResult::Ok);
  ASSERT_EQ(f.Style->ListStyles()->Count(), lists + 1);
  const std::string l = std::to_string(lists);
  EXPECT_EQ(Dump(), "marker " + l + "/0/reset p" + "2 P\n0 p2 - |one\nmarker " + l +
                        "/0 p2 P\n0 p2 - |two\n0 p0 P |plain\nmarker " + l +
                        "/0/reset p2 P\n0 p2 - |three\n");
  TRPListLevel* level = f.Style->ListStyles()->GetItem(lists)->Levels.GetItem(0);
  EXPECT_EQ(level->ListType, rplstDecimal);
  EXPECT_EQ(level->FormatString, "%s.");
  EXPECT_EQ(level->LeftIndent, 48);
  EXPECT_EQ(level->MarkerIndent, 24);
}

constexpr const char* kListTable =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f2\\fnil Symbol;}}"
    "{\\*\\listtable{\\list\\listtemplateid1"
    "{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
    "\\fi-360\\li720\\tx720}"
    "{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f2"
    "\\fi-360\\li1440\\tx1440}\\listid7}}"
    "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";

TEST_F(RTFImportTest, ListTableLevelsAndMarkers) {
  props.ParaStyleMode = rprsAddIfNeeded;
  const int lists = f.Style->ListStyles()->Count();
  const std::string body =
      "\\pard\\ls1\\li720\\fi-360 one\\par\\pard\\ls1\\ilvl1\\li1440\\fi-360 sub\\par"
      "\\pard\\ls1\\ilvl99 deep\\par\\pard after\\par}";
  ASSERT_EQ(Import(std::string(kListTable) + body), TRPRTFResult::Ok);
  ASSERT_EQ(f.Style->ListStyles()->Count(), lists + 1);
  TRPListInfo* list = f.Style->ListStyles()->GetItem(lists);
  ASSERT_EQ(list->Levels.Count(), 2);
  EXPECT_EQ(list->Levels.GetItem(0)->ListType, rplstDecimal);
  EXPECT_EQ(list->Levels.GetItem(0)->FormatString, "%s.");
  EXPECT_EQ(list->Levels.GetItem(0)->LeftIndent, 48);
  // The Symbol bullet (U+F0B7) becomes the 8-bit bullet 0xB7.
  EXPECT_EQ(list->Levels.GetItem(1)->ListType, rplstBullet);
  EXPECT_EQ(list->Levels.GetItem(1)->FormatString, "\xB7");
  const std::string l = std::to_string(lists);
  const std::string dump = Dump();
  EXPECT_NE(dump.find("marker " + l + "/0 "), std::string::npos) << dump;
  EXPECT_NE(dump.find("marker " + l + "/1 "), std::string::npos) << dump;
  EXPECT_NE(dump.find("marker " + l + "/8 "), std::string::npos) << dump;  // a huge level is the last one

  // The same list table again reuses the list style; other paragraph modes bring no markers.
  ASSERT_EQ(Import(std::string(kListTable) + body, f.Doc->GetItemCount()), TRPRTFResult::Ok);
  EXPECT_EQ(f.Style->ListStyles()->Count(), lists + 1);
  f.Doc->Clear();
  props.ParaStyleMode = rprsUseClosest;
  ASSERT_EQ(Import(std::string(kListTable) + body), TRPRTFResult::Ok);
  EXPECT_EQ(Dump().find("marker"), std::string::npos);
}

// Hostile numbering: percent signs in level texts are literal, a length byte beyond the text reads no
// further, and level numbers outside the table are ignored.
TEST_F(RTFImportTest, HostileNumbering) {
  props.ParaStyleMode = rprsAddIfNeeded;
  const int lists = f.Style->ListStyles()->Count();
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 "
      "Arial;}}{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'ff%\\'00;}}"
      "{\\listlevel\\levelnfc0{\\leveltext;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}"
      "}"
      "\\ls1 a\\par\\ls1\\ilvl1 b\\par\\ls7 "
      "c\\par{\\*\\pn\\pnlvl99\\pndec}d\\par{\\*\\pn\\pnlvl-4\\pndec}e\\par}";
  ASSERT_EQ(Import(rtf), TRPRTFResult::Ok);
  ASSERT_EQ(f.Style->ListStyles()->Count(), lists + 1);
  EXPECT_EQ(f.Style->ListStyles()->GetItem(lists)->Levels.GetItem(0)->FormatString, "%%%s;");
}

// Our own RTF imported back: every paragraph (an empty one too), line break and run with its text, the
// fonts, sizes, styles and colours of its text style, and the paragraphs' alignment.
TEST_F(RTFImportTest, OurRTFImportsBack) {
  f.Style->TextStyles()->GetItem(2)->Size = 14;
  f.Style->TextStyles()->GetItem(2)->Style = {fsUnderline};
  f.Style->TextStyles()->GetItem(3)->Color = TColor(0x00336699);
  f.Doc->AddText("Plain {text} \\ ", 0, 0);
  f.Doc->AddText("bold", 1, -1);
  f.Doc->AddText("coloured", 3, 1);
  f.Doc->AddText("big", 2, 1);
  f.Doc->GetItem(3)->SetLineBreakBefore(true);
  f.Doc->AddText("", 0, 0);
  f.Doc->AddText("last", 0, 0);
  TMemoryStream rtf;
  ASSERT_TRUE(WriteRTF(f.Doc.get(), &rtf, WideString(), 15, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                       clWindow, false));

  TRPFFixture g;
  props.TextStyleMode = rprsAddIfNeeded;
  props.ParaStyleMode = rprsAddIfNeeded;
  rtf.SetPosition(0);
  int index = 0;
  ASSERT_EQ(props.InsertRTFFromStream(&rtf, g.Doc.get(), index), TRPRTFResult::Ok);
  ASSERT_EQ(g.Doc->GetItemCount(), f.Doc->GetItemCount()) << ImportDump(g.Doc.get());
  for (int i = 0; i < f.Doc->GetItemCount(); ++i) {
    SCOPED_TRACE(i);
    const TCustomRPItemInfo* a = f.Doc->GetItem(i);
    const TCustomRPItemInfo* b = g.Doc->GetItem(i);
    EXPECT_EQ(a->StartsParagraph(), b->StartsParagraph());
    EXPECT_EQ(a->GetLineBreakBefore(), b->GetLineBreakBefore());
    EXPECT_EQ(f.Doc->GetItemText(i), g.Doc->GetItemText(i));
    EXPECT_EQ(f.Style->ParaStyles()->GetItem(a->ParaNo)->Alignment,
              g.Style->ParaStyles()->GetItem(b->ParaNo)->Alignment);
    TFontInfo* x = f.Style->TextStyles()->GetItem(a->StyleNo);
    TFontInfo* y = g.Style->TextStyles()->GetItem(b->StyleNo);
    EXPECT_EQ(x->FontName, y->FontName);
    EXPECT_EQ(x->Size, y->Size);
    EXPECT_EQ(x->Style, y->Style);
    EXPECT_EQ(x->Color, y->Color);
  }
}

}  // namespace
}  // namespace tk::test
