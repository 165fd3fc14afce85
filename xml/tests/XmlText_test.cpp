// The XML text rules: escaping, entity decoding, quoting, blanks, line breaks and conversions.
#include "xml/XmlText.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(XmlText, Escape) {
  EXPECT_EQ(EscapeXmlText("a<b>&'\"c"), "a&lt;b&gt;&amp;&apos;&quot;c");
  // Escaping does not look for references that are already there. The "&" of "&amp;" becomes
  // "&amp;" again, so text must be escaped exactly once.
  EXPECT_EQ(EscapeXmlText("&amp;"), "&amp;amp;");
  EXPECT_EQ(EscapeXmlText(""), "");
}

// Each row goes through both decoders. A reference that cannot be decoded stays in the text letter
// for letter; nothing is dropped and nothing raises.
TEST(XmlText, DecodeEntities) {
  struct Row {
    const char* name;
    const char* text;
    const char* utf8;
    const char* ansi;
  };
  // The ansi column holds only ASCII here, so these rows expect the same result on each of the
  // code pages listed below.
  const Row rows[] = {
      {"named", "&lt;&gt;&amp;&apos;&quot;", "<>&'\"", "<>&'\""},
      {"decimal and hexadecimal A", "&#65;&#x41;&#X41;", "AAA", "AAA"},
      {"names are case-sensitive", "&AMP;&Lt;", "&AMP;&Lt;", "&AMP;&Lt;"},
      {"undefined name", "&nbsp;x", "&nbsp;x", "&nbsp;x"},
      {"negative number", "&#-65;", "&#-65;", "&#-65;"},
      {"unreadable number", "&#abc;&#;", "&#abc;&#;", "&#abc;&#;"},
      {"zero never becomes NUL", "&#0;&#x0;", "&#0;&#x0;", "&#0;&#x0;"},
      {"no semicolon after &", "a & b &amp", "a & b &amp", "a & b &amp"},
      {"supplementary character", "&#x1F600;", "\xF0\x9F\x98\x80", "&#x1F600;"},
      {"highest scalar value", "&#x10FFFF;", "\xF4\x8F\xBF\xBF", "&#x10FFFF;"},
      {"beyond Unicode", "&#x110000;", "&#x110000;", "&#x110000;"},
      {"surrogate code point", "&#xD800;", "&#xD800;", "&#xD800;"},
      {"text around references", "x&amp;y&#65;z", "x&yAz", "x&yAz"},
  };
  const auto check = [](const Row& r) {
    EXPECT_EQ(DecodeEntityRefsUtf8(r.text), r.utf8);
    EXPECT_EQ(DecodeEntityRefsAnsi(r.text), r.ansi);
  };
  testsupport::ForEachRow(rows, check);
  // In ANSI text a reference becomes its character where the ANSI code page holds it.
  const testsupport::PerCodePage<std::vector<Row>> beyondAscii = {
      {
          {"e acute", "&#233;", "\xC3\xA9", "\xE9"},
          {"255", "&#255;", "\xC3\xBF", "\xFF"},
          {"euro through the code page", "&#8364;", "\xE2\x82\xAC", "\x80"},
          {"a character the code page lacks", "&#1072;", "\xD0\xB0", "&#1072;"},
          {"C1 control that round-trips the code page", "&#129;", "\xC2\x81", "\x81"},
      },
      {
          {"Cyrillic", "&#1072;", "\xD0\xB0", "\xE0"},
          {"euro through the code page", "&#8364;", "\xE2\x82\xAC", "\x88"},
          {"a character the code page lacks", "&#233;", "\xC3\xA9", "&#233;"},
          {"C1 control that round-trips the code page", "&#152;", "\xC2\x98", "\x98"},
      },
      {
          {"katakana", "&#12459;", "\xE3\x82\xAB", "\x83\x4A"},
          {"Cyrillic", "&#1072;", "\xD0\xB0", "\x84\x70"},
          {"half-width katakana", "&#xFF71;", "\xEF\xBD\xB1", "\xB1"},
          {"characters the code page lacks", "&#233;&#8364;", "\xC3\xA9\xE2\x82\xAC", "&#233;&#8364;"},
      },
  };
  // Only the set for the code page in force runs. &#8364; is \x80 in the first set and \x88 in the
  // second, and stays a reference in the third.
  testsupport::ForEachRow(beyondAscii.Current(), check);
}

