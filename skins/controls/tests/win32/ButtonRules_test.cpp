// The arithmetic of the button-family handlers as tables: states, glyph names and places, caption and
// glyph rectangles, group-box captions and link texts.
#include "skins/controls/win32/ButtonRules.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

TEST(ButtonRules, PushButtonStateInOrderOfPrecedence) {
  struct Row {
    const char* name;
    TPushButtonFacts facts;
    int state;
  };
  // The first fact decides alone: with it set the result is 2, although the second is false in
  // that row. With the first clear, a false second fact gives 0 even when the last two are both
  // set, and only then does either of those two give 1.
  const Row rows[] = {
      {"normal", {false, true, false, false}, 0},
      {"pressed beats everything", {true, false, true, true}, 2},
      {"disabled is never hot", {false, false, true, true}, 0},
      {"focused or hot control", {false, true, true, false}, 1},
      {"default button", {false, true, false, true}, 1},
  };
  ForEachRow(rows, [](const Row& r) { EXPECT_EQ(PushButtonState(r.facts), r.state); });
}

TEST(ButtonRules, DefaultButtonIsReadByTypeOrBitOne) {
  EXPECT_TRUE(IsDefaultPushButton(BS_DEFPUSHBUTTON, true));
  // BS_DEFPUSHBUTTON is 1 and BS_CHECKBOX is 2, so together they make 3, the type BS_AUTOCHECKBOX.
  // Bit one is set, yet a comparison of the whole type must answer no.
  EXPECT_FALSE(IsDefaultPushButton(BS_DEFPUSHBUTTON | BS_CHECKBOX, true)) << "the type, not the bit";
  // BS_MULTILINE lies outside the low type bits, so adding it leaves bit one readable.
  EXPECT_TRUE(IsDefaultPushButton(BS_DEFPUSHBUTTON | BS_MULTILINE, false))
      << "a foreign button reads the bit";
  EXPECT_FALSE(IsDefaultPushButton(BS_PUSHBUTTON, false));
}

TEST(ButtonRules, CheckGlyphNamesAndStates) {
  struct Row {
    const char* name;
    LONG_PTR style;
    LRESULT buttonState;
    const char* glyph;
  };
  // Style flags must not disturb the choice of glyph: BS_LEFTTEXT added to an auto radio still
  // gives a radio name. The check state is a set of bits, and indeterminate is tested first, so 2
  // | 1 gives the grey glyph and not the checked one.
  const Row rows[] = {
      {"unchecked box", BS_AUTOCHECKBOX, 0, "BOXUNCHECKED"},
      {"checked box", BS_CHECKBOX, BST_CHECKED, "BOXCHECKED"},
      {"indeterminate three-state box", BS_AUTO3STATE, BST_INDETERMINATE, "BOXGRAYED"},
      {"indeterminate beats checked", BS_3STATE, BST_INDETERMINATE | BST_CHECKED, "BOXGRAYED"},
      {"unchecked radio", BS_RADIOBUTTON, 0, "RADIOUNCHECKED"},
      {"checked auto radio", BS_AUTORADIOBUTTON | BS_LEFTTEXT, BST_CHECKED, "RADIOCHECKED"},
      {"indeterminate radio draws the box's grey glyph", BS_AUTORADIOBUTTON, BST_INDETERMINATE, "BOXGRAYED"},
      {"a push-like type draws box glyphs", BS_PUSHBOX, BST_CHECKED, "BOXCHECKED"},
  };
  ForEachRow(rows,
             [](const Row& r) { EXPECT_EQ(CheckGlyphName(r.style, CheckStateOf(r.buttonState)), r.glyph); });

  // The check mark selects the glyph's name, not its image: BST_CHECKED alone leaves image 0. A
  // push gives 2 ahead of everything else, while either the focus bit or the second argument is
  // enough for 1.
  EXPECT_EQ(CheckGlyphImageState(BST_PUSHED | BST_FOCUS, true), 2);
  EXPECT_EQ(CheckGlyphImageState(BST_FOCUS, false), 1);
  EXPECT_EQ(CheckGlyphImageState(BST_CHECKED, true), 1);
  EXPECT_EQ(CheckGlyphImageState(BST_CHECKED, false), 0);
}

