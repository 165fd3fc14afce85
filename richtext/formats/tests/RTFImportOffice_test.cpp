// RTF import of files another word processor wrote: small HTML sources are converted to RTF by the
// office suite run headless as its own process, and the import must give the texts, styles, list markers
// and links the sources hold. Compared by features, never whole files.
#include <gtest/gtest.h>

#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/formats/tests/OfficeSuite.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/formats/tests/RTFFixtureTexts.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/Utf8.h"

namespace tk::test {
namespace {

#ifndef _WIN32

constexpr const char* kSource = R"(<html><head><meta charset="utf-8"></head><body>
<p>Plain <b>bold</b> <i>italic</i> end</p>
<p>Привет мир</p>
<p>中文字</p>
<ol><li>one<ol><li>two<ol><li>three</li></ol></li></ol></li><li>four</li></ol>
<p>See <a href="http://example.test/page">the link</a>.</p>
<ul><li>dot</li></ul>
</body></html>
)";

// The RTF the office suite writes for the source; empty when it could not.
std::string OfficeRTF() {
  return ConvertWithOffice("rtf_import_office", {{"source.html", kSource}}, "rtf",
                           "HTML (StarWriter)")["source.html"];
}

struct Paragraph {
  std::string text;  // UTF-8
  std::vector<int> items;
};

std::vector<Paragraph> Paragraphs(TCustomRPData* d) {
  std::vector<Paragraph> r;
  for (int i = 0; i < d->GetItemCount(); ++i) {
    const TCustomRPItemInfo* it = d->GetItem(i);
    if (it->StartsParagraph() || r.empty()) r.emplace_back();
    r.back().items.push_back(i);
    if (it->StyleNo < 0) continue;
    const AnsiString& text = d->GetItemText(i);
    r.back().text += it->IsUnicode() ? platform::UTF8Encode(RawUnicodeToWide(text)) : text;
  }
  return r;
}

TEST(RTFImportOffice, FilesTheOfficeSuiteWrote) {
  const std::string rtf = OfficeRTF();
  ASSERT_FALSE(rtf.empty()) << "the office suite gave no RTF";
  TRPFFixture f;
  TRPRTFReaderProperties props;
  props.TextStyleMode = rprsAddIfNeeded;
  props.ParaStyleMode = rprsAddIfNeeded;
  props.UnicodeMode = rpruMixed;
  TMemoryStream s;
  SetStream(s, rtf);
  int index = 0;
  ASSERT_EQ(props.InsertRTFFromStream(&s, f.Doc.get(), index), TRPRTFResult::Ok);
  const std::vector<Paragraph> paras = Paragraphs(f.Doc.get());
  std::vector<std::string> texts;
  for (const Paragraph& p : paras) texts.push_back(p.text);
  const std::vector<std::string> expected = {
      "Plain bold italic end", "Привет мир", "中文字", "one", "two", "three", "four", "See the link.", "dot"};
  ASSERT_EQ(texts, expected);

  TFontInfos* styles = f.Style->TextStyles();
  const auto styleOf = [&](const Paragraph& p, std::string_view text) -> TFontInfo* {
    for (int i : p.items)
      if (f.Doc->GetItem(i)->StyleNo >= 0 && f.Doc->GetItemText(i) == text)
        return styles->GetItem(f.Doc->GetItem(i)->StyleNo);
    return nullptr;
  };
  ASSERT_NE(styleOf(paras[0], "bold"), nullptr);
  EXPECT_TRUE(styleOf(paras[0], "bold")->Style.Contains(fsBold));
  EXPECT_FALSE(styleOf(paras[0], "Plain ")->Style.Contains(fsBold));
  ASSERT_NE(styleOf(paras[0], "italic"), nullptr);
  EXPECT_TRUE(styleOf(paras[0], "italic")->Style.Contains(fsItalic));
  ASSERT_NE(styleOf(paras[7], "the link"), nullptr);
  EXPECT_TRUE(styleOf(paras[7], "the link")->Jump);
  EXPECT_TRUE(styleOf(paras[7], "the link")->Style.Contains(fsUnderline));
  EXPECT_FALSE(styleOf(paras[7], "See ")->Jump);

  // The list: a marker first in each of its paragraphs, at the source's nesting levels, in one list style
  // with decimal levels; the bullet list in a style of its own.
  std::vector<const TRPMarkerItemInfo*> markers;
  for (size_t p = 3; p <= 6; ++p) {
    const TCustomRPItemInfo* first = f.Doc->GetItem(paras[p].items.front());
    ASSERT_EQ(first->StyleNo, rpsnListMarker) << texts[p];
    markers.push_back(static_cast<const TRPMarkerItemInfo*>(first));
  }
  EXPECT_EQ(markers[0]->Level, 0);
  EXPECT_EQ(markers[1]->Level, 1);
  EXPECT_EQ(markers[2]->Level, 2);
  EXPECT_EQ(markers[3]->Level, 0);
  for (const TRPMarkerItemInfo* m : markers) EXPECT_EQ(m->ListNo, markers[0]->ListNo);
  TRPListInfo* list = f.Style->ListStyles()->GetItem(markers[0]->ListNo);
  ASSERT_GE(list->Levels.Count(), 3);
  for (int level = 0; level < 3; ++level) EXPECT_EQ(list->Levels.GetItem(level)->ListType, rplstDecimal);
  EXPECT_EQ(list->Levels.GetItem(0)->FormatString, "%s.");
  EXPECT_LT(list->Levels.GetItem(0)->LeftIndent, list->Levels.GetItem(1)->LeftIndent);
  const TCustomRPItemInfo* bullet = f.Doc->GetItem(paras[8].items.front());
  ASSERT_EQ(bullet->StyleNo, rpsnListMarker);
  const auto* bulletMarker = static_cast<const TRPMarkerItemInfo*>(bullet);
  EXPECT_NE(bulletMarker->ListNo, markers[0]->ListNo);
  const TRPListType bulletType =
      f.Style->ListStyles()->GetItem(bulletMarker->ListNo)->Levels.GetItem(0)->ListType;
  EXPECT_TRUE(bulletType == rplstBullet || bulletType == rplstUnicodeBullet);

  // The numbers follow the source: 1, 1, 1, 2 at levels 0, 1, 2, 0.
  f.Doc->RecalcMarkerCounters(0, true);
  EXPECT_EQ(markers[0]->Counter, 1);
  EXPECT_EQ(markers[3]->Counter, 2);
}

// The small files of other writers' habits, as the office suite reads them: the texts our import gives
// them (RTFImport_test reads the same files).
TEST(RTFImportOffice, ReadsTheFixturesToTheSameTexts) {
  std::map<std::string, std::string> files;
  for (const TRTFFixture& c : RTFFixtures())
    if (c.officeReadsIt) files[std::string(c.name) + ".rtf"] = ReadFileBytes(RTFFixturePath(c));
  std::map<std::string, std::string> texts =
      ConvertWithOffice("rtf_fixtures_office", files, "txt:Text (encoded):UTF8");
  ASSERT_FALSE(texts.empty()) << "the office suite did not run";
  for (const TRTFFixture& c : RTFFixtures()) {
    if (!c.officeReadsIt) continue;
    std::string text = texts[std::string(c.name) + ".rtf"];
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // One line per paragraph; a list's marker is indented.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      line.erase(0, line.find_first_not_of(' '));
      lines.push_back(line);
    }
    EXPECT_EQ(lines, c.paragraphs) << c.name;
  }
}

#endif

}  // namespace
}  // namespace tk::test
