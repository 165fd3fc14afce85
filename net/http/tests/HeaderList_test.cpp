// Header lines read and written by name, folding and unfolding, parameters, and list conversions.
#include "net/http/HeaderList.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>

#include "tests/support/Table.h"

namespace tk {
namespace {

// Joins the lines with bars so that one comparison covers the number of lines, their order and
// their text. An empty list gives an empty string.
AnsiString Lines(const TStrings& list) {
  AnsiString joined;
  for (int i = 0; i < list.Count(); ++i) joined += (i ? "|" : "") + list[i];
  return joined;
}

// A line has a name when its text before the first colon is that name, letters folded: never a name
// that only begins the line's name, nor one with a colon of its own.
TEST(NetHeaderList, FindsALineByTheWholeNameBeforeItsFirstColon) {
  TNetHeaderList headers;
  headers.SetText("Content-Length: 5\r\nDates: x\r\nX-A:b:c\r\nno colon\r\nDATE: y\r\n:empty name");
  struct Row {
    const char* name;
    int index;
  };
  const Row rows[] = {{"content-length", 0}, {"Content", -1}, {"Content-Length-X", -1},
                      {"Date", 4},           {"dates", 1},    {"X-A", 2},
                      {"X-A:b", -1},         {"", 3}};
  testsupport::ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(headers.IndexOfHeader(r.name), r.index); });
}

// All the headers a head is read for, found in one pass, are the lines each lookup by name finds: the
// first of a repeated name, never a continuation line or a name with a blank before its colon, and a
// later one from a given line on.
TEST(NetHeaderList, FindsManyNamesInOnePassAsEachLookupDoes) {
  TNetHeaderList headers;
  headers.SetText(
      "Server : spaced\r\nDate: a\r\n Server: folded\r\nset-cookie: 1\r\nCONTENT-LENGTH: 5\r\nSet-Cookie: "
      "2\r\n"
      "no colon\r\nServer: real\r\ndate: b");
  const std::string_view names[] = {"Server", "Date",    "Set-Cookie", "Content-Length",
                                    "Absent", "Content", "date"};
  // One slot for each name, in the order of the names. The array starts uninitialized, so the call
  // has to write -1 for names it doesn't find as well.
  int indices[std::size(names)];
  headers.IndexOfHeaders(names, indices);
  const int expected[] = {7, 1, 3, 4, -1, -1, 1};
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(indices[i], expected[i]);
    EXPECT_EQ(indices[i], headers.IndexOfHeader(names[i]));
  }
  // The second argument is the first line looked at. Cookies stand at 3 and 5, so a search from 4
  // gives 5. A start equal to the count, 9 here, finds nothing.
  EXPECT_EQ(headers.IndexOfHeader("Set-Cookie", 4), 5);
  EXPECT_EQ(headers.IndexOfHeader("Date", 2), 8);
  EXPECT_EQ(headers.IndexOfHeader("Date", 9), -1);
}

TEST(NetHeaderList, ReadsValuesByNameWithUnfolding) {
  TNetHeaderList headers(hqHTTP);
  headers.SetText(
      "Content-Type: text/html\r\n ; charset=utf-8\r\nno colon here\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2");
  // The continuation is joined to its header without the line break, and one blank stays between
  // the two parts.
  EXPECT_EQ(headers.GetHeaderValue("content-type"), "text/html ; charset=utf-8");
  EXPECT_EQ(headers.GetHeaderValue("Set-Cookie"), "a=1");
  EXPECT_EQ(headers.GetHeaderValue("Absent"), "");
  EXPECT_EQ(headers.HeaderNameAt(2), "");
  // ValueFromLine takes the index by reference and moves it past the header it read. A line with
  // no colon has an empty name, and its whole text is the value.
  int index = 2;
  EXPECT_EQ(headers.ValueFromLine(index), "no colon here");
  EXPECT_EQ(index, 3);
  index = 0;
  headers.SkipHeaderAt(index);
  EXPECT_EQ(index, 2);
  // An index past the last line gives an empty value and stays where it was, so a loop over the
  // headers must test the index against the count itself.
  index = 9;
  EXPECT_EQ(headers.ValueFromLine(index), "");
  EXPECT_EQ(index, 9);

  // Read into a text that held a longer value: nothing of that one stays.
  AnsiString value = "an earlier and much longer value than any here";
  index = 0;
  headers.ValueFromLineInto(index, value);
  EXPECT_EQ(value, "text/html ; charset=utf-8");
  EXPECT_EQ(index, 2);
  // Goes on from index 2, where the call before left it.
  headers.ValueFromLineInto(index, value);
  EXPECT_EQ(value, "no colon here");
  index = 9;
  headers.ValueFromLineInto(index, value);
  EXPECT_EQ(value, "");

  TStringList cookies;
  headers.CollectValues("SET-COOKIE", &cookies);
  EXPECT_EQ(Lines(cookies), "a=1|b=2");
  // A null target is accepted.
  headers.CollectValues("Set-Cookie", nullptr);

  // With unfolding off a header is its first line alone, both for reading and for skipping, so the
  // continuation at 1 counts as a line of its own.
  headers.UnfoldOnRead = false;
  EXPECT_EQ(headers.GetHeaderValue("Content-Type"), "text/html");
  index = 0;
  headers.SkipHeaderAt(index);
  EXPECT_EQ(index, 1);
}

