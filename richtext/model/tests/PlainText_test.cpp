// Plain-text load and save: line ends, NUL bytes, byte-order marks, page breaks and files with wide names.
#include <gtest/gtest.h>

#include <fstream>

#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"
#include "richtext/model/tests/RPTestData.h"
#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

using test::TDocFixture;

// Drives a document's plain-text loader and writer through memory streams and files in a temporary
// folder, then compares the resulting items, their low option bits or the exact bytes written.
// Table rows pair input bytes with expected items, and each gets a fresh fixture because a load
// appends to what the document already holds. Text style 0's Unicode flag is set before a load or
// an insert, as the new items take their kind from it. The helper here writes each 16-bit unit
// high byte first, so U+4E2D gives 4E 2D.
AnsiString BigEndianUnits(std::u16string_view text) {
  AnsiString bytes;
  for (char16_t c : text) bytes += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  return bytes;
}

// Hands back the exact bytes written, so callers can compare marks, NULs and line ends. EXPECT is
// used because the ASSERT macros can only leave a void function.
AnsiString Save(TCustomRPData& d, bool unicode, bool signature = true, Longint lineWidth = 0) {
  TStringStream out("");
  EXPECT_TRUE(d.SaveTextToStream(u"", &out, lineWidth, /*selectionOnly=*/false, /*textOnly=*/false, unicode,
                                 signature));
  return out.DataString();
}

// Items and Options run in parallel, one entry per expected item. The test checks only the length
// of Items against the document, so a row must give both the same length.
struct LoadCase {
  const char* Name;
  AnsiString Bytes;
  bool SingleParagraph;
  bool UnicodeStyle;
  std::vector<std::u16string> Items;
  std::vector<Byte> Options;  // option bits 0..2 of each item
};

