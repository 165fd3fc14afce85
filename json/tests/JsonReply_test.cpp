// The reply shapes the application reads: the reply is parsed leniently, its element 0 taken as text and
// parsed again as the array of segments, and element 0 of every segment, taken as text, joined.
#include <gtest/gtest.h>

#include "json/JsonArray.h"
#include "json/JsonObject.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

// Extract returns this one text wherever it gives up, so a row expecting it shows that the reply
// was refused but not at which step.
constexpr std::u16string_view kParseError = u"ERROR: Failed to parse translation results.";

WideString Extract(std::u16string_view reply) {
  IJsonObjectPtr v = ParseJson(reply);
  // A plain pointer that holds no reference, so v has to stay in scope while outer is read; the
  // same goes for segments and segment below.
  TJsonArray* outer = v ? v->ToArray() : nullptr;
  if (!outer) return WideString(kParseError);
  // ItemText gives a string's own content but a nested array's JSON text, so [["x"]] stored as an
  // array or inside a string leads to the same segments.
  IJsonObjectPtr segments = ParseJson(outer->ItemText(0));
  TJsonArray* list = segments ? segments->ToArray() : nullptr;
  if (!list) return WideString(kParseError);
  WideString result;
  for (Longint i = 0; i < list->Length(); ++i) {
    IJsonObjectPtr segment = ParseJson(list->ItemText(i));
    TJsonArray* parts = segment ? segment->ToArray() : nullptr;
    // One segment that is not an array discards the text joined so far. An empty segment is still
    // an array and adds nothing.
    if (!parts) return WideString(kParseError);
    // A null element 0 comes through as the four letters null, which is why [[[null,"x"],["b"]]]
    // gives "nullb".
    result += parts->ItemText(0);
  }
  return result;
}

TEST(JsonReply, ShapesTheApplicationReads) {
  struct Row {
    const char* name;
    std::u16string_view reply;
    std::u16string_view text;
  };
  const Row rows[] = {
      {"two segments", u"[[[\"Hallo \",\"Hello \",null,null,10],[\"Welt\",\"world\"]],null,\"en\"]",
       u"Hallo Welt"},
      {"quotes and escapes survive re-parsing", u"[[[\"say \\\"hi\\\"\\n\",\"x\"]]]", u"say \"hi\"\n"},
      {"non-BMP characters", u"[[[\"\U0001F600 ok\"]]]", u"\U0001F600 ok"},
      {"escaped non-BMP", u"[[[\"\\ud83d\\ude00\"]]]", u"\U0001F600"},
      {"null segment text", u"[[[null,\"x\"],[\"b\"]]]", u"nullb"},
      {"empty segment", u"[[[],[\"b\"]]]", u"b"},
      {"element 0 as a string holding a segment array", u"[\"[[\\\"x\\\"]]\"]", u"x"},
      {"number segment text", u"[[[12.5]]]", u"12.5"},
      {"only element null", u"[null]", kParseError},
      {"segments are strings", u"[[\"a\",\"b\"]]", kParseError},
      {"not an array", u"{\"error\":1}", kParseError},
      {"html page", u"<html><body>403</body></html>", kParseError},
      {"empty reply", u"", kParseError},
      {"timeout text", u"Read timed out.", kParseError},
      {"three nested arrays around a string", u"[[[\"\"]]]", u""},
      {"trailing garbage after the reply", u"[[[\"a\"]]] trailing", u"a"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(Extract(r.reply), r.text); });
}

TEST(JsonReply, Utf8ReplyDecoded) {
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, \x9F
  // would swallow the letter e that follows.
  const UTF8String reply =
      "[[[\"Gr\xC3\xBC\xC3\x9F"
      "e \xF0\x9F\x98\x80\",\"x\"]]]";
  EXPECT_EQ(Extract(UTF8Decode(reply)), u"Gr\u00fc\u00dfe \U0001F600");
}

}  // namespace
}  // namespace tk
