// Decoding the reply and extracting the translation from the service's nested arrays.
#include "app/TranslationReply.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(TranslationReply, DecodeReply) {
  struct Row {
    const char* name;
    std::string bytes;
    WideString text;
  };
  const Row rows[] = {
      {"ASCII", "[1]", u"[1]"},
      {"two and three bytes", "\xC3\xA9\xE4\xB8\xAD", u"\u00E9\u4E2D"},
      {"a four-byte character is a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a continuation byte out of place empties the text", "ab\x80", u""},
      {"a sequence cut off by the end empties the text", "ab\xE4\xB8", u""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(DecodeReply(r.bytes), r.text); });
}

TEST(TranslationReply, ExtractTranslation) {
  const AnsiString failed(kParseFailureText);
  struct Row {
    const char* name;
    WideString text;
    WideString translation;
    AnsiString error;
  };
  const Row rows[] = {
      {"segments joined without separator", uR"([[["Hallo","Hello",null],[" Welt","world"]],null,"en"])",
       u"Hallo Welt", ""},
      {"a null segment text gives null", uR"([[[null],["x"]]])", u"nullx", ""},
      {"an empty segment gives nothing", uR"([[[],["a"]]])", u"a", ""},
      {"a number segment text is its JSON text", uR"([[[12],["a"]]])", u"12a", ""},
      {"a string holding the segments is parsed again", uR"(["[[\"x\"]]"])", u"x", ""},
      {"an empty segment array", uR"([[]])", u"", ""},
      {"a non-BMP character", uR"([[["\ud834\udd1e"]]])", u"\U0001D11E", ""},
      {"text after the reply is ignored", uR"([[["a"]]] trailing)", u"a", ""},
      {"a segment text with a line break", uR"([[["a\nb"]]])", u"a\nb", ""},
      {"closed connection", u"Connection Closed Gracefully.", u"", "Internet Connection Closed."},
      {"time-out", u"Socket Error # 10060\r\nConnection timed out.", u"",
       "Connection timed out. ( Blocked? )"},
      {"forbidden", u"HTTP/1.1 403 Forbidden", u"", "Translate Engine disabled, Please try again later."},
      {"a mapped message with a trailing blank is not mapped", u"Connection Closed Gracefully. ", u"",
       failed},
      {"another status line", u"HTTP/1.1 500 Internal Server Error", u"", failed},
      {"a reply whose only element is null", u"[null]", u"", failed},
      {"segments that are strings", uR"([["a","b"]])", u"", failed},
      {"not JSON", u"<html>error</html>", u"", failed},
      {"a number", u"42", u"", failed},
      {"empty (an undecodable reply)", u"", u"", failed},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const TExtractedTranslation t = ExtractTranslation(r.text);
    EXPECT_EQ(t.Translation, r.translation);
    EXPECT_EQ(t.Error, r.error);
  });
}

}  // namespace
}  // namespace tk
