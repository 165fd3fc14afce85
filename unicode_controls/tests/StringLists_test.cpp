// The wide string lists: text lines, byte order marks, sorting, objects, names, the 8-bit view and files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/tests/TempFolder.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/UniStringList.h"
#include "unicode_controls/WideSysUtils.h"

namespace tk {
namespace {

// The tests compare whole lists through this copy, which reads them by Count and Strings alone.
// They follow text into a list by SetText, files, streams, single adds and assignment, and check
// what comes out again. Sorting and duplicate rules decide where an added string lands, and
// objects must travel with their strings. The 8-bit view works on the same items as the wide list,
// so a change through either one has to show in the other.
std::vector<WideString> Items(const TWideStrings& list) {
  std::vector<WideString> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Strings(i));
  return items;
}

TEST(UniStringList, SplitsTextIntoLines) {
  struct Row {
    const char* name;
    WideString text;
    std::vector<WideString> lines;
  };
  // One break takes CR, LF and the line separator in that order, each optional. CR LF U+2028 is
  // therefore a single break, while LF CR is two. A break at the end closes the last line and
  // starts no new one.
  const Row rows[] = {
      {"CR LF, and CR LF at the end", u"one\r\ntwo\r\n", {u"one", u"two"}},
      {"lone CR", u"one\rtwo", {u"one", u"two"}},
      {"lone LF", u"one\ntwo", {u"one", u"two"}},
      {"line separator", u"one\u2028two", {u"one", u"two"}},
      {"CR LF and line separator end one line", u"one\r\n\u2028two", {u"one", u"two"}},
      {"trailing CR makes no empty line", u"one\r", {u"one"}},
      {"two breaks give one empty line", u"one\n\ntwo", {u"one", u"", u"two"}},
      {"LF CR is two breaks", u"one\n\rtwo", {u"one", u"", u"two"}},
      {"empty text", u"", {}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TUniStringList list;
    list.SetText(r.text);
    EXPECT_EQ(Items(list), r.lines);
  });
  TUniStringList list;
  list.SetText(WideString(u"a\r\nb\r\n"));
  EXPECT_EQ(list.Text(), u"a\r\nb\r\n");
}

TEST(UniStringList, LoadsByByteOrderMark) {
  struct Row {
    const char* name;
    std::string bytes;
    TTextFileCharSet charSet;
    std::vector<WideString> lines;
  };
  // Bytes with embedded zeros need an explicit length, since a plain literal would stop at the
  // first zero. The first row has 12: two for the mark and two for each of five units. Its literal
  // is split after the mark because "a" would otherwise be read as another hex digit of \xFE.
  const Row rows[] = {
      {"FF FE: UTF-16 little-endian",
       std::string("\xFF\xFE"
                   "a\0\xE9\0\r\0\n\0\x3B\x26",
                   12),
       fcsUtf16LE,
       {u"a\u00E9", u"\u263B"}},
      {"FE FF: UTF-16 big-endian, swapped",
       std::string("\xFE\xFF\0a\0\xE9\0\n\x26\x3B", 10),
       fcsUtf16BE,
       {u"a\u00E9", u"\u263B"}},
      {"EF BB BF: UTF-8",
       "\xEF\xBB\xBF"
       "a\xC3\xA9\n\xE2\x98\xBB",
       fcsUtf8,
       {u"a\u00E9", u"\u263B"}},
      {"no mark: 8-bit text", "ab\r\ncd", fcsAnsi, {u"ab", u"cd"}},
      {"cut-short UTF-8 mark: 8-bit text", "\xEF\xBB", fcsAnsi, {u"\u00EF\u00BB"}},
      {"odd last byte ignored",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       fcsUtf16LE,
       {u"a"}},
  };
  testsupport::TempFolder folder;
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const std::string path = folder.Path("list.txt");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the list opens the file. Each row overwrites the file of the row before.
    std::ofstream(path, std::ios::binary) << r.bytes;
    TUniStringList list;
    // This widens char by char, which gives the right name only for an ASCII path.
    list.LoadFromFile(WideString(path.begin(), path.end()));
    EXPECT_EQ(list.LoadedFileCharSet(), r.charSet);
    EXPECT_EQ(Items(list), r.lines);
  });
}

