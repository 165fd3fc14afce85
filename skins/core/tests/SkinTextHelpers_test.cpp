// The skin engine's text helpers: words by delimiter sets, string edits, INI sections in memory, folder
// paths and published properties by name.
#include <gtest/gtest.h>

#include "skins/core/IniLists.h"
#include "skins/core/PublishedProps.h"
#include "skins/core/SkinPaths.h"
#include "skins/core/SkinWords.h"
#include "tests/support/Table.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

// Counting, positions, single words and splitting must agree on the same rule: a run of delimiters
// separates once, and there are no empty words. Words and positions count from 1, so in ";;a;;b;"
// the a stands at 3 and the b, word 2, at 6.
TEST(SkinWords, WordsAreRunsOutsideTheDelimiters) {
  struct Row {
    const char* name;
    const char* text;
    const char* delims;
    int count;
    int n;         // the word asked for
    int position;  // its 1-based position, 0 when missing
    const char* word;
  };
  const Row rows[] = {
      {"word 2 of ;;a;;b; starts at 6", ";;a;;b;", ";", 2, 2, 6, "b"},
      {"word 3 of ;;a;;b; is empty", ";;a;;b;", ";", 2, 3, 0, ""},
      {"a text of delimiters has none", ";;;", ";", 0, 1, 0, ""},
      {"an empty text has none", "", ";", 0, 1, 0, ""},
      {"several delimiters", "12, 34;56", ", ;", 3, 3, 8, "56"},
      {"a word at the start", "ab,c", ",", 2, 1, 1, "ab"},
      {"word 0 is none", "ab", ",", 1, 0, 0, ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const TCharSet delims = MakeCharSet(r.delims);
    EXPECT_EQ(CountWords(r.text, delims), r.count);
    EXPECT_EQ(WordPosition(r.n, r.text, delims), r.position);
    EXPECT_EQ(GetWord(r.n, r.text, delims), r.word);
    const auto words = SplitWords(r.text, delims);
    ASSERT_EQ(static_cast<int>(words.size()), r.count);
    // The rows that ask for word 0 or for one past the last have no element in the vector, so they
    // must not index it.
    if (r.n >= 1 && r.n <= r.count) {
      EXPECT_EQ(words[r.n - 1], r.word);
    }
  });
  // A reader of a few fields splits a value of any length no further than it reads.
  const std::string many = "A.BMP" + std::string(1 << 20, '!') + std::string(1 << 20, 'x') + "!y!z";
  EXPECT_EQ(SplitWords(many, MakeCharSet("!"), 2),
            (std::vector<std::string_view>{"A.BMP", many.substr(5 + (1 << 20), 1 << 20)}));
  // A limit above the number of words does no harm: three are found and three returned.
  EXPECT_EQ(SplitWords("!!a!!b!c", MakeCharSet("!"), 9).size(), 3u);
  // Where char is signed, '\xFF' is negative, so the set must treat it as an unsigned byte, 255,
  // to find it.
  EXPECT_TRUE(CharInDelims('\xFF', MakeCharSet("\xFF")));
  EXPECT_FALSE(CharInDelims('a', MakeCharSet("b")));
}

TEST(SkinWords, StringEdits) {
  EXPECT_EQ(RemoveChar("a-b--c-", '-'), "abc");
  struct Row {
    const char* name;
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  };
  // The scan resumes behind the inserted text. In "aaa" the first two letters become "b" and only
  // one is left, giving "ba"; with "aa" for "a", scanning the new text again would never end.
  const Row rows[] = {
      {"every occurrence", "a.b.c", ".", "::", "a::b::c"},
      {"inserted text is not scanned again", "aa", "a", "aa", "aaaa"},
      {"the search goes on behind a replacement", "aaa", "aa", "b", "ba"},
      {"nothing found", "abc", "x", "y", "abc"},
      {"an empty pattern changes nothing", "abc", "", "y", "abc"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(ReplaceAll(r.text, r.from, r.to), r.result); });
}

