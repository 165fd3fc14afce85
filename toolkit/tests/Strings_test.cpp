// String lists: Text splitting, comma and delimited text, sorted lists with their duplicate and case
// rules and errors, name=value pairs, change events, Assign and the adapter hook.
#include "toolkit/rtl/Strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/tests/StringLines.h"

namespace tk {
namespace {

using testsupport::Contents;
using testsupport::Lines;

// Lines go in through Add, so the list's own sorting, duplicate and case settings apply, and on a
// sorted list the result may differ in order from the argument. Clear removes the strings but
// leaves settings such as the name-value separator in force.
void SetLines(TStrings& list, const Lines& lines) {
  list.Clear();
  for (const auto& s : lines) list.Add(s);
}

TEST(StringList, TextSplitsAtEveryKindOfLineBreak) {
  struct Row {
    const char* name;
    std::string text;
    Lines lines;
  };
  // CR LF counts as one break, but LF CR as two: in "a\n\rb" the LF ends "a" and the CR ends an
  // empty line. The NUL row passes its length explicitly, since a plain literal would stop at the
  // NUL.
  const Row rows[] = {
      {"empty", "", {}},
      {"one line without break", "a", {"a"}},
      {"CR LF", "a\r\nb", {"a", "b"}},
      {"lone CR", "a\rb", {"a", "b"}},
      {"lone LF", "a\nb", {"a", "b"}},
      {"trailing break adds no line", "a\r\nb\r\n", {"a", "b"}},
      {"two breaks make an empty line", "a\r\n\r\nb", {"a", "", "b"}},
      {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
      {"only a break", "\r\n", {""}},
      {"NUL is an ordinary character", std::string("a\0b", 3), {std::string("a\0b", 3)}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TStringList list;
    // The old line proves that SetText replaces the contents; without it the "empty" row would
    // pass even if SetText did nothing.
    list.Add("stale");
    list.SetText(r.text);
    EXPECT_EQ(Contents(list), r.lines);
  });
  TStringList list;
  EXPECT_EQ(list.Text(), "");
  SetLines(list, {"a", "", "b"});
  // Text writes CR LF after every line, the last included, so three lines give three breaks.
  // Reading it back adds no extra line, because a trailing break does not start one.
  EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
}

TEST(StringList, CommaTextQuotesWhatItMustAndReadsItBack) {
  struct Row {
    const char* name;
    Lines lines;
    std::string text;
  };
  // A lone empty item is written as a pair of quotes, since an empty text already stands for a
  // list without items. Between commas an empty item needs no quotes. Blanks and control
  // characters force quotes because they would separate items when read back.
  const Row rows[] = {
      {"empty list", {}, ""},
      {"plain items", {"a", "b"}, "a,b"},
      {"blank inside", {"a b"}, "\"a b\""},
      {"comma inside", {"a,b", "c"}, "\"a,b\",c"},
      {"quotes doubled", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {"single empty item", {""}, "\"\""},
      {"empty item between", {"a", "", "b"}, "a,,b"},
      {"control character", {"a\tb"}, "\"a\tb\""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TStringList list;
    SetLines(list, r.lines);
    EXPECT_EQ(list.CommaText(), r.text);
    TStringList back;
    back.SetCommaText(r.text);
    EXPECT_EQ(Contents(back), r.lines);
  });
}

TEST(StringList, CommaTextReading) {
  struct Row {
    const char* name;
    std::string text;
    Lines lines;
  };
  // Blanks separate items as commas do, but blanks next to a comma do not create empty items. A
  // comma at the very end does, so "a," gives two items while a text of blanks gives none.
  const Row rows[] = {
      {"blanks around items", "  a , b  ", {"a", "b"}},
      {"blanks separate", "a b\tc", {"a", "b", "c"}},
      {"trailing comma adds an empty item", "a,", {"a", ""}},
      {"text after a closing quote is the next item", "\"ab\"cd,e", {"ab", "cd", "e"}},
      {"unterminated quote runs to the end", "\"a, b", {"a, b"}},
      {"only blanks", "   ", {}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TStringList list;
    list.SetCommaText(r.text);
    EXPECT_EQ(Contents(list), r.lines);
  });
}

TEST(StringList, DelimitedTextWithOwnDelimiterAndStrictness) {
  TStringList list;
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  // Without strictness a blank still separates items beside the chosen delimiter, so "a b" becomes
  // two items. The quotes protect the semicolon in "c;d".
  list.SetDelimitedText("a b;'c;d';e");
  EXPECT_EQ(Contents(list), (Lines{"a", "b", "c;d", "e"}));
  // Strict mode splits at the delimiter alone, so " a b " keeps its blanks as one item. Quoting
  // still works, and on writing only "c;d" needs it.
  list.SetStrictDelimiter(true);
  list.SetDelimitedText(" a b ;'c;d';e");
  EXPECT_EQ(Contents(list), (Lines{" a b ", "c;d", "e"}));
  EXPECT_EQ(list.DelimitedText(), " a b ;'c;d';e");
  list.SetStrictDelimiter(false);
  EXPECT_EQ(list.DelimitedText(), "' a b ';'c;d';e");
  // CommaText uses the comma and the double quote whatever delimiter and quote character are set.
  // "c;d" therefore goes unquoted, while " a b " is quoted for its blanks.
  EXPECT_EQ(list.CommaText(), "\" a b \",c;d,e");
}

TEST(StringList, SortedAddFollowsDuplicatesAndCase) {
  struct Row {
    const char* name;
    TDuplicates dup;
    bool caseSensitive;
    Lines added;
    Lines result;
    const char* error;
  };
  // Under dupAccept an equal string goes in front of those already there, so adding "B" after "b"
  // gives "B", "b". With case on, the two differ and the lower-case letter sorts first: a, A, b,
  // B, which is not byte order.
  const Row rows[] = {
      {"ignore drops an equal string", dupIgnore, false, {"b", "a", "B", "c"}, {"a", "b", "c"}, nullptr},
      {"accept keeps both", dupAccept, false, {"b", "a", "B"}, {"a", "B", "b"}, nullptr},
      {"error refuses",
       dupError,
       false,
       {"b", "a", "B"},
       {"a", "b"},
       "String list does not allow duplicates"},
      {"case-sensitive: other case is no duplicate",
       dupError,
       true,
       {"B", "a", "b", "A"},
       {"a", "A", "b", "B"},
       nullptr},
      {"case-sensitive: identical string",
       dupError,
       true,
       {"a", "a"},
       {"a"},
       "String list does not allow duplicates"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(r.dup);
    list.SetCaseSensitive(r.caseSensitive);
    try {
      for (const auto& s : r.added) list.Add(s);
      // Reached only when no Add raised, so this fails for a row that expected an error. In the
      // handler, a row without an expected error compares the message with "" and fails too.
      EXPECT_EQ(r.error, nullptr);
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message, r.error ? r.error : "");
    }
    // The contents are checked after an error as well: the refused string is missing and those
    // added before it remain, as in "b", "a", "B" leaving a, b.
    EXPECT_EQ(Contents(list), r.result);
  });
  TStringList list;
  list.SetSorted(true);
  list.Add("x");
  list.Add("y");
  // The default duplicate rule is at work here, as the list never sets one.
  EXPECT_EQ(list.Add("X"), 0) << "dupIgnore returns the index of the string already there";
}

TEST(StringList, SortedListRefusesPositionalChanges) {
  struct Row {
    const char* name;
    std::function<void(TStringList&)> action;
  };
  // Each action uses an index valid for a two-item list, so the sorted-list rule and not a range
  // check is what raises.
  const Row rows[] = {
      {"insert", [](TStringList& l) { l.Insert(0, "z"); }},
      {"insert object", [](TStringList& l) { l.InsertObject(1, "z", nullptr); }},
      {"set string", [](TStringList& l) { l.SetStrings(0, "z"); }},
      {"move", [](TStringList& l) { l.Move(0, 1); }},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TStringList list;
    list.SetSorted(true);
    list.Add("b");
    list.Add("a");
    try {
      r.action(list);
      FAIL();
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message, "Operation not allowed on sorted list");
    }
    // A refused operation must leave the list as it was, still in sorted order.
    EXPECT_EQ(Contents(list), (Lines{"a", "b"}));
  });
}

TEST(StringList, IndexErrors) {
  struct Row {
    const char* name;
    std::function<void(TStringList&)> action;
    const char* message;
  };
  // The list holds three strings, so 0 to 2 are the valid positions. The message carries the
  // offending index, and for Move that is the target, 3, though the source 0 is valid.
  const Row rows[] = {
      {"read at count", [](TStringList& l) { l.Strings(3); }, "List index out of bounds (3)"},
      {"object below zero", [](TStringList& l) { l.Objects(-1); }, "List index out of bounds (-1)"},
      {"write past end", [](TStringList& l) { l.SetStrings(4, "x"); }, "List index out of bounds (4)"},
      {"delete below zero", [](TStringList& l) { l.Delete(-1); }, "List index out of bounds (-1)"},
      {"insert past count", [](TStringList& l) { l.Insert(4, "x"); }, "List index out of bounds (4)"},
      {"exchange", [](TStringList& l) { l.Exchange(3, 0); }, "List index out of bounds (3)"},
      {"move target checked before anything moves", [](TStringList& l) { l.Move(0, 3); },
       "List index out of bounds (3)"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TStringList list;
    SetLines(list, {"a", "b", "c"});
    try {
      r.action(list);
      FAIL();
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message, r.message);
    }
    EXPECT_EQ(Contents(list), (Lines{"a", "b", "c"}));
  });
}

