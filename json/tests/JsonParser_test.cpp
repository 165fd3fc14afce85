// The parser: lenient and strict forms, words, numbers, escapes, comments, nesting depth, partial text.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "json/JsonArray.h"
#include "json/JsonObject.h"
#include "json/JsonTokenizer.h"
#include "json/tests/JsonDescribe.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

// Each text is parsed in both forms. Describe gives the kind and the text of the value, or "nil"
// when the parser refused.
TEST(JsonParser, LenientAndStrictForms) {
  struct Row {
    const char* name;
    std::u16string_view text;
    std::u16string_view lenient;
    std::u16string_view strict;
  };
  // Strict refuses bare words, unquoted names and a leading comma, but not all leniency: trailing
  // commas, single quotes, comments and unknown escapes pass in both forms. The words true, false
  // and null match only in lower case and only whole, so "Null" and "nullx" are plain words. A
  // leading comma makes an empty string item, while a trailing one adds nothing.
  const Row rows[] = {
      {"empty text", u"", u"string:\"\"", u"nil"},
      {"blanks", u"  \r\n ", u"string:\"\"", u"nil"},
      {"bare sentence", u"Read timed out.", u"string:\"Read timed out.\"", u"nil"},
      {"status line", u"404 Not Found", u"integer:404", u"integer:404"},
      {"trailing comma", u"[1,2,]", u"array:[1,2]", u"array:[1,2]"},
      {"leading comma", u"[,1]", u"array:[\"\",1]", u"nil"},
      {"unquoted name", u"{a:1}", u"object:{\"a\":1}", u"nil"},
      {"single quotes", u"{'a':1}", u"object:{\"a\":1}", u"object:{\"a\":1}"},
      {"words in array", u"[abc def , x]", u"array:[\"abc def\",\"x\"]", u"nil"},
      {"unicode escape", u"\"\\u00e9\"", u"string:\"\u00e9\"", u"string:\"\u00e9\""},
      {"hex escape", u"\"\\x41\"", u"string:\"A\"", u"string:\"A\""},
      {"unknown escape", u"\"\\q\"", u"string:\"q\"", u"string:\"q\""},
      {"bad escape digit", u"\"\\u00g0\"", u"nil", u"nil"},
      {"nul outermost", u"nul", u"string:\"nul\"", u"nil"},
      {"nulx outermost", u"nulx", u"string:\"nulx\"", u"nil"},
      {"nul in array", u"[nul]", u"array:[\"nul\"]", u"nil"},
      {"null", u"null", u"null:null", u"null:null"},
      {"Null is a word", u"Null", u"string:\"Null\"", u"nil"},
      {"nullx is a word", u"[nullx]", u"array:[\"nullx\"]", u"nil"},
      {"null before bracket", u"[null]", u"array:[null]", u"array:[null]"},
      {"booleans", u"[true,false]", u"array:[true,false]", u"array:[true,false]"},
      {"True is a word", u"[True]", u"array:[\"True\"]", u"nil"},
      {"unclosed comment", u"/* a **/ 1", u"nil", u"nil"},
      {"comments", u"/* a */ [1, // x\n 2]", u"array:[1,2]", u"array:[1,2]"},
      {"slash alone", u"/ 1", u"nil", u"nil"},
      {"repeated member", u"{\"a\":1,\"a\":2}", u"object:{\"a\":2}", u"object:{\"a\":2}"},
      {"word keeps tabs", u"[a\t ]", u"array:[\"a\t\"]", u"nil"},
      {"bare name keeps blanks", u"{a b :1}", u"object:{\"a b \":1}", u"nil"},
      {"unterminated string", u"\"abc", u"nil", u"nil"},
      {"unterminated array", u"[1,2", u"nil", u"nil"},
      {"missing colon", u"{\"a\" 1}", u"nil", u"nil"},
      {"missing separator", u"[1 2]", u"nil", u"nil"},
      {"control characters kept", u"\"a\tb\"", u"string:\"a\tb\"", u"string:\"a\tb\""},
      {"other quote inside", u"'say \"hi\"'", u"string:\"say \\\"hi\\\"\"", u"string:\"say \\\"hi\\\"\""},
      {"non-BMP escapes", u"\"\\uD83D\\uDE00\"", u"string:\"\U0001F600\"", u"string:\"\U0001F600\""},
      {"lone surrogate", u"\"\\uD800x\"", u"string:\"\xD800x\"", u"string:\"\xD800x\""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // Text after the value is allowed by default, which is why "404 Not Found" gives 404 in both
    // forms.
    EXPECT_EQ(Describe(Parse(r.text)), r.lenient);
    EXPECT_EQ(Describe(Parse(r.text, true)), r.strict);
  });
}