TEST(PlainText, LoadTable) {
  // Byte strings holding NULs carry an explicit length, since a plain literal would end at the
  // first one. The Utf16WithMark row counts 2 mark bytes plus four 2-byte units, which makes 10.
  // Literals are split after a hex escape where the next letter is itself a hex digit, or "\xFE"
  // and "a" would be read as one escape. In single-paragraph rows a line end sets
  // rpioLineBreakBefore on the next item instead of starting a paragraph.
  const LoadCase cases[] = {
      {"Empty", "", false, false, {}, {}},
      {"TwoParagraphs", "a\r\nb", false, false, {u"a", u"b"}, {0, 0}},
      {"SingleParagraph", "a\r\nb", true, false, {u"a", u"b"}, {0, rpioLineBreakBefore}},
      {"BlankLine", "a\r\n\r\nb", false, false, {u"a", u"", u"b"}, {0, 0, 0}},
      {"BlankLineSingleParagraph",
       "a\n\nb",
       true,
       false,
       {u"a", u"", u"b"},
       {0, rpioLineBreakBefore, rpioLineBreakBefore}},
      {"NulBecomesQuestionMark", AnsiString("a\0b", 3), false, false, {u"a?b"}, {0}},
      {"AnsiIntoUnicodeStyle", "\xE9t\xE9", false, true, {u"\u00E9t\u00E9"}, {0}},
      {"Utf16WithMark",
       AnsiString("\xFF\xFE"
                  "a\0\r\0\n\0\x2D\x4E",
                  10),
       false,
       true,
       {u"a", u"\u4E2D"},
       {0, 0}},
      {"Utf16IntoUnicodeStyle", AnsiString("\xFF\xFE\x3D\xD8\x00\xDE", 6), false, true, {u"\U0001F600"}, {0}},
      {"Utf16OddTailDropped",
       AnsiString("\xFF\xFE"
                  "a\0b",
                  5),
       false,
       false,
       {u"a"},
       {0}},
      {"Utf8WithMark",
       "\xEF\xBB\xBF"
       "\xC3\xA9\r\nx",
       false,
       true,
       {u"\u00E9", u"x"},
       {0, 0}},
      {"FormFeedPageBreak", "a\fb", false, false, {u"a", u"b"}, {0, rpioPageBreakBefore}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDocFixture f;
    f.Style->SpacesInTab = 4;
    f.Style->TextStyles()->GetItem(0)->Unicode = c.UnicodeStyle;
    TStringStream in(c.Bytes);
    ASSERT_TRUE(f.Doc->LoadTextFromStream(&in, 0, 0, c.SingleParagraph));
    // This has to be an ASSERT: the loop below runs to the document's own count and would read
    // past the row's vectors if there were extra items.
    ASSERT_EQ(f.Doc->GetItemCount(), static_cast<int>(c.Items.size()));
    for (int i = 0; i < f.Doc->GetItemCount(); ++i) {
      EXPECT_EQ(f.Doc->GetItemTextW(i), c.Items[static_cast<size_t>(i)]) << i;
      // The mask leaves out the higher option bits, about which the rows say nothing.
      EXPECT_EQ(f.Doc->GetItemOptions(i) & 7, c.Options[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(f.Doc->GetItem(i)->IsUnicode(), c.UnicodeStyle) << i;
    }
  }
}

// One text as editors write it, opened into a pane (Unicode text style 0, one paragraph): today's UTF-8
// without a mark, UTF-8 and UTF-16 with theirs, and the old ANSI file of a 1252 system. Each row says
// what the pane holds under the ANSI code page the test runs under; the 1252 file's bytes stand for other
// letters elsewhere (under 932, "\xFC\xDF" is no character and "\xF6l" one of the user-defined ones).
TEST(PlainText, OneTextInEveryEncodingOpensAlike) {
  const WideString text = u"Gr\u00FC\u00DFe aus K\u00F6ln\r\nZeile 2";
  const WideString greeting = u"Gr\u00FC\u00DFe aus K\u00F6ln";
  struct Row {
    const char* name;
    AnsiString bytes;
    // The three readings stand for code pages 1252, 1251 and 932, in that order. In the last row
    // 932 takes F6 6C as one character, (0xF6 - 0xF0) * 188 + (0x6C - 0x40) = 1172 = 0x494 places
    // into the user-defined area, so U+E494 swallows the "l" and "n" follows it.
    testsupport::PerCodePage<WideString> firstLine;
  };
  const Row rows[] = {
      {"UTF-8 without a mark", UTF8Encode(text), {greeting, greeting, greeting}},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + UTF8Encode(text), {greeting, greeting, greeting}},
      {"UTF-16LE with its mark", "\xFF\xFE" + WideToRawUnicode(text), {greeting, greeting, greeting}},
      {"UTF-16BE with its mark", "\xFE\xFF" + BigEndianUnits(text) + "\x00", {greeting, greeting, greeting}},
      {"code page 1252",
       "Gr\xFC\xDF"
       "e aus K\xF6ln\r\nZeile 2",
       {greeting, u"Gr\u044C\u042Fe aus K\u0446ln", u"Gr\u30FBe aus K\uE494n"}},
  };
  testsupport::TempFolder folder;
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const std::string path = folder.Path("text.txt");
    // Binary mode keeps the bytes as given; on Windows text mode would turn each "\n" into "\r\n".
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadText opens it. Each row overwrites the same file.
    std::ofstream(path, std::ios::binary).write(r.bytes.data(), static_cast<std::streamsize>(r.bytes.size()));
    TDocFixture f;
    f.Style->TextStyles()->GetItem(0)->Unicode = true;
    ASSERT_TRUE(f.Doc->LoadText(folder.WidePath(u"text.txt"), 0, 0, true));
    // An ASSERT inside the lambda returns from the lambda only, not from the test.
    ASSERT_EQ(f.Doc->GetItemCount(), 2);
    EXPECT_EQ(f.Doc->GetItemTextW(0), r.firstLine.Current());
    EXPECT_EQ(f.Doc->GetItemTextW(1), u"Zeile 2");
  });
  // A file in the ANSI code page with letters beyond ASCII is not UTF-8: it keeps its ANSI reading.
  const testsupport::TCodePageText& ansi = testsupport::AnsiText();
  TDocFixture f;
  f.Style->TextStyles()->GetItem(0)->Unicode = true;
  TStringStream in(ansi.ansi);
  ASSERT_TRUE(f.Doc->LoadTextFromStream(&in, 0, 0, true));
  ASSERT_EQ(f.Doc->GetItemCount(), 1);
  EXPECT_EQ(f.Doc->GetItemTextW(0), ansi.wide);
}

// A load does not clear the document, so the loaded text is item 1, behind the one already there.
TEST(PlainText, LoadAppendsAfterExistingItems) {
  TDocFixture f;
  f.Doc->AddText("first", 0, 0);
  TStringStream in("second");
  ASSERT_TRUE(f.Doc->LoadTextFromStream(&in, 0, 0, false));
  ASSERT_EQ(f.Doc->GetItemCount(), 2);
  EXPECT_EQ(f.Doc->GetItemText(1), "second");
}

