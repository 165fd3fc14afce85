// The UTF-7 and UTF-8 codecs: the documented examples, malformed input, and random round trips.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/Table.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/Utf7.h"
#include "unicode_controls/WideCodecs.h"

namespace tk {
namespace {

// The tests drive each codec in both directions over tables of rows, then feed it malformed bytes
// and finally random UTF-16. The two decoders fail differently: Utf7Decode throws, while
// Utf8DecodeText returns the empty text, so each has its own refusal test. The last tests cover
// the in-place byte swap and resource strings, which may carry UTF-8 behind a byte order mark.
TEST(Utf7, EncodesTheDocumentedExamples) {
  struct Row {
    const char* name;
    WideString wide;
    std::string utf7;
  };
  // A run packs 16-bit units into 6-bit digits, padded with zero bits. U+00E9 is 0000000011101001;
  // with two zeros added it splits into 0, 14 and 36, which gives "AOk".
  const Row rows[] = {
      {"plus sign outside a run", u"A+B", "A+-B"},
      {"tilde is neither direct nor optional; no minus at the end", u"~", "+AH4"},
      {"full stop ends a run without a minus", u"\u00E9.", "+AOk."},
      {"minus after a run is doubled", u"\u00E9-", "+AOk--"},
      {"letter after a run needs the minus", u"\u00E9a", "+AOk-a"},
      {"optional direct characters stay", u"a!b@c", "a!b@c"},
      {"spaces stay", u"a b\tc\r\n", "a b\tc\r\n"},
      {"two characters in one run", u"\u65E5\u672C", "+ZeVnLA"},
      {"empty", u"", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(Utf7Encode(r.wide), r.utf7);
    EXPECT_EQ(Utf7Decode(r.utf7), r.wide);
  });
}

TEST(Utf7, RefusesMalformedInput) {
  struct Row {
    const char* name;
    std::string utf7;
  };
  // In "+AOl-" the last digit is 37 instead of 36, so a padding bit is set.
  const Row rows[] = {
      {"run that yields nothing", "+!"},
      {"leftover bits not zero", "+AOl-"},
      {"byte above 127 outside a run", "a\xE9"},
      {"plus at the end", "a+"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      Utf7Decode(r.utf7);
      ADD_FAILURE() << "no exception";
    } catch (const EUniGeneralError& e) {
      EXPECT_EQ(e.Message, "Invalid UTF7");
    }
  });
  // Valid neighbours of the refused rows: the same run with zero padding, and the one empty run
  // that has a meaning.
  EXPECT_EQ(Utf7Decode("+AOk-"), u"\u00E9");
  EXPECT_EQ(Utf7Decode("+-"), u"+");
}

TEST(Utf8Text, EncodesAndDecodes) {
  struct Row {
    const char* name;
    WideString wide;
    std::string utf8;
  };
  const Row rows[] = {
      {"ASCII", u"abc", "abc"},
      {"two bytes", u"\u00E9", "\xC3\xA9"},
      {"three bytes", u"\u20AC", "\xE2\x82\xAC"},
      {"surrogate pair is one 4-byte sequence", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"lone high surrogate keeps its 3-byte form", u"x\xD83D", "x\xED\xA0\xBD"},
      {"lone low surrogate keeps its 3-byte form", u"\xDE00y", "\xED\xB8\x80y"},
      {"empty", u"", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(Utf8EncodeText(r.wide), r.utf8);
    EXPECT_EQ(Utf8DecodeText(r.utf8), r.wide);
    EXPECT_EQ(WideToCodePage(r.wide, cpUtf8), r.utf8);
    EXPECT_EQ(CodePageToWide(r.utf8, cpUtf8), r.wide);
  });
}

TEST(Utf8Text, MalformedInputGivesTheEmptyText) {
  struct Row {
    const char* name;
    std::string utf8;
  };
  // The overlong rows would otherwise decode to U+002F, U+0000 and U+20AC. The two halves are each
  // accepted alone, but together they must be written as one 4-byte sequence.
  const Row rows[] = {
      {"ends inside a two-byte sequence", "ab\xC3"},
      {"missing continuation byte", "\xE2\x82z"},
      {"stray continuation byte", "a\x80"},
      {"overlong slash", "\xC0\xAF"},
      {"overlong three-byte NUL", "\xE0\x80\x80"},
      {"overlong four-byte form", "\xF0\x82\x82\xAC"},
      {"above U+10FFFF", "\xF4\x90\x80\x80"},
      {"two 3-byte halves of a pair", "\xED\xA0\xBD\xED\xB8\x80"},
      {"byte that never starts a sequence", "\xFE"},
  };
  // One bad byte discards the whole text, even the valid "ab" before it, so the result alone does
  // not tell bad input from empty input.
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(Utf8DecodeText(r.utf8), u""); });
}

// Random UTF-16 with pairs and lone surrogates comes back unchanged through both codecs.
TEST(WideCodecs, RandomTextRoundTrips) {
  std::mt19937 rng(16);
  std::uniform_int_distribution<int> length(0, 30), unit(0, 0xFFFF), kind(0, 9);
  for (int round = 0; round < 2000; ++round) {
    WideString s;
    for (int n = length(rng); n > 0; --n) {
      if (kind(rng) == 0) {
        // The product is at most 0xFFFF0, so cp runs from 0x10000 to 0x10FFF0 in steps of 16. The
        // largest value becomes the pair DBFF DFF0.
        const char32_t cp = 0x10000 + static_cast<char32_t>(unit(rng)) * 16 % 0x100000;
        s += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        s += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        // Any unit may come up here, including zero and half of a pair.
        s += static_cast<char16_t>(unit(rng));
      }
    }
    ASSERT_EQ(Utf8DecodeText(Utf8EncodeText(s)), s);
    ASSERT_EQ(Utf7Decode(Utf7Encode(s)), s);
  }
}

TEST(WideCodecs, SwapByteOrderStopsAtTheTerminator) {
  // The zero ends the swap, so 0x1234 behind it must keep its byte order.
  WideChar text[] = {0x4100, 0x00E9, 0, 0x1234};
  SwapByteOrder(text);
  EXPECT_EQ(text[0], 0x0041);
  EXPECT_EQ(text[1], 0xE900);
  EXPECT_EQ(text[3], 0x1234);
}

TEST(WideCodecs, ResourceStringLiterals) {
  const TResStringRec utf8("\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(LoadWideResString(&utf8), u"\u65E5\u672C");
  const TResStringRec plain("Plain");
  EXPECT_EQ(LoadWideResString(&plain), u"Plain");
  const TResStringRec bomOnly("\xEF\xBB\xBF");  // not longer than the mark: taken as 8-bit text
  EXPECT_EQ(LoadWideResString(&bomOnly).size(), 3u);
  EXPECT_EQ(LoadWideResString(nullptr), u"");
}

}  // namespace
}  // namespace tk