TEST(StringList, FindAndIndexOfFollowCaseRules) {
  TStringList list;
  list.SetSorted(true);
  SetLines(list, {"delta", "Bravo", "alpha", "charlie"});
  EXPECT_EQ(Contents(list), (Lines{"alpha", "Bravo", "charlie", "delta"}));
  int index = -1;
  EXPECT_TRUE(list.Find("BRAVO", index));
  EXPECT_EQ(index, 1);
  // On a miss Find still sets index, to the place that keeps the order: "beta" belongs between
  // "alpha" and "Bravo", at 1, and "zulu" after all four, at 4. The return value alone tells a hit
  // from a miss.
  EXPECT_FALSE(list.Find("beta", index));
  EXPECT_EQ(index, 1) << "where the string would go";
  EXPECT_FALSE(list.Find("zulu", index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(list.IndexOf("CHARLIE"), 2);

  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("CHARLIE"), -1);
  EXPECT_EQ(list.IndexOf("charlie"), 2);

  // With sorting off, Add appends, so "Alpha" lands at 4. The case-sensitive search passes over
  // "alpha" at 0 to reach it, while the search without case stops at 0.
  list.SetSorted(false);
  list.Add("Alpha");
  EXPECT_EQ(list.IndexOf("Alpha"), 4) << "unsorted search with case";
  list.SetCaseSensitive(false);
  EXPECT_EQ(list.IndexOf("ALPHA"), 0);
}

// Sorted, the list is a, b, b, b, c. A binary search could stop at any of the three, but Find must
// return the first, at 1.
TEST(StringList, DuplicatesAcceptFindsTheFirstOfARun) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupAccept);
  SetLines(list, {"b", "a", "b", "c", "b"});
  int index = -1;
  EXPECT_TRUE(list.Find("B", index));
  EXPECT_EQ(index, 1);
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  // The first separator splits a line, so "c=x=y" has the name "c" and the value "x=y". A line
  // without one has no name and IndexOfName cannot find it, whereas "=empty name" does have a
  // name, the empty one.
  SetLines(list, {"a=1", "Key=2", "noeq", "c=x=y", "=empty name"});
  EXPECT_EQ(list.Names(1), "Key");
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.Values("KEY"), "2");
  EXPECT_EQ(list.Values("c"), "x=y");
  EXPECT_EQ(list.Values("missing"), "");
  EXPECT_EQ(list.ValueFromIndex(2), "") << "a string without separator has no value";
  // A negative index yields an empty value here, unlike Strings and Objects, which raise for a bad
  // index.
  EXPECT_EQ(list.ValueFromIndex(-1), "");
  EXPECT_EQ(list.IndexOfName("noeq"), -1);
  EXPECT_EQ(list.IndexOfName(""), 4);

  // SetValues replaces the value of a known name, appends a line for an unknown one, and deletes
  // the line when the value is empty. Deleting "Key=2" moves "c=x=y" from index 3 to 2, so the
  // following SetValueFromIndex changes that line.
  list.SetValues("a", "9");
  list.SetValues("new", "v");
  list.SetValues("key", "");
  list.SetValueFromIndex(2, "z");
  EXPECT_EQ(Contents(list), (Lines{"a=9", "noeq", "c=z", "=empty name", "new=v"}));

  list.SetNameValueSeparator(':');
  SetLines(list, {"host: example", "a=b"});
  // The blank after the colon belongs to the value, since nothing is trimmed. With the colon as
  // separator "a=b" is a line without a name.
  EXPECT_EQ(list.Values("HOST"), " example");
  EXPECT_EQ(list.IndexOfName("a"), -1);
}