TEST(PlainText, SaveTable) {
  TDocFixture f;
  TCustomRPData& d = *f.Doc;
  d.AddText("one", 0, 0);
  d.AddText("two", 0, 0);
  // Line ends stand between paragraphs only; none follows the last.
  EXPECT_EQ(Save(d, false), "one\r\ntwo");
  // The count is 2 bytes of mark plus 8 units of 2 bytes each, 18 in all. Without the signature
  // the same text takes 16.
  EXPECT_EQ(Save(d, true), AnsiString("\xFF\xFEo\0n\0e\0\r\0\n\0t\0w\0o\0", 18));
  EXPECT_EQ(Save(d, true, false), AnsiString("o\0n\0e\0\r\0\n\0t\0w\0o\0", 16));
  // A page break is written as a line end while form feeds are off.
  d.SetPageBreakBefore(1, true);
  EXPECT_EQ(Save(d, false), "one\r\ntwo");
  // This is a global switch, so it must be off again before the test ends or later tests would
  // save form feeds too. The check in between is an EXPECT, which lets the reset run even when it
  // fails.
  SavePageBreaksAsFormFeed = true;
  EXPECT_EQ(Save(d, false), "one\ftwo");
  SavePageBreaksAsFormFeed = false;
}

TEST(PlainText, SaveNonTextItems) {
  TDocFixture f;
  TCustomRPData& d = *f.Doc;
  d.AddText("x", 0, 0);
  auto* tab = Create<TRPTabItemInfo>(&d);
  // Paragraph number -1 keeps an item on the current line, which is why "x", the tab and "y" come
  // out as one line.
  tab->ParaNo = -1;
  d.AddItem("", tab);
  d.AddText("y", 0, -1);
  d.AddItem("", Create<TRPBreakItemInfo>(&d));
  // The break item takes a line of its own and is drawn with hyphens: one when the line width is
  // 0, otherwise as many as the width, here 3.
  EXPECT_EQ(Save(d, false), "x\ty\r\n-");
  EXPECT_EQ(Save(d, false, true, 3), "x\ty\r\n---");
}

TEST(PlainText, UnicodeItemSavedAsAnsi) {
  TDocFixture f;
  f.Style->TextStyles()->GetItem(0)->Unicode = true;
  f.Doc->AddTextWTag(u"\u00E9\u4E2D", 0, 0, TRPTag());
  // In 1252 the first letter is the byte E9; the CJK one has no byte there and becomes a single
  // question mark.
  EXPECT_EQ(Save(*f.Doc, false), "\xE9?");
}

TEST(PlainText, SavedFileLoadsBackEqual) {
  testsupport::TempFolder folder;
  // The name mixes CJK and Latin letters, so no single-byte code page holds all of it and the path
  // has to stay wide down to the file system.
  const WideString name = folder.WidePath(u"\u6587\u66F8 \u00E9.txt");
  TDocFixture f;
  f.Style->TextStyles()->GetItem(0)->Unicode = true;
  // The empty last line matters: it must be written as a trailing line end and read back as a
  // fourth, empty item.
  const std::u16string lines[] = {u"ASCII line", u"\u4E2D\u6587 CJK", u"pair \U0001F600 end", u""};
  for (const auto& l : lines) f.Doc->AddTextWTag(l, 0, 0, TRPTag());
  ASSERT_TRUE(f.Doc->SaveText(name, 0, true));
  for (bool unicodeStyle : {true, false}) {
    SCOPED_TRACE(unicodeStyle);
    TDocFixture g;
    g.Style->TextStyles()->GetItem(0)->Unicode = unicodeStyle;
    ASSERT_TRUE(g.Doc->LoadText(name, 0, 0, false));
    ASSERT_EQ(g.Doc->GetItemCount(), 4);
    if (unicodeStyle)
      for (int i = 0; i < 4; ++i) EXPECT_EQ(g.Doc->GetItemTextW(i), lines[i]);
    else
      EXPECT_EQ(g.Doc->GetItemText(1), "?? CJK");  // ANSI styles keep what the code page holds
  }
  TDocFixture h;
  // A file that can't be opened is reported by a false result, for loading and saving alike.
  EXPECT_FALSE(h.Doc->LoadText(folder.WidePath(u"missing.txt"), 0, 0, true));
  EXPECT_FALSE(h.Doc->SaveText(folder.WidePath(u"no such folder/x.txt"), 0, false));
}

}  // namespace
}  // namespace tk
