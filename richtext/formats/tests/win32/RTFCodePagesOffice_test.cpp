// Our RTF read by the office suite under the system code page of the run (1252, and 1251 and 932 in the
// code-page runs): double-byte characters whose trail byte is one of RTF's special characters, and links
// whose targets and places are Western, Cyrillic and CJK; and the suite's own RTF and RTF that declares
// code page 1252, read by us and written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "richtext/formats/tests/RTFLinkDocuments.h"
#include "richtext/formats/tests/win32/OfficeFromWine.h"
#include "richtext/model/RPStyle.h"
#include "tests/support/TextLines.h"
#include "toolkit/platform/Utf8.h"

namespace tk::test {
namespace {

std::string Utf8(std::u16string_view s) { return platform::UTF8Encode(s); }

// Skipped where no office suite answers: Windows itself, or a host without one.
#define SKIP_WITHOUT_OFFICE(converted)                                         \
  if ((converted).empty()) GTEST_SKIP() << "no office suite beside this Wine"; \
  static_assert(true)

// ---------------------------------------------------------------------------------------------- text

struct TDoubleByteCodePage {
  Cardinal CodePage;
  Byte Charset;
  const char* Font;
};
constexpr TDoubleByteCodePage kDoubleByteCodePages[] = {
    {932, 128, "MS Gothic"}, {936, 134, "SimSun"}, {949, 129, "Gulim"}, {950, 136, "MingLiU"}};

// Every character of the code page whose second byte is "\", "{" or "}": its bytes and the character. The
// codes a code page leaves to its users (Windows maps them to private characters, other programs to none)
// are no characters.
struct TSpecialTrails {
  std::string Bytes;
  std::u16string Chars;
};
TSpecialTrails SpecialTrailCharacters(Cardinal codePage) {
  TSpecialTrails r;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    if (!IsDBCSLeadByteEx(codePage, static_cast<BYTE>(lead))) continue;
    for (const char trail : {'\\', '{', '}'}) {
      const char bytes[2] = {static_cast<char>(lead), trail};
      wchar_t c = 0;
      if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, 2, &c, 1) != 1 ||
          (c >= 0xE000 && c <= 0xF8FF))
        continue;
      // A character that comes back as other bytes is another code's: the code page maps both to it.
      char back[2] = {};
      BOOL defaulted = FALSE;
      if (WideCharToMultiByte(codePage, 0, &c, 1, back, 2, nullptr, &defaulted) != 2 || defaulted ||
          back[0] != bytes[0] || back[1] != bytes[1])
        continue;
      r.Bytes.append(bytes, 2);
      r.Chars += static_cast<char16_t>(c);
    }
  }
  return r;
}