// Counts the list's change events.
class TChangeCounter : public TObject {
 public:
  void Changing(TObject* sender) { ++changing; }
  // The handler reads Count from the sender, so lastCount shows whether the list already had its
  // new contents when the event arrived. The cast requires that only a TStringList is connected to
  // it.
  void Changed(TObject* sender) {
    ++changed;
    lastCount = static_cast<TStringList*>(sender)->Count();
  }
  int changing = 0, changed = 0, lastCount = -1;
};

TEST(StringList, ChangeEventsAreBatchedByUpdates) {
  TChangeCounter counter;
  TStringList list;
  list.OnChanging = {&counter, &TChangeCounter::Changing};
  list.OnChange = {&counter, &TChangeCounter::Changed};
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(counter.changing, 2);
  EXPECT_EQ(counter.changed, 2);

  // SetText replaces two lines by three yet raises one pair of events, and lastCount is 3 because
  // the event comes after the last line is in.
  list.SetText("x\r\ny\r\nz");
  EXPECT_EQ(counter.changing, 3);
  EXPECT_EQ(counter.changed, 3);
  EXPECT_EQ(counter.lastCount, 3);

  // Updates nest. The inner EndUpdate raises nothing, and only the outer one reports the Delete
  // and the Add together, taking both counters from 3 to 4.
  list.BeginUpdate();
  list.Delete(0);
  list.BeginUpdate();
  list.Add("w");
  list.EndUpdate();
  EXPECT_EQ(counter.changed, 3);
  list.EndUpdate();
  EXPECT_EQ(counter.changing, 4);
  EXPECT_EQ(counter.changed, 4);
}

