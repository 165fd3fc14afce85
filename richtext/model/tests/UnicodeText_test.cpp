// Item-text primitives, charset tables, line breaking, measuring and character placement with the fakes,
// caret stepping and the HTML forms of raw Unicode.
#include "richtext/model/UnicodeText.h"

#include <gtest/gtest.h>

#include "richtext/model/CharPlacement.h"
#include "richtext/model/Graphemes.h"
#include "richtext/model/LineBreak.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/TextMeasurer.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

AnsiString Raw(std::u16string_view w) { return WideToRawUnicode(w); }

TEST(ItemTextPrimitives, BothForms) {
  AnsiString ansi = "abcdef";
  EXPECT_EQ(CopyItemText(ansi, 2, 3, 0), "bcd");
  DeleteItemChars(ansi, 2, 2, 0);
  EXPECT_EQ(ansi, "adef");
  InsertItemChars("XY", ansi, 2, 0);
  EXPECT_EQ(ansi, "aXYdef");
  AnsiString raw = Raw(u"a b\u4E2D");
  EXPECT_EQ(GetItemTextLength(raw, rpUnicodeOption), 4);
  EXPECT_EQ(CopyItemText(raw, 3, 2, rpUnicodeOption), Raw(u"b\u4E2D"));
  EXPECT_TRUE(IsItemCharSpace(raw, 2, rpUnicodeOption));
  EXPECT_FALSE(IsItemCharSpace(Raw(u"\u0120"), 1, rpUnicodeOption));  // low byte 32, high byte not 0
  DeleteItemChars(raw, 1, 2, rpUnicodeOption);
  EXPECT_EQ(raw, Raw(u"b\u4E2D"));
  InsertItemChars(Raw(u"z"), raw, 2, rpUnicodeOption);
  EXPECT_EQ(raw, Raw(u"bz\u4E2D"));
  // Out-of-range requests are clamped, never read past the text.
  EXPECT_EQ(CopyItemText("abc", 3, 100, 0), "c");
  EXPECT_EQ(CopyItemText("abc", 9, 1, 0), "");
}

TEST(Charsets, Tables) {
  struct Case {
    Byte Charset;
    Cardinal CodePage, Language;
  };
  const Case cases[] = {{0, 1252, 1033},   {1, 0, 0},         {2, 0, 1024},      {77, 2, 1024},
                        {128, 932, 1041},  {129, 949, 1042},  {130, 1361, 2066}, {134, 936, 2052},
                        {136, 950, 1028},  {161, 1253, 1032}, {162, 1254, 1055}, {163, 1258, 1066},
                        {177, 1255, 1037}, {178, 1256, 0},    {186, 1257, 0},    {204, 1251, 1049},
                        {222, 874, 1054},  {238, 1250, 1024}, {255, 1, 1024},    {99, 0, 1024}};
  for (const Case& c : cases) {
    EXPECT_EQ(CharsetToCodePage(c.Charset), c.CodePage) << int(c.Charset);
    EXPECT_EQ(CharsetToLanguageId(c.Charset), c.Language) << int(c.Charset);
  }
  EXPECT_EQ(LanguageToLocale(2052), 3076u);
  EXPECT_EQ(LanguageToLocale(1033), 1033u);
}

TEST(Conversions, FallbackAndEmpty) {
  EXPECT_EQ(AnsiToRawUnicode("", 1252), "");
  // A code page the system lacks converts in the system ANSI code page.
  EXPECT_EQ(AnsiToRawUnicode("a\xE9", 55555), AnsiToRawUnicode("a\xE9", 0));
  EXPECT_EQ(AnsiToUTF8("\xE9", 1252), "\xC3\xA9");
  WideString bom = u"\xFFFE\x6100\x6200";
  WideChar* p = bom.data();
  size_t n = bom.size();
  SkipUnicodeBOM(p, n);
  EXPECT_EQ(WideString(p, n), u"ab");
}

