// The direction a pane gives a paragraph: by the pane's language, else by the paragraph's first letter.
#include "app/TextDirection.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

// The two rules work together. In a pane of a right-to-left language a leading Latin word does not
// turn the paragraph, and digits alone follow the language, but a text with only Latin letters
// reads left to right. With any other language the first letter decides, and without a letter the
// answer is left to right.
TEST(TextDirection, AParagraphReadsRightToLeftByItsLanguageOrItsFirstLetter) {
  struct Row {
    const char* name;
    std::u16string text;
    // The language part is compared whole: ar-EG counts as ar, arn does not. A comparison of the
    // first two letters would make the arn row true.
    AnsiString language;
    bool rightToLeft;
  };
  // The strings are in reading order, so the first letter is the first in memory, wherever an
  // editor displays it. Digits, Arabic-Indic ones included, are skipped in the search for it.
  const Row rows[] = {
      {"Arabic, a Latin word first", u"Windows 10 \u0643\u0644 \u064A\u0648\u0645", "ar", true},
      {"Persian", u"Windows \u0647\u0631", "fa", true},
      {"Hebrew by the lists' code", u"abc \u05E9\u05DC", "iw", true},
      {"Hebrew by its own code", u"abc \u05E9\u05DC", "he", true},
      {"Urdu", u"abc \u0627\u0631", "ur", true},
      {"Yiddish", u"abc \u05D9\u05D9", "yi", true},
      {"a language with its region", u"abc \u0643\u0644", "ar-EG", true},
      {"digits alone in an Arabic pane", u"10 20", "ar", true},
      {"Latin letters alone in an Arabic pane, a source text swapped in", u"Good morning", "ar", false},
      {"a left-to-right language", u"abc \u05E9\u05DC", "de", false},
      {"Arabic text in a pane of another language", u"\u0623\u0633\u062A\u062E\u062F\u0645 Windows", "en",
       true},
      {"Hebrew text of an unknown language", u"\u05E9\u05DC\u05D5\u05DD", "auto", true},
      {"digits and spaces before the first Hebrew letter", u" 10 - \u05E9\u05DC\u05D5\u05DD", "auto", true},
      {"Arabic-Indic digits have no direction of their own", u"\u0661\u0662 abc", "auto", false},
      {"a Latin first letter before Arabic ones", u"Windows \u0623\u0633\u062A\u062E\u062F\u0645", "auto",
       false},
      {"no letter at all", u"10 20", "auto", false},
      {"empty", u"", "", false},
      {"a language code that merely starts like one", u"abc \u0643\u0644", "arn", false},
  };
  testsupport::ForEachRow(
      rows, [](const Row& r) { EXPECT_EQ(ReadsRightToLeft(r.text, r.language), r.rightToLeft); });
}

}  // namespace
}  // namespace tk
