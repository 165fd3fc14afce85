// UTF-8 coding with surrogate pairs and malformed input, code-page conversion with loss detection, and
// UTF-16 case mapping.
#include "toolkit/rtl/WideConvert.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "tests/support/Utf8Texts.h"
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
      {"ASCII alone", "", u"", true},
      {"two bytes", "\xC3\xA9", u"\u00E9", true},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC", true},
      {"three bytes of every lead", "\xE1\x80\x80\xE6\x97\xA5\xEC\xBF\xBF\xEE\x80\x80\xEF\xBF\xBD",
       u"\u1000\u65E5\uCFFF\uE000\uFFFD", true},
      {"two and three bytes between ASCII", "\xC3\xA9t\xC3\xA9 \xD0\x9F\xE4\xB8\xADz",
       u"\u00E9t\u00E9 \u041F\u4E2Dz", true},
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
      {"two bytes cut short by ASCII", "\xC3z", u"\uFFFDz", false},
      {"three bytes cut after their lead", "\xE6z", u"\uFFFDz", false},
      {"overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD", false},
      {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
      {"CESU-8 surrogates are not accepted", "\xED\xA0\xBD\xED\xB8\x80",
       u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"byte that never starts a sequence",
       "\xFF"
       "a",
       u"\uFFFDa", false},
      {"two bytes, another lead", "\xD0\x9F", u"\u041F", true},
      {"three bytes, another lead", "\xE4\xB8\xAD", u"\u4E2D", true},
      {"three bytes after E0", "\xE0\xA4\x85", u"\u0905", true},
      {"a run of two-byte forms", "\xC3\xA9\xC3\xA9\xC3\xA9", u"\u00E9\u00E9\u00E9", true},
      {"a run of forms of every length", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xD0\x9F",
       u"\u00E9\u4E2D\xD83D\xDE00\u041F", true},
      {"a run that ends in a stray byte", "\xE4\xB8\xAD\xE6\x96\x87\x80", u"\u4E2D\u6587\uFFFD", false},
      {"a run broken by an encoded surrogate", "\xC3\xA9\xED\xA0\x80\xC3\xA9",
       u"\u00E9\uFFFD\uFFFD\uFFFD\u00E9", false},
      {"DEL is still ASCII", "\x7F", u"\u007F", true},
      {"stray continuation byte alone", "\x80", u"\uFFFD", false},
      {"lead byte before ASCII", "\xC3", u"\uFFFD", false},
      {"three bytes cut after two", "\xE2\x82", u"\uFFFD", false},
      {"byte that never starts a sequence, alone", "\xFF", u"\uFFFD", false},
      {"overlong form", "\xC1\xBF", u"\uFFFD\uFFFD", false},
  };
  // ASCII is decoded sixteen or eight bytes at a time: each case at every offset of texts of up to 40
  // bytes, so that it starts, ends and straddles every place in a block, right after or before an ASCII
  // run, and meets the end of the text within a block.
  testsupport::ForEachRow(rows, [](const Row& r) {
    for (size_t length = r.utf8.size(); length <= 40; ++length) {
      for (size_t before = 0; before + r.utf8.size() <= length; ++before) {
        const size_t after = length - before - r.utf8.size();
        SCOPED_TRACE(testing::Message() << before << " ASCII before, " << after << " after");
        const std::string utf8 = std::string(before, 'x') + r.utf8 + std::string(after, 'y');
        const WideString wide = WideString(before, u'x') + r.wide + WideString(after, u'y');
        EXPECT_EQ(UTF8Decode(utf8), wide);
        WideString strict = u"old";
        EXPECT_EQ(TryUTF8Decode(utf8, strict), r.wellFormed);
        EXPECT_EQ(strict, r.wellFormed ? wide : WideString());
        if (r.wellFormed) {
          EXPECT_EQ(UTF8Encode(wide), utf8);
        }
        // The same text as the start of a longer one, whose next bytes would complete a sequence cut by
        // its end: nothing past the end is read.
        const std::string longer = utf8 + "\x80\x80\x80";
        EXPECT_EQ(UTF8Decode(std::string_view(longer).substr(0, utf8.size())), wide);
      }
    }
  });
}