TEST(IniLists, SectionsAndValues) {
  TStringList lines;
  // Holds each kind of line the splitter must sort out: a value before any section, a comment, a
  // blank line, an empty value, an empty section and a section name repeated in another case.
  lines.SetText(
      "before=dropped\n; a comment\n[FORM]\nCOLOR=0x1F\n\nNAME=abc\nEMPTY=\n[BLANK]\n[form]\nCOLOR=7\n"
      "[NUMBERS]\nNEG=-12\nLETTERS=abc\nHEX=0XfF\n");
  const TIniSections sections = SplitIniSections(lines);
  // The repeated [form] is not merged into [FORM] but stays a section of its own, so there are
  // four: FORM, BLANK, form and NUMBERS.
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0].Name, "FORM");
  EXPECT_EQ(sections[0].Lines, (std::vector<AnsiString>{"COLOR=0x1F", "NAME=abc", "EMPTY="}));
  EXPECT_EQ(sections[1].Name, "BLANK");
  EXPECT_TRUE(sections[1].Lines.empty());

  struct Row {
    const char* name;
    const char* section;
    const char* ident;
    const char* text;  // the string read, with default "def"
    int number;        // the integer read, with default -5
  };
  // The defaults "def" and -5 occur nowhere in the text, so a default cannot pass for a value that
  // was read. Looking up form/color ignores case and stops at the first FORM, giving 0x1F = 31 and
  // not the later 7.
  const Row rows[] = {
      {"hexadecimal", "FORM", "COLOR", "0x1F", 31},
      {"the first section of a name answers", "form", "color", "0x1F", 31},
      {"a letter value gives the default", "FORM", "NAME", "abc", -5},
      {"an empty value is read as empty", "FORM", "EMPTY", "", -5},
      {"a missing key", "FORM", "WIDTH", "def", -5},
      {"a missing section", "NONE", "COLOR", "def", -5},
      {"lines before the first section are dropped", "", "before", "def", -5},
      {"negative", "NUMBERS", "NEG", "-12", -12},
      {"upper-case prefix", "NUMBERS", "HEX", "0XfF", 255},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // An empty value counts as present for the string reader, which returns "" and not the
    // default, whereas the integer reader falls back because there is no number in it.
    EXPECT_EQ(IniListReadString(sections, r.section, r.ident, "def"), r.text);
    EXPECT_EQ(IniListReadInteger(sections, r.section, r.ident, -5), r.number);
  });
}

TEST(SkinPaths, NormalizeDirPathEndsInOneBackslash) {
  struct Row {
    const char* name;
    const char16_t* path;
    const char16_t* result;
  };
  // An empty path must stay empty, as a lone backslash would name the root of the current drive. A
  // single letter is taken as a drive and gets its colon as well, so "D" becomes "D:\".
  const Row rows[] = {
      {"empty stays empty", u"", u""},
      {"a backslash is kept", u"C:\\Skins\\", u"C:\\Skins\\"},
      {"a slash becomes a backslash", u"C:\\Skins/", u"C:\\Skins\\"},
      {"a drive letter", u"D", u"D:\\"},
      {"a folder gets its backslash", u"C:\\Skins", u"C:\\Skins\\"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(NormalizeDirPath(r.path), r.result); });
}

// The name seLeft is the beginning of seLeftRight, so code that searched a set's text for part of
// a name would confuse the two, and the set tests below would catch it.
TK_ENUM(TSkinTestEdge, seLeft, seTop, seRight, seBottom, seLeftRight)
using TSkinTestEdges = TSet<TSkinTestEdge>;

// Has one property of each kind the helpers must tell apart: a set, an integer, a string and an
// object. Link only points at another sample and does not own it.
class TSkinPropSample : public TPersistent {
  TK_CLASS(TSkinPropSample)
  TK_PUBLISHED_PROPERTIES