TEST(ButtonRules, LeftTextPutsTheGlyphRightAndTheTextAtTwo) {
  const TPoint window{100, 21};
  const TSize glyph{16, 16}, text{40, 13};
  // The glyph is centred vertically with the half pixel dropped, (21 - 16) / 2 = 2. With
  // BS_LEFTTEXT it ends at the window's right edge, 100 - 16 = 84.
  EXPECT_EQ(CheckGlyphPos(window, glyph, BS_AUTOCHECKBOX), (TPoint{0, 2}));
  EXPECT_EQ(CheckGlyphPos(window, glyph, BS_AUTOCHECKBOX | BS_LEFTTEXT), (TPoint{84, 2}));

  struct Row {
    const char* name;
    LONG_PTR style, exStyle;
    TRect rect;
    UINT flags;
  };
  // The text starts 4 pixels after the 16-pixel glyph, at x = 20, and its centred top (21 - 13) /
  // 2 = 4 is raised to 3. With left text the top stays 4. Read right to left, the rectangle keeps
  // its width of 40 but ends at 78, 6 pixels before the glyph at 84.
  const Row rows[] = {
      {"beside the glyph, a pixel up", BS_AUTOCHECKBOX, 0, Rect(20, 3, 60, 16), DT_SINGLELINE},
      {"multi-line also a pixel left", BS_AUTOCHECKBOX | BS_MULTILINE, 0, Rect(19, 3, 59, 16), DT_WORDBREAK},
      {"left text from x = 2", BS_AUTOCHECKBOX | BS_LEFTTEXT, 0, Rect(2, 4, 42, 17), DT_SINGLELINE},
      {"left text read right to left", BS_AUTOCHECKBOX | BS_LEFTTEXT, WS_EX_RTLREADING, Rect(38, 4, 78, 17),
       DT_SINGLELINE | DT_RTLREADING | DT_RIGHT},
  };
  ForEachRow(rows, [&](const Row& r) {
    const TCheckTextPlace place = CheckTextPlace(window, text, glyph.cx, r.style, r.exStyle);
    EXPECT_EQ(place.Rect, r.rect);
    EXPECT_EQ(place.Flags, r.flags);
  });
  // Centring 30 pixels of text in a height of 10 would give a top of -10, which is held at 0.
  EXPECT_EQ(CheckTextPlace({100, 10}, {40, 30}, 16, BS_LEFTTEXT, 0).Rect.Top, 0) << "never above the window";
}

TEST(ButtonRules, CaptionRectangleIsCentredAndShiftsWhenPushed) {
  const TRect normal = ButtonCaptionRect({75, 25}, {30, 13}, false);
  // The rectangle is 4 pixels wider than the text, 34 for 30, and leaves 21 pixels on its left and
  // 20 on its right. Its height is the text's own, from (25 - 13) / 2 = 6 to 19.
  EXPECT_EQ(normal, Rect(21, 6, 55, 19));
  TRect pushed = ButtonCaptionRect({75, 25}, {30, 13}, true);
  // Taking back one pixel each way must restore the normal rectangle exactly, so a push moves the
  // caption without resizing it.
  OffsetRect(pushed, -1, -1);
  EXPECT_EQ(pushed, normal);

  // With the first argument true the result is 0 whatever room there is. Otherwise a glyph takes
  // its width away, 75 - 16 = 59, while without one the limit is 76, a pixel more than the window.
  // A glyph wider than the window gives 0, not 10 - 16 = -6.
  EXPECT_EQ(ButtonMaxTextWidth(true, 75, 16), 0);
  EXPECT_EQ(ButtonMaxTextWidth(false, 75, 0), 76);
  EXPECT_EQ(ButtonMaxTextWidth(false, 75, 16), 59);
  EXPECT_EQ(ButtonMaxTextWidth(false, 10, 16), 0);
}

TEST(ButtonRules, BitButtonGlyphPlaces) {
  const TPoint window{81, 41};
  const TSize glyph{16, 16}, caption{30, 13};
  struct Row {
    const char* name;
    TButtonLayout layout;
    bool hasCaption, pushed;
    TRect rect;
  };
  // Glyph, spacing and caption are centred as one block. Side by side they take 16 + 4 + 30 = 50,
  // so the block starts at (81 - 50) / 2 = 15 and a right-hand glyph at 15 + 30 + 4 = 49. Stacked
  // they take 33 and start at 4. Without a caption only the spacing goes: the text height passed
  // in still counts, (41 - 16 - 13) / 2 = 6.
  const Row rows[] = {
      {"left", blGlyphLeft, true, false, Rect(15, 12, 31, 28)},
      {"right", blGlyphRight, true, false, Rect(49, 12, 65, 28)},
      {"top: one pixel right of the exact centre", blGlyphTop, true, false, Rect(33, 4, 49, 20)},
      {"bottom", blGlyphBottom, true, false, Rect(33, 21, 49, 37)},
      {"no spacing without caption", blGlyphTop, false, false, Rect(33, 6, 49, 22)},
      {"pushed moves right and down", blGlyphLeft, true, true, Rect(16, 13, 32, 29)},
  };
  ForEachRow(rows, [&](const Row& r) {
    EXPECT_EQ(BitBtnGlyphRect(r.layout, window, glyph, caption, 4, r.hasCaption, r.pushed), r.rect);
  });
  // With an even slack the exact centre is (w - gw) / 2: the glyph stands one pixel right of it.
  EXPECT_EQ(BitBtnGlyphRect(blGlyphTop, {80, 40}, glyph, caption, 4, true, false).Left, 33);
}

