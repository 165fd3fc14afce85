// ASCII string routines: trimming, ASCII case, 1-based positions at their boundaries, quoting, and
// integer text.
#include "toolkit/rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "tests/support/Table.h"

namespace tk {
namespace {

// Checks the string routines mostly at their edges: empty input, positions outside the string,
// counts that would overflow when added to an index, and bytes above 127. Positions are 1-based
// and a search that finds nothing gives 0. Routines that change their argument get a fresh string
// or view for each table row, so rows do not affect one another.
TEST(StrUtils, TrimRemovesBlanksAndControlCharacters) {
  const AnsiString s = "\t\r\n \x01x y\x1F \x7F\xA0 ";
  EXPECT_EQ(Trim(s), "x y\x1F \x7F\xA0");  // DEL and the no-break space are not blanks
  EXPECT_EQ(TrimLeft(s), "x y\x1F \x7F\xA0 ");
  EXPECT_EQ(TrimRight(" a "), " a");
  // The length is passed because the data begins with a zero byte, which would otherwise end the
  // literal at once. Zeros are trimmed like other control characters.
  EXPECT_EQ(Trim(AnsiString("\0a\0", 3)), "a");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(Trim(""), "");
}

TEST(StrUtils, CaseIsAsciiOnly) {
  EXPECT_EQ(UpperCase("fountain \xE9"), "FOUNTAIN \xE9");
  EXPECT_EQ(LowerCase("HTTP://X \xC9"), "http://x \xC9");
  // Letters are compared after case folding: c comes before D, so the result is -1, while raw
  // bytes would put "abc" after "ABD".
  EXPECT_EQ(CompareText("abc", "ABD"), -1);
  EXPECT_EQ(CompareText("ab", "AB"), 0);
  EXPECT_EQ(CompareText("ab", "A"), 1);
  EXPECT_TRUE(SameText("Content-Length", "content-length"));
  EXPECT_FALSE(SameText("\xE9", "\xC9"));
}

TEST(StrUtils, PositionsAtTheirBoundaries) {
  struct Row {
    const char* name;
    int index, count;
    const char* copy;    // Copy("abcde", index, count)
    const char* remain;  // after Delete(s, index, count)
  };
  // Copy and Delete part ways below index 1: with index 0 and count 2, Copy starts at the first
  // character and gives "ab", while Delete removes nothing. In the INT_MAX rows index + count does
  // not fit an int, so the end has to be clamped without that sum wrapping.
  const Row rows[] = {
      {"first character", 1, 1, "a", "bcde"},
      {"last character", 5, 1, "e", "abcd"},
      {"count past the end", 4, 10, "de", "abc"},
      {"index zero", 0, 2, "ab", "abcde"},
      {"negative index", -3, 2, "ab", "abcde"},
      {"index past the end", 6, 1, "", "abcde"},
      {"zero count", 2, 0, "", "abcde"},
      {"negative count", 2, -1, "", "abcde"},
      {"count near INT_MAX", 2, INT_MAX, "bcde", "a"},
      {"index near INT_MAX", INT_MAX, INT_MAX, "", "abcde"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(Copy("abcde", r.index, r.count), r.copy);
    AnsiString s = "abcde";
    Delete(s, r.index, r.count);
    EXPECT_EQ(s, r.remain);
  });
  EXPECT_EQ(Copy("", 1, 1), "");
  AnsiString empty;
  Delete(empty, 1, 1);
  EXPECT_EQ(empty, "");
}

TEST(StrUtils, InsertClampsItsPosition) {
  struct Row {
    const char* name;
    int index;
    const char* result;
  };
  // For "abc" the valid positions are 1 to 4, where 4 appends; 99 is taken as 4, and 0 or INT_MIN
  // as 1.
  const Row rows[] = {
      {"before the first", 1, "XYabc"},  {"inside", 2, "aXYbc"}, {"after the last", 4, "abcXY"},
      {"far past the end", 99, "abcXY"}, {"zero", 0, "XYabc"},   {"INT_MIN", INT_MIN, "XYabc"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    AnsiString s = "abc";
    Insert("XY", s, r.index);
    EXPECT_EQ(s, r.result);
  });
}

TEST(StrUtils, Pos) {
  EXPECT_EQ(Pos("b", "abcb"), 2);
  // The search starts at 3, but the result still counts from the beginning of the string, hence 4.
  EXPECT_EQ(Pos("b", "abcb", 3), 4);
  EXPECT_EQ(Pos("b", "abcb", 5), 0);
  // A start below 1 finds nothing; it is not moved up to 1 as in Copy.
  EXPECT_EQ(Pos("b", "abcb", 0), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(Pos("abcd", "abc"), 0);
  EXPECT_EQ(Pos("c", "abc", 3), 3);
  EXPECT_EQ(Pos("x", ""), 0);
  EXPECT_EQ(StringOfChar('-', 3), "---");
  EXPECT_EQ(StringOfChar('-', 0), "");
  EXPECT_EQ(StringOfChar('-', -5), "");
}

TEST(StrUtils, Quoting) {
  EXPECT_EQ(AnsiQuotedStr("it's", '\''), "'it''s'");
  EXPECT_EQ(AnsiQuotedStr("", '"'), "\"\"");

  struct Row {
    const char* name;
    const char* src;
    const char* value;
    const char* rest;      // of src after AnsiExtractQuotedStr
    const char* dequoted;  // AnsiDequotedStr
  };
  // Extracting is lenient and dequoting is strict: unless the whole text is one closed quoted
  // string, AnsiDequotedStr returns it unchanged. In 'a'' the last two quotes count as one doubled
  // quote, so the string never closes: extracting gives a' and dequoting gives the input back.
  const Row rows[] = {
      {"simple", "'abc'", "abc", "", "abc"},
      {"doubled quote", "'it''s'", "it's", "", "it's"},
      {"text after the string", "'a' b", "a", " b", "'a' b"},
      {"not quoted", "abc", "", "abc", "abc"},
      {"no closing quote", "'abc", "abc", "", "'abc"},
      {"doubled quote at the end", "'a''", "a'", "", "'a''"},
      {"empty string", "''", "", "", ""},
      {"UTF-8 inside", "'\xC3\xA9'", "\xC3\xA9", "", "\xC3\xA9"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // AnsiExtractQuotedStr moves this view past what it consumed, so the dequoting check below
    // starts again from r.src.
    std::string_view src = r.src;
    EXPECT_EQ(AnsiExtractQuotedStr(src, '\''), r.value);
    EXPECT_EQ(src, r.rest);
    EXPECT_EQ(AnsiDequotedStr(r.src, '\''), r.dequoted);
  });
}

TEST(StrUtils, IntegerText) {
  EXPECT_EQ(IntToStr(0), "0");
  // Written as a subtraction because 2147483648 does not fit an int, and its negation would have a
  // wider type.
  EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(IntToStr(UINT64_MAX), "18446744073709551615");
  // The second argument is a minimum: 255 is padded to four digits, while 0xABCDEF keeps its six
  // despite the 2.
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(0xABCDEF, 2), "ABCDEF");
  // A negative value prints at the width of its own type: 8 digits for int, 16 for int64, and 4
  // for the int16 below.
  EXPECT_EQ(IntToHex(-1, 0), "FFFFFFFF");
  EXPECT_EQ(IntToHex(std::int64_t(-1), 0), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(std::int16_t(-2), 1), "FFFE");
  EXPECT_EQ(IntToHex(0u, 0), "0");
}

}  // namespace
}  // namespace tk