TEST(LineBreak, PairTableExamples) {
  using enum TRPLineBreakClass;
  struct Case {
    const char* Name;
    WideChar Before, After;
    Byte Want;
  };
  const Case cases[] = {
      {"IdeographIdeograph", 0x4E2D, 0x6587, 0}, {"LetterPercent", u'a', u'%', 0},
      {"DigitPercent", u'5', u'%', 1},           {"ClosingIdeograph", u')', 0x4E2D, 0},
      {"OpeningLetter", u'(', u'a', 2},          {"OpeningCombining", u'(', 0x0301, 1},
      {"LetterLetter", u'a', u'b', 1},           {"ZeroWidthSpaceBefore", 0x200B, u'a', 0},
      {"HyphenLetter", u'-', u'a', 0},           {"LetterClosing", u'a', u')', 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetLineBreakPair(GetLineBreakClass(c.Before), GetLineBreakClass(c.After)), c.Want) << c.Name;
  EXPECT_EQ(GetLineBreakClass(u' '), AL);
  EXPECT_EQ(GetLineBreakClass(0x3042), ID);
  EXPECT_EQ(GetLineBreakClass(0x3041), NS);
  EXPECT_EQ(GetLineBreakClass(0xFFFB), CM);
  EXPECT_EQ(GetLineBreakClass(0xFFFC), AL);
}

TEST(LineBreak, SearchTable) {
  struct Case {
    const char* Name;
    std::u16string Run;
    int Index;
    bool IsLast;
    int Want;
  };
  const Case cases[] = {
      {"BreakAtSpaceBeforeLastWord", u"ab cd", 4, true, 2},
      {"TwoIdeographs", u"\u4E2D\u6587", 1, false, 0},
      {"NoCandidate", u"abcd", 3, false, -1},
      {"TrailingSpaceLastStartsEarlier", u"a ", 1, true, -1},
      {"SpacesSkippedWhenPairing", u"a  (b", 4, false, 2},
      {"OpeningNeverBreaks", u"(abc", 2, false, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindUnicodeLineBreak(c.Run, c.Index, c.IsLast), c.Want) << c.Name;
}

TEST(Measuring, ZeroWidthCharactersMeasureAsNothing) {
  TRPFixedWidthMeasurer m(10);
  m.Widths[kZeroWidthSpace] = 7;
  const AnsiString text = Raw(u"a\u200Bb");
  EXPECT_EQ(GetItemTextWidth(text, m, rpUnicodeOption), 20);
  Longint pos[3] = {};
  TRPTextSize size;
  const int fit = MeasureTextFit(m, text, size, rpUnicodeOption, pos, 20);
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(pos[2], 20);  // b ends where it ends in "ab"
  EXPECT_EQ(pos[1], 10);
  EXPECT_EQ(MeasureItemTextFit(m, text, 15, rpUnicodeOption, nullptr), 2);
  EXPECT_EQ(MeasureItemTextFit(m, "abcd", 25, 0, nullptr), 2);
  EXPECT_EQ(MeasureItemTextFit(m, "", 25, 0, nullptr), 0);
}

// Plays back a fixed placement: a right-to-left run "abc" shown as c b a after a left-to-right "x".
class TScriptedPlacer : public IRPCharPlacer {
 public:
  TRPCharPlacement Result;
  bool Ligates = false;
  int Calls = 0;
  bool Place(std::string_view, bool, bool, TRPCharPlacement& r) override {
    ++Calls;
    r = Result;
    return true;
  }
  bool FontLigates() override { return Ligates; }
};

TEST(CharPlacement, PositionsOfMixedRun) {
  TScriptedPlacer p;
  // Logical x a b c; visual x c b a.
  p.Result.Order = {0, 3, 2, 1};
  p.Result.Dx = {10, 10, 10, 10};
  p.Result.Class = {1, 2, 2, 2};
  p.Result.Width = 40;
  p.Result.Height = 16;
  std::vector<Longint> pos;
  ASSERT_TRUE(GetCharPositions(p, "xabc", pos, 0, 41));
  EXPECT_EQ(p.Calls, 1);  // ANSI text without ligatures is placed once
  const std::vector<Longint> want = {0, 11, 30, 20, 10};
  EXPECT_EQ(pos, want);
  Longint left = 0, right = 0;
  ASSERT_TRUE(GetCharRangeBounds(p, "xabc", 2, 2, 0, 40, left, right));
  EXPECT_EQ(left, 11);
  EXPECT_EQ(right, 20);
  EXPECT_FALSE(GetCharPositions(p, "xabc", pos, 0, 42));  // two pixels off: the caller measures itself
  p.Result.Height = 0;
  EXPECT_FALSE(GetCharPositions(p, "xabc", pos, 0, 40));
}

TEST(CharPlacement, SpecialCharacterSignsInVisualOrder) {
  // Logical "a", space, "b", no-break space; shown reversed: NBSP b space a, cells 9, 8, 6, 7 wide.
  TRPCharPlacement placed;
  placed.Order = {3, 2, 1, 0};
  placed.Dx = {9, 8, 6, 7};
  const AnsiString text = "a b\xA0";
  using S = TRPSpecialCharSign;
  const struct {
    const char* Name;
    Byte Visible;
    Longint Extra;
    std::vector<S> Want;
  } cases[] = {
      // Dot 3 wide centred in the 6-pixel space cell at 100+9+8: 117 + 2 (1.5 rounded up); degree 4 wide in
      // the 9-pixel cell at 100: 100 + 3 (2.5 rounded up).
      {"both", 1 | 2, 0, {S{103, u'\u00B0'}, S{119, u'\u00B7'}}},
      {"spaces only", 1, 0, {S{119, u'\u00B7'}}},
      {"no-break spaces only", 2, 0, {S{103, u'\u00B0'}}},
      {"character extra widens each cell's step", 1 | 2, 2, {S{103, u'\u00B0'}, S{123, u'\u00B7'}}},
      {"none", 4 | 8, 0, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlaceSpecialCharSigns(text, 0, placed, 100, c.Extra, c.Visible, 3, 4), c.Want) << c.Name;
  // The same text stored as UTF-16.
  const AnsiString raw("a\0 \0b\0\xA0\0", 8);
  EXPECT_EQ(PlaceSpecialCharSigns(raw, rpUnicodeOption, placed, 100, 0, 3, 3, 4).size(), 2u);
  placed.Dx.pop_back();  // a placement shorter than the text shows nothing
  EXPECT_TRUE(PlaceSpecialCharSigns(text, 0, placed, 100, 0, 3, 3, 4).empty());
}

TEST(Graphemes, PairsAndMarksAreOneStep) {
  const std::u16string s = u"a\u0301b\U0001F600\u200Dc";
  EXPECT_EQ(NextGraphemeBoundary(s, 0), 2u);
  EXPECT_EQ(NextGraphemeBoundary(s, 2), 3u);
  EXPECT_EQ(NextGraphemeBoundary(s, 3), 6u);  // pair and joiner
  EXPECT_EQ(NextGraphemeBoundary(s, 6), 7u);
  EXPECT_EQ(NextGraphemeBoundary(s, 7), 7u);
  EXPECT_EQ(PrevGraphemeBoundary(s, 7), 6u);
  EXPECT_EQ(PrevGraphemeBoundary(s, 6), 3u);
  EXPECT_EQ(PrevGraphemeBoundary(s, 5), 3u);  // from inside a pair
  EXPECT_EQ(PrevGraphemeBoundary(s, 2), 0u);
  EXPECT_EQ(PrevGraphemeBoundary(s, 0), 0u);
  const std::u16string lone = u"\xDC00x";  // a lone low surrogate is a character of its own
  EXPECT_EQ(NextGraphemeBoundary(lone, 0), 1u);
  EXPECT_EQ(PrevGraphemeBoundary(lone, 1), 0u);
}

TEST(HtmlForms, EntitiesAndUtf8) {
  EXPECT_EQ(RawUnicodeToHtmlEntities(Raw(u" a  b "), false), "&nbsp;a &nbsp;b&nbsp;");
  EXPECT_EQ(RawUnicodeToHtmlEntities(Raw(u"\u00E9\u00A0<"), false), "&#233;&nbsp;&lt;");
  EXPECT_EQ(RawUnicodeToHtmlEntities(Raw(u"<a>"), true), "<a>");
  EXPECT_EQ(RawUnicodeToUTF8Html(Raw(u"<&>\u00E9"), false), "&lt;&amp;&gt;\xC3\xA9");
  EXPECT_EQ(RawUnicodeToUTF8Html(Raw(u"<&> \u00E9"), true), "<&> \xC3\xA9");
}

TEST(DisplayForm, SoftHyphensAndAllCaps) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TFontInfo* style = sheet->TextStyles()->GetItem(0);
  style->Unicode = true;
  const AnsiString text = Raw(u"ab\u00ADcd\u00AD");
  EXPECT_EQ(PrepareItemTextForDisplay(text, *style, /*atLineEnd=*/false, /*showSpecial=*/false,
                                      /*removeZeroWidth=*/true),
            Raw(u"abcd"));
  EXPECT_EQ(PrepareItemTextForDisplay(text, *style, /*atLineEnd=*/true, /*showSpecial=*/false,
                                      /*removeZeroWidth=*/true),
            Raw(u"abcd\u00AD"));
  EXPECT_EQ(PrepareItemTextForDisplay(text, *style, /*atLineEnd=*/false, /*showSpecial=*/true,
                                      /*removeZeroWidth=*/true),
            Raw(u"ab\u00ACcd\u00AC"));
  style->StyleEx.Include(rpfsAllCaps);
  EXPECT_EQ(PrepareItemTextForDisplay(Raw(u"ab"), *style, /*atLineEnd=*/false, /*showSpecial=*/false,
                                      /*removeZeroWidth=*/false),
            Raw(u"AB"));
  style->Unicode = false;
  EXPECT_EQ(PrepareItemTextForDisplay("ab", *style, /*atLineEnd=*/false, /*showSpecial=*/false,
                                      /*removeZeroWidth=*/false),
            "AB");
}

}  // namespace
}  // namespace tk