// The text the suite shows, a line a paragraph, without blanks around them.
std::vector<std::string> Lines(std::string text) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::vector<std::string> lines = testsupport::NonEmptyLines(text);
  for (std::string& line : lines) {
    line.erase(0, line.find_first_not_of(" \t\r"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
  }
  return lines;
}

// Each code page's characters as 8-bit text under a font of its charset, as Unicode text under such a
// font (its fallbacks in that code page), and all of them as Unicode text under a font of the default
// charset, whose fallbacks are in the system's code page.
TEST(RTFCodePagesOffice, DoubleByteCharactersWhoseTrailByteIsSpecialReadAsWritten) {
  TRPFFixture f;
  TFontInfos* styles = f.Style->TextStyles();
  const auto addStyle = [&](Byte charset, const char* font, bool unicode) {
    TFontInfo* s = styles->Add();
    s->Assign(styles->GetItem(0));
    s->FontName = font;
    s->Charset = charset;
    s->Unicode = unicode;
    return styles->Count() - 1;
  };
  const int defaultUnicode = addStyle(1, "Arial", true);
  std::vector<std::string> expected;
  std::u16string all;
  for (const TDoubleByteCodePage& cp : kDoubleByteCodePages) {
    const TSpecialTrails chars = SpecialTrailCharacters(cp.CodePage);
    // 949 has none: its trail bytes are letters and bytes above 127.
    if (chars.Chars.empty()) continue;
    f.Doc->AddText(chars.Bytes, addStyle(cp.Charset, cp.Font, false), 0);
    f.Doc->AddTextWTag(chars.Chars, addStyle(cp.Charset, cp.Font, true), 0, TRPTag());
    expected.insert(expected.end(), 2, Utf8(chars.Chars));
    all += chars.Chars;
  }
  ASSERT_GT(all.size(), 300u) << "the code pages' characters";
  f.Doc->AddTextWTag(all, defaultUnicode, 0, TRPTag());
  expected.push_back(Utf8(all));

  const std::map<std::string, std::string> texts =
      ConvertWithOfficeFromWine({{"trails.rtf", RTFOf(f.Doc.get())}}, "txt:Text (encoded):UTF8");
  SKIP_WITHOUT_OFFICE(texts);
  const std::vector<std::string> lines = Lines(texts.at("trails.rtf"));
  ASSERT_EQ(lines.size(), expected.size()) << texts.at("trails.rtf");
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "paragraph " << i;
}

// ---------------------------------------------------------------------------------------------- links

// The targets of the links: Western, Cyrillic and CJK, in addresses and places in the document.
const std::vector<std::string> kLinkTargets = {"http://example.test/café/crème",
                                               "#закладка_1",
                                               "http://example.test/日本/表示",
                                               "#日本",
                                               "#ソフト",
                                               "http://example.test/page.htm#закладка"};
// A path, whose backslashes a field holds doubled, as word processors write them: the suite keeps them so.
constexpr const char* kPath = "C:\\Документы\\表.txt";
constexpr const char* kPathAsTheSuiteReadsIt = "C:\\\\Документы\\\\表.txt";

// RTF as Western word processors write it: code page 1252, an accented target in its bytes, what the code
// page lacks as \u characters with "?" for fallback, and targets written as bytes under fonts of other
// charsets (Cyrillic, and Shift-JIS "日本" and "表" whose trail bytes are "{" and "\").
constexpr const char* kWesternRTF =
    R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fswiss\fcharset204 Arial;})"
    R"({\f2\fnil\fcharset128 MS Gothic;}}\pard\plain\f0\fs20 )"
    R"({\field{\*\fldinst HYPERLINK "http://example.test/caf\'e9/cr\'e8me"}{\fldrslt caf\'e9}} )"
    R"({\field{\*\fldinst HYPERLINK \\l "\u1079 ?\u1072 ?\u1082 ?\u1083 ?\u1072 ?\u1076 ?\u1082 ?\u1072 ?_1"})"
    R"({\fldrslt place}} )"
    R"({\field{\*\fldinst HYPERLINK "C:\\\\\u1044 ?\u1086 ?\u1082 ?\u1091 ?\u1084 ?\u1077 ?\u1085 ?\u1090 ?)"
    R"(\u1099 ?\\\\\u-30616 ?.txt"}{\fldrslt path}} )"
    R"({\field{\*\fldinst {\f1 HYPERLINK "http://example.test/\'cf\'f0\'e8\'e2\'e5\'f2"}}{\fldrslt cyrillic}} )"
    R"({\field{\*\fldinst {\f2 HYPERLINK "http://example.test/\'93\'fa\'96\'7b/\'95\'5c"}}{\fldrslt cjk}}\par})";
const std::vector<std::string> kWesternTargets = {"http://example.test/café/crème", "#закладка_1",
                                                  kPathAsTheSuiteReadsIt, "http://example.test/Привет",
                                                  "http://example.test/日本/表"};

// A page with the links, which the suite makes its own RTF of.
std::string LinkPage() {
  std::string page = R"(<html><head><meta charset="utf-8"></head><body><p>)";
  for (const std::string& target : kLinkTargets) page += "<a href=\"" + target + "\">link</a> ";
  return page + "</p></body></html>";
}

std::vector<std::string> Hrefs(const std::string& fodt) {
  std::vector<std::string> r;
  for (size_t at = fodt.find("xlink:href=\""); at != std::string::npos;
       at = fodt.find("xlink:href=\"", at + 1))
    r.push_back(fodt.substr(at + 12, fodt.find('"', at + 12) - at - 12));
  return r;
}

// Our RTF of the document read from `rtf`.
std::string WrittenBack(const std::string& rtf) {
  TRPFFixture g;
  if (ReadLinkDocument(g, rtf) != TRPRTFResult::Ok) return "<not read>";
  return RTFOf(g.Doc.get());
}

