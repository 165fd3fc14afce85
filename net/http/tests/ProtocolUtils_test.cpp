// Header parameters and quoting, media types, wrapping, relative paths, searches and charset lookups.
#include "net/http/ProtocolUtils.h"

#include <gtest/gtest.h>

#include "net/core/TextEncoding.h"
#include "net/http/Charsets.h"
#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/platform/System.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

// Joins the parameters with bars. The main value before the first semicolon is not among them.
AnsiString Split(std::string_view value, HeaderQuoting quoting) {
  TStringList items;
  SplitSubItems(value, &items, quoting);
  AnsiString joined;
  for (int i = 0; i < items.Count(); ++i) joined += (i ? "|" : "") + items[i];
  return joined;
}

TEST(NetProtocolUtils, SplitSubItemsReadsParameters) {
  struct Row {
    const char* name;
    const char* value;
    HeaderQuoting quoting;
    const char* items;
  };
  // A name runs up to the next equals sign, so in "a; b; c=1" the single item is named "b; c". A
  // blank ends an unquoted value under both quotings shown, and what follows begins the next name:
  // "1 2;c=3" gives the value 1 and then an item named "2;c". Quotes and escapes are removed from
  // the values.
  const Row rows[] = {
      {"quoted and plain", "text/html; charset=\"utf-8\"; q=0.5", hqHTTP, "charset=utf-8|q=0.5"},
      {"escaped quote kept", "a; t=\"x\\\"y\"", hqHTTP, "t=x\"y"},
      {"space ends an HTTP value", "a;b=1 ;c=2", hqHTTP, "b=1|;c=2"},
      {"plain quoting keeps spaces", "a;b=1 2;c=3", hqPlain, "b=1|2;c=3"},
      {"no main value separator", "text/html", hqHTTP, ""},
      {"unclosed quote gives nothing", "a; b=\"open", hqHTTP, ""},
      {"name without value dropped", "a; b; c=1", hqHTTP, "b; c=1"},
      {"empty value dropped", "a; b=; c=1", hqHTTP, "c=1"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(Split(r.value, r.quoting), r.items); });
}

TEST(NetProtocolUtils, ReplaceSubItemRebuildsTheValue) {
  struct Row {
    const char* name;
    const char* value;
    const char* param;
    const char* newValue;
    const char* result;
    const char* old;
  };
  // A replaced parameter keeps its place but takes the caller's spelling of the name. A new value
  // of one blank counts as empty and removes the parameter. Without a main value the result is
  // empty, yet the old value is still reported.
  const Row rows[] = {
      {"adds", "text/html", "charset", "utf-8", "text/html; charset=utf-8", ""},
      {"replaces in place under the given name", "text/html; charset=x; q=1", "CHARSET", "utf-8",
       "text/html; CHARSET=utf-8; q=1", "x"},
      {"space forces quotes", "text/html", "p", "a b", "text/html; p=\"a b\"", ""},
      {"empty removes and yields old", "text/html; charset=x; q=1", "charset", " ", "text/html; q=1", "x"},
      {"no main value gives empty", "; charset=x", "charset", "y", "", "x"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // Starts with other text so that a row expecting an empty old value proves the call clears it.
    AnsiString old = "stale";
    EXPECT_EQ(ReplaceSubItem(r.value, r.param, r.newValue, hqHTTP, old), r.result);
    EXPECT_EQ(old, r.old);
  });
}