TEST(JsonParser, PartialText) {
  // A word runs to the end of the text, so it is whole either way; a number stops at the blank.
  EXPECT_EQ(Describe(Parse(u"Read timed out.", false, false)), u"string:\"Read timed out.\"");
  // With the last argument false the whole text must belong to the value. The number ends at the
  // blank, "Not" is left over, and the result is nil.
  EXPECT_EQ(Describe(Parse(u"404 Not Found", false, false)), u"nil");
  EXPECT_EQ(Describe(Parse(u"[1] [2]", false, true)), u"array:[1]");
  EXPECT_EQ(Describe(Parse(u"[1] [2]", false, false)), u"nil");
  // Blanks and comments after the value do not count as text left over.
  EXPECT_EQ(Describe(Parse(u"[1]  /* c */ ", false, false)), u"array:[1]");
}

// Number tokens: the kind and value of each, malformed ones from their longest valid prefix.
TEST(JsonParser, NumberTokens) {
  struct Row {
    const char* name;
    std::u16string_view text;
    std::u16string_view value;
  };
  // Digits alone give an integer, and a point with at most four decimals gives a currency; more
  // decimals, an exponent or a value out of range gives a double. For example, 99999999999999.9999
  // is 999999999999999999 ten-thousandths and fits an Int64, while 922337203685477.5808 is one
  // past the largest and becomes a double. A decimal with a stray sign or second point is a double
  // too, even with few decimals. The infinity from 1e999 keeps its kind but is written as null.
  const Row rows[] = {
      {"integer", u"10", u"integer:10"},
      {"negative integer", u"-42", u"integer:-42"},
      {"int64 max", u"9223372036854775807", u"integer:9223372036854775807"},
      {"int64 min", u"-9223372036854775808", u"integer:-9223372036854775808"},
      {"integer overflow reads a double", u"9223372036854775808", u"double:9.223372036854776e+18"},
      {"negative overflow", u"-99999999999999999999", u"double:-1e+20"},
      {"currency one decimal", u"1.5", u"currency:1.5"},
      {"currency four decimals", u"1234.5678", u"currency:1234.5678"},
      {"currency trailing point", u"1.", u"currency:1.0"},
      {"currency negative point", u"-.5", u"currency:-0.5"},
      {"currency negative four decimals", u"-1234.5678", u"currency:-1234.5678"},
      {"currency leading zeros", u"007.50", u"currency:7.5"},
      {"decimals then exponent", u"1.25e2", u"double:125.0"},
      {"stray sign after decimals", u"1.5-", u"double:1.5"},
      {"five decimals double", u"1.23456", u"double:1.23456"},
      {"exponent double", u"1e3", u"double:1000.0"},
      {"exponent with sign", u"2.5E-3", u"double:0.0025"},
      {"currency overflow reads a double", u"922337203685477.5808", u"double:922337203685477.6"},
      {"malformed exponent", u"1e", u"double:1.0"},
      {"two points", u"1.2.3", u"double:1.2"},
      {"two points more decimals", u"1.23.4", u"double:1.23"},
      {"exponent then point", u"1e5.5", u"double:100000.0"},
      {"minus alone", u"-", u"integer:0"},
      {"minus point", u"-.", u"double:0.0"},
      {"inner minus", u"1-2", u"integer:1"},
      {"inner plus", u"7+1", u"integer:7"},
      {"huge exponent", u"1e999", u"double:null"},
      {"tiny exponent", u"1e-999", u"double:0.0"},
      {"leading zeros", u"007", u"integer:7"},
      {"eighteen digits", u"-999999999999999999", u"integer:-999999999999999999"},
      {"currency of eighteen digits", u"99999999999999.9999", u"currency:99999999999999.9999"},
      {"currency past its range reads a double", u"999999999999999.99", u"double:1e+15"},
      {"integer then exponent", u"12e2", u"double:1200.0"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(Describe(Parse(r.text)), r.value);
    // Inside an array the token must end at the bracket rather than at the end of the text.
    // Describe names only the outermost kind, so the expected text is cut after its colon:
    // "currency:1.5" becomes "array:[1.5]".
    EXPECT_EQ(Describe(Parse(WideString(u"[") + WideString(r.text) + u"]")),
              WideString(u"array:[") + WideString(r.value.substr(r.value.find(u':') + 1)) + u"]");
  });
}

