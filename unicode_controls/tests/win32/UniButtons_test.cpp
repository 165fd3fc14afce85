// Unicode buttons: the layout of glyph and wide caption, the disabled caption's two passes on a real
// bitmap button, the Unicode window, what a bitmap button writes to its definition, and actions that give
// buttons and menu items their wide texts, also through a definition written and read again.
#include "unicode_controls/win32/UniButtons.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/tests/win32/MixedText.h"
#include "unicode_controls/win32/UniActions.h"
#include "unicode_controls/win32/UniControlHelpers.h"
#include "unicode_controls/win32/UniMenus.h"

namespace tk {
namespace {

using namespace controlstest;
using widetest::kMixed;

// A solid black square whose side of 16 goes into the expected positions of the layout test;
// changing it means changing those numbers. The caller owns the bitmap.
TOwned<TBitmap> MakeGlyph() {
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetSize(16, 16);
  bitmap->Canvas()->Brush()->SetColor(clBlack);
  bitmap->Canvas()->FillRect(Rect(0, 0, 16, 16));
  return bitmap;
}

// Checks where CalcButtonLayout puts glyph and caption, mostly in a client area of 200 by 30. The
// vertical glyph position of 7 in the rows is (30 - 16) / 2.
TEST(UniButtons, CalcButtonLayout) {
  TOwned<TUniSpeedButton> withGlyph(Create<TUniSpeedButton>(nullptr));
  TOwned<TBitmap> glyph = MakeGlyph();
  withGlyph->SetGlyph(glyph.get());
  TOwned<TUniSpeedButton> noGlyph(Create<TUniSpeedButton>(nullptr));
  TOwned<TBitmap> surface(Create<TBitmap>());
  // The bitmap only supplies a canvas to measure with; nothing is drawn, so its size does not
  // matter.
  surface->SetSize(10, 10);
  TCanvas* canvas = surface->Canvas();
  SelectObject(canvas->Handle(), GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  // The caption is measured on the canvas that is later passed to CalcButtonLayout, so the
  // expected positions follow the machine's font instead of fixed pixel counts.
  GetTextExtentPoint32W(canvas->Handle(), reinterpret_cast<LPCWSTR>(kMixed.c_str()),
                        static_cast<int>(kMixed.size()), &size);
  const int text = size.cx;
  // The room left beside glyph and caption. With a caption 80 pixels wide it is 200 - 16 - 80 =
  // 104.
  const int free = 200 - 16 - text;
  struct Row {
    const char* name;
    TUniSpeedButton* button;
    WideString caption;
    TButtonLayout layout;
    int margin, spacing, biDi;
    TPoint glyph;
    int textLeft;
  };
  // With an 80 pixel caption the first row expects 104 / 3 = 34 before the glyph and the caption
  // at 34 + 16 + 34 = 84. With spacing 4 the glyph is at (104 - 4 + 1) / 2 = 50, where the added 1
  // rounds an odd remainder up, and the caption 20 further on at 70. With margin 2 and spacing -1
  // the caption is at 18 + 102 / 2 = 69. On the right with margin 3 the glyph is at 181 and the
  // caption at 181 - 4 - 80 = 97. Without a glyph the vertical position is half the height, 15.
  const Row rows[] = {
      {"margin and spacing -1: a third of the free room before the glyph and after it",
       withGlyph.get(),
       kMixed,
       blGlyphLeft,
       -1,
       -1,
       0,
       {free / 3, 7},
       free / 3 + 16 + free / 3},
      {"margin -1: glyph, spacing and caption centred",
       withGlyph.get(),
       kMixed,
       blGlyphLeft,
       -1,
       4,
       0,
       {(free - 4 + 1) / 2, 7},
       (free - 4 + 1) / 2 + 20},
      {"spacing -1: the caption centred in the room after the glyph",
       withGlyph.get(),
       kMixed,
       blGlyphLeft,
       2,
       -1,
       0,
       {2, 7},
       2 + 16 + (200 - 18 - text) / 2},
      {"empty caption centres the glyph",
       withGlyph.get(),
       u"",
       blGlyphLeft,
       -1,
       4,
       0,
       {(200 - 16 + 1) / 2, 7},
       0},
      {"no glyph centres the caption",
       noGlyph.get(),
       kMixed,
       blGlyphLeft,
       -1,
       4,
       0,
       {(200 - text + 1) / 2, 15},
       (200 - text + 1) / 2},
      {"glyph right",
       withGlyph.get(),
       kMixed,
       blGlyphRight,
       3,
       4,
       0,
       {200 - 3 - 16, 7},
       200 - 3 - 16 - 4 - text},
      {"right to left turns glyph left into glyph right",
       withGlyph.get(),
       kMixed,
       blGlyphLeft,
       3,
       4,
       DT_RIGHT,
       {200 - 3 - 16, 7},
       200 - 3 - 16 - 4 - text},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TPoint glyphPos;
    TRect textBounds;
    CalcButtonLayout(r.button, canvas, Rect(0, 0, 200, 30), {0, 0}, r.caption, r.layout, r.margin, r.spacing,
                     false, r.biDi, glyphPos, textBounds);
    EXPECT_EQ(glyphPos, r.glyph);
    // An empty caption has no position worth comparing; the 0 in its row is only a filler.
    if (!r.caption.empty()) {
      EXPECT_EQ(textBounds.Left, r.textLeft);
    }
  });
  // A glyph on top: the vertical axis.
  TPoint glyphPos;
  TRect textBounds;
  CalcButtonLayout(withGlyph.get(), canvas, Rect(0, 0, 60, 60), {0, 0}, kMixed, blGlyphTop, 5, 2, false, 0,
                   glyphPos, textBounds);
  // Across, the glyph is centred, (60 - 16) / 2 = 22; down, it starts at the margin of 5. The
  // caption follows below glyph and spacing, at 23.
  EXPECT_EQ(glyphPos, (TPoint{22, 5}));
  EXPECT_EQ(textBounds.Top, 5 + 16 + 2);
  // The routines want a control that offers its glyph.
  TOwned<TControl> other(Create<TControl>(nullptr));
  EXPECT_THROW(GetButtonGlyph(other.get()), EUniInternalError);
  // Without a glyph there is no image to pick, which -1 reports. The other button's glyph holds a
  // single image, so the pressed state has to use the one of the normal state.
  EXPECT_EQ(GlyphIndexForState(noGlyph.get(), bsUp), -1);
  EXPECT_EQ(GlyphIndexForState(withGlyph.get(), bsDown), GlyphIndexForState(withGlyph.get(), bsUp));
}

class UniButtonsTest : public TFormTest {
 protected:
  // Bounds takes left, top, width and height, unlike Rect, which takes the right and bottom edges.
  UniButtonsTest() : TFormTest(Bounds(40, 40, 320, 200)) {}
};

TEST_F(UniButtonsTest, ABitBtnHasAUnicodeWindowWithItsWideCaptionAndHint) {
  auto* button = Add<TUniBitBtn>(Bounds(10, 10, 150, 30));
  button->SetCaption(kMixed);
  button->SetHint(u"\u63D0\u793A|\u9577");
  EXPECT_TRUE(IsWindowUnicode(button->Handle()));
  EXPECT_EQ(ClassNameOf(button->Handle()), L"TUniBitBtn.UnicodeClass");
  EXPECT_EQ(WindowText(button->Handle()), kMixed);
  EXPECT_EQ(button->Hint(), u"\u63D0\u793A|\u9577");
  // The new window must get its text from the control in wide form; a caption carried over through
  // 8-bit text would lose the characters outside the code page.
  button->RecreateWnd();
  EXPECT_EQ(WindowText(button->Handle()), kMixed);
}

// The bounding box of the pixels of `color` inside `area` of `wnd`'s client area.
TRect ColorBox(HDC dc, const TRect& area, TColor color) {
  // System colours such as clBtnShadow are symbolic values; they must be resolved to the RGB value
  // that GetPixel returns before they can be compared.
  const COLORREF rgb = static_cast<COLORREF>(ColorToRGB(color));
  // Starts inside out, so the first match sets all four edges, and with no match Left stays at or
  // beyond Right, which the caller tests for. A single match at (10, 12) gives {10, 12, 11, 13}.
  TRect box{area.Right, area.Bottom, area.Left, area.Top};
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (GetPixel(dc, x, y) == rgb) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        // Right and Bottom are exclusive, hence the added 1.
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

TEST_F(UniButtonsTest, ADisabledBitBtnDrawsItsCaptionTwiceOffsetByOnePixel) {
  auto* button = Add<TUniBitBtn>(Bounds(10, 10, 150, 40));
  button->SetCaption(u"\u0416\u4E2D\u0416");
  button->SetEnabled(false);
  // GetPixel reads what is on the screen, so the button has to be shown and painted first.
  ShowAndPaint();
  HDC dc = GetDC(button->Handle());
  // Leaves out four pixels along each side of the 150 by 40 button, because its frame can use the
  // same shadow and highlight colours as the caption.
  const TRect inside{4, 4, 146, 36};
  const TRect shadow = ColorBox(dc, inside, clBtnShadow);
  const TRect light = ColorBox(dc, inside, clBtnHighlight);
  // Released before the assertions, since a failing ASSERT returns from the test at once.
  ReleaseDC(button->Handle(), dc);
  ASSERT_LT(shadow.Left, shadow.Right) << "no caption in the shadow colour";
  ASSERT_LT(light.Left, light.Right) << "no caption in the highlight colour";
  // The highlight copy lies one pixel right of and below the shadow copy, which covers the rest of it.
  EXPECT_EQ(light.Right, shadow.Right + 1);
  EXPECT_EQ(light.Bottom, shadow.Bottom + 1);
}

TEST_F(UniButtonsTest, AStandardKindsDefaultCaptionIsNotWritten) {
  auto* ok = Add<TUniBitBtn>(Bounds(10, 10, 80, 30));
  // The names are what the written text is searched for below.
  ok->SetName("btnOK");
  ok->SetKind(bkOK);
  auto* own = Add<TUniBitBtn>(Bounds(10, 50, 80, 30));
  own->SetName("btnOwn");
  own->SetKind(bkCancel);
  // Set after the kind, because choosing a standard kind brings its own caption, which would
  // replace this one.
  own->SetCaption(u"\u041E\u0442\u043C\u0435\u043D\u0430");
  const AnsiString written = WrittenText(form_.get());
  const size_t okAt = written.find("object btnOK");
  const size_t ownAt = written.find("object btnOwn");
  ASSERT_NE(okAt, AnsiString::npos);
  ASSERT_NE(ownAt, AnsiString::npos);
  // Cut off where the second button begins, so that its Caption line is not found by mistake. This
  // relies on the buttons being written in the order they were added.
  const AnsiString okPart = written.substr(okAt, ownAt - okAt);
  EXPECT_EQ(okPart.find("Caption"), AnsiString::npos) << okPart;
  // The text form writes characters outside ASCII as decimal UTF-16 codes: #1054 is U+041E, the
  // first letter of the caption.
  EXPECT_NE(written.find("Caption = #1054#1090#1084#1077#1085#1072", ownAt), AnsiString::npos) << written;
}

// ---- actions

TEST_F(UniButtonsTest, AnActionsWideCaptionAndHintReachItsButtonsAndMenuItem) {
  // Owned by the form, as are the menu and its item, so the test deletes none of them.
  auto* action = new TUniAction(form_.get());
  auto* bitBtn = Add<TUniBitBtn>(Bounds(10, 10, 150, 30));
  auto* speed = Add<TUniSpeedButton>(Bounds(10, 50, 150, 30));
  auto* menu = new TUniPopupMenu(form_.get());
  auto* item = new TUniMenuItem(form_.get());
  menu->Items()->Add(item);
  action->SetCaption(kMixed);
  action->SetHint(u"\u77ED|\u9577\u3044");
  // The action already has its texts, so linking alone must hand them over; the changes further
  // down test the other route, from an action to controls already linked.
  bitBtn->SetAction(action);
  speed->SetAction(action);
  item->SetAction(action);
  for (TControl* c : {static_cast<TControl*>(bitBtn), static_cast<TControl*>(speed)}) {
    EXPECT_EQ(GetWideControlText(c), kMixed);
    EXPECT_EQ(GetWideControlHint(c), u"\u77ED|\u9577\u3044");
  }
  EXPECT_EQ(WindowText(bitBtn->Handle()), kMixed);
  EXPECT_EQ(item->Caption(), kMixed);
  // Changed again: a text with the same 8-bit form, then one with another.
  for (const WideString& caption :
       {WideString(u"\u0416\u4E2D\u20AC \U0001D11F"), WideString(u"\u0414\u0430")}) {
    // The first text differs from kMixed only in a character no code page holds, so a link that
    // compared 8-bit forms would see no change and keep the old caption.
    action->SetCaption(caption);
    EXPECT_EQ(WindowText(bitBtn->Handle()), caption);
    EXPECT_EQ(GetWideControlText(speed), caption);
    EXPECT_EQ(item->Caption(), caption);
  }
  action->SetHint(u"\u65B0");
  EXPECT_EQ(bitBtn->Hint(), u"\u65B0");
  EXPECT_EQ(speed->Hint(), u"\u65B0");
  EXPECT_EQ(item->Hint(), u"\u65B0");
  // Linked texts are the action's to write.
  EXPECT_FALSE(IsWideHintStored(bitBtn));
  EXPECT_FALSE(IsWideCaptionStored(bitBtn));
}

TEST_F(UniButtonsTest, APlainActionGivesItsTextsWidenedAndAUniActionTakesAControlsTexts) {
  auto* action = new TAction(form_.get());
  // Byte E9 is the accented e of Windows-1252, which becomes U+00E9 when widened.
  action->SetCaption("Caf\xE9");
  auto* button = Add<TUniBitBtn>(Bounds(10, 10, 150, 30));
  button->SetAction(action);
  EXPECT_EQ(WindowText(button->Handle()), u"Caf\u00E9");
  auto* source = Add<TUniSpeedButton>(Bounds(10, 50, 150, 30));
  source->SetCaption(kMixed);
  source->SetHint(u"\u4E2D");
  TOwned<TUniAction> copy(Create<TUniAction>(nullptr));
  // The opposite direction to SetAction: here the action takes caption and hint from a control.
  AssignWideActionTexts(copy.get(), source);
  EXPECT_EQ(copy->Caption(), kMixed);
  EXPECT_EQ(copy->Hint(), u"\u4E2D");
  TOwned<TUniAction> second(Create<TUniAction>(nullptr));
  // Assigning one action to another must carry the wide caption as well, not just its 8-bit form.
  second->Assign(copy.get());
  EXPECT_EQ(second->Caption(), kMixed);
}

// The form for the definition below. Its fields are matched by name with the objects there,
// including the menu item nested in the popup menu.
class TUniActionsForm : public TForm {
  TK_CLASS(TUniActionsForm)
  TK_PUBLISHED_FIELDS
  using TForm::TForm;
  TUniAction* actGo = nullptr;
  TUniBitBtn* btnGo = nullptr;
  TUniSpeedButton* sbGo = nullptr;
  TUniPopupMenu* pmMain = nullptr;
  TUniMenuItem* miGo = nullptr;
};
TK_IMPLEMENT_CLASS(TUniActionsForm, TForm)
TK_FIELDS(TUniActionsForm, TK_FIELD(actGo), TK_FIELD(btnGo), TK_FIELD(sbGo), TK_FIELD(pmMain), TK_FIELD(miGo))

// The button's caption is its name, as a designer leaves it: the action's caption still wins.
const char kActionsForm[] =
    "object UniActionsForm: TUniActionsForm\r\n"
    "  object actGo: TUniAction\r\n"
    "    Caption = #1055#1077#1088#1077#1074#1086#1076' '#20013#8364' '#55348#56606\r\n"
    "    Hint = #30701'|'#38263#12356\r\n"
    "  end\r\n"
    "  object btnGo: TUniBitBtn\r\n"
    "    Left = 8\r\n    Top = 8\r\n    Width = 150\r\n    Height = 25\r\n"
    "    Caption = 'btnGo'\r\n"
    "    Action = actGo\r\n"
    "  end\r\n"
    "  object sbGo: TUniSpeedButton\r\n"
    "    Left = 8\r\n    Top = 40\r\n    Width = 150\r\n    Height = 25\r\n"
    "    Action = actGo\r\n"
    "  end\r\n"
    "  object pmMain: TUniPopupMenu\r\n"
    "    object miGo: TUniMenuItem\r\n"
    "      Action = actGo\r\n"
    "    end\r\n"
    "  end\r\n"
    "end\r\n";

TEST(UniActionDefinitions, WideTextsReachTheLinkedControlsAndSurviveARoundTrip) {
  RegisterClass(&TUniActionsForm::ClassInfo);
  // The same text as the decimal codes in kActionsForm: #20013 is U+4E2D, #8364 is U+20AC, and the
  // pair #55348#56606 is D834 DD1E, the two surrogates of U+1D11E.
  const WideString caption = u"\u041F\u0435\u0440\u0435\u0432\u043E\u0434 \u4E2D\u20AC \U0001D11E";
  TDefinitions definitions;
  definitions.Add("TUniActionsForm", kActionsForm);
  // The first pass reads the definition written by hand, the second the one the first pass wrote,
  // so a text lost in writing fails in the second. The trace names the pass.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    TOwned<TUniActionsForm> form(Create<TUniActionsForm>(nullptr));
    // Stops the test if the definition did not fill the fields, before they are used.
    ASSERT_NE(form->btnGo, nullptr);
    EXPECT_EQ(form->actGo->Caption(), caption);
    EXPECT_EQ(WindowText(form->btnGo->Handle()), caption);
    EXPECT_EQ(GetWideControlText(form->sbGo), caption);
    EXPECT_EQ(form->miGo->Caption(), caption);
    EXPECT_EQ(form->btnGo->Hint(), u"\u77ED|\u9577\u3044");
    EXPECT_EQ(form->sbGo->Hint(), u"\u77ED|\u9577\u3044");
    EXPECT_EQ(form->miGo->Hint(), u"\u77ED|\u9577\u3044");
    // Added under the same class name, so the next form created is read from this text.
    definitions.Add("TUniActionsForm", WrittenText(form.get()));
  }
}

}  // namespace
}  // namespace tk
