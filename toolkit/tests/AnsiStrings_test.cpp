// Locale comparison, case mapping and search of ANSI text in the ANSI code page and user locale in force.
#include "toolkit/rtl/AnsiStrings.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

// Checks comparison, case mapping, prefix and suffix tests and substring search on 8-bit text,
// mostly from tables of rows. Expectations beyond ASCII come in three groups, and Current()
// supplies the one the run is checked against, so a single run covers one group. Comparison
// results are reduced to -1, 0 or 1 by Sign before they are compared, since only their sign is
// expected. The recurring concern is double-byte text, where the second byte of a character can
// equal the code of an ASCII letter and must not be treated as that letter.
int Sign(int v) { return (v > 0) - (v < 0); }

// One pair of strings with its expected order: -1 puts a before b, 1 puts it after, and 0 makes
// them equal. The pair "abc" and "ABC" has text 0 and str -1, so it is equal without case and
// lower case comes first with it.
struct CompareRow {
  const char* name;
  AnsiString a, b;
  int text, str;  // signs of AnsiCompareText and AnsiCompareStr
};

void CheckCompare(const CompareRow& r) {
  EXPECT_EQ(Sign(AnsiCompareText(r.a, r.b)), r.text);
  // Swapping the arguments must flip the sign, which catches a comparison that is not symmetric; a
  // row expecting 0 must give 0 both ways.
  EXPECT_EQ(Sign(AnsiCompareText(r.b, r.a)), -r.text);
  EXPECT_EQ(Sign(AnsiCompareStr(r.a, r.b)), r.str);
  // The Same functions must agree with a comparison result of 0, so rows need no separate
  // expectation for them.
  EXPECT_EQ(AnsiSameText(r.a, r.b), r.text == 0);
  EXPECT_EQ(AnsiSameStr(r.a, r.b), r.str == 0);
}

// The hyphen rows show that the order is not that of byte values. By bytes "co-op" would come
// before "coop", as 0x2D is below 0x6F, yet the expected sign is 1. The rows with a NUL pass an
// explicit length of 3, since a plain literal would end at the NUL and leave both sides as "a".
TEST(AnsiStrings, CompareInUserLocale) {
  // ASCII sorts alike in every locale the tests run under.
  const CompareRow ascii[] = {
      {"region codes differ", "zh-CN", "zh-TW", -1, -1},
      {"hyphen is not ignored altogether", "zh-CN", "zhCN", 1, 1},
      {"hyphen weighs after the letters", "zh-TW", "zhCN", 1, 1},
      {"word sort skips the hyphen first", "co-op", "coop", 1, 1},
      {"case only", "abc", "ABC", 0, -1},
      {"lower case before upper case", "A", "a", 0, 1},
      {"letters ignore case before code order", "a", "B", -1, -1},
      {"blank is a symbol before letters", "ab", "a b", 1, 1},
      {"underscore before letters", "_", "a", -1, -1},
      {"digits by character", "10", "9", -1, -1},
      {"NUL is ignored", AnsiString("a\0b", 3), AnsiString("a\0c", 3), -1, -1},
      {"empty before anything", "", "-", -1, -1},
  };
  testsupport::ForEachRow(ascii, CheckCompare);

  // Beyond ASCII the bytes are characters of the ANSI code page, sorted as the user's locale sorts them.
  const testsupport::PerCodePage<std::vector<CompareRow>> beyond = {
      {
          {"accent sorts after the plain letter", "e", "\xE9", -1, -1},
          {"accent sorts before the next letter", "\xE9", "f", -1, -1},
          {"an umlaut weighs as its letter first", "D\xE4nisch", "Deutsch", -1, -1},
          {"accent outweighs case", "\xC9", "e", 1, 1},
          {"ligature equals its letters", "\xE6", "ae", 0, 0},
          {"sharp s equals ss",
           "Stra\xDF"
           "e",
           "Strasse", 0, 0},
          {"ligature upper case", "\x8Cuvre", "oeuvre", 0, 1},
          {"y diaeresis pair", "\xFF", "\x9F", 0, -1},
      },
      {
          {"Cyrillic case only", "\xE6", "\xC6", 0, -1},
          {"Cyrillic after Latin", "z", "\xE0", -1, -1},
          {"alphabet order, not byte order", "\xE0", "\xB8", -1, -1},
          {"yo between ye and zhe", "\xE5", "\xB8", -1, -1},
      },
      {
          {"full-width letter case only", "\x82\x81", "\x82\x60", 0, -1},
          {"katakana after Latin", "z", "\x83\x41", -1, -1},
          {"half-width katakana in syllable order, not byte order", "\xB1", "\x83\x43", -1, -1},
          {"trail bytes are no letters to fold", "\x83\x61", "\x83\x41", 1, 1},
      },
  };
  // The row with 0x83 0x61 and 0x83 0x41 guards against folding bytes: the trail bytes are the
  // codes of "a" and "A", so bytewise folding would make two different characters equal.
  testsupport::ForEachRow(beyond.Current(), CheckCompare);
}