TEST(ButtonRules, GroupBoxCaptionRectangle) {
  struct Row {
    const char* name;
    int width;
    TSize text;
    bool rightToLeft, hasCaption;
    TRect rect;
  };
  // The rectangle is 8 pixels wider and 2 higher than the text: 6 + 50 + 8 = 64 and 13 + 2 = 15.
  // The minimum of 4 applies to the text height before those 2 are added, hence 6. Right to left
  // mirrors it: it ends at 200 - 6 = 194 and starts at 200 - 14 - 50 = 136.
  const Row rows[] = {
      {"from x = 6", 200, {50, 13}, false, true, Rect(6, 0, 64, 15)},
      {"at least 4 high", 200, {50, 2}, false, true, Rect(6, 0, 64, 6)},
      {"wider than the window ends at width - 1", 60, {80, 13}, false, true, Rect(6, 0, 59, 15)},
      {"right to left: 14 plus its width from the right", 200, {50, 13}, true, true, Rect(136, 0, 194, 15)},
      {"no caption, no rectangle", 200, {0, 0}, false, false, TRect{}},
  };
  ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(GroupBoxCaptionRect(r.width, r.text, r.rightToLeft, r.hasCaption), r.rect);
  });
}

TEST(ButtonRules, LinkTextLosesOnlyUpperCaseAnchorTags) {
  struct Row {
    const char* name;
    const char16_t* text;
    const char16_t* shown;
  };
  // Opening and closing tags are removed independently, without pairing. An opening tag with an
  // attribute therefore stays while its closing tag still goes, and a tag lacking its final
  // bracket is left as text.
  const Row rows[] = {
      {"a pair", u"Visit <A>our site</A> now", u"Visit our site now"},
      {"lower-case tags stand", u"Visit <a>our site</a>", u"Visit <a>our site</a>"},
      {"tags with attributes stand", u"<A HREF=\"x\">x</A>", u"<A HREF=\"x\">x"},
      {"several and adjacent", u"<A></A><A>a</A>b", u"ab"},
      {"a cut tag at the end", u"text</A", u"text</A"},
      {"plain text", u"plain", u"plain"},
  };
  ForEachRow(rows, [](const Row& r) { EXPECT_EQ(LinkDisplayText(r.text), r.shown); });
}

// A 90 x 40 speed button with a 12 x 12 glyph and a 20 x 14 caption, spacing 4.
TEST(ButtonRules, SpeedButtonPlaces) {
  struct Row {
    const char* name;
    TButtonLayout layout;
    bool glyph;
    // A margin of -1 centres the content; other values here are the distance from the edge the
    // layout names.
    int margin;
    bool pressed;
    TRect glyphRect, captionRect;
  };
  // Centred at the left, the block is 12 + 4 + 20 = 36 wide and starts at (90 - 36) / 2 = 27. With
  // margin 5 at the right, the glyph ends at 90 - 5 = 85 and the caption 4 pixels before it, at
  // 69. A press moves both rectangles one pixel right and down after placing. Without a glyph no
  // spacing is counted.
  const Row rows[] = {
      {"left, centred together", blGlyphLeft, true, -1, false, {27, 14, 39, 26}, {43, 13, 63, 27}},
      {"right, from the margin", blGlyphRight, true, 5, false, {73, 14, 85, 26}, {49, 13, 69, 27}},
      {"top, centred together", blGlyphTop, true, -1, false, {39, 5, 51, 17}, {35, 21, 55, 35}},
      {"bottom, from the margin, pressed", blGlyphBottom, true, 3, true, {40, 26, 52, 38}, {36, 8, 56, 22}},
      {"no glyph, centred, pressed", blGlyphTop, false, -1, true, {}, {36, 14, 56, 28}},
      {"no glyph, from the left margin", blGlyphLeft, false, 6, false, {}, {6, 13, 26, 27}},
  };
  ForEachRow(rows, [](const Row& r) {
    const TSpeedButtonPlaces places = SpeedButtonPlaces(r.layout, {90, 40}, r.glyph ? TSize{12, 12} : TSize{},
                                                        {20, 14}, r.margin, 4, r.pressed);
    // An empty glyph size means no glyph, and what its rectangle then holds is left open; only the
    // caption is compared.
    if (r.glyph) {
      EXPECT_EQ(places.Glyph, r.glyphRect);
    }
    EXPECT_EQ(places.Caption, r.captionRect);
  });
}

}  // namespace
}  // namespace tk
