// The UTF-8 check of text without a byte order mark, whole and read from a stream in blocks.
#include "toolkit/rtl/Utf8Detection.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/rtl/StringStream.h"

namespace tk {
namespace {

struct Row {
  const char* name;
  AnsiString bytes;
  bool utf8;
};

// The stream's answer for `bytes` after `lead` bytes it is positioned behind, and where it stands after.
bool StreamAnswer(const AnsiString& lead, const AnsiString& bytes, Int64* position) {
  TStringStream stream(lead + bytes);
  stream.SetPosition(static_cast<Int64>(lead.size()));
  const bool utf8 = StreamIsUtf8Text(&stream);
  *position = stream.Position();
  return utf8;
}

TEST(Utf8Detection, WellFormedTextBeyondAsciiIsUtf8) {
  const Row rows[] = {
      {"empty", "", false},
      {"ASCII alone reads the same as ANSI", "plain text\r\n", false},
      {"two-byte letters",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       true},
      {"three-byte letters", "\xE6\x9D\xB1\xE4\xBA\xAC", true},
      {"a four-byte character", "\xF0\x9F\x98\x80", true},
      {"ANSI letters of code page 1252",
       "Gr\xFC\xDF"
       "e",
       false},
      {"ANSI letters of code page 1251", "\xCF\xF0\xE8\xE2\xE5\xF2", false},
      {"double-byte text of code page 932", "\x83\x4A\x83\x74\x83\x46", false},
      {"a stray continuation byte",
       "a\x80"
       "b",
       false},
      {"an overlong form", "\xC0\xAF", false},
      {"an encoded surrogate", "\xED\xA0\x80", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a character cut by the end", "ok \xE6\x9D", false},
      {"UTF-8 then one ANSI letter", "\xC3\xBC and \xFC", false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(IsUtf8Text(r.bytes), r.utf8);
    Int64 position = 0;
    EXPECT_EQ(StreamAnswer("\xFF\xFE", r.bytes, &position), r.utf8) << "from the stream's position on";
    EXPECT_EQ(position, 2);
    // A piece a byte: every character cut at each of its bytes.
    TUtf8TextCheck check;
    for (const char c : r.bytes) check.Feed(reinterpret_cast<const Byte*>(&c), 1);
    EXPECT_EQ(check.Verdict(), r.utf8) << "a byte at a time";
  });
}

TEST(Utf8Detection, StreamJudgesCharactersThatBlocksCut) {
  // The stream is read in blocks of 32 KiB: characters straddling a block's end, and faults after it.
  const AnsiString pad(32767, 'x');
  const Row rows[] = {
      {"a two-byte letter across the first block's end", pad + "\xC3\xBC", true},
      {"a four-byte character across it", AnsiString(32766, 'x') + "\xF0\x9F\x98\x80 end", true},
      {"a fault in the second block", pad + "\xC3\xBC" + AnsiString(40000, 'y') + "\xFC", false},
      {"a letter cut by the end of the last block", pad + "\xF0\x9F\x98", false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    Int64 position = -1;
    EXPECT_EQ(StreamAnswer("", r.bytes, &position), r.utf8);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(IsUtf8Text(r.bytes), r.utf8);
  });
}

// Text of many characters beyond ASCII, which the check takes in stretches cut into parts judged side
// by side: a fault at any byte, and a character missing a byte at any place, make it no UTF-8.
TEST(Utf8Detection, AFaultAnywhereInALongTextIsFound) {
  AnsiString text;
  for (int i = 0; text.size() < 1200; ++i)
    text += i % 4 == 0 ? "\xCE\xBB" : i % 4 == 1 ? "\xE8\xA8\x80" : i % 4 == 2 ? "\xF0\x9F\x98\x80" : "a";
  ASSERT_TRUE(IsUtf8Text(text));
  for (size_t at = 0; at < text.size(); ++at) {
    AnsiString broken = text;
    broken[at] = '\xFF';
    EXPECT_FALSE(IsUtf8Text(broken)) << "a byte that is never UTF-8 at " << at;
    if ((static_cast<Byte>(text[at]) & 0xC0) == 0x80) {
      EXPECT_FALSE(IsUtf8Text(text.substr(0, at) + text.substr(at + 1))) << "a character short at " << at;
    }
  }
}

}  // namespace
}  // namespace tk
