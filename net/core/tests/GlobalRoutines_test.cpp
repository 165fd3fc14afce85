// Tokens, IP texts, ticks, split positions, dates and English formatting of the network library.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "net/core/EnglishFormat.h"
#include "net/core/Exceptions.h"
#include "net/core/IPText.h"
#include "net/core/Stack.h"
#include "net/core/TextRoutines.h"
#include "net/core/Ticks.h"
#include "tests/support/Table.h"
#include "toolkit/platform/System.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/Format.h"

namespace tk {
namespace {

TEST(NetTextRoutines, ExtractTokenWalksADelimitedList) {
  struct Row {
    const char* name;
    const char* input;
    const char* delimiter;
    bool remove;
    bool caseSensitive;
    const char* token;
    const char* rest;
  };
  // In the folded row "bc" matches "bC" at the third character, leaving "xA" as the token and "y"
  // as the rest. The same input compared with case has no match, so the whole text becomes the
  // token.
  const Row rows[] = {
      {"first of two", "a,b", ",", true, true, "a", "b"},
      {"no delimiter takes all", "abc", ",", true, true, "abc", ""},
      {"ASCII case folded", "xAbCy", "bc", true, false, "xA", "y"},
      {"remove off keeps input", "a,b", ",", false, true, "a", "a,b"},
      {"empty input", "", ",", true, true, "", ""},
      {"case sensitive misses", "xAbCy", "bc", true, true, "xAbCy", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // ExtractToken changes its input in place when remove is on, so each row works on a copy that
    // can then be compared with the expected rest.
    AnsiString input = r.input;
    EXPECT_EQ(ExtractToken(input, r.delimiter, r.remove, r.caseSensitive), r.token);
    EXPECT_EQ(input, r.rest);
  });
}

TEST(NetTextRoutines, ProtocolTokensFoldAsciiOnly) {
  EXPECT_TRUE(StartsWithNoCase("Content-Type", "content-"));
  // A suffix longer than the text is simply no match.
  EXPECT_FALSE(EndsWithNoCase("ab", "abc"));
  EXPECT_TRUE(EndsWithNoCase("text/HTML", "html"));
  EXPECT_TRUE(SameTextNoCase("KEEP-ALIVE", "keep-alive"));
  // Only ASCII letters fold: a locale's own case pairs never make protocol tokens match.
  EXPECT_FALSE(SameTextNoCase("\xC9", "\xE9"));
  // The index is zero-based and -1 means not found, unlike the one-based character positions in
  // the next test.
  EXPECT_EQ(IndexInStringArray("gzip", {"deflate", "GZIP"}, false), 1);
  EXPECT_EQ(IndexInStringArray("gzip", {"deflate", "GZIP"}, true), -1);
}

TEST(NetTextRoutines, CharPositionsAreOneBased) {
  // A position past the end answers false, while one below 1, as in the next call, raises.
  EXPECT_FALSE(CharAtEquals("abc", 4, 'c'));
  EXPECT_TRUE(CharAtEquals("abc", 3, 'c'));
  try {
    CharAtEquals("abc", 0, 'a');
    FAIL() << "no exception";
  } catch (const ENetException& e) {
    EXPECT_EQ(e.Message, "Invalid ACharPos");
  }
  // The result is the place within the set, not within the text: character 2 is "-", the second
  // character of "+-".
  EXPECT_EQ(CharAtSetIndex("a-b", 2, "+-"), 2);
  EXPECT_EQ(CharAtSetIndex("a-b", 9, "+-"), 0);
  EXPECT_THROW(CharAtInSet("a", -1, "a"), ENetException);
}

TEST(NetTextRoutines, SplitWithPositionsReportsPlacesInTheUntrimmedText) {
  std::vector<TNetTextPiece> pieces;
  // The commas stand at 5, 8 and 9. The empty piece between the last two is dropped, and each
  // position is that of the piece's first nonblank character, so "c" is at 10.
  SplitWithPositions("  a , b,,c ", pieces, ",");
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].Text, "a");
  EXPECT_EQ(pieces[0].Position, 3);
  EXPECT_EQ(pieces[1].Text, "b");
  EXPECT_EQ(pieces[1].Position, 7);
  EXPECT_EQ(pieces[2].Text, "c");
  EXPECT_EQ(pieces[2].Position, 10);
  // The vector still holds three pieces from the call above; a blank text has to empty it, not
  // leave or extend them.
  SplitWithPositions("   ", pieces, ",");
  EXPECT_TRUE(pieces.empty());
}