// The decoder hands its units on a block of a few thousand at a time: each sequence again at every place
// around a block's end, and long mixed texts, whose every sequence meets some block's end.
TEST(WideConvert, UTF8DecodeAcrossBlocks) {
  struct Row {
    const char* name;
    std::string utf8;
    WideString wide;
  };
  const Row rows[] = {
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"cut short by ASCII", "\xE2\x82z", u"\uFFFDz"},
      {"encoded surrogate", "\xED\xA0\xBD", u"\uFFFD\uFFFD\uFFFD"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    for (size_t before = 4070; before <= 4110; ++before) {
      SCOPED_TRACE(testing::Message() << before << " ASCII before");
      const std::string utf8 = std::string(before, 'x') + r.utf8 + r.utf8 + "y";
      EXPECT_EQ(UTF8Decode(utf8), WideString(before, u'x') + r.wide + r.wide + u"y");
    }
  });
  // The two 3-byte halves of a pair are refused wherever a block ends between them.
  for (size_t before = 4080; before <= 4100; ++before) {
    WideString back = u"old";
    EXPECT_FALSE(TryUTF8DecodeKeepingSurrogates(std::string(before, 'x') + "\xED\xA0\xBD\xED\xB8\x80", back))
        << before;
    EXPECT_TRUE(back.empty());
  }
  const std::string pieces[] = {
      "a", "word ", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xD0\x9F\xD1\x80"};
  std::mt19937 rng(41);
  for (int text = 0; text < 20; ++text) {
    std::string utf8;
    while (utf8.size() < 30000) utf8 += pieces[rng() % std::size(pieces)];
    WideString wide;
    ASSERT_TRUE(TryUTF8Decode(utf8, wide));
    EXPECT_EQ(UTF8Decode(utf8), wide);
    EXPECT_EQ(UTF8Encode(wide), utf8);
  }
}

// The encoder takes eight units a step (as ASCII at once, or with the forms of several lengths made
// together) and the last units of a text as the block that ends with them: each case at every place of
// texts of 0 to 40 units, among ASCII and among other forms, by both its builds (with and without the
// vector unit), against the standard one unit at a time; it writes nothing past its slack.
TEST(WideConvert, UTF8EncodeAtEveryPlace) {
  using Encoder = char* (*)(std::u16string_view, char*, bool, bool*);
  const Encoder encoders[] = {platform::UTF8EncodeInto, platform::UTF8EncodeIntoPortable};
  testsupport::ForEachRow(testsupport::Utf8Cases(), [&](const testsupport::TUtf8Case& r) {
    testsupport::ForEachPlaceOf(r.units, [&](const WideString& text) {
      for (Encoder encode : encoders)
        for (bool keep : {false, true}) {
          const std::string expected = testsupport::Utf8OneByOne(text, keep);
          std::string out(expected.size() + kUtf8Slack + 8, '#');
          bool lone = false;
          char* end = encode(text, out.data(), keep, &lone);
          EXPECT_EQ(std::string(out.data(), end), expected);
          EXPECT_EQ(out.substr(expected.size() + kUtf8Slack), std::string(8, '#'));
          // A lone half is what the two forms differ by.
          EXPECT_EQ(lone, testsupport::Utf8OneByOne(text, !keep) != expected);
        }
      EXPECT_EQ(UTF8Encode(text), testsupport::Utf8OneByOne(text));
    });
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
    EXPECT_EQ(UTF8Encode(u"abcdefg" + r.wide + u"hijk"), "abcdefg" + r.utf8 + "hijk");
    bool lost = false;
    EXPECT_EQ(WideToAnsi(r.wide, platform::cpUtf8, &lost), r.utf8);
    EXPECT_TRUE(lost);
  });
}

