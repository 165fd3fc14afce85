// The fallback from a locale tag to a code of the language lists.
#include "app/LanguageTag.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/Table.h"

namespace tk {
namespace {

// ResolveLanguageTag sees the list of codes only through the predicate, one question at a time. A
// tag that is itself a code is kept before anything is cut off, so zh-TW stays whole; zh-HK is no
// code, its bare zh is none either, and the answer becomes en.
TEST(LanguageTag, ALocaleTagFallsBackToItsLanguageThenToEnglish) {
  // Codes as the language lists carry them: the two Chinese ones with their regions, the others without.
  const std::set<AnsiString> codes = {"en",  "de",   "pt", "ja", "ar", "zh-CN", "zh-TW",
                                      "ceb", "auto", "iw", "jw", "no", "tl"};
  const auto isCode = [&](const AnsiString& code) { return codes.count(code) > 0; };
  struct Row {
    const char* name;
    AnsiString tag;
    AnsiString code;
  };
  // The rows for he, jv, nb, nn and fil need a step besides the cutting: the set holds iw, jw, no
  // and tl in their place, so dropping the region alone would end at en. In jv-Latn-ID two parts
  // stand behind the language, and both must go.
  const Row rows[] = {
      {"a tag that is a code stays", "zh-TW", "zh-TW"},
      {"a bare language that is a code stays", "de", "de"},
      {"a three-letter language that is a code stays", "ceb", "ceb"},
      {"English of a country", "en-US", "en"},
      {"Portuguese of Brazil", "pt-BR", "pt"},
      {"German of Austria", "de-AT", "de"},
      {"Japanese", "ja-JP", "ja"},
      {"Arabic of Saudi Arabia", "ar-SA", "ar"},
      {"an underscore separates as well", "pt_BR", "pt"},
      {"a region of a language whose codes all carry one", "zh-HK", "en"},
      {"Hebrew by its Windows code", "he-IL", "iw"},
      {"Javanese by its Windows code", "jv-Latn-ID", "jw"},
      {"Norwegian Bokmal", "nb-NO", "no"},
      {"Norwegian Nynorsk", "nn-NO", "no"},
      {"Filipino by its three-letter code", "fil-PH", "tl"},
      {"a bare Windows code", "he", "iw"},
      {"a language that is no code", "xx-YY", "en"},
      {"no language part", "-US", "en"},
      {"empty", "", "en"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(ResolveLanguageTag(r.tag, isCode), r.code); });
}

TEST(LanguageTag, EnglishIsTheAnswerEvenWhenNoCodeIsAccepted) {
  // This predicate refuses en as well, so the last fallback is returned without regard to the
  // list. A caller whose list lacks en must be ready to get it.
  EXPECT_EQ(ResolveLanguageTag("de-AT", [](const AnsiString&) { return false; }), "en");
}

}  // namespace
}  // namespace tk