TEST(UniStringList, SavesUtf16LittleEndianWithMark) {
  testsupport::TempFolder folder;
  const WideString path = folder.WidePath(u"\u65E5\u672C.txt");
  {
    std::ofstream(folder.Dir() / u"\u65E5\u672C.txt", std::ios::binary)
        << std::string("\xFE\xFF\0a\x26\x3B", 6);
  }
  TUniStringList list;
  list.LoadFromFile(path);
  // The list remembers that it read big-endian text, yet saving does not follow that: the file
  // comes back little-endian.
  ASSERT_EQ(list.LoadedFileCharSet(), fcsUtf16BE);
  list.SaveToFile(path);
  std::ifstream in(folder.Dir() / u"\u65E5\u672C.txt", std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Ten bytes: the mark, two characters, and a CR LF that the source file did not have, because
  // saving ends the last line too.
  EXPECT_EQ(saved, std::string("\xFF\xFE"
                               "a\0\x3B\x26\r\0\n\0",
                               10));
}

TEST(UniStringList, MissingFileNamesTheFullPath) {
  testsupport::TempFolder folder;
  const WideString path = folder.WidePath(u"missing\u00E9.txt");
  TUniStringList list;
  try {
    list.LoadFromFile(path);
    ADD_FAILURE() << "no exception";
  } catch (const EWideFOpenError& e) {
    const WideString expected = u"Cannot open file \"" + WideExpandFileName(path) + u"\". ";
    EXPECT_TRUE(e.WideMessage.starts_with(expected));
    EXPECT_GT(e.WideMessage.size(), expected.size());  // the system's reason follows
  }
}

TEST(UniStringList, SortedWithAndWithoutDuplicates) {
  struct Row {
    const char* name;
    TDuplicates duplicates;
    std::vector<WideString> items;
    int countAfter;
  };
  const Row rows[] = {
      {"ignore keeps one", dupIgnore, {u"apple", u"banana", u"cherry"}, 3},
      {"accept keeps both", dupAccept, {u"apple", u"Banana", u"banana", u"cherry"}, 4},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TUniStringList list;
    list.SetDuplicates(r.duplicates);
    list.SetSorted(true);
    list.Add(u"cherry");
    list.Add(u"Banana");
    list.Add(u"apple");
    const int index = list.Add(u"banana");  // equal to "Banana", ignoring case
    EXPECT_EQ(list.Count(), r.countAfter);
    // Before this call the list is apple, Banana, cherry. With dupIgnore the result is the index
    // of the string already there; with dupAccept the new one goes in at 1. Both give 1.
    EXPECT_EQ(index, 1);
    if (r.duplicates == dupIgnore) {
      EXPECT_EQ(list.Strings(1), u"Banana");
    }
    // "cherry" sorts last, so its index is 2 or 3 depending on whether the second banana was kept.
    EXPECT_EQ(list.IndexOf(u"CHERRY"), r.countAfter - 1);
    EXPECT_EQ(list.IndexOf(u"date"), -1);
  });
  TUniStringList list;
  list.SetDuplicates(dupError);
  list.SetSorted(true);
  list.Add(u"a");
  try {
    list.Add(u"A");
    ADD_FAILURE() << "no exception";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message, "String list does not allow duplicates");
  }
  try {
    // A position chosen by the caller could break the sort order, so Insert is refused whatever
    // the string is.
    list.Insert(0, u"b");
    ADD_FAILURE() << "no exception";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message, "Operation not allowed on sorted list");
  }
}

TEST(UniStringList, ObjectsFollowTheirStrings) {
  // These live on the stack and outlast the list, which holds their addresses and must not free
  // them.
  TObject one, two, three;
  TUniStringList list;
  list.AddObject(u"c", &three);
  list.AddObject(u"a", &one);
  list.AddObject(u"b", &two);
  list.Sort();
  EXPECT_EQ(Items(list), (std::vector<WideString>{u"a", u"b", u"c"}));
  EXPECT_EQ(list.Objects(0), &one);
  EXPECT_EQ(list.Objects(1), &two);
  EXPECT_EQ(list.Objects(2), &three);
  list.Delete(0);
  EXPECT_EQ(list.Objects(0), &two);
  EXPECT_EQ(list.IndexOfObject(&three), 1);
  // Replacing the text leaves the object at that index in place.
  list.SetStrings(0, u"B");
  EXPECT_EQ(list.Objects(0), &two);
  list.Move(0, 1);
  EXPECT_EQ(list.Objects(1), &two);
  try {
    // Two strings are left, so 2 is the first index past the end.
    list.Delete(2);
    ADD_FAILURE() << "no exception";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (2)");
  }
  EXPECT_THROW(list.Strings(-1), EStringListError);
}