// Decimals read straight from the text must give the double that reading the text in full gives, to the
// last bit (the written form's fifteen digits would not show a bit off).
TEST(JsonParser, DecimalsReadAsTheNearestDouble) {
  auto check = [](const std::string& text) {
    double expected = 0;
    // The sign is skipped and put back by negation, so "-0.00000" expects a negative zero.
    std::from_chars(text.data() + (text[0] == '-'), text.data() + text.size(), expected);
    if (text[0] == '-') expected = -expected;
    const IJsonObjectPtr v = Parse(WideString(text.begin(), text.end()));
    ASSERT_TRUE(v) << text;
    // Texts given to this check need an exponent, more than four decimals or a size beyond
    // currency; otherwise they would read as another kind and fail here.
    EXPECT_EQ(v->KindCode(), jkDouble) << text;
    // Comparing the bits tells -0.0 from 0.0, which an ordinary comparison treats as equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v->ToFloat()), std::bit_cast<std::uint64_t>(expected)) << text;
  };
  // Chosen by hand for the edges: negative zero, fifteen digits and more, the smallest normal
  // double 2.2250738585072014e-308, and 4.9e-324, which reads as the smallest double above zero.
  for (const char* text :
       {"0.00001", "-0.00000", "1.23456", "999999999.999999", "0.100000000000001", "-123.456789012345",
        "1234567.891234567", "0.0000000000000001", "12345678901.23456", "0.30000000000000004",
        "-1.2345678901234567e-05", "9.876543210987654E+200", "2.2250738585072014e-308", "4.9e-324", "1e3",
        "123456789012345678901.5", "-0.1e-0"})
    check(text);
  std::mt19937 rng(20240604);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    const double d = std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    // Five to sixteen decimals: up to fifteen digits read directly, more in full.
    std::snprintf(text, sizeof text, "%.*f", 5 + i % 12, d / 1000);
    check(text);
    // The shortest forms that read back exactly, 16 or 17 digits for most: plain with many decimals, and
    // with an exponent.
    *std::to_chars(text, text + sizeof text - 1, d / 1e3).ptr = 0;
    // to_chars writes no terminator. The zero stored at the end it returns keeps leftovers of the
    // longer text before it in the same buffer from being read, and the size less one leaves room
    // for that zero.
    check(text);
    // The exponent runs from -20 to 19. The remainder is made an int before the subtraction,
    // because in unsigned arithmetic it would wrap instead of going negative.
    const double scaled = d * std::pow(10.0, int(rng() % 40) - 20);
    *std::to_chars(text, text + sizeof text - 1, scaled, std::chars_format::scientific).ptr = 0;
    check(text);
  }
}

TEST(JsonParser, ALengthLimitInsideANumber) {
  struct Row {
    const char* name;
    std::u16string_view text;
    Longint length;
    TJsonError error;
    std::u16string_view value;  // when there is no error
  };
  // When the limit is reached while a number is still open, the parse is incomplete, since more
  // digits could follow; this holds even if the next unit beyond the limit is a comma. A blank
  // within the limit settles the number. With -1 the end of the text itself ends it.
  const Row rows[] = {
      {"the limit cuts the digits", u"12345", 3, jeIncomplete, u""},
      {"the limit right after the digits", u"12", 2, jeIncomplete, u""},
      {"the limit before the text after the number", u"123,4", 3, jeIncomplete, u""},
      {"the limit cuts the decimals", u"1.5", 2, jeIncomplete, u""},
      {"a blank before the limit ends the number", u"12 3", 3, jeNone, u"integer:12"},
      {"no limit", u"12", -1, jeNone, u"integer:12"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TJsonTokenizer tokenizer;
    TJsonObject::ParseBuffer(tokenizer, r.text, r.length, false, nullptr, 0, nullptr, jkNull);
    EXPECT_EQ(tokenizer.Error, r.error);
    if (r.error == jeNone) {
      // After a parse without error the finished value is the current one of the tokenizer's
      // level.
      EXPECT_EQ(Describe(tokenizer.Level().Current), r.value);
    }
  });
}

