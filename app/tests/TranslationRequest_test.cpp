// The query encoding of the source text and the choice between GET and POST.
#include "app/TranslationRequest.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(TranslationRequest, EncodeQueryText) {
  struct Row {
    const char* name;
    std::string bytes;
    AnsiString encoded;
  };
  const Row rows[] = {
      {"letters and digits pass", "Az09", "Az09"},
      {"the ten marks pass", "*@._-$!'()", "*@._-$!'()"},
      {"a blank is a plus, a plus is encoded", "a +b", "a+%2Bb"},
      {"tilde and ampersand are encoded", "~&=", "%7E%26%3D"},
      {"a line break", "a\r\nb", "a%0D%0Ab"},
      {"every byte of a sequence, upper-case hex", "\xC3\xA9", "%C3%A9"},
      {"the text ends at its first zero byte", std::string("ab\0cd", 5), "ab"},
      {"empty", "", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(EncodeQueryText(r.bytes), r.encoded); });
}

TEST(TranslationRequest, TheServiceIsThePublicOneUnlessTheVariableNamesAnother) {
  struct Row {
    const char* name;
    const char* variable;
    AnsiString origin;
  };
  const Row rows[] = {
      {"not set", nullptr, "https://translate.googleapis.com"},
      {"empty", "", "https://translate.googleapis.com"},
      {"the tests' stand-in", "https://127.0.0.1:8443", "https://127.0.0.1:8443"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(ServiceOriginFor(r.variable), r.origin); });
}

TEST(TranslationRequest, ShortTextsGoInTheUrl) {
  const TTranslationRequest r = BuildTranslationRequest("https://service.test", u"Hello world", "auto", "de");
  EXPECT_FALSE(r.Post);
  EXPECT_EQ(r.Url, "https://service.test/translate_a/single?client=gtx&sl=auto&tl=de&dt=t&q=Hello+world");
  EXPECT_TRUE(r.Fields.empty());
}

TEST(TranslationRequest, TheThresholdCountsEncodedCharacters) {
  struct Row {
    const char* name;
    WideString text;
    bool post;
  };
  const Row rows[] = {
      {"1959 encoded characters are a GET", WideString(1959, u'a'), false},
      {"1960 encoded characters are a POST", WideString(1960, u'a'), true},
      // Three UTF-8 bytes each, nine encoded characters apiece: 1962 in all.
      {"218 characters of three bytes are posted", WideString(218, u'\u4E2D'), true},
      {"217 of them are not", WideString(217, u'\u4E2D'), false},
      // A pair is one four-byte sequence: twelve encoded characters, not two lone halves' eighteen.
      {"163 surrogate pairs are a GET",
       [] {
         WideString s;
         for (int i = 0; i < 163; ++i) s += u"\U0001D11E";
         return s;
       }(),
       false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const TTranslationRequest request = BuildTranslationRequest("https://s.test", r.text, "en", "ja");
    EXPECT_EQ(request.Post, r.post);
  });
}

TEST(TranslationRequest, PostSendsTheFieldsInTheirOrder) {
  const TTranslationRequest r =
      BuildTranslationRequest("https://s.test", WideString(2000, u' '), "zh-CN", "en");
  ASSERT_TRUE(r.Post);
  EXPECT_EQ(r.Url, "https://s.test/translate_a/single");
  ASSERT_EQ(r.Fields.size(), 5u);
  EXPECT_EQ(r.Fields[0], "client=gtx");
  EXPECT_EQ(r.Fields[1], "dt=t");
  EXPECT_EQ(r.Fields[2], "q=" + AnsiString(2000, '+'));
  EXPECT_EQ(r.Fields[3], "sl=zh-CN");
  EXPECT_EQ(r.Fields[4], "tl=en");
}

TEST(TranslationRequest, TheOriginIsHttpsWithoutTrailingSlash) {
  EXPECT_EQ(BaseURL.rfind("https://", 0), 0u);
  EXPECT_NE(BaseURL.back(), '/');
}

}  // namespace
}  // namespace tk