TEST(StringList, AssignCopiesStringsObjectsAndSettings) {
  // The tag lives on the stack, so neither list may delete the objects attached to its strings.
  TObject tag;
  TStringList source;
  source.SetDelimiter(';');
  source.SetNameValueSeparator(':');
  source.SetStrictDelimiter(true);
  source.AddObject("b", &tag);
  source.Add("a");
  TStringList target;
  target.SetSorted(true);
  target.Add("old");
  // Assign drops "old" and adds the source's lines under the target's own sorting, so "b", "a"
  // arrives as "a", "b". Each object moves with its string, which puts the tag at index 1.
  target.Assign(&source);
  EXPECT_EQ(Contents(target), (Lines{"a", "b"})) << "added in the target's sorted order";
  EXPECT_EQ(target.Objects(1), &tag);
  EXPECT_EQ(target.Delimiter(), ';');
  EXPECT_EQ(target.NameValueSeparator(), ':');
  EXPECT_TRUE(target.StrictDelimiter());

  // Assigning a list to itself must not clear it before copying, or the lines would be lost.
  target.Assign(&target);
  EXPECT_EQ(Contents(target), (Lines{"a", "b"}));
  EXPECT_TRUE(target.Equals(&target));
  // Equals compares by position: both lists hold the same two strings, but the source is unsorted
  // and has "b" first.
  EXPECT_FALSE(target.Equals(&source));
  try {
    target.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "Cannot assign a nil to a TStringList");
  }
}

TEST(StringList, CustomSortIsStableAndCaseSensitivityResorts) {
  TStringList list;
  TObject first, second;
  list.AddObject("b", &first);
  list.Add("a");
  list.AddObject("B", &second);
  // The comparison ignores case, so "b" and "B" tie and must keep their original order. The two
  // objects prove that the objects moved along with their strings.
  list.CustomSort([](TStringList* l, int i, int j) { return AnsiCompareText(l->Strings(i), l->Strings(j)); });
  EXPECT_EQ(Contents(list), (Lines{"a", "b", "B"}));
  EXPECT_EQ(list.Objects(1), &first);
  EXPECT_EQ(list.Objects(2), &second);

  list.Clear();
  // Duplicates are accepted before any line is added, or "B" would be dropped as equal to "b".
  list.SetDuplicates(dupAccept);
  list.SetSorted(true);
  SetLines(list, {"b", "B", "a", "A"});
  EXPECT_EQ(Contents(list), (Lines{"A", "a", "B", "b"}));
  // Changing the case rule changes the order itself, so the sorted list must be sorted again at
  // once; otherwise later binary searches would run over wrongly ordered strings.
  list.SetCaseSensitive(true);
  EXPECT_EQ(Contents(list), (Lines{"a", "A", "b", "B"}));
}

// Records what the list tells its adapter; counts its own destruction.
class TAdapter : public TInterfacedObject, public IStringsAdapter {
  TK_CLASS(TAdapter)
  TK_INTERFACES(TInterfacedObject, IStringsAdapter)
  explicit TAdapter(std::vector<std::string>* log) : log_(log) {}
  // The destructor writes through the log pointer, so the vector must outlive the adapter. The
  // test declares it outside the block that holds the list.
  ~TAdapter() override { log_->push_back("freed"); }
  void ReferenceStrings(TStrings* strings) override { log_->push_back("reference"); }
  void ReleaseStrings() override { log_->push_back("release"); }

 private:
  std::vector<std::string>* log_;
};
TK_IMPLEMENT_CLASS(TAdapter, TInterfacedObject)

TEST(StringList, AdapterIsHeldAndReleasedWithTheList) {
  std::vector<std::string> log;
  {
    TStringList list;
    // The test keeps no reference of its own, so the list's hold alone keeps the adapter alive.
    // The log shows "reference" without "freed" while the list exists.
    list.SetStringsAdapter(Create<TAdapter>(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"reference"}));
    EXPECT_TRUE(list.StringsAdapter());
  }
  // The order matters: the list calls ReleaseStrings while the adapter still exists and only then
  // gives up its reference, which destroys it.
  EXPECT_EQ(log, (std::vector<std::string>{"reference", "release", "freed"}));
}

}  // namespace
}  // namespace tk