TEST(RTFCodePagesOffice, LinkTargetsReadAsWritten) {
  std::map<std::string, std::string> files;
  {
    TRPFFixture f;
    f.Doc->Options.Include(rpoTagsArePChars);
    f.Doc->AddText("Links:", 0, 0);
    for (const std::string& target : kLinkTargets) f.Doc->AddTextAItem("link", 4, -1, StringTag(target));
    f.Doc->AddTextAItem("path", 4, -1, StringTag(kPath));
    files["ours.rtf"] = RTFOf(f.Doc.get());
  }
  files["western.rtf"] = kWesternRTF;
  files["ours-of-western.rtf"] = WrittenBack(kWesternRTF);
  files["office.rtf"] =
      ConvertWithOfficeFromWine({{"links.html", LinkPage()}}, "rtf", "HTML (StarWriter)")["links.html"];
  SKIP_WITHOUT_OFFICE(files["office.rtf"]);
  files["ours-of-office.rtf"] = WrittenBack(files["office.rtf"]);

  std::map<std::string, std::string> fodt = ConvertWithOfficeFromWine(files, "fodt");
  ASSERT_EQ(fodt.size(), files.size()) << "the office suite converted nothing";
  // The files we read are read by the suite as they were meant.
  EXPECT_EQ(Hrefs(fodt["office.rtf"]), kLinkTargets);
  EXPECT_EQ(Hrefs(fodt["western.rtf"]), kWesternTargets);
  std::vector<std::string> ours = kLinkTargets;
  ours.push_back(kPathAsTheSuiteReadsIt);
  EXPECT_EQ(Hrefs(fodt["ours.rtf"]), ours) << files["ours.rtf"];
  EXPECT_EQ(Hrefs(fodt["ours-of-office.rtf"]), kLinkTargets) << files["ours-of-office.rtf"];
  EXPECT_EQ(Hrefs(fodt["ours-of-western.rtf"]), kWesternTargets) << files["ours-of-western.rtf"];
}

// The texts of the links the suite read, their markup left out.
std::vector<std::string> LinkTexts(const std::string& fodt) {
  std::vector<std::string> r;
  for (size_t at = fodt.find("<text:a "); at != std::string::npos; at = fodt.find("<text:a ", at + 1)) {
    const size_t from = fodt.find('>', at) + 1, to = fodt.find("</text:a>", from);
    std::string text;
    bool inTag = false;
    for (const char c : fodt.substr(from, to - from)) {
      if (c == '<' || c == '>')
        inTag = c == '<';
      else if (!inTag)
        text += c;
    }
    r.push_back(text);
  }
  return r;
}

// A link read, as the program reads RTF (the closest styles, mixed Unicode), into a sheet without a link
// style of its kind, or with none at all, written again: the suite reads it as the same link.
TEST(RTFCodePagesOffice, LinksReadIntoAnyStyleSheetWrittenAsLinks) {
  // Files named by the row of each table.
  const auto fileName = [](const TLinkSheet& sheet, const TLinkText& text) {
    return "sheet" + std::to_string(&sheet - kLinkSheets) + "-text" + std::to_string(&text - kLinkTexts) +
           ".rtf";
  };
  std::map<std::string, std::string> files;
  for (const TLinkSheet& sheet : kLinkSheets)
    for (const TLinkText& text : kLinkTexts) {
      TRPFFixture g;
      ASSERT_EQ(ReadLinkInto(g, sheet, OneLinkRTF(text.Rtf), rprsUseClosest, rpruMixed), TRPRTFResult::Ok);
      files[fileName(sheet, text)] = RTFOf(g.Doc.get());
    }
  std::map<std::string, std::string> fodt = ConvertWithOfficeFromWine(files, "fodt");
  SKIP_WITHOUT_OFFICE(fodt);
  for (const TLinkSheet& sheet : kLinkSheets)
    for (const TLinkText& text : kLinkTexts) {
      const std::string name = fileName(sheet, text);
      SCOPED_TRACE(testing::Message() << sheet.Name << ", " << text.Name);
      const std::string& x = fodt[name];
      ASSERT_FALSE(x.empty()) << "the office suite converted nothing";
      EXPECT_EQ(Hrefs(x), std::vector<std::string>{kLinkTarget}) << files[name];
      EXPECT_EQ(LinkTexts(x), std::vector<std::string>{text.Utf8}) << files[name];
    }
}

// ---------------------------------------------------------------------------------------------- names