TEST(AnsiStrings, CaseMappingInCodePage) {
  struct Row {
    const char* name;
    // Rows are checked in both directions, so a pair must map back to itself. Characters that have
    // no counterpart in the code page stand unchanged in both fields.
    AnsiString lower, upper;
  };
  // In the double-byte group a full-width letter changes its trail byte, 0x82 0x81 to 0x82 0x60,
  // while 0x83 0x74 keeps its trail byte although 0x74 alone is the code of "t".
  const testsupport::PerCodePage<std::vector<Row>> rows = {
      {
          {"ASCII and Latin-1 letters", "abc\xE9\xF6", "ABC\xC9\xD6"},
          {"letters in 0x80-0x9F", "\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},
          {"non-letters unchanged", "1-_\xD7\xF7", "1-_\xD7\xF7"},
          // Their other case is outside the code page, or is two letters.
          {"sharp s, micro sign and f with hook stay", "\xDF\xB5\x83", "\xDF\xB5\x83"},
      },
      {
          {"ASCII and Cyrillic letters", "abc\xE0\xE6\xFF", "ABC\xC0\xC6\xDF"},
          {"letters below 0xC0", "\xB8\x9A\xA2\xBF", "\xA8\x8A\xA1\xAF"},
          {"non-letters unchanged", "1-_\xB9\xA7", "1-_\xB9\xA7"},
          {"micro sign stays", "\xB5", "\xB5"},
      },
      {
          {"ASCII", "abc", "ABC"},
          {"full-width Latin, Greek and Cyrillic", "\x82\x81\x83\xBF\x84\x70", "\x82\x60\x83\x9F\x84\x40"},
          {"trail bytes are no letters", "\x83\x74\x83\x61", "\x83\x74\x83\x61"},
          {"kana and kanji unchanged", "\xB1\x93\xFA", "\xB1\x93\xFA"},
      },
  };
  testsupport::ForEachRow(rows.Current(), [](const Row& r) {
    EXPECT_EQ(AnsiUpperCase(r.lower), r.upper);
    EXPECT_EQ(AnsiLowerCase(r.upper), r.lower);
  });
  // The explicit length carries the NUL into the string; the "b" behind it must still be mapped,
  // so the NUL does not end the text.
  EXPECT_EQ(AnsiUpperCase(AnsiString("a\0b", 3)), AnsiString("A\0B", 3));
}

TEST(AnsiStrings, PrefixAndSuffix) {
  struct Row {
    const char* name;
    const char* sub;
    const char* text;
    // The Text pair ignores case and the Str pair respects it: "AB" both starts and ends "abcab"
    // for Text and does neither for Str.
    bool startsText, endsText, startsStr, endsStr;
  };
  // An empty sub matches at both ends of any row's text, even an empty one, unlike AnsiPos below,
  // which answers 0 for it.
  const Row rows[] = {
      {"same case", "ab", "abcab", true, true, true, true},
      {"other case", "AB", "abcab", true, true, false, false},
      {"accent differs", "\xE9", "e", false, false, false, false},
      {"empty sub", "", "abc", true, true, true, true},
      {"sub longer than text", "abcd", "abc", false, false, false, false},
      {"both empty", "", "", true, true, true, true},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(AnsiStartsText(r.sub, r.text), r.startsText);
    EXPECT_EQ(AnsiEndsText(r.sub, r.text), r.endsText);
    EXPECT_EQ(AnsiStartsStr(r.sub, r.text), r.startsStr);
    EXPECT_EQ(AnsiEndsStr(r.sub, r.text), r.endsStr);
  });
}

// The text is the bytes 83 41 41. It is written as two literals because a hex escape takes in the
// hex digits that follow it, and "A" is one.
TEST(AnsiStrings, PosSkipsTrailBytes) {
  // In code page 932, 0x83 0x41 is one katakana character whose trail byte is the code of "A".
  const AnsiString text =
      "\x83\x41"
      "A";
  // Positions count bytes from 1. The 0x41 at position 2 is a trail byte and is passed over, so
  // the match is the real letter at 3.
  EXPECT_EQ(AnsiPosInCodePage("A", text, 932), 3);
  // The two bytes 41 41 do occur at position 2, but a match may not begin in the middle of a
  // character.
  EXPECT_EQ(AnsiPosInCodePage("\x41\x41", text, 932), 0);
  EXPECT_EQ(AnsiPosInCodePage("\x83\x41", text, 932), 1);
  // In a single-byte code page the second byte is a letter of its own, so the same search stops at
  // 2.
  EXPECT_EQ(AnsiPosInCodePage("A", text, 1252), 2);
  // AnsiPos and the lead bytes follow the ANSI code page.
  struct Expected {
    int pos;
    bool doubleByte;
  };
  // Only the third group is double-byte, so there AnsiPos must skip the trail byte and 0x83 must
  // count as a lead byte.
  const testsupport::PerCodePage<Expected> expected = {{2, false}, {2, false}, {3, true}};
  const Expected& e = expected.Current();
  EXPECT_EQ(AnsiPos("A", text), e.pos);
  EXPECT_EQ(SysLocale().FarEast, e.doubleByte);
  EXPECT_EQ(IsDBCSLeadByte(0x83), e.doubleByte);
  EXPECT_EQ(AnsiPos("", text), 0);
  // A sub longer than the text is simply not found.
  EXPECT_EQ(AnsiPos("AA", "A"), 0);
}

}  // namespace
}  // namespace tk
