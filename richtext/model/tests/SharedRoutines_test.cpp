// The shared routines: string tools, HTML and RTF escaping, colours, link recognition, scaling.
#include "richtext/model/SharedRoutines.h"

#include <gtest/gtest.h>

#include "richtext/model/ListStyle.h"
#include "richtext/model/ScreenAndDevice.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/Rect.h"
#include "toolkit/rtl/StringStream.h"

namespace tk {
namespace {

struct TextCase {
  const char* Name;
  AnsiString Got, Want;
};

void ExpectAll(std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) EXPECT_EQ(c.Got, c.Want) << c.Name;
}

TEST(SharedRoutines, HtmlEscaping) {
  ExpectAll({
      {"ThreeBlanks", EscapeHtmlText("a   b", false), "a&nbsp;&nbsp; b"},
      {"AmpersandOnce", EscapeHtmlText("a&b", false), "a&amp;b"},
      {"AngleBrackets", EscapeHtmlText("<p>", false), "&lt;p&gt;"},
      {"HtmlCodeUnchanged", EscapeHtmlText("<b> &", true), "<b> &"},
      {"SymbolAlpha", SymbolTextToHtmlEntities("a"), "&alpha;"},
      {"SymbolLess", SymbolTextToHtmlEntities("<"), "<"},
      {"SymbolEmpty", SymbolTextToHtmlEntities("\x80"), ""},
      {"SymbolPrivateUse", SymbolUnicodeToHtmlEntities(WideToRawUnicode(u"\xF061")), "&alpha;"},
      {"XhtmlBool", MakeHtmlBoolAttribute("noshade", rphsoXhtml), "noshade=\"noshade\""},
      {"HtmlBool", MakeHtmlBoolAttribute("noshade", 0), "noshade"},
      {"XhtmlNumber", MakeHtmlNumber(3, rphsoXhtml), "\"3\""},
      {"XhtmlValueQuotedOnce", MakeHtmlValue("\"x\"", rphsoXhtml), "\"x\""},
      {"HintHtml", MakeHintAttribute(1, "say \"hi\""), "title=\"say 'hi'\""},
      {"HintHtmlMarkup", MakeHintAttribute(1, "a<b>&c"), "title=\"a&lt;b&gt;&amp;c\""},
      {"HintRtf", MakeHintAttribute(2, "a{b}"), "\\o \"a_b_\""},
      {"HintEmpty", MakeHintAttribute(1, ""), ""},
      {"CharsetName", GetHtmlCharsetName(204), "Windows-1251"},
      {"CharsetNameDefault", GetHtmlCharsetName(1), ""},
      {"HtmlPath", FileNameToHtmlPath("a\\b\\c.png", 0, 0), "a/b/c.png"},
      {"CssPlain", EscapeCssString("img/a b.png"), "img/a b.png"},
      {"CssEndsNoString", EscapeCssString("a');x('\\"), "a\\'\\);x\\(\\'\\\\"},
      {"CssEndsNoAttribute", EscapeCssString("\" onload=x"), "\\22  onload=x"},
      {"CssEndsNoElement", EscapeCssString("</style>&"), "\\3c /style\\3e \\26 "},
      {"CssLineEnd", EscapeCssString("a\nb"), "a\\a b"},
  });
  const int sizes[][2] = {{8, 1}, {10, 2}, {12, 3}, {14, 4}, {18, 5}, {24, 6}, {25, 7}};
  for (const auto& s : sizes) EXPECT_EQ(GetHtmlFontSize(s[0]), s[1]) << s[0];
}

TEST(SharedRoutines, RtfEscaping) {
  ExpectAll({
      {"BraceAndBackslash", MakeRtfText("{a\\b}", 1252, false, false), "\\{a\\\\b\\}"},
      {"EightBit", MakeRtfText("\xE9", 1252, false, false), "\\'e9"},
      {"NamedBullet", MakeRtfText("\x95", 1252, false, true), "\\bullet "},
      {"NamedNbsp", MakeRtfText("\xA0", 1252, false, true), "\\~"},
      {"UnnamedBullet", MakeRtfText("\x95", 1252, false, false), "\\'95"},
      {"RtfCodeKeepsBraces", MakeRtfText("{\\b}\t", 1252, true, false), "{\\b}\\'09"},
      // A double-byte character goes whole, its trail byte never escaped as a character of its own:
      // Shift-JIS "ソ" (83 5C), "本" (96 7B) and "マ" (83 7D) between ASCII, a lone lead byte at the end.
      {"ShiftJisTrailBackslash", MakeRtfText("a\x83\\b\x96{\x83}\\\x83", 932, false, false),
       "a\\'83\\'5cb\\'96\\'7b\\'83\\'7d\\\\\\'83"},
      {"ShiftJisKatakanaIsOneByte", MakeRtfText("\xB1\\", 932, false, false), "\\'b1\\\\"},
      {"GbkTrailBrace", MakeRtfText("\xC4{\xA5\\", 936, false, false), "\\'c4\\'7b\\'a5\\'5c"},
      {"Big5InRtfCode", MakeRtfText("\xA5\\{\\b}", 950, true, false), "\\'a5\\'5c{\\b}"},
      {"FieldArgumentBackslash", MakeRtfFieldArgument("\\"), "\\\\\\\\"},
      {"FieldArgumentBrace", MakeRtfFieldArgument("{"), "\\{"},
      {"FieldArgumentBraceAfterBackslash", MakeRtfFieldArgument("\\}"), "\\\\\\\\\\}"},
      {"Quoted", MakeRtfQuotedText("a\\{b}", 1252), "a__b_"},
      {"Bookmark", MakeRtfBookmarkName("a b-c1\xE9\xD7", 1252), "a_b_c1\\'e9_"},
      {"FontName", MakeRtfFontName("Evil}{\\b;x\x01\xE9", 1252), "Evil\\}\\{\\\\bx\\'e9"},
      // Names go a whole character at a time too: the trail byte of "ソ" (83 5C), "本" (96 7B), "マ" (83 7D)
      // or of GBK C4 7B is neither escaped, replaced nor dropped alone; a backslash or ";" of its own is.
      {"FontNameShiftJis", MakeRtfFontName("\x83\\;\x96{\\", 932), "\\'83\\'5c\\'96\\'7b\\\\"},
      {"QuotedShiftJis", MakeRtfQuotedText("\x83}\x96{\\", 932), "\\'83\\'7d\\'96\\'7b_"},
      {"QuotedGbk", MakeRtfQuotedText("\xC4{}", 936), "\\'c4\\'7b_"},
      // "日本" (93 FA 96 7B) keeps both its letters.
      {"BookmarkShiftJis", MakeRtfBookmarkName("\x93\xFA\x96{ 1", 932), "\\'93\\'fa\\'96\\'7b_1"},
  });
#ifdef _WIN32
  // A bookmark's letters are those of the file's code page: in 1251 "Чёрный №1" keeps Ч (D7) and ё (B8),
  // which 1252 reads as signs; the numero sign (B9), a superscript one in 1252, is no letter in either.
  EXPECT_EQ(MakeRtfBookmarkName("\xD7\xB8\xF0\xED\xFB\xE9 \xB9\x31", 1251),
            "\\'d7\\'b8\\'f0\\'ed\\'fb\\'e9__1");
  EXPECT_EQ(MakeRtfBookmarkName("\xD7\xB8\xF0\xB9\x31", 1252), "__\\'f0_1");
#endif
}

TEST(SharedRoutines, RtfUnicodeText) {
  auto write = [](std::u16string_view text, Cardinal cp, bool duplicate) {
    TStringStream out("");
    WriteRtfUnicodeText(&out, WideToRawUnicode(text), cp, duplicate, false);
    return out.DataString();
  };
  EXPECT_EQ(write(u"a{\u2014\uFFFD", 1252, false), "a\\{\\emdash \\u-3 ");
  EXPECT_EQ(write(u"\u00E9", 1252, true), "\\u233 \\'e9");
  EXPECT_EQ(write(u"\u2022", 1252, true), "\\u8226 \\bullet ");
#ifdef _WIN32
  // In Shift-JIS 0x95 is a lead byte: the ANSI form of "文" keeps both its bytes, and that of "表" (95 5C)
  // its trail byte as a byte, not as an escaped backslash.
  EXPECT_EQ(write(u"\u6587", 932, true), "\\uc2\\u25991 \\'95\\'b6\\uc1 ");
  EXPECT_EQ(write(u"\u8868", 932, true), "\\uc2\\u-30616 \\'95\\'5c\\uc1 ");
#endif
}

TEST(SharedRoutines, Strings) {
  EXPECT_EQ(ReplaceTabsWithSpaces("a\tb\t", 2), "a  b  ");
  EXPECT_EQ(ReplaceTabsWithSpaces("a\tb", 0), "ab");
  EXPECT_EQ(ReplaceTabsWithSpacesRaw(WideToRawUnicode(u"a\tb"), 1), WideToRawUnicode(u"a b"));
  // A tab byte at an odd offset is half of another character.
  EXPECT_EQ(ReplaceTabsWithSpacesRaw(WideToRawUnicode(u"\u0900"), 3), WideToRawUnicode(u"\u0900"));
  EXPECT_EQ(FindCharInBuffer("abc", 'c', 3), 3);
  EXPECT_EQ(FindCharInBuffer("abc", 'c', 2), 0);
  EXPECT_EQ(FindCharInBuffer(nullptr, 'c', 2), 0);
  AnsiString s = "aaa";
  ReplaceAllStrForward(s, "a", "aa");
  EXPECT_EQ(s, "aaaaaa");
  s = "a  b";
  ReplaceAllStr(s, "  ", " ");
  EXPECT_EQ(s, "a b");
  s.clear();
  AppendWithSpace(s, "x");
  AppendWithSpace(s, "");
  AppendWithSpace(s, "y");
  EXPECT_EQ(s, "x y");
  EXPECT_EQ(DecodeUrlEscapes("%41%4a%zz%4"), "AJ%zz%4");
}

TEST(SharedRoutines, Links) {
  struct Case {
    const char* Text;
    bool Url, Email;
  };
  const Case cases[] = {
      {"www.example.com", true, false}, {"www.", false, false},      {"HTTP://x", true, false},
      {"mailto:a", true, false},        {"news:", false, false},     {"x.y@host.org", false, true},
      {"a.b@host", false, false},       {"user@host", false, false}, {"ftp.site", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LooksLikeUrl(c.Text), c.Url) << c.Text;
    EXPECT_EQ(LooksLikeEmail(c.Text), c.Email) << c.Text;
  }
}

TEST(SharedRoutines, Colours) {
  ExpectAll({
      {"Red", ColorToHtml(clRed), "#ff0000"},
      {"WindowTextIsBlack", ColorToHtml(clWindowText), "#000000"},
      {"None", ColorToHtml(clNone), ""},
      {"Quoted", ColorToHtml(RGBToColor(1, 2, 3), true), "\"#010203\""},
      {"CssNone", ColorToCssValue(clNone), "transparent"},
  });
  EXPECT_EQ(ColorToGrayLevel(clWhite), 255);
  EXPECT_EQ(ColorToGrayLevel(clRed), 76);  // 0.3 * 255 = 76.5, halves to even
  EXPECT_EQ(ColorToGray(clNone), clNone);
  EXPECT_EQ(ResolveSystemColor(clBtnFace), RGBToColor(192, 192, 192));
  EXPECT_EQ(ApplyColorModeToText(clWhite, rpcmBlackAndWhite), clWhite);
  EXPECT_EQ(ApplyColorModeToText(clWindow, rpcmBlackAndWhite), clBlack);  // the stored value decides
  EXPECT_EQ(ApplyColorModeToBack(clRed, rpcmBlackAndWhite), clWhite);
  EXPECT_EQ(ApplyColorModeToBack(clNone, rpcmBlackAndWhite), clNone);
  EXPECT_EQ(ApplyColorModeToText(clWindowText, rpcmGrayScale), clBlack);
}

TEST(SharedRoutines, Scaling) {
  TRPScreenAndDevice res{96, 96, 600, 300};
  EXPECT_EQ(ScreenToDeviceX(96, res), 600);
  EXPECT_EQ(ScreenToDeviceY(96, res), 300);
  EXPECT_EQ(DeviceToScreenX(600, res), 96);
  EXPECT_EQ(DeviceToScreenY(301, res), 96);
  EXPECT_FALSE(PtInBounds(10, 0, 0, 0, 10, 10));
  EXPECT_TRUE(PtInBounds(9, 9, 0, 0, 10, 10));
  EXPECT_TRUE(PtInBounds(0x7FFFFFFF, 0, 0x7FFFFFF0, 0, 100, 10));  // no overflow at the edge
  TRect r{600, 300, 1200, 603};
  DeviceRectToScreen(r, res);
  EXPECT_EQ(r, (TRect{96, 96, 192, 193}));
  EXPECT_EQ(GetScreenPixelsPerInch(), 96);
  ScreenPixelsPerInchOverride = 120;
  EXPECT_EQ(GetScreenPixelsPerInch(), 120);
  ScreenPixelsPerInchOverride = 0;
}

TEST(SharedRoutines, MarkerFontHtmlAndCss) {
  TFontInfo text(nullptr);  // Arial 10, window text
  text.Style = {fsBold};
  TRPMarkerFont marker;  // Arial 8
  marker.Style = {fsItalic, fsUnderline};
  marker.Color = clRed;
  EXPECT_EQ(MakeMarkerFontOpenTags(marker, text, true, 0), "<font size=1 color=\"#ff0000\"></b><i><u>");
  EXPECT_EQ(MakeMarkerFontCloseTags(marker, text, true), "</u></i><b></font>");
  marker.Size = 10;
  marker.Color = text.Color;
  marker.Name = "Wingdings";
  marker.Style = text.Style;
  // The face makes the font element only when it counts.
  EXPECT_EQ(MakeMarkerFontOpenTags(marker, text, false, 0), "");
  EXPECT_EQ(MakeMarkerFontCloseTags(marker, text, false), "");
  EXPECT_EQ(MakeMarkerFontOpenTags(marker, text, true, 0), "<font face=\"Wingdings\">");
  EXPECT_EQ(MakeMarkerFontCloseTags(marker, text, true), "</font>");

  EXPECT_EQ(MarkerFontToCss(marker, true),
            "font-weight: bold; font-size: 10pt; font-family: 'Arial Unicode MS', 'Lucida Sans Unicode', "
            "'Arial'; color: #000000;");
  marker.Name = "Tahoma";
  marker.Style = {fsUnderline, fsStrikeOut};
  marker.Size = 0;
  EXPECT_EQ(MarkerFontToCss(marker, false),
            "font-size: 0px; text-decoration: underline line-through; color: #000000;");
  EXPECT_EQ(MarkerFontToCss(TRPMarkerFont(), true), "font-size: 8pt; font-family: 'Arial'; color: #000000;");
}

}  // namespace
}  // namespace tk