WideString Nested(int depth, std::u16string_view inner) {
  // For example, depth 2 around "1" gives "[[1]]".
  return WideString(size_t(depth), u'[') + WideString(inner) + WideString(size_t(depth), u']');
}

TEST(JsonParser, TheTokenizerCountsLinesAndColumns) {
  struct Row {
    const char* name;
    std::u16string_view text;
    Longint line;
    Longint column;
  };
  // The column counts the units read since the last line feed, and a tab adds four: in
  // "\t[\ttrue]" that is 4 + 1 + 4 + 4 + 1 = 14. A line feed raises the line and puts the column
  // back to 0. An escaped \n inside a string is two ordinary units and starts no line. The unit
  // that causes an error is not counted, so the "x" after "  2 " leaves the column at 4.
  const Row rows[] = {
      {"nothing read", u"", 1, 0},
      {"one line", u"[1, 2]", 1, 6},
      {"a line feed starts a line", u"{\n  \"a\": 1\n}", 3, 1},
      {"a tab counts four", u"\t[\ttrue]", 1, 14},
      {"a carriage return counts one", u"[1,\r\n2]", 2, 2},
      {"strings and comments count too", u"/* x\n */ [\"a\\nb\", // c\n 3]", 3, 3},
      {"an error stops the count", u"[1,\n  2 x 5", 2, 4},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TJsonTokenizer tokenizer;
    // Lines count from 1 and columns from 0, so an empty text leaves both as they start.
    EXPECT_EQ(tokenizer.Line, 1);
    EXPECT_EQ(tokenizer.Column, 0);
    TJsonObject::ParseBuffer(tokenizer, r.text, -1, false, nullptr, 0, nullptr, jkNull);
    EXPECT_EQ(tokenizer.Line, r.line);
    EXPECT_EQ(tokenizer.Column, r.column);
  });
}

TEST(JsonParser, NestingLimit) {
  // Thirty-two levels: the innermost container may only be empty.
  EXPECT_TRUE(Parse(Nested(32, u"")));
  // A scalar needs a level of its own: 32 arrays around "1" would take 33 levels, while 31 arrays
  // and the scalar take exactly 32.
  EXPECT_FALSE(Parse(Nested(32, u"1")));
  EXPECT_TRUE(Parse(Nested(31, u"1")));
  EXPECT_FALSE(Parse(Nested(33, u"")));
  EXPECT_FALSE(Parse(Nested(100000, u"")));
  WideString objects;
  // Objects obey the same limit: 31 of them around "{}" make 32 levels, and the member in
  // "{\"b\":1}" would be the 33rd.
  for (int i = 0; i < 31; ++i) objects += u"{\"a\":";
  EXPECT_TRUE(Parse(objects + u"{}" + WideString(31, u'}')));
  EXPECT_FALSE(Parse(objects + u"{\"b\":1}" + WideString(31, u'}')));
}

// What ParseText would give if the state machine read the whole text: plain JSON is read without it.
IJsonObjectPtr ParseByMachine(std::u16string_view text, bool strict, bool partial) {
  TJsonTokenizer tokenizer;
  // Calling ParseBuffer directly makes the state machine read everything from the first unit, with
  // no length limit.
  TJsonObject::ParseBuffer(tokenizer, text, -1, strict, nullptr, 0, nullptr, jkNull);
  if (tokenizer.Error != jeNone) return nullptr;
  // When the whole text must be used, a zero unit at the place where the machine stopped counts as
  // the end of the text, so "[1]" followed by a zero unit and "[2]" is accepted.
  if (!partial && tokenizer.Offset < text.size() && text[tokenizer.Offset] != 0) return nullptr;
  return tokenizer.Level().Current;
}

