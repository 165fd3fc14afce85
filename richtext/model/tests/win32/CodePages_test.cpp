// Code-page conversions of item text against Python's codecs (tests/data/make_codepages.py), through the
// system's conversion calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "richtext/model/UnicodeText.h"
#include "richtext/model/tests/RPTestData.h"

namespace tk {
namespace {

// Turns pairs of hex digits into bytes, so "E1E2" gives the two bytes E1 and E2. The condition i +
// 1 < size drops an odd last digit and gives an empty string for empty input; std::stoi throws
// when a pair does not start with a hex digit.
AnsiString FromHex(const std::string& hex) {
  AnsiString s;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    s += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return s;
}

// Splits the reference file into rows of blank-separated words. Blank lines are dropped, so
// callers may read row[0] unchecked. A file that cannot be opened gives no rows instead of an
// error, and the counts at the end of the tests turn that into a failure.
std::vector<std::vector<std::string>> ReadReference() {
  const char* dir = std::getenv("ZELMO_TEST_DATA");
  std::ifstream in(std::string(dir ? dir : ".") + "/codepages.txt");
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

// The bytes Python's codecs leave undefined: the system maps some of them to control characters, so they
// are not compared.
const std::map<int, std::set<int>> kUndefined = {
    {874, {0x81, 0x82, 0x83, 0x84, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98,
           0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xDB, 0xDC, 0xDD, 0xDE, 0xFC, 0xFD, 0xFE, 0xFF}},
    {1250, {0x81, 0x83, 0x88, 0x90, 0x98}},
    {1251, {0x98}},
    {1252, {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
    {1253,
     {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA, 0xD2, 0xFF}},
    {1254, {0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E}},
    {1255, {0x81, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F,
            0xCA, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFB, 0xFC, 0xFF}},
    {1256, {}},
    {1257, {0x81, 0x83, 0x88, 0x8A, 0x8C, 0x90, 0x98, 0x9A, 0x9C, 0x9F, 0xA1, 0xA5}},
    {1258, {0x81, 0x8A, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9D, 0x9E}},
};

TEST(CodePages, SingleBytePagesByteByByte) {
  int pages = 0;
  for (const auto& row : ReadReference()) {
    if (row[0] != "sb") continue;
    ++pages;
    const int page = std::stoi(row[1]);
    // A row holds "sb", the page number and one entry for each of the 256 byte values, which makes
    // 258 words. Byte b therefore sits at b + 2, and the check must come before that indexing.
    ASSERT_EQ(row.size(), 258u);
    // at() throws for a page missing from the table, so a page without undefined bytes still needs
    // an empty entry, as 1256 has.
    const std::set<int>& undefined = kUndefined.at(page);
    for (int b = 0x20; b < 256; ++b) {
      // Control characters (0x00-0x1F, 0x7F) come back as glyphs: the conversion asks for glyph characters.
      if (b == 0x7F) continue;
      const std::string& want = row[static_cast<size_t>(b) + 2];
      // Compared in both directions: a "-" in the data needs an entry in the table, and an entry
      // needs a "-". The two lists cannot drift apart unnoticed.
      EXPECT_EQ(want == "-", undefined.count(b) == 1) << page << " " << b;
      if (want == "-") continue;
      const AnsiString byte(1, static_cast<char>(b));
      const WideString w = RawUnicodeToWide(AnsiToRawUnicode(byte, static_cast<Cardinal>(page)));
      // An assertion that ends the test, because w[0] is read next.
      ASSERT_EQ(w.size(), 1u) << page << " " << b;
      EXPECT_EQ(static_cast<int>(w[0]), std::stoi(want, nullptr, 16)) << page << " byte " << b;
      // The way back must give the same byte, so a defined byte survives the round trip.
      EXPECT_EQ(RawUnicodeToAnsi(WideToRawUnicode(w), static_cast<Cardinal>(page)), byte) << page << " " << b;
    }
  }
  // One for each page in kUndefined. Without this count an empty or missing reference file would
  // pass, since the loop would compare nothing.
  EXPECT_EQ(pages, 10);
}

TEST(CodePages, DoubleBytePagesBySamples) {
  int samples = 0;
  for (const auto& row : ReadReference()) {
    if (row[0] != "db") continue;
    ++samples;
    const Cardinal page = static_cast<Cardinal>(std::stoi(row[1]));
    // After the page number come the same text in the page's bytes and as raw Unicode, both in
    // hex, so one row serves both directions.
    const AnsiString ansi = FromHex(row[2]), raw = FromHex(row[3]);
    EXPECT_EQ(AnsiToRawUnicode(ansi, page), raw) << page << " " << row[2];
    EXPECT_EQ(RawUnicodeToAnsi(raw, page), ansi) << page << " " << row[3];
    EXPECT_TRUE(CanConvertRawUnicodeToAnsi(raw, page)) << page;
  }
  EXPECT_EQ(samples, 10);
}

TEST(CodePages, CharacterThePageLacksIsReported) {
  const AnsiString raw = WideToRawUnicode(u"\u4E2D");
  EXPECT_FALSE(CanConvertRawUnicodeToAnsi(raw, 1252));
  // The conversion still returns text, with a question mark in place of the character. The loss
  // shows beforehand through CanConvertRawUnicodeToAnsi.
  EXPECT_EQ(RawUnicodeToAnsi(raw, 1252), "?");
}

TEST(CodePages, ItemTextOfGreekCharsetStyle) {
  test::TDocFixture f;
  f.Style->TextStyles()->GetItem(0)->Charset = 161;  // GREEK: code page 1253
  // Bytes E1 and E2 are alpha and beta in page 1253 but accented Latin letters in 1252, so the
  // expected text appears only if the style's charset chooses the page. Writing gamma back as E3
  // checks the other direction.
  f.Doc->AddText("\xE1\xE2", 0, 0);
  EXPECT_EQ(f.Doc->GetItemTextW(0), u"\u03B1\u03B2");
  f.Doc->SetItemTextW(0, u"\u03B3");
  EXPECT_EQ(f.Doc->GetItemText(0), "\xE3");
}

}  // namespace
}  // namespace tk