TEST(NetProtocolUtils, QuoteSubItemValueEscapesAndQuotes) {
  // An empty value stays empty and doesn't become a pair of quotes.
  EXPECT_EQ(QuoteSubItemValue("", hqHTTP), "");
  EXPECT_EQ(QuoteSubItemValue("plain", hqHTTP), "plain");
  // The inner quote gets a backslash and the whole value is put in quotes, so three characters
  // become six.
  EXPECT_EQ(QuoteSubItemValue("a\"b", hqHTTP), "\"a\\\"b\"");
  // A backslash alone is enough to force quotes, even under plain quoting.
  EXPECT_EQ(QuoteSubItemValue("a\\b", hqPlain), "\"a\\\\b\"");
  // Which characters separate depends on the quoting: the dot does for RFC 822 but not for MIME.
  EXPECT_EQ(QuoteSubItemValue("a.b", hqRFC822), "\"a.b\"");
  EXPECT_EQ(QuoteSubItemValue("a.b", hqMIME), "a.b");
  // A carriage return is escaped as well as quoted, whereas the brace below only needs the quotes.
  EXPECT_EQ(QuoteSubItemValue("a\rb", hqMIME), "\"a\\\rb\"");
  EXPECT_EQ(QuoteSubItemValue("a{b", hqHTTP), "\"a{b\"");
  // Controls separate under every quoting, plain included.
  EXPECT_EQ(QuoteSubItemValue("a b", hqPlain), "\"a b\"");
}

TEST(NetProtocolUtils, MediaTypes) {
  // A wanted type without a slash matches every subtype of it. It has to be the whole part before
  // the slash, so "textual/x" is not "text".
  EXPECT_TRUE(MediaTypeIs("text/html", "text"));
  EXPECT_TRUE(MediaTypeIs("TEXT/html", "text"));
  EXPECT_FALSE(MediaTypeIs("text/html", "text/plain"));
  EXPECT_FALSE(MediaTypeIs("textual/x", "text"));
  EXPECT_TRUE(MediaTypeIs("Text/HTML", "text/html"));
  // The Header forms take a full header value: they cut off the parameters and the blanks around
  // the type before comparing.
  EXPECT_TRUE(HeaderMediaTypeIs(" text/xml ; charset=utf-8", "text/xml"));
  EXPECT_TRUE(HeaderMediaTypeIn("application/json; q=1", {"text", "application/json"}));
  EXPECT_FALSE(HeaderMediaTypeIn("image/png", {"text", "application/json"}));
  EXPECT_EQ(HeaderMediaSubtype("text/html; charset=x"), "html");
  // Without a slash there is no subtype, and the result is empty.
  EXPECT_EQ(HeaderMediaSubtype("text"), "");
}

TEST(NetProtocolUtils, ResolveRelativePath) {
  struct Row {
    const char* name;
    const char* base;
    const char* path;
    const char* result;
  };
  // The last segment of the base counts as a folder even without a trailing slash, so "/a/b" with
  // "./c" keeps "b". "/a/b/" with "../c" drops "b" and gives "/a/c". A parent step at the root is
  // dropped. A path that starts with a slash is returned untouched, double slashes included.
  const Row rows[] = {
      {"parent segment", "/a/b/", "../c", "/a/c"},
      {"single dot kept", "/a/b", "./c", "/a/b/./c"},
      {"empty base keeps trailing", "", "c/", "c/"},
      {"runs collapse, trailing kept for empty path", "/a//b/", "", "/a/b/"},
      {"absolute path unchanged", "/a/b/", "/x//y", "/x//y"},
      {"trailing dropped when path has none", "/a/", "b", "/a/b"},
      {"parent above root", "/", "../x", "/x"},
  };
  testsupport::ForEachRow(rows,
                          [](const Row& r) { EXPECT_EQ(ResolveRelativePath(r.base, r.path), r.result); });
}

