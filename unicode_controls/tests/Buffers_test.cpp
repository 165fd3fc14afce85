// Wide buffers, the fitting of 8-bit results into wide buffers, and line-break conversion.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/Table.h"
#include "unicode_controls/LineBreaks.h"
#include "unicode_controls/WideBuffers.h"

namespace tk {
namespace {

// Exercises the wide buffer routines, the fitting of an 8-bit path into buffers of several
// lengths, and line-break conversion. The first test uses one allocated buffer throughout and
// frees it only after the last comparison, since the expected pointers lie inside it. The other
// two run tables of cases through a shared check.
TEST(WideBuffers, Routines) {
  WideChar* buf = WideBufNew(u"abc");
  Cardinal size = 0;
  std::memcpy(&size, reinterpret_cast<Byte*>(buf) - 4, 4);
  EXPECT_EQ(size, 4u * 2 + 4);
  EXPECT_EQ(WideBufLen(buf), 3u);
  EXPECT_EQ(WideBufEnd(buf), buf + 3);
  EXPECT_EQ(WideBufScan(buf, u'b'), buf + 1);
  EXPECT_EQ(WideBufScan(buf, 0), buf + 3);
  EXPECT_EQ(WideBufScan(buf, u'z'), nullptr);
  // The x at index 2 shows that the copy writes its own NUL: without it the text read back would
  // be "abxxx".
  WideChar copy[8] = {u'x', u'x', u'x', u'x', u'x'};
  WideBufLCopy(copy, buf, 2);
  EXPECT_EQ(WideFromBuffer(copy), u"ab");
  EXPECT_EQ(WideFromBuffer(buf, 2), u"ab");
  EXPECT_EQ(WideFromBuffer(buf, 10), u"abc");
  WideBufFree(buf);
  EXPECT_EQ(WideBufNew(static_cast<const WideChar*>(nullptr)), nullptr);
  EXPECT_TRUE(IsShortResourceId(0xFFFF));
  EXPECT_FALSE(IsShortResourceId(0x10000));
}

TEST(WideBuffers, FitStringResult) {
  struct Row {
    const char* name;
    Cardinal length, flags;
    Cardinal result;
    WideString buffer;  // the buffer's first characters afterwards ("#" untouched)
  };
  const std::string path = "C:\\ab\\cd\\e.txt";  // 14 characters
  // Each row compares as many characters as its expected buffer holds, so a closing "#" proves
  // that writing stopped there. Rows with a NUL inside give their size, as the string would
  // otherwise end at the NUL: 16 is 14 characters, the NUL and one "#".
  const Row rows[] = {
      {"large enough", 20, 2, 14, WideString(u"C:\\ab\\cd\\e.txt\0#", 16)},
      {"one short, empty-string rule", 14, 2, 15, WideString(u"\0#", 2)},
      {"exact fill", 5, 4, 5, u"C:\\ab#"},
      {"one short with the one-short rule", 14, 1, 15, WideString(u"C:\\ab\\cd\\e.tx\0", 14)},
      {"path prefix", 10, 8, 15, u"C:\\ab\\cd\\#"},
      {"path prefix below 4 characters copies nothing", 3, 8, 15, u"###"},
      {"no rule leaves the buffer", 5, 0, 15, u"#####"},
      {"zero length", 0, 2, 15, u"#"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    WideChar buf[32];
    // Refilled for every row, so no row sees what an earlier one wrote.
    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(FitStringResult(r.length, buf, path, r.flags), r.result);
    EXPECT_EQ(WideString(buf, r.buffer.size()), r.buffer);
  });
}

TEST(LineBreaks, ThreeStyles) {
  struct Row {
    const char* name;
    WideString text;
    TLineBreakStyle style;
    WideString result;
  };
  // The sample has three breaks, one of each form. In CR LF style it grows to 3 letters and 3 * 2
  // break characters, 9 in all; the one-character styles give 6.
  const Row rows[] = {
      {"CR LF style", u"a\nb\r\nc\r", lbsCRLF, u"a\r\nb\r\nc\r\n"},
      {"LF style", u"a\nb\r\nc\r", lbsLF, u"a\nb\nc\n"},
      {"CR style", u"a\nb\r\nc\r", lbsCR, u"a\rb\rc\r"},
      {"line separator is a break", u"a\u2028b", lbsCRLF, u"a\r\nb"},
      {"LF CR is two breaks", u"a\n\rb", lbsLF, u"a\n\nb"},
      {"no breaks", u"abc", lbsCR, u"abc"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(ConvertLineBreaks(r.text, r.style), r.result);
    // The length is checked separately, because it must agree with what the conversion really
    // produces.
    EXPECT_EQ(ConvertedLength(r.text, r.style), r.result.size());
  });
}

}  // namespace
}  // namespace tk
