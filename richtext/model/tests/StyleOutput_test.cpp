// Style output and merging: logical fonts, CSS of styles and of the sheet, merge modes, tab positions.
#include <gtest/gtest.h>

#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StringStream.h"

namespace tk {
namespace {

// Starts from stock style sheets, changes a few properties and compares exact results: logical
// font fields, CSS, HTML font tags, merge mappings and tab positions. The CSS helpers write one
// style against a base, where shared properties are left out and a null base brings out the full
// list. The tests rely on the stock contents, six text styles and two paragraph styles, with
// normal text at 0, a bold blue heading at 1 and a link at 4. The caller owns the returned sheet,
// and style pointers taken from it are good only while it lives.
TOwned<TRPStyle> NewSheet() { return Own(Create<TRPStyle>(nullptr)); }

// With multiline each property ends in a line end; without it the properties follow one another on
// one line, each led by a blank.
AnsiString FontCss(TCustomRPFontInfo* s, TCustomRPFontInfo* base, bool multiline) {
  TStringStream out("");
  s->SaveCSSToStream(&out, base, multiline, false);
  return out.DataString();
}

AnsiString ParaCss(TCustomRPParaInfo* s, TCustomRPParaInfo* base, bool ignoreLeftAlignment = false) {
  TStringStream out("");
  s->SaveCSSToStream(&out, base, false, ignoreLeftAlignment, false);
  return out.DataString();
}

TEST(TextStyles, FillLogFont) {
  auto sheet = NewSheet();
  TFontInfo* s = sheet->TextStyles()->GetItem(1);  // Heading: bold
  s->Size = 12;
  s->Charset = 204;
  TRPLogFont lf;
  s->FillLogFont(lf, 96, false);
  // As in a Windows LOGFONT, a negative height asks for the character height rather than the cell
  // height.
  EXPECT_EQ(lf.Height, -16);  // -MulDiv(12, 96, 72)
  EXPECT_EQ(lf.Weight, 700);
  EXPECT_EQ(lf.CharSet, 204);
  EXPECT_STREQ(lf.FaceName, "Arial");
  s->Size = 11;
  s->FillLogFont(lf, 120, false);
  EXPECT_EQ(lf.Height, -18);  // 18.33 rounds to 18
  sheet->TextStyles()->PixelsPerInch = 72;
  s->FillLogFont(lf, 120, false);
  EXPECT_EQ(lf.Height, -18);  // custom resolution only when the caller allows it
  // With the custom resolution allowed, the sheet's 72 replaces the 120 passed in: 11 * 72 / 72 =
  // 11.
  s->FillLogFont(lf, 120, true);
  EXPECT_EQ(lf.Height, -11);
}

TEST(TextStyles, CssTable) {
  auto sheet = NewSheet();
  TFontInfos& t = *sheet->TextStyles();
  TFontInfo* normal = t.GetItem(0);
  TFontInfo* plainCopy = t.Add();
  // Starting from an exact copy means the CSS against the normal style can show only the property
  // changed afterwards.
  plainCopy->Assign(normal);
  TFontInfo* undecoratedLink = t.Add();
  undecoratedLink->Assign(normal);
  // Browsers underline links by themselves, so a link without underline has to say so, although
  // its decoration equals the base's.
  undecoratedLink->Jump = true;
  TFontInfo* sup = t.Add();
  sup->Assign(normal);
  // A positive shift raises the text. In the opposite direction, a plain style over a raised base
  // must write "baseline" to undo what it would inherit.
  sup->VShift = 50;
  struct Case {
    const char* Name;
    AnsiString Got, Want;
  };
  const Case cases[] = {
      {"LinkAgainstNormal", FontCss(t.GetItem(4), normal, true),
       " color: #008000;\r\n text-decoration: underline;\r\n"},
      {"EqualToBaseWritesNothing", FontCss(plainCopy, normal, true), ""},
      {"UndecoratedLinkStatesNone", FontCss(undecoratedLink, normal, true), " text-decoration: none;\r\n"},
      {"InlineStatesTransparent", FontCss(normal, nullptr, false),
       " font-size: 10pt; font-family: 'Arial'; font-style: normal; font-weight: normal; color: #000000;"
       " background-color: transparent; text-decoration: none;"},
      {"SuperscriptAgainstBase", FontCss(sup, normal, false), " vertical-align: super;"},
      {"BackToBaseline", FontCss(normal, sup, false), " vertical-align: baseline;"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want) << c.Name;
}

TEST(ParaStyles, CssTable) {
  auto sheet = NewSheet();
  TParaInfos& p = *sheet->ParaStyles();
  TParaInfo* def = p.GetItem(0);
  TParaInfo* spaced = p.Add();
  // Line spacing is a percentage written as a factor with two decimals: 105 gives 1.05 and 200
  // gives 2.00.
  spaced->LineSpacing = 105;
  TParaInfo* dbl = p.Add();
  dbl->Border.Style = rpbDouble;
  dbl->Border.Color = clRed;
  TParaInfo* noColorBorder = p.Add();
  noColorBorder->Border.Style = rpbSingle;
  // A border style without a colour counts as no border, so this style writes nothing against the
  // default.
  noColorBorder->Border.Color = clNone;
  TParaInfo* padded = p.Add();
  padded->Background.Color = clYellow;
  // The left padding comes from the background's offset of 5, not the border's 2. The margin is
  // the indent less that padding, 20 - 5 = 15, so the two together still make up the indent.
  padded->Background.BorderOffsets.Left = 5;
  padded->Border.Style = rpbSingle;
  padded->Border.BorderOffsets.Left = 2;
  padded->LeftIndent = 20;
  struct Case {
    const char* Name;
    AnsiString Got, Want;
  };
  const Case cases[] = {
      {"DefaultWithoutBase", ParaCss(def, nullptr),
       " text-align: left; text-indent: 0px; padding: 0px 0px 0px 0px; margin: 0px 0px 0px 0px;"},
      {"IgnoreLeftAlignment", ParaCss(def, nullptr, true),
       " text-indent: 0px; padding: 0px 0px 0px 0px; margin: 0px 0px 0px 0px;"},
      {"LineHeight", ParaCss(spaced, def), " line-height: 1.05;"},
      {"DoubleBorder", ParaCss(dbl, def), " border-color: #ff0000; border-style: double; border-width: 2px;"},
      {"BorderWithoutColorIsNone", ParaCss(noColorBorder, def), ""},
      {"PaddingFromBackground", ParaCss(padded, def),
       " border-color: #000000; border-style: solid; border-width: 1px; background: #ffff00;"
       " padding: 0px 0px 0px 5px; margin: 0px 0px 0px 15px;"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want) << c.Name;
  spaced->LineSpacing = 200;
  EXPECT_EQ(ParaCss(spaced, def), " line-height: 2.00;");
}

TEST(StyleSheet, Css) {
  auto sheet = NewSheet();
  TStringStream out("");
  sheet->SaveCSSToStream(&out, 0);
  const AnsiString css = out.DataString();
  // Comparing the position with 0 also proves that nothing comes before this text in the output.
  EXPECT_EQ(css.find("/* ========== Text Styles ========== */\r\nhr { color: #000000}\r\nbody, table /* "
                     "Normal text */\r\n{"),
            0u);
  EXPECT_NE(
      css.find(
          "a.rpts4, span.rpts4 /* Jump 1 */\r\n{\r\n color: #008000;\r\n text-decoration: underline;\r\n}"),
      AnsiString::npos);
  EXPECT_EQ(css.find(":hover"), AnsiString::npos);
  // Style 0 is written for the elements themselves, so that untagged content gets it.
  // CssNoDefaultStyles turns it into the classes rpts0 and rpps0, leaving a host page's own
  // elements alone.
  EXPECT_NE(css.find("p,ul,ol /* Paragraph Style */\r\n{\r\n text-align: left;"), AnsiString::npos);
  EXPECT_NE(css.find(".rpps1 /* Centered */\r\n{\r\n text-align: center;\r\n}"), AnsiString::npos);
  TStringStream bare("");
  sheet->SaveCSSToStream(&bare, CssNoDefaultStyles);
  EXPECT_NE(bare.DataString().find("span.rpts0 /* Normal text */"), AnsiString::npos);
  EXPECT_NE(bare.DataString().find(".rpps0 /* Paragraph Style */"), AnsiString::npos);
}

TEST(StyleSheet, MergeModes) {
  auto sheet = NewSheet();
  auto foreign = NewSheet();
  // Indexed by the foreign style's number, each entry gives the number of the style that stands
  // for it in the target sheet.
  TRPIntegerList mapping;
  // Mode 0 of the sheet's own styles into itself: identity, nothing appended.
  sheet->TextStyles()->MergeWith(foreign->TextStyles(), 0, &mapping, nullptr);
  ASSERT_EQ(mapping.Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mapping[i], i);
  EXPECT_EQ(sheet->TextStyles()->Count(), 6);
  // Mode 0 with a new style: appended, its references remapped, Standard cleared.
  TFontInfo* extra = foreign->TextStyles()->Add();
  extra->Size = 30;
  extra->NextStyleNo = 6;
  extra->BaseStyleNo = 1;
  // The move pushes the other foreign styles up by one, so base number 1 now means normal text and
  // the heading is number 2. The appended copy must hold the target's number for that base, not
  // the foreign one.
  extra->SetIndex(0);  // the new style comes first in the foreign sheet
  sheet->TextStyles()->MergeWith(foreign->TextStyles(), 0, &mapping, nullptr);
  ASSERT_EQ(sheet->TextStyles()->Count(), 7);
  TFontInfo* appended = sheet->TextStyles()->GetItem(6);
  EXPECT_EQ(mapping[0], 6);
  EXPECT_FALSE(appended->Standard);
  EXPECT_EQ(appended->BaseStyleNo, mapping[1]);
  // Mode 2 appends everything.
  TRPIntegerList all;
  // The paragraph merge is handed the text styles' mapping, so the text styles have to be merged
  // first. Equal styles are not matched in this mode: 2 + 2 gives 4, and the foreign ones land at
  // 2 and 3.
  sheet->ParaStyles()->MergeWith(foreign->ParaStyles(), 2, &all, &mapping);
  EXPECT_EQ(sheet->ParaStyles()->Count(), 4);
  EXPECT_EQ(all[0], 2);
  EXPECT_EQ(all[1], 3);
  // Mode 1 picks the closest; a link with no links left still finds the best of all.
  auto target = NewSheet();
  // Deleting from the end keeps number 4 valid for the second call.
  target->TextStyles()->Delete(5);
  target->TextStyles()->Delete(4);
  TRPIntegerList closest;
  target->TextStyles()->MergeWith(foreign->TextStyles(), 1, &closest, nullptr);
  // Mode 1 maps without adding, so the count stays at the four styles left.
  EXPECT_EQ(target->TextStyles()->Count(), 4);
  EXPECT_EQ(closest[2], 1);  // Heading
  EXPECT_GE(closest[5], 0);
}

TEST(StyleSheet, NextTabWithoutStops) {
  auto sheet = NewSheet();
  TRPScreenAndDevice res;
  Longint pos = 0;
  AnsiString leader;
  // Set to something other than the expected value, to prove that the call writes it.
  TRPTabAlign align = rptaRight;
  // Without stops of its own the paragraph uses a grid of 48 here. The next stop lies strictly
  // beyond the start: 50 leads to 96, while 96 itself leads on to 144.
  sheet->GetNextTab(0, 50, res, pos, leader, align, rpbdUnspecified, 0, 0);
  EXPECT_EQ(pos, 96);
  EXPECT_EQ(align, rptaLeft);
  sheet->GetNextTab(0, 96, res, pos, leader, align, rpbdUnspecified, 0, 0);
  EXPECT_EQ(pos, 144);
  TRPTabInfo* stop = sheet->ParaStyles()->GetItem(0)->Tabs.Add();
  stop->SetPosition(70);
  stop->Align = rptaCenter;
  stop->Leader = ".";
  sheet->GetNextTab(0, 50, res, pos, leader, align, rpbdUnspecified, 0, 0);
  // A stop of the paragraph's own at 70 comes before the grid's 96 and brings its alignment and
  // leader with it.
  EXPECT_EQ(pos, 70);
  EXPECT_EQ(align, rptaCenter);
  EXPECT_EQ(leader, ".");
  sheet->GetNextTab(0, 10, res, pos, leader, align, rpbdUnspecified, 30, 0);
  EXPECT_EQ(pos, 30);  // the left indent comes first
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST(HtmlFontTags, AgainstParagraphStyle) {
  auto sheet = NewSheet();
  TFontInfo* normal = sheet->TextStyles()->GetItem(0);
  TFontInfo* heading = sheet->TextStyles()->GetItem(1);  // bold, blue
  // A negative shift lowers the text, hence the sub element.
  heading->VShift = -30;
  EXPECT_EQ(MakeHtmlFontOpenTags(*heading, normal, true, 0), "<font color=\"#0000ff\"><b><sub>");
  EXPECT_EQ(MakeHtmlFontCloseTags(*heading, normal, true), "</sub></b></font>");
  // Normal text inside a bold paragraph style closes the surrounding bold element first, and its
  // closing tags open it again, so the text that follows is bold as before.
  EXPECT_EQ(MakeHtmlFontOpenTags(*normal, heading, true, rphsoXhtml), "<font color=\"#000000\"></b>");
  EXPECT_EQ(MakeHtmlFontCloseTags(*normal, heading, true), "<b></font>");
  EXPECT_EQ(MakeHtmlFontOpenTags(*normal, normal, true, 0), "");
  EXPECT_EQ(MakeHtmlFontCloseTags(*normal, normal, true), "");
  // Without a base style every font attribute is written; 10 points become HTML size 2, quoted
  // because of the XHTML option.
  EXPECT_EQ(MakeHtmlFontOpenTags(*heading, nullptr, false, rphsoXhtml),
            "<font size=\"2\" color=\"#0000ff\" face=\"Arial\"><b><sub>");
}

}  // namespace
}  // namespace tk