TEST(NetTextRoutines, NumberTexts) {
  EXPECT_TRUE(IsInt64Text("$FF"));
  EXPECT_FALSE(IsInt64Text("12a"));
  EXPECT_EQ(OctalTextToInt64("017"), 15);
  EXPECT_EQ(TrimStrToIntDef("  42\t", 0), 42);
  EXPECT_EQ(TrimStrToIntDef("x", -1), -1);
  EXPECT_FALSE(AllDecimalChars(""));
  // The "x" is no hexadecimal digit; the result is true because the last argument starts the check
  // at the third character, past the prefix.
  EXPECT_TRUE(AllHexChars("0x1F", -1, 3));
  // Digits past 64 bits wrap instead of overflowing.
  EXPECT_NO_THROW(OctalTextToInt64(AnsiString(40, '7')));
}

TEST(NetIPText, IPv4ShortFormsAndBases) {
  struct Row {
    const char* name;
    const char* text;
    bool failed;
    Cardinal value;
  };
  // The last part fills all the bytes that are left: in "1.2" the 2 takes the low 24 bits, in
  // "1.2.3" the 3 takes the low 16. A leading 0 makes a part octal, so "010" is 8. In "1..2" the
  // parse stops at the gap without failing, and the lone 1 becomes the whole address.
  const Row rows[] = {
      {"dotted quad", "192.168.0.1", false, 0xC0A80001},
      {"hexadecimal part", "0x7f.1", false, 0x7F000001},
      {"octal first part", "010.0.0.1", false, 0x08000001},
      {"three parts", "1.2.3", false, 0x01020003},
      {"two parts", "1.2", false, 0x01000002},
      {"one number is the whole address", "3232235521", false, 0xC0A80001},
      {"letters fail", "1.a.2", true, 0},
      {"bare 0x fails", "0x.1", true, 0},
      {"empty part ends the parse", "1..2", false, 1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    bool failed = false;
    const Cardinal v = IPv4TextToNumber(r.text, failed);
    EXPECT_EQ(failed, r.failed);
    // A failed parse is judged by its flag alone; the value returned with it is not checked.
    if (!r.failed) {
      EXPECT_EQ(v, r.value);
    }
  });
}