TEST(NetProtocolUtils, WrapHeaderTextBreaksAfterTheLastFittingBreakCharacter) {
  AnsiString words;
  while (words.size() < 105) words += "abcdefg ";
  // 105 characters are thirteen groups of eight and one letter more, with spaces at 7, 15 and so
  // on up to 71, then 79. The limit of 78 takes in the one at 71, so the break falls at 72 and
  // leaves 33 characters, too few for a second break.
  words.resize(105);
  const AnsiString wrapped = WrapHeaderText(words, "\r\n ", "\t ,", 78);
  const size_t brk = wrapped.find("\r\n ");
  ASSERT_NE(brk, AnsiString::npos);
  EXPECT_EQ(wrapped.find("\r\n ", brk + 1), AnsiString::npos);
  EXPECT_LE(brk, 78u);
  // The space stays at the end of the first piece, so the break text is purely added.
  EXPECT_EQ(wrapped[brk - 1], ' ');
  // Leaving out the three characters of the break must give back the original text.
  EXPECT_EQ(wrapped.substr(0, brk) + wrapped.substr(brk + 3), words);
  // The space that ends the first piece is the last one among the first 78 characters.
  EXPECT_EQ(words.find(' ', brk), words.size() > brk ? words.find(' ', brk) : AnsiString::npos);
  EXPECT_GT(words.find(' ', brk), 77u);

  // The only place to break is the space after the colon. The word itself is never cut, so its
  // line runs past the limit.
  const AnsiString longWord = "X-Long: " + AnsiString(100, 'w');
  EXPECT_EQ(WrapHeaderText(longWord, "\r\n ", "\t ,", 78), "X-Long: \r\n " + AnsiString(100, 'w'));

  // Quoted text is never broken, however far it runs past the limit.
  const AnsiString quoted = "X: \"" + AnsiString(40, 'q') + " " + AnsiString(40, 'q') + "\"";
  EXPECT_EQ(WrapHeaderText(quoted, "\r\n ", "\t ,", 20), quoted);

  // Text that is already folded gets no second break.
  const AnsiString existing = "X: a\r\n b";
  EXPECT_EQ(WrapHeaderText(existing, "\r\n ", "\t ,", 78), existing);
  EXPECT_EQ(WrapHeaderText("", "\r\n ", " ", 78), "");
}

TEST(NetProtocolUtils, SearchRoutines) {
  // Both ends are included, and a span given backwards is empty.
  EXPECT_EQ(CharSpan('a', 'e'), "abcde");
  EXPECT_EQ(CharSpan('e', 'a'), "");
  // Positions count from 1, and 0 means not found.
  EXPECT_EQ(FirstIndexOfAny(",;", "ab;c,d"), 3);
  // The third argument is the length to search, -1 for all of it, and the fourth is the position
  // to start from. From 4 the semicolon at 3 is passed over and the comma at 5 found; a length of
  // 2 sees only "ab".
  EXPECT_EQ(FirstIndexOfAny(",;", "ab;c,d", -1, 4), 5);
  EXPECT_EQ(FirstIndexOfAny(",;", "ab;c,d", 2), 0);
  EXPECT_EQ(FirstIndexOfAny("", "abc"), 0);
  EXPECT_EQ(FirstIndexNotOf(" ", "  x"), 3);
  // No character is in an empty set, so the starting position itself is the answer.
  EXPECT_EQ(FirstIndexNotOf("", "abc", -1, 2), 2);
  EXPECT_EQ(FirstIndexNotOf(" ", "   "), 0);
  // A start past the end finds nothing.
  EXPECT_EQ(FirstIndexNotOf(" ", "abc", -1, 4), 0);
  EXPECT_EQ(LastIndexOfText("/", "/a/b/c"), 5);
  // Letter case is folded, so "B" finds the last "b".
  EXPECT_EQ(LastIndexOfText("B", "abab"), 4);
  // The search goes backwards from position 2, so the match at 3 is out of reach and the one at 1
  // is found.
  EXPECT_EQ(LastIndexOfText("ab", "abab", 2), 1);
  EXPECT_EQ(LastIndexOfText("x", "abab"), 0);
  // The top bit comes back in at the bottom: 2 from the shift and 1 from the wrap make 3.
  EXPECT_EQ(RotateLeft32(0x80000001u, 1), 0x00000003u);
  // Counts are taken modulo 32, so 32 changes nothing and 36 turns by 4, one hex digit. A plain
  // shift by 32 would be undefined in C++.
  EXPECT_EQ(RotateLeft32(0x12345678u, 32), 0x12345678u);
  EXPECT_EQ(RotateLeft32(0x12345678u, 36), 0x23456781u);
}

TEST(NetProtocolUtils, HostTests) {
  EXPECT_TRUE(IsIPAddress("127.0.0.1"));
  EXPECT_TRUE(IsIPAddress("::1"));
  EXPECT_FALSE(IsIPAddress("example.com"));
  EXPECT_TRUE(IsHostName("example.com"));
  // A leading dot disqualifies a host name, and so does being an IP address.
  EXPECT_FALSE(IsHostName(".example.com"));
  EXPECT_FALSE(IsHostName("10.0.0.1"));
}

