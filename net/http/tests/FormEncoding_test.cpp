// Form bodies: field encoding in UTF-8 and other byte encodings, and the joining of form lines.
#include "net/http/FormEncoding.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/core/TextEncoding.h"
#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

TEST(NetFormEncoding, Fields) {
  const TNetTextEncoding* utf8 = GetUTF8Encoding();
  const TNetTextEncoding* ascii = GetASCIIEncoding();
  struct Row {
    const char* name;
    const char* text;  // in the ANSI code page
    const TNetTextEncoding* bytes;
    const char* encoded;
  };
  const auto check = [](const Row& r) { EXPECT_EQ(EncodeFormField(r.text, r.bytes), r.encoded); };
  const Row rows[] = {
      {"safe characters stay", "AZaz09*-._", utf8, "AZaz09*-._"},
      {"space is plus", "a b", utf8, "a+b"},
      {"reserved characters", "x=a&b?/+", utf8, "x%3Da%26b%3F%2F%2B"},
      {"question mark in ASCII", "?", ascii, "%3F"},
      {"empty", "", utf8, ""},
  };
  testsupport::ForEachRow(rows, check);
  const testsupport::PerCodePage<std::vector<Row>> beyondAscii = {
      {
          {"e acute in UTF-8", "\xE9", utf8, "%C3%A9"},
          {"e acute without an ASCII byte", "\xE9", ascii, "&#233;"},
          {"euro sign in 0x80-0x9F", "\x80", utf8, "%E2%82%AC"},
      },
      {
          {"Cyrillic in UTF-8", "\xEA\xEE", utf8, "%D0%BA%D0%BE"},
          {"Cyrillic without an ASCII byte", "\xEA\xEE", ascii, "&#1082;&#1086;"},
          {"euro sign in 0x80-0x9F", "\x88", utf8, "%E2%82%AC"},
      },
      {
          {"katakana in UTF-8", "\x83\x4A", utf8, "%E3%82%AB"},
          {"katakana without an ASCII byte", "\x83\x4A", ascii, "&#12459;"},
          {"single-byte half-width katakana", "\xB1", utf8, "%EF%BD%B1"},
      },
  };
  testsupport::ForEachRow(beyondAscii.Current(), check);
}

TEST(NetFormEncoding, ASurrogatePairIsOneCharacter) {
  // U+1F600 read from UTF-8 source text.
  EXPECT_EQ(EncodeFormField("\xF0\x9F\x98\x80", nullptr, GetUTF8Encoding()), "%F0%9F%98%80");
  EXPECT_EQ(EncodeFormField("\xF0\x9F\x98\x80", GetASCIIEncoding(), GetUTF8Encoding()), "&#128512;");
}

TEST(NetFormEncoding, Bodies) {
  struct Row {
    const char* name;
    const char* lines;
    bool encode;
    const char* body;
  };
  const Row rows[] = {
      {"two lines joined", "a=1\r\nb=2\r\n", true, "a=1&b=2"},
      {"name and value encoded apart", "x=a b&c\r\n", true, "x=a+b%26c"},
      {"only the first = separates", "k=v=w\r\n", true, "k=v%3Dw"},
      {"a line without = is encoded whole", "a b\r\n", true, "a+b"},
      {"unencoded lines go out as they are", "x=a b&c\r\n", false, "x=a b&c"},
      {"one line is trimmed", "  q=1  \r\n", false, "q=1"},
      {"the application's five lines", "client=gtx\r\ndt=t\r\nq=hello%20world\r\nsl=en\r\ntl=de\r\n", false,
       "client=gtx&dt=t&q=hello%20world&sl=en&tl=de"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TStringList lines;
    lines.SetText(r.lines);
    const AnsiString before = lines.Text();
    EXPECT_EQ(EncodeFormFields(&lines, r.encode), r.body);
    EXPECT_EQ(lines.Text(), before);
  });
  EXPECT_EQ(EncodeFormFields(nullptr, true), "");
}

}  // namespace
}  // namespace tk