TEST(NetIPText, CanonicalIPv6Text) {
  struct Row {
    const char* name;
    const char* text;
    const char* canonical;
  };
  const Row rows[] = {
      {"loopback", "::1", "0:0:0:0:0:0:0:1"},
      {"leading zeros dropped", "fe80::0001:2", "FE80:0:0:0:0:0:1:2"},
      {"IPv4 tail", "::ffff:1.2.3.4", "0:0:0:0:0:FFFF:0102:0304"},
      {"trailing double colon", "1::", "1:0:0:0:0:0:0:0"},
      {"two double colons", "1::2::3", ""},
      {"group too large", "12345::1", ""},
      {"plain IPv4", "1.2.3.4", ""},
      {"bad letter", "g::1", ""},
      {"eight colons", "1:2:3:4:5:6:7:8:9", ""},
      {"octet above 255", "::1.2.3.256", ""},
      {"empty", "", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(CanonicalIPv6Text(r.text), r.canonical); });

  TNetIPv6Words words{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(IPv6WordsToText(words), "0001:0002:0003:0004:0005:0006:0007:0008");
  // The words still hold 1 to 8 from above, so the groups that "::" stands for must be written as
  // zeros, not skipped.
  IPv6TextToWords("fe80::1", words);
  EXPECT_EQ(words, (TNetIPv6Words{0xFE80, 0, 0, 0, 0, 0, 0, 1}));
  try {
    // Unlike CanonicalIPv6Text, this conversion reports bad text by raising, and the message
    // quotes the text.
    IPv6TextToWords("nope", words);
    FAIL() << "no exception";
  } catch (const ENetInvalidIPv6Address& e) {
    EXPECT_EQ(e.Message, "nope is not a valid IPv6 address");
  }
}

TEST(NetTicks, ElapsedAcrossTheWrap) {
  EXPECT_EQ(TicksElapsed(0xFFFFFFFFu - 5, 5), 10u);
  EXPECT_EQ(TicksElapsed(5, 10), 5u);
  // Equal readings count as no time passed, not as a full turn of the counter.
  EXPECT_EQ(TicksElapsed(7, 7), 0u);
}

TEST(NetStackRoutines, InternetChecksumAndIPv6ByteOrder) {
  struct Row {
    const char* name;
    TNetBytes bytes;
    Word sum;
  };
  // Host-order words: 0x0201 + 0x0403 = 0x0604, complemented.
  const Row rows[] = {
      {"empty", {}, 0xFFFF},
      {"two words", {1, 2, 3, 4}, static_cast<Word>(~0x0604)},
      {"odd last byte counts as a low byte", {1, 2, 3}, static_cast<Word>(~0x0204)},
      {"carries fold back in", {0xFF, 0xFF, 0x02, 0x00}, static_cast<Word>(~0x0002)},
  };
  // In the odd row the last byte 3 is added as 0x0003, giving 0x0204. In the carry row 0xFFFF +
  // 0x0002 = 0x10001, and the carry is added back to give 0x0002 before the complement.
  for (const Row& r : rows) EXPECT_EQ(TNetStack::InternetChecksum(r.bytes), r.sum) << r.name;

  const TNetIPv6Words host = {0x2001, 0x0DB8, 0, 0, 0, 0, 0, 0x0102};
  const TNetIPv6Words net = TNetStack::HostToNetIPv6(host);
  // The bytes swap inside each word, 0x2001 to 0x0120, while the words keep their places.
  EXPECT_EQ(net[0], 0x0120);
  EXPECT_EQ(net[7], 0x0201);
  EXPECT_EQ(TNetStack::NetToHostIPv6(net), host);
}

TEST(NetPlatformWrappers, InterlockedOperationsReturnThePreviousValue) {
  std::atomic<Longint> n{3};
  EXPECT_EQ(AtomicExchangeInt(n, 9), 3);
  EXPECT_EQ(n.load(), 9);

  int a = 0, b = 0;
  std::atomic<int*> p{nullptr};
  // The new value comes before the expected one. The result is what the pointer held before the
  // call, so the caller learns of success by comparing it with the expected value.
  EXPECT_EQ(AtomicCompareExchangePtr(p, &a, static_cast<int*>(nullptr)), nullptr);  // matched: stored
  EXPECT_EQ(p.load(), &a);
  EXPECT_EQ(AtomicCompareExchangePtr(p, &b, static_cast<int*>(nullptr)), &a);  // not matched: kept
  EXPECT_EQ(p.load(), &a);
}

TEST(NetPlatformWrappers, RaiseLastPlatformErrorCarriesTheCode) {
  // The code is set right before the call, because other platform calls in between could replace
  // it.
  platform::SetLastError(5);
  // The checks sit in the catch block, so this flag is what fails the test if nothing is raised.
  bool raised = false;
  try {
    RaiseLastPlatformError();
  } catch (const EOSError& e) {
    raised = true;
    EXPECT_EQ(e.ErrorCode, 5u);
    EXPECT_NE(e.Message.find("5"), AnsiString::npos) << e.Message;
  }
  EXPECT_TRUE(raised);
}

TEST(NetEnglishFormat, DatesAreEnglishWhateverTheLocale) {
  TFormatSettings& user = FormatSettings();
  // This is a copy, while user refers to the shared settings themselves; taking it after the
  // changes below would make the restore useless.
  const TFormatSettings saved = user;
  // A date formatter that read these settings would write the time as 08.49.37.
  user.TimeSeparator = '.';
  user.DecimalSeparator = ',';
  user.ShortDayNames[1] = "So";
  user.ShortMonthNames[11] = "Okt";
  const TDateTime t = EncodeDateTime(1994, 11, 6, 8, 49, 37, 0);
  EXPECT_EQ(FormatHttpDate(t), "Sun, 06 Nov 1994 08:49:37 GMT");
  // The flag chooses hyphens between day, month and year; the rest of the text is the same either
  // way.
  EXPECT_EQ(FormatCookieDate(t, true), "Sun, 06-Nov-1994 08:49:37 GMT");
  EXPECT_EQ(FormatCookieDate(t, false), "Sun, 06 Nov 1994 08:49:37 GMT");
  // The process's own formatting takes the decimal comma; the library's never does.
  EXPECT_EQ(Format("%.2f", {1234.5}), "1234,50");
  EXPECT_EQ(FormatEnglish("%.2f", {1234.5}), "1234.50");
  // The settings are shared with the tests that run later. The checks above are EXPECT ones, which
  // go on after a failure, so this line is still reached.
  user = saved;
}

TEST(NetEnglishFormat, LocalDatesShiftByTheZoneOffset) {
  const TDateTime t = EncodeDateTime(2001, 2, 3, 12, 0, 0, 0);
  // The offset added here must be taken off again by the local form: with two hours, 14:00 local
  // goes in and 12:00:00 GMT comes out.
  EXPECT_EQ(FormatLocalHttpDate(t + LocalOffsetFromUtc()), FormatHttpDate(t));
}

}  // namespace
}  // namespace tk