TEST(NetHeaderList, SetHeaderValueKeepsPositionAndRemoves) {
  TNetHeaderList headers;
  headers.SetText("A: 1\r\nB: 2\r\n continued\r\nC: 3");
  // The new line takes the place of both old lines of B and carries the name as the caller spelled
  // it.
  headers.SetHeaderValue("b", "new");
  EXPECT_EQ(Lines(headers), "A: 1|b: new|C: 3");
  // A name that isn't there yet goes to the end, but an empty value for such a name adds nothing.
  headers.SetHeaderValue("D", "4");
  EXPECT_EQ(Lines(headers), "A: 1|b: new|C: 3|D: 4");
  headers.SetHeaderValue("Absent", "");
  EXPECT_EQ(Lines(headers), "A: 1|b: new|C: 3|D: 4");

  headers.SetText("A: 1\r\nB: 2\r\n continued\r\nC: 3");
  // An empty value removes the header together with its continuation line.
  headers.SetHeaderValue("B", "");
  EXPECT_EQ(Lines(headers), "A: 1|C: 3");

  headers.FoldOnWrite = false;
  headers.SetText("A: 1\r\n more");
  // With folding off only the first line is replaced, so " more" stays and now continues the new
  // value.
  headers.SetHeaderValue("A", "2");
  EXPECT_EQ(Lines(headers), "A: 2| more");

  // AddHeader ignores an empty name or value. Otherwise it appends, even when the name is already
  // there.
  headers.AddHeader("A", "");
  headers.AddHeader("", "x");
  headers.AddHeader("A", "3");
  EXPECT_EQ(Lines(headers), "A: 2| more|A: 3");
}

TEST(NetHeaderList, FoldsLongHeadersAndReadsThemBack) {
  TNetHeaderList headers;
  AnsiString words;
  // Stops at "word15" with 101 characters. With "X-Words: " before them that makes 110, more than
  // one line of 78 can hold.
  for (int i = 0; words.size() < 100; ++i) words += (i ? " word" : "word") + std::to_string(i);
  headers.SetHeaderValue("X-Words", words);
  ASSERT_GE(headers.Count(), 2);
  for (int i = 0; i < headers.Count(); ++i) {
    EXPECT_LE(headers[i].size(), 78u);
    if (i > 0) {
      EXPECT_EQ(headers[i][0], ' ');
    }
  }
  // The value read back equals the one set, so folding neither adds nor loses a blank.
  EXPECT_EQ(headers.GetHeaderValue("X-Words"), words);

  // Rewriting replaces the old continuation lines rather than leaving them behind.
  headers.Add("Next: 1");
  headers.SetHeaderValue("X-Words", "short");
  EXPECT_EQ(Lines(headers), "X-Words: short|Next: 1");

  // The line would have 113 characters, but its only blank past the name is inside the quotes, so
  // it stays whole.
  const AnsiString quoted = "\"" + AnsiString(50, 'a') + " " + AnsiString(50, 'b') + "\"";
  headers.SetHeaderValue("X-Quoted", quoted);
  EXPECT_EQ(headers.GetHeaderValue("X-Quoted"), quoted);
  EXPECT_EQ(headers[headers.IndexOfHeader("X-Quoted")], "X-Quoted: " + quoted);
}

TEST(NetHeaderList, SetHeaderParam) {
  struct Row {
    const char* name;
    HeaderQuoting quoting;
    const char* header;
    const char* start;
    const char* param;
    const char* value;
    const char* result;
  };
  // The dot tells the two quotings apart: RFC 822 puts "x.y" in quotes and MIME doesn't. The
  // header's name can override the quoting given to the constructor.
  const Row rows[] = {
      {"adds charset", hqHTTP, "Content-Type", "text/html", "charset", "utf-8", "text/html; charset=utf-8"},
      {"space quoted under HTTP", hqHTTP, "Content-Type", "text/html", "p", "a b", "text/html; p=\"a b\""},
      {"RFC 822 becomes MIME for Content-Type", hqRFC822, "Content-Type", "a", "p", "x.y", "a; p=x.y"},
      {"MIME becomes RFC 822 elsewhere", hqMIME, "X-Other", "a", "p", "x.y", "a; p=\"x.y\""},
      {"empty value removes parameter", hqHTTP, "Content-Type", "a; p=1; q=2", "p", "", "a; q=2"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetHeaderList headers(r.quoting);
    headers.SetHeaderValue(r.header, r.start);
    headers.SetHeaderParam(r.header, r.param, r.value);
    EXPECT_EQ(headers.GetHeaderValue(r.header), r.result);
  });

  TNetHeaderList headers(hqHTTP);
  // There is no main value before the semicolon, so the rebuilt value is empty, and the header is
  // removed instead of being rewritten.
  headers.Add("Content-Type: ; charset=x");
  headers.SetHeaderParam("Content-Type", "charset", "y");
  EXPECT_EQ(headers.Count(), 0);
}

TEST(NetHeaderList, ConvertsToAndFromNameValueLists) {
  TStringList plain;
  // Lines with no name, no value or no separator are left out. The first equals sign splits the
  // line, so C keeps "x=y" as its value.
  plain.SetText("A=1\r\n=no name\r\nB=\r\nC=x=y\r\nno separator");
  TNetHeaderList headers;
  headers.AddStrings(&plain);
  EXPECT_EQ(Lines(headers), "A: 1|C: x=y");

  TNetHeaderList other;
  // Lines from another header list are taken over as they are, folded ones included.
  other.SetText("Raw: 1\r\n folded");
  headers.AddStrings(&other);
  EXPECT_EQ(Lines(headers), "A: 1|C: x=y|Raw: 1| folded");

  TStringList out;
  out.Add("kept");
  // Appends to what the target holds and unfolds on the way, so the two lines of Raw become one
  // entry.
  headers.CopyToNameValueList(&out);
  EXPECT_EQ(Lines(out), "kept|A=1|C=x=y|Raw=1 folded");
}

}  // namespace
}  // namespace tk