// Text in a code page.
std::string InCodePage(std::u16string_view text, Cardinal codePage) {
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size =
      WideCharToMultiByte(codePage, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string r(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, wide, static_cast<int>(text.size()), r.data(), size, nullptr, nullptr);
  return r;
}

std::string ShiftJis(std::u16string_view text) { return InCodePage(text, 932); }

// A Japanese document's names whose characters have "\\", "{" or "}" for trail byte: a face, a paragraph
// and a text style's names, and a bookmark "日本" with a link to it, whatever the system's code page.
TEST(RTFCodePagesOffice, DoubleByteNamesReadAsWritten) {
  const std::u16string face = u"ＭＳ ソフト表示", paraStyle = u"本文マ十", textStyle = u"予定ボ",
                       mark = u"日本";
  TRPFFixture f;
  f.Style->DefCodePage = 932;
  TFontInfo* text = f.Style->TextStyles()->GetItem(0);
  text->FontName = ShiftJis(face);
  text->Charset = 128;
  text->StyleName = ShiftJis(textStyle);
  text->Standard = true;
  TParaInfo* para = f.Style->ParaStyles()->GetItem(0);
  para->StyleName = ShiftJis(paraStyle);
  para->Standard = true;
  f.Doc->SetRTFOptions(RTFDefaultOptions + TRPRTFOptions{rprtfSaveStyleSheet});
  f.Doc->Options.Include(rpoTagsArePChars);
  f.Doc->AddNamedCheckpoint(ShiftJis(mark), false, TRPTag());
  f.Doc->AddText("Mark", 0, 0);
  f.Doc->AddTextAItem("link", 4, 0, StringTag("#" + Utf8(mark)));
  const std::string rtf = RTFOf(f.Doc.get());

  std::map<std::string, std::string> fodt = ConvertWithOfficeFromWine({{"names.rtf", rtf}}, "fodt");
  SKIP_WITHOUT_OFFICE(fodt);
  const std::string& x = fodt["names.rtf"];
  ASSERT_FALSE(x.empty()) << "the office suite converted nothing";
  EXPECT_NE(x.find("<style:font-face style:name=\"" + Utf8(face) + "\""), std::string::npos) << rtf;
  for (const std::u16string& name : {paraStyle, textStyle})
    EXPECT_NE(x.find("=\"" + Utf8(name) + "\""), std::string::npos) << Utf8(name) << "\n" << rtf;
  EXPECT_NE(x.find("text:name=\"" + Utf8(mark) + "\""), std::string::npos) << rtf;
  EXPECT_EQ(Hrefs(x), std::vector<std::string>{"#" + Utf8(mark)}) << rtf;
}

// A bookmark named in the letters of the file's code page, whatever the system's, and a link to it: the
// suite keeps the name and the link finds it. Each name holds letters that code page 1252 has signs for
// (Cyrillic Ч and ё, Polish Ł, Greek Χ and Ώ).
TEST(RTFCodePagesOffice, BookmarkNamesInTheFilesCodePageReadAsWritten) {
  struct TRow {
    Cardinal CodePage;
    std::u16string Mark;
  };
  const TRow rows[] = {{1251, u"Чёрная_речка"}, {1250, u"Łódź_2"}, {1253, u"Χρόνος_Ώρα"}};
  std::map<std::string, std::string> files;
  for (const TRow& row : rows) {
    TRPFFixture f;
    f.Style->DefCodePage = row.CodePage;
    f.Doc->Options.Include(rpoTagsArePChars);
    f.Doc->AddNamedCheckpoint(InCodePage(row.Mark, row.CodePage), false, TRPTag());
    f.Doc->AddText("Mark", 0, 0);
    f.Doc->AddTextAItem("link", 4, 0, StringTag("#" + Utf8(row.Mark)));
    files[std::to_string(row.CodePage) + ".rtf"] = RTFOf(f.Doc.get());
  }
  std::map<std::string, std::string> fodt = ConvertWithOfficeFromWine(files, "fodt");
  SKIP_WITHOUT_OFFICE(fodt);
  for (const TRow& row : rows) {
    const std::string name = std::to_string(row.CodePage) + ".rtf";
    const std::string& x = fodt[name];
    ASSERT_FALSE(x.empty()) << "the office suite converted nothing of " << name;
    EXPECT_NE(x.find("text:name=\"" + Utf8(row.Mark) + "\""), std::string::npos) << files[name];
    EXPECT_EQ(Hrefs(x), std::vector<std::string>{"#" + Utf8(row.Mark)}) << files[name];
  }
}

}  // namespace
}  // namespace tk::test