TEST(JsonParser, PlainTextReadsAsTheMachineReadsIt) {
  using namespace std::literals;
  struct Row {
    const char* name;
    std::u16string_view text;
  };
  // 30 objects, one array and the scalar make 32 levels, the deepest nesting allowed.
  const WideString deepObjects = [] {
    WideString objects;
    for (int i = 0; i < 30; ++i) objects += u"{\"a\":";
    return objects + u"[1]" + WideString(30, u'}');
  }();
  // One more object around it makes 33 levels, so both readers have to refuse it.
  const WideString tooDeepObjects = u"{\"b\":" + deepObjects + u"}";
  const WideString deepArrays = Nested(31, u"1"), tooDeepArrays = Nested(32, u"1"),
                   emptyAtLimit = Nested(32, u"");
  // The rows hold no expected values, as each reader is checked against the other. Literals with a
  // zero unit inside need the sv suffix, since a plain literal would end at the first zero. The
  // rows only view the strings built above, which therefore have to outlive them.
  const Row rows[] = {
      {"a record", u"{\"id\":1,\"name\":\"a b\",\"tags\":[\"x\",\"y\"],\"meta\":{\"path\":{\"a\":[1,2,3]}}}"},
      {"blanks everywhere", u" \r\n\t{ \"a\" : [ 1 , 2 ] , \"b\" : { } }\f\b "},
      {"every escape", u"\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u00e9\\x41\\q\""},
      {"escaped name", u"{\"a\\u0062\":1,\"\":2}"},
      {"bad escape digits", u"[\"\\u00g0\"]"},
      {"escape at the end", u"\"a\\"},
      {"numbers of every form",
       u"[0,-0,12,-7,1.5,-0.0005,1.23456,1e3,-2.5E-3,123456789012345678901,1.,01,-,1-2,1.2.3]"},
      {"number at the end of the text", u"-12.5"},
      {"number before a letter", u"[12abc]"},
      {"signs and points that start words", u"[+1,.5]"},
      {"words", u"[true,false,null]"},
      {"words that go on", u"[truex,nul,True,null_,false.]"},
      {"word cut by the end", u"tru"},
      {"outermost words that go on", u"truex"},
      {"outermost word and a point", u"null.5"},
      {"empty containers", u"[[],{},[[ ]],{\"a\":{ }}]"},
      {"trailing commas", u"[1,{\"a\":2,},]"},
      {"comment after the value", u"[1] // done"},
      {"comment inside", u"[1, /* two */ 2]"},
      {"text after the value", u"[1] x"},
      {"two strings", u"\"a\" \"b\""},
      {"status line", u"404 Not Found"},
      {"unterminated array", u"[1,\"ab\""},
      {"unterminated member", u"{\"a\":"},
      {"missing colon", u"{\"a\" 1}"},
      {"unquoted and single-quoted names", u"{a:1,'b':2}"},
      {"zero unit inside a string", u"[\"a\0b\"]"sv},
      {"escaped zero unit", u"[\"a\\\0\"]"sv},
      {"zero unit after the value", u"[1]\0[2]"sv},
      {"repeated member", u"{\"a\":1,\"a\":[2]}"},
      {"strings ending at every place of eight units",
       u"[\"1234567\",\"12345678\",\"123456789\",\"123456789012345\",\"1234567890123456\",\"\"]"},
      {"escapes and zero units after long runs", u"[\"12345678\\n1234567\\u0041x\",\"123456789\0ab\"]"sv},
      {"long names", u"{\"abcdefghijklmnop\":1,\"abcdefghijklmnopq\\\"r\":2}"},
      {"long string cut by the end", u"[\"1234567890123456789"},
      {"surrogates", u"[\"\\uD800\",\"\U0001F600\"]"},
      {"deepest arrays", deepArrays},
      {"arrays too deep", tooDeepArrays},
      {"empty array at the limit", emptyAtLimit},
      {"deepest objects", deepObjects},
      {"objects too deep", tooDeepObjects},
      {"empty text", u""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // All four combinations are tried because either flag can turn a value into nil. Two refusals
    // agree as "nil".
    for (const bool strict : {false, true})
      for (const bool partial : {false, true})
        EXPECT_EQ(Describe(Parse(r.text, strict, partial)), Describe(ParseByMachine(r.text, strict, partial)))
            << "strict " << strict << ", partial " << partial;
  });
}

}  // namespace
}  // namespace tk