  TSkinTestEdges FEdges{seTop};
  int FWidth = 3;
  AnsiString FCaption;
  TSkinPropSample* FLink = nullptr;
};
TK_IMPLEMENT_CLASS(TSkinPropSample, TPersistent)
TK_PROPERTIES(TSkinPropSample, TK_PROPERTY(Edges, FEdges, FEdges), TK_PROPERTY(Width, FWidth, FWidth),
              TK_PROPERTY(Caption, FCaption, FCaption), TK_PROPERTY(Link, FLink, FLink))

TEST(PublishedProps, AbsenceIsAnAnswer) {
  TSkinPropSample sample, other;
  sample.FLink = &other;
  EXPECT_TRUE(HasPublishedProperty(&sample, "Caption"));
  EXPECT_FALSE(HasPublishedProperty(&sample, "Color"));
  EXPECT_FALSE(HasPublishedProperty(nullptr, "Caption"));
  EXPECT_EQ(GetObjectPropByName(&sample, "Link"), &other);
  // A property of the wrong kind is answered like a missing one: Width exists but holds no object,
  // so the result is null and no exception is thrown.
  EXPECT_EQ(GetObjectPropByName(&sample, "Width"), nullptr);
  EXPECT_EQ(GetObjectPropByName(&sample, "Parent"), nullptr);
  EXPECT_EQ(GetOrdPropByName(&sample, "Width"), 3);
  // -1 stands for "no such ordinal property", so a stored -1 reads the same; HasPublishedProperty
  // tells whether the name exists.
  EXPECT_EQ(GetOrdPropByName(&sample, "Height"), -1);
  EXPECT_EQ(GetOrdPropByName(&sample, "Caption"), -1);
  SetOrdPropByName(&sample, "Width", 9);
  // Writing to a missing name or to a string property is silently ignored, so only the Width call
  // has an effect and Caption stays empty.
  SetOrdPropByName(&sample, "Height", 9);
  SetOrdPropByName(&sample, "Caption", 9);
  EXPECT_EQ(sample.FWidth, 9);
  EXPECT_EQ(sample.FCaption, "");
}

TEST(PublishedProps, SetElementsByName) {
  struct Row {
    const char* name;
    TSkinTestEdges before;
    const char* element;
    bool add;
    TSkinTestEdges after;
  };
  // Adding and removing go by whole element names. In the third row seLeftRight is already there,
  // yet seLeft must still be added; in the fifth, removing seLeftRight must leave seLeft alone.
  const Row rows[] = {
      {"add to a set", {seTop}, "seLeft", true, {seLeft, seTop}},
      {"add what is there changes nothing", {seTop}, "seTop", true, {seTop}},
      {"add a name that is part of another", {seLeftRight}, "seLeft", true, {seLeft, seLeftRight}},
      {"remove", {seLeft, seTop}, "seLeft", false, {seTop}},
      {"remove the longer name only", {seLeft, seLeftRight}, "seLeftRight", false, {seLeft}},
      {"remove what is not there", {seTop}, "seBottom", false, {seTop}},
      {"an unknown element changes nothing", {seTop}, "seMiddle", true, {seTop}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // A fresh sample for each row keeps one row's change out of the next.
    TSkinPropSample sample;
    sample.FEdges = r.before;
    ChangeSetPropElement(&sample, "Edges", r.element, r.add);
    EXPECT_EQ(sample.FEdges, r.after);
  });
  TSkinPropSample sample;
  sample.FEdges = {seLeftRight, seBottom};
  EXPECT_TRUE(SetPropHasElement(&sample, "Edges", "seLeftRight"));
  EXPECT_TRUE(SetPropHasElement(&sample, "Edges", "seBottom"));
  EXPECT_FALSE(SetPropHasElement(&sample, "Edges", "seLeft"));
  // Element names compare exactly, case included. The two checks after this one ask a property
  // that is no set and one that does not exist, and both get a plain false.
  EXPECT_FALSE(SetPropHasElement(&sample, "Edges", "sebottom"));
  EXPECT_FALSE(SetPropHasElement(&sample, "Width", "seBottom"));
  EXPECT_FALSE(SetPropHasElement(&sample, "Sides", "seBottom"));
}

}  // namespace
}  // namespace tk
