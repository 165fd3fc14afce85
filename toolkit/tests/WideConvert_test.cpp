// UTF-8 coding with surrogate pairs and malformed input, code-page conversion with loss detection, and
// UTF-16 case mapping.
#include "toolkit/rtl/WideConvert.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/rtl/WideStrings.h"

namespace tk {
namespace {

TEST(WideConvert, UTF8Decode) {
  struct Row {
    const char* name;
    std::string utf8;
    WideString wide;
    bool wellFormed;
  };
  const Row rows[] = {
      {"ASCII", "abc", u"abc", true},
      {"two bytes", "\xC3\xA9", u"\u00E9", true},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC", true},
      {"four bytes give a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", true},
      {"byte order mark is kept",
       "\xEF\xBB\xBF"
       "a",
       u"\uFEFFa", true},
      {"NUL is a character", std::string("a\0b", 3), WideString(u"a\0b", 3), true},
      {"stray continuation byte",
       "a\x80"
       "b",
       u"a\uFFFDb", false},
      {"cut short by the end", "a\xE2\x82", u"a\uFFFD", false},
      {"cut short by ASCII", "\xE2\x82z", u"\uFFFDz", false},
      {"overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD", false},
      {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
      {"CESU-8 surrogates are not accepted", "\xED\xA0\xBD\xED\xB8\x80",
       u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"byte that never starts a sequence",
       "\xFF"
       "a",
       u"\uFFFDa", false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(UTF8Decode(r.utf8), r.wide);
    WideString strict = u"old";
    EXPECT_EQ(TryUTF8Decode(r.utf8, strict), r.wellFormed);
    EXPECT_EQ(strict, r.wellFormed ? r.wide : WideString());
    if (r.wellFormed) {
      EXPECT_EQ(UTF8Encode(r.wide), r.utf8);
    }
  });
}

TEST(WideConvert, UTF8EncodeReplacesLoneSurrogates) {
  struct Row {
    const char* name;
    WideString wide;
    std::string utf8;
  };
  const Row rows[] = {
      {"lone high surrogate at the end", u"a\xD800", "a\xEF\xBF\xBD"},
      {"high surrogate before a letter", u"\xD800z", "\xEF\xBF\xBDz"},
      {"lone low surrogate", u"\xDC00", "\xEF\xBF\xBD"},
      {"pair in the wrong order", u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(UTF8Encode(r.wide), r.utf8);
    bool lost = false;
    EXPECT_EQ(WideToAnsi(r.wide, platform::cpUtf8, &lost), r.utf8);
    EXPECT_TRUE(lost);
  });
}

TEST(WideConvert, AnsiCodePage) {
  struct Row {
    const char* name;
    AnsiString ansi;
    WideString wide;
  };
  const Row rows[] = {
      {"ASCII", "Zelmo", u"Zelmo"},
      {"Latin-1 range", "\xE9\xFF", u"\u00E9\u00FF"},
      {"euro and quotes in 0x80-0x9F", "\x80\x93\x94", u"\u20AC\u201C\u201D"},
      {"letters in 0x80-0x9F", "\x8A\x9F", u"\u0160\u0178"},
      {"undefined bytes keep their value", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(AnsiToWide(r.ansi), r.wide);
    bool used = true;
    EXPECT_EQ(WideToAnsi(r.wide, platform::cpAnsi, &used), r.ansi);
    EXPECT_FALSE(used);
  });
}

TEST(WideConvert, UnmappableCharactersBecomeQuestionMarks) {
  struct Row {
    const char* name;
    WideString wide;
    AnsiString ansi;
  };
  // Never a look-alike: a best-fit "A" or "a" would hide the loss (and a full-width digit could pass
  // for an ASCII one).
  const Row rows[] = {
      {"A with macron", u"A\u0100", "A?"},
      {"Greek alpha", u"\u03B1", "?"},
      {"full-width letter and digit", u"\uFF21\uFF11", "??"},
      {"Cyrillic", u"\u0416", "?"},
      {"lone surrogate", u"\xD800", "?"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    bool used = false;
    EXPECT_EQ(WideToAnsi(r.wide, platform::cpAnsi, &used), r.ansi);
    EXPECT_TRUE(used);
    EXPECT_EQ(WideToAnsi(r.wide), r.ansi);
  });
}

TEST(WideConvert, OtherCodePages) {
  EXPECT_EQ(AnsiToWide("\xC3\xA9", platform::cpUtf8), u"\u00E9");
  EXPECT_EQ(AnsiToWide("\x80", 1252), u"\u20AC");
  EXPECT_EQ(AnsiToWide("abc", 12345), u"");
  EXPECT_EQ(WideToAnsi(u"abc", 12345), "");
  EXPECT_EQ(AnsiToWide("\x01\x80", platform::cpAnsi, true), u"\u0001\u20AC");
  EXPECT_EQ(AnsiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9 \xD0\x96"), "caf\xE9 ?");
}

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(WideStrings, CompareInUserLocale) {
  struct Row {
    const char* name;
    WideString a, b;
    int text, str;
  };
  const Row rows[] = {
      {"region codes", u"zh-CN", u"zh-TW", -1, -1},
      {"hyphen", u"zh-CN", u"zhCN", 1, 1},
      {"case only", u"abc", u"ABC", 0, -1},
      {"accent after the plain letter", u"e", u"\u00E9", -1, -1},
      {"euro sign as in code page 1252", u"\u20AC", u"a", -1, -1},
      {"Cyrillic case", u"\u0436", u"\u0416", 0, -1},
      {"Cyrillic after Latin", u"z", u"\u0430", -1, -1},
      {"Cyrillic letters in order", u"\u0430\u0431", u"\u0431\u0430", -1, -1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(Sign(WideCompareText(r.a, r.b)), r.text);
    EXPECT_EQ(Sign(WideCompareText(r.b, r.a)), -r.text);
    EXPECT_EQ(Sign(WideCompareStr(r.a, r.b)), r.str);
    EXPECT_EQ(WideSameText(r.a, r.b), r.text == 0);
  });
}

TEST(WideStrings, CaseMappingKeepsLength) {
  EXPECT_EQ(WideUpperCase(u"stra\u00DFe \u00FF \u03C9\u0436 \u0131"),
            u"STRA\u00DFE \u0178 \u03A9\u0416 \u0131");
  EXPECT_EQ(WideLowerCase(u"\u0178 \u03A9\u0416 \u0130 ABC"), u"\u00FF \u03C9\u0436 \u0130 abc");
  EXPECT_EQ(WideUpperCase(u"\xD83D\xDE00"), u"\xD83D\xDE00");
}

}  // namespace
}  // namespace tk