TEST(XmlText, Quoting) {
  EXPECT_EQ(QuoteAttrValue("plain"), "\"plain\"");
  // Single quotes are chosen only when the value itself holds a double quote.
  EXPECT_EQ(QuoteAttrValue("say \"x\""), "'say \"x\"'");
  // With both kinds inside, single quotes enclose the value and the inner one is doubled.
  // UnquoteAttrValue undoes the doubling.
  EXPECT_EQ(QuoteAttrValue("it's \"x\""), "'it''s \"x\"'");
  EXPECT_EQ(UnquoteAttrValue("\"v\""), "v");
  // A doubled quote does not close the value. The first single one does, and the text after it is
  // ignored.
  EXPECT_EQ(UnquoteAttrValue("'it''s' rest"), "it's");
  EXPECT_EQ(UnquoteAttrValue("\"open"), "open");
  // A lone quote is too short to be a quoted value, so it comes back unchanged rather than as
  // empty text.
  EXPECT_EQ(UnquoteAttrValue("\""), "\"");
  EXPECT_EQ(UnquoteAttrValue("bare"), "bare");
}

TEST(XmlText, BlanksAndLineBreaks) {
  EXPECT_EQ(StripBlanks(" a\tb\r\nc "), "abc");
  // The break also goes before the first piece and after the last: seven characters give 3 + 3 + 1
  // and four breaks.
  EXPECT_EQ(InsertLineBreaks("abcdefg", "|", 3), "|abc|def|g|");
  // A length that divides evenly must not add an empty piece at the end.
  EXPECT_EQ(InsertLineBreaks("abcdef", "|", 3), "|abc|def|");
  EXPECT_EQ(InsertLineBreaks("abc", "", 3), "abc");
  EXPECT_EQ(InsertLineBreaks("abc", "|", 0), "abc");
}

TEST(XmlText, Utf8AndWide) {
  EXPECT_EQ(WideToUtf8Text(u"a\u00e9\u20ac\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToWideText("a\xC3\xA9\xF0\x9F\x98\x80"), u"a\u00e9\U0001F600");
  // A malformed sequence costs one character, not the whole text.
  EXPECT_EQ(Utf8ToWideText("ab\xE9"
                           "cd"),
            u"ab\uFFFDcd");
  // The two bytes of the cut-off sequence give one replacement character together, not one each.
  EXPECT_EQ(Utf8ToWideText("ab\xE2\x82"), u"ab\uFFFD");
  // ANSI text in the code page in force; "é€а" back into it.
  struct Texts {
    const char *ansi, *utf8, *lossy;
  };
  const testsupport::PerCodePage<Texts> texts = {
      {"\xE9\x80", "\xC3\xA9\xE2\x82\xAC", "\xE9\x80?"},
      {"\xE0\x88", "\xD0\xB0\xE2\x82\xAC", "?\x88\xE0"},
      {"\x84\x70\x83\x4A", "\xD0\xB0\xE3\x82\xAB", "??\x84\x70"},
  };
  const Texts& t = texts.Current();
  EXPECT_EQ(AnsiToUtf8Text(t.ansi), t.utf8);
  // In the third code page é and € each become "?", while the Cyrillic letter takes the two bytes
  // \x84\x70.
  EXPECT_EQ(Utf8ToAnsiText("\xC3\xA9\xE2\x82\xAC\xD0\xB0"), t.lossy);
}

TEST(XmlText, BufferForms) {
  char bytes[8];
  const char16_t text[] = u"a\u00e9\U0001F600";
  // The source length counts UTF-16 units, so the emoji counts as two: 1 + 2 + 4 bytes come from
  // four units.
  EXPECT_EQ(WideToUtf8Buffer(bytes, 8, text, 4), 8);  // 7 bytes and the NUL
  EXPECT_STREQ(bytes, "a\xC3\xA9\xF0\x9F\x98\x80");
  // Six bytes leave five for text. Three are used and the emoji needs four, so the result is 3
  // plus the NUL.
  EXPECT_EQ(WideToUtf8Buffer(bytes, 6, text, 4), 4);  // the emoji does not fit and is not split
  EXPECT_STREQ(bytes, "a\xC3\xA9");
  // A null buffer gives 0, not the size that would be needed.
  EXPECT_EQ(WideToUtf8Buffer(nullptr, 6, text, 4), 0);

  char16_t wide[4];
  EXPECT_EQ(Utf8ToWideBuffer(wide, 4, "a\xF0\x9F\x98\x80", 5), 4);
  EXPECT_EQ(std::u16string(wide), u"a\U0001F600");
  // Two units are free beside the NUL. "a" takes one and the pair needs both, so the result is 1 +
  // 1.
  EXPECT_EQ(Utf8ToWideBuffer(wide, 3, "a\xF0\x9F\x98\x80", 5), 2);  // a surrogate pair is not split
  EXPECT_EQ(std::u16string(wide), u"a");
  // \xFF cannot begin a sequence. It becomes one replacement character and "z" survives: two units
  // and the NUL.
  EXPECT_EQ(Utf8ToWideBuffer(wide, 4, "\xFFz", 2), 3);
  EXPECT_EQ(std::u16string(wide), u"\uFFFDz");
}

}  // namespace
}  // namespace tk