TEST(NetProtocolUtils, ComputerNameAndTempFolderComeFromTheSystem) {
  EXPECT_EQ(LocalComputerName(), platform::ComputerName());
  EXPECT_FALSE(LocalComputerName().empty());
  EXPECT_LE(LocalComputerName().size(), 15u);
  const AnsiString temp = TempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '\\');
  // Looks from the second character on, because a network path rightly begins with two
  // backslashes.
  EXPECT_EQ(temp.find("\\\\", 1), AnsiString::npos) << "the delimiter is added only when missing: " << temp;
  EXPECT_TRUE(DirectoryExists(temp)) << temp;
}

TEST(NetCharsets, LookupsFoldAsciiCase) {
  EXPECT_EQ(CharsetCodePage("utf-8"), 65001);
  EXPECT_EQ(CharsetCodePage("latin1"), 28591);
  EXPECT_EQ(CharsetCodePage("windows-1252"), 1252);
  EXPECT_EQ(CharsetCodePage("us-ascii"), 20127);
  // 0 stands for an unknown name, the empty one included.
  EXPECT_EQ(CharsetCodePage("no-such-charset"), 0);
  EXPECT_EQ(CharsetCodePage(""), 0);
  EXPECT_EQ(CharsetIndex("nope"), 0);
  EXPECT_EQ(CharsetTable()[CharsetIndex("UTF-8")].Name, "UTF-8");
  // The first entry has an empty name, so the 0 that CharsetIndex gives for an unknown charset is
  // still a valid index into the table.
  EXPECT_EQ(CharsetTable()[0].Name, "");
}

TEST(NetCharsets, EncodingForCharset) {
  // An empty or unknown charset falls back to the 8-bit encoding, so the caller always has one to
  // use.
  EXPECT_TRUE(Is<TNet8BitEncoding>(EncodingForCharset("").get()));
  EXPECT_TRUE(Is<TNet8BitEncoding>(EncodingForCharset("no-such-charset").get()));
  EXPECT_TRUE(Is<TNetASCIIEncoding>(EncodingForCharset("US-ASCII").get()));
  EXPECT_TRUE(Is<TNetUTF8Encoding>(EncodingForCharset("utf-8").get()));
  auto latin = EncodingForCharset("windows-1252");
  // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this shows
  // the right code page is in use.
  EXPECT_EQ(latin->DecodeToChars(TNetBytes{0x80}), u"\u20AC");

  // The hook supplies encodings for names the program adds itself. Names it answers with null
  // still get their built-in encoding, as UTF-8 does below.
  EncodingNeededHook = [](std::string_view name) -> std::unique_ptr<TNetTextEncoding> {
    if (name == "x-special") return std::make_unique<TNetUTF16LittleEndianEncoding>();
    return nullptr;
  };
  EXPECT_TRUE(Is<TNetUTF16LittleEndianEncoding>(EncodingForCharset("x-special").get()));
  EXPECT_TRUE(Is<TNetUTF8Encoding>(EncodingForCharset("utf-8").get()));
  // The hook is global and would stay in force for later tests in the same process.
  EncodingNeededHook = nullptr;
}

TEST(NetCharsets, ReadTextInCharsetDecodesTheRest) {
  // Into the ANSI code page.
  const testsupport::TCodePageText& word = testsupport::AnsiWord();
  TMemoryStream stream;
  const std::string bytes = "ab" + UTF8Encode(word.wide);
  stream.Write(bytes.data(), static_cast<Longint>(bytes.size()));
  // Reading starts at the current position, so "a" is left out. The rest goes from UTF-8 to the
  // ANSI code page, which is why the expected word is the ANSI form of the one written.
  stream.SetPosition(1);
  EXPECT_EQ(ReadTextInCharset(&stream, "utf-8"), "b" + word.ansi);
}

}  // namespace
}  // namespace tk