TEST(UniStringList, IndexOfNameIgnoresCase) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "unsorted");
    TUniStringList list;
    list.Add(u"plain");
    list.Add(u"Key=value");
    list.Add(u"other=1");
    list.SetSorted(sorted);
    // The index is not compared directly because sorting moves the entry from 1 to 0.
    EXPECT_EQ(list.Strings(list.IndexOfName(u"KEY")), u"Key=value");
    EXPECT_EQ(list.IndexOfName(u"plain"), -1);  // no separator
    EXPECT_EQ(list.IndexOfName(u"missing"), -1);
  }
}

TEST(UniStringList, ChangeEventsOutsideUpdates) {
  struct TCounter : TObject {
    int changes = 0;
    void Changed(TObject*) { ++changes; }
  } counter;
  // Declared after the counter, the list is destroyed first, so its event never points to a dead
  // object.
  TUniStringList list;
  list.OnChange = TNotifyEvent(&counter, &TCounter::Changed);
  list.Add(u"a");
  list.Add(u"b");
  EXPECT_EQ(counter.changes, 2);
  list.SetText(WideString(u"x\ny\nz"));  // one update: one change at its end
  EXPECT_EQ(counter.changes, 3);
}

TEST(UniStringList, AnsiViewKeepsInStep) {
  TUniStringList list;
  TAnsiStrings* ansi = list.AnsiStrings();
  list.Add(u"caf\u00E9");
  // Byte EF becomes U+00EF in the wide list, and U+00E9 reads back through the view as byte E9.
  ansi->Add("na\xEFve");  // code page 1252 text
  EXPECT_EQ(list.Strings(1), u"na\u00EFve");
  EXPECT_EQ(ansi->Count(), 2);
  EXPECT_EQ(ansi->Strings(0), "caf\xE9");
  ansi->Delete(0);
  EXPECT_EQ(Items(list), std::vector<WideString>{u"na\u00EFve"});
  TStringList source;
  source.Add("one");
  source.Add("two");
  list.SetAnsiStrings(&source);
  EXPECT_EQ(Items(list), (std::vector<WideString>{u"one", u"two"}));
  TStringStream in("x\r\ny");
  ansi->LoadFromStreamEx(&in, 0);
  EXPECT_EQ(Items(list), (std::vector<WideString>{u"x", u"y"}));
  TStringStream out;
  // 65001 is the code page number of UTF-8. The text is ASCII, so its bytes stay the same, and the
  // expected output shows that no mark is written.
  ansi->SaveToStreamEx(&out, 65001);
  EXPECT_EQ(out.DataString(), "x\r\ny\r\n");
}

TEST(UniStringList, AssignsBetweenWideAndAnsiLists) {
  TObject obj;
  TStringList ansi;
  ansi.SetNameValueSeparator(':');
  ansi.AddObject("k:v", &obj);
  TUniStringList wide;
  wide.Assign(&ansi);
  EXPECT_EQ(wide.Strings(0), u"k:v");
  EXPECT_EQ(wide.Objects(0), &obj);
  EXPECT_EQ(wide.NameValueSeparator(), u':');
  TStringList back;
  // U+263B has no place in the 8-bit code page, so the copy back turns it into "?". The wide list
  // keeps the character.
  wide.Add(u"\u263B");
  back.Assign(&wide);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.Strings(1), "?");
  EXPECT_EQ(back.NameValueSeparator(), ':');
  TUniStringList copy;
  copy.Assign(&wide);
  EXPECT_TRUE(copy.Equals(&wide));
}

}  // namespace
}  // namespace tk