TEST(WideConvert, UTF8KeepingSurrogates) {
  struct Row {
    const char* name;
    WideString wide;
    std::string utf8;
  };
  const Row rows[] = {
      {"lone high surrogate at the end", u"a\xD800", "a\xED\xA0\x80"},
      {"lone low surrogate", u"\xDC00z", "\xED\xB0\x80z"},
      {"pair in the wrong order", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
      {"a pair stays one 4-byte sequence", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"a lone high half before a pair", u"\xD800\xD83D\xDE00", "\xED\xA0\x80\xF0\x9F\x98\x80"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(UTF8EncodeKeepingSurrogates(r.wide), r.utf8);
    WideString back;
    EXPECT_TRUE(TryUTF8DecodeKeepingSurrogates(r.utf8, back));
    EXPECT_EQ(back, r.wide);
  });
  // Two 3-byte halves that form a pair have the 4-byte form only; overlong forms stay refused.
  for (std::string bad : {"\xED\xA0\xBD\xED\xB8\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF"}) {
    WideString back = u"old";
    EXPECT_FALSE(TryUTF8DecodeKeepingSurrogates(bad, back));
    EXPECT_TRUE(back.empty());
  }
}

// Each row runs through its code page by number where the platform converts that code page, and through
// the ANSI code page when that is the row's.
TEST(WideConvert, AnsiCodePage) {
  struct Row {
    const char* name;
    Cardinal codePage;
    AnsiString ansi;
    WideString wide;
  };
  const Row rows[] = {
      {"ASCII", 1252, "Zelmo", u"Zelmo"},
      {"Latin-1 range", 1252, "\xE9\xFF", u"\u00E9\u00FF"},
      {"euro and quotes in 0x80-0x9F", 1252, "\x80\x93\x94", u"\u20AC\u201C\u201D"},
      {"letters in 0x80-0x9F", 1252, "\x8A\x9F", u"\u0160\u0178"},
      {"undefined bytes keep their value", 1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
      {"Cyrillic alphabet", 1251, "\xC0\xDF\xE0\xFF", u"\u0410\u042F\u0430\u044F"},
      {"letters and euro below 0xC0", 1251, "\x80\x88\xA8\xB8", u"\u0402\u20AC\u0401\u0451"},
      {"undefined byte keeps its value", 1251, "\x98", u"\u0098"},
      {"ASCII with backslash", 932, "C:\\Zelmo", u"C:\\Zelmo"},
      {"double-byte katakana and kanji", 932, "\x83\x41\x93\xFA\x96\x7B", u"\u30A2\u65E5\u672C"},
      {"trail byte of a backslash", 932, "\x83\x5C", u"\u30BD"},
      {"single-byte half-width katakana", 932, "\xB1\xDD", u"\uFF71\uFF9D"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    if (testsupport::ConvertsCodePage(r.codePage)) {
      EXPECT_EQ(AnsiToWide(r.ansi, r.codePage), r.wide);
      bool used = true;
      EXPECT_EQ(WideToAnsi(r.wide, r.codePage, &used), r.ansi);
      EXPECT_FALSE(used);
    }
    if (r.codePage == platform::GetAnsiCodePage()) {
      EXPECT_EQ(AnsiToWide(r.ansi), r.wide);
      bool used = true;
      EXPECT_EQ(WideToAnsi(r.wide, platform::cpAnsi, &used), r.ansi);
      EXPECT_FALSE(used);
    }
  });
}

TEST(WideConvert, UnmappableCharactersBecomeQuestionMarks) {
  struct Row {
    const char* name;
    Cardinal codePage;
    WideString wide;
    AnsiString ansi;
  };
  // Never a look-alike: a best-fit "A", "a" or "e" would hide the loss (and a full-width digit could
  // pass for an ASCII one).
  const Row rows[] = {
      {"A with macron", 1252, u"A\u0100", "A?"},
      {"Greek alpha", 1252, u"\u03B1", "?"},
      {"full-width letter and digit", 1252, u"\uFF21\uFF11", "??"},
      {"Cyrillic", 1252, u"\u0416", "?"},
      {"lone surrogate", 1252, u"\xD800", "?"},
      {"e with acute", 1251, u"caf\u00E9", "caf?"},
      {"A with macron", 1251, u"A\u0100", "A?"},
      {"full-width letter and digit", 1251, u"\uFF21\uFF11", "??"},
      {"lone surrogate", 1251, u"\xD800", "?"},
      {"e with acute", 932, u"caf\u00E9", "caf?"},
      {"euro sign", 932, u"\u20AC", "?"},
      {"Hangul syllable", 932, u"\uAC00", "?"},
      {"lone surrogate", 932, u"\xD800", "?"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    if (testsupport::ConvertsCodePage(r.codePage)) {
      bool used = false;
      EXPECT_EQ(WideToAnsi(r.wide, r.codePage, &used), r.ansi);
      EXPECT_TRUE(used);
    }
    if (r.codePage == platform::GetAnsiCodePage()) {
      bool used = false;
      EXPECT_EQ(WideToAnsi(r.wide, platform::cpAnsi, &used), r.ansi);
      EXPECT_TRUE(used);
      EXPECT_EQ(WideToAnsi(r.wide), r.ansi);
    }
  });
}

TEST(WideConvert, OtherCodePages) {
  EXPECT_EQ(AnsiToWide("\xC3\xA9", platform::cpUtf8), u"\u00E9");
  EXPECT_EQ(AnsiToWide("\x80", 1252), u"\u20AC");
  EXPECT_EQ(AnsiToWide("abc", 12345), u"");
  EXPECT_EQ(WideToAnsi(u"abc", 12345), "");
  // Glyphs for control characters belong to OEM code pages only.
  EXPECT_EQ(AnsiToWide("\x01\x80", 1252, true), u"\u0001\u20AC");
}

TEST(WideConvert, AnsiTextToUtf8AndBack) {
  struct Texts {
    AnsiString ansi;
    UTF8String utf8;
    AnsiString lossy;  // Utf8ToAnsi of "café Ж"
  };
  const testsupport::PerCodePage<Texts> texts = {
      {"caf\xE9 \x80", "café €", "caf\xE9 ?"},
      {"\xEA\xEE\xF4\xE5 \x88", "кофе €", "caf? \xC6"},
      {"\x83\x4A\x83\x74\x83\x46 \x82\x60", "カフェ Ａ", "caf? \x84\x47"},
  };
  const Texts& t = texts.Current();
  EXPECT_EQ(AnsiToUtf8(t.ansi), t.utf8);
  EXPECT_EQ(Utf8ToAnsi(t.utf8), t.ansi);
  EXPECT_EQ(Utf8ToAnsi("café Ж"), t.lossy);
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
      {"an umlaut weighs as its letter first", u"D\u00E4nisch", u"Deutsch", -1, -1},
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
