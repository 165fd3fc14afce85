// The Unicode standard controls: typed characters above 255 reaching the memo, its wide lines, the
// windows of the buttons and the group box, wide accelerators and the disabled label's two-colour caption.
#include "unicode_controls/win32/UniStdCtrls.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/Table.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/win32/UniActions.h"

namespace tk {
namespace {

using namespace controlstest;

class UniStdCtrls : public TFormTest {
 protected:
  // GoogleTest builds a new fixture for each test, so controls added to the form in one test are
  // not seen by another.
  UniStdCtrls() : TFormTest(Bounds(40, 40, 320, 240)) {}
};

// Marks every WM_CHAR of a character above 255 handled.
struct TWideCharSwallower {
  int Count = 0;
  void OnMessage(MSG& msg, bool& handled) {
    // Lets characters up to 255 through with handled unchanged: of 0x0416 and 'a' only the first
    // is counted and stopped.
    if (msg.message == WM_CHAR && msg.wParam > 255) {
      ++Count;
      handled = true;
    }
  }
};

TEST_F(UniStdCtrls, TypedCharactersAboveTheCodePageReachTheMemo) {
  auto* memo = Add<TUniMemo>(Bounds(0, 0, 200, 80));
  ShowAndPaint();
  memo->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return memo->Focused(); }));
  // U+4E2D, then U+1D11E as its surrogate pair, then a character below 256: through the message loop.
  for (WPARAM ch : {WPARAM{0x4E2D}, WPARAM{0xD834}, WPARAM{0xDD1E}, WPARAM{0xE9}})
    PostMessageW(memo->Handle(), WM_CHAR, ch, 1);
  // The characters are posted, not sent, because only queued messages pass through the
  // application's loop and its OnMessage handler. The two surrogates arrive as separate messages
  // and must join into one U+1D11E in the text.
  Application->ProcessMessages();
  EXPECT_EQ(GetWideControlText(memo), u"\u4E2D\U0001D11E\u00E9");
  EXPECT_EQ(memo->Lines()->Strings(0), u"\u4E2D\U0001D11E\u00E9");

  // An OnMessage handler that handles them keeps them from the memo.
  TWideCharSwallower swallower;
  const TMessageEvent saved = Application->OnMessage;
  Application->OnMessage = TMessageEvent(&swallower, &TWideCharSwallower::OnMessage);
  // The swallower is declared before this guard, so it still exists when the saved handler is put
  // back.
  ScopeGuard restore([&] { Application->OnMessage = saved; });
  PostMessageW(memo->Handle(), WM_CHAR, 0x0416, 1);
  PostMessageW(memo->Handle(), WM_CHAR, 'a', 1);
  Application->ProcessMessages();
  EXPECT_EQ(swallower.Count, 1);
  EXPECT_EQ(GetWideControlText(memo), u"\u4E2D\U0001D11E\u00E9a");
}

struct TChangeCounter {
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

TEST_F(UniStdCtrls, MemoLinesAreWide) {
  auto* memo = Add<TUniMemo>(Bounds(0, 0, 200, 120));
  TChangeCounter changes;
  memo->OnChange = TNotifyEvent(&changes, &TChangeCounter::Changed);
  memo->Lines()->SetText(u"\u0416\u0443\u043A\n\u4E2D\u6587\n\U0001D11E");
  EXPECT_EQ(GetWideControlText(memo), u"\u0416\u0443\u043A\r\n\u4E2D\u6587\r\n\U0001D11E");
  const int afterFirst = changes.Count;
  // Only a lower bound, because one assignment may be reported more than once.
  EXPECT_GE(afterFirst, 1);
  // The text uses LF while the control holds CR LF, yet it counts as the same and raises no
  // change.
  memo->Lines()->SetText(u"\u0416\u0443\u043A\n\u4E2D\u6587\n\U0001D11E");  // the same again
  EXPECT_EQ(changes.Count, afterFirst);

  ASSERT_EQ(memo->Lines()->Count(), 3);
  EXPECT_EQ(memo->Lines()->Strings(1), u"\u4E2D\u6587");
  memo->Lines()->SetStrings(1, u"\u20AC");
  memo->Lines()->Insert(0, u"\u03A9");
  memo->Lines()->Add(u"end \u00E9");
  memo->Lines()->Delete(2);
  ASSERT_EQ(memo->Lines()->Count(), 4);
  EXPECT_EQ(memo->Lines()->Strings(0), u"\u03A9");
  EXPECT_EQ(memo->Lines()->Strings(1), u"\u0416\u0443\u043A");
  EXPECT_EQ(memo->Lines()->Strings(2), u"\U0001D11E");
  EXPECT_EQ(memo->Lines()->Strings(3), u"end \u00E9");
  EXPECT_EQ(memo->Lines()->Strings(7), u"");  // past the end: empty

  // Positions count UTF-16 units, and a line break counts as two: start 1 is just after omega, and
  // length 5 covers CR, LF and three letters.
  memo->SetWideSelStart(1);
  memo->SetWideSelLength(5);
  EXPECT_EQ(memo->WideSelText(), u"\r\n\u0416\u0443\u043A");

  // The style decides which break is written to the control, so CR LF in the input comes out as a
  // single LF.
  memo->Lines()->SetLineBreakStyle(lbsLF);
  memo->Lines()->SetText(u"a\r\nb");
  EXPECT_EQ(GetWideControlText(memo), u"a\nb");
}

TEST_F(UniStdCtrls, ButtonsAndGroupBoxHaveUnicodeWindows) {
  struct Row {
    const char* name;
    TWinControl* control;
    const wchar_t* className;
  };
  const WideString caption = u"\u0416\u4E2D\u20AC \U0001D11E";
  const Row rows[] = {
      {"memo", Add<TUniMemo>(Bounds(0, 0, 100, 40)), L"TUniMemo.UnicodeClass"},
      {"button", Add<TUniButton>(Bounds(0, 50, 100, 25)), L"TUniButton.UnicodeClass"},
      {"check box", Add<TUniCheckBox>(Bounds(0, 80, 100, 20)), L"TUniCheckBox.UnicodeClass"},
      {"radio button", Add<TUniRadioButton>(Bounds(0, 100, 100, 20)), L"TUniRadioButton.UnicodeClass"},
      {"group box", Add<TUniGroupBox>(Bounds(110, 0, 150, 100)), L"TUniGroupBox.UnicodeClass"},
  };
  // The same checks run for every row through TWinControl, so a further control needs only a row
  // with its expected window class.
  testsupport::ForEachRow(rows, [&](const Row& r) {
    SetWideControlText(r.control, caption);
    EXPECT_EQ(ClassNameOf(r.control->Handle()), r.className);
    EXPECT_TRUE(IsWindowUnicode(r.control->Handle()));
    EXPECT_EQ(WindowText(r.control->Handle()), caption);
    SetWideControlHint(r.control, u"\u4E2D|\u6587");
    EXPECT_EQ(GetWideControlHint(r.control), u"\u4E2D|\u6587");
  });
}

TEST_F(UniStdCtrls, WideAcceleratorsFocusAndToggle) {
  auto* check = Add<TUniCheckBox>(Bounds(0, 0, 120, 20));
  auto* other = Add<TUniButton>(Bounds(0, 30, 100, 25));
  SetWideControlText(check, u"&\u0416\u0443\u043A");
  SetWideControlText(other, u"&\u4E2D");
  ShowAndPaint();
  // The caption marks the capital U+0416 and the message carries the small U+0436, so the match
  // ignores case. A result of 1 means that a control took the character; 'x' is marked in neither
  // caption and gives 0.
  EXPECT_EQ(form_->Perform(CM_DIALOGCHAR, 0x0436, 0), 1);  // lower-case zhe
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(form_->Perform(CM_DIALOGCHAR, 'x', 0), 0);
}

TEST_F(UniStdCtrls, LinkedActionGivesItsWideTexts) {
  TOwned<TUniAction> action(Create<TUniAction>(nullptr));
  action->SetCaption(u"&\u041F\u0435\u0440\u0435\u0432\u043E\u0434 \u7FFB\u8BD1");
  action->SetHint(u"\u4E2D|\u6587 \u0416");
  // Held as TControl because a label has no window of its own, so the text and hint functions are
  // tried on both kinds.
  std::vector<TControl*> controls{
      Add<TUniButton>(Bounds(0, 0, 100, 25)), Add<TUniCheckBox>(Bounds(0, 30, 100, 20)),
      Add<TUniLabel>(Bounds(0, 60, 100, 20)), Add<TUniRadioButton>(Bounds(0, 90, 100, 20))};
  for (TControl* c : controls) {
    c->SetAction(action.get());
    EXPECT_EQ(GetWideControlText(c), action->Caption()) << c->ClassName();
    EXPECT_EQ(GetWideControlHint(c), action->Hint()) << c->ClassName();
    // Supplied by the action: not written to a definition.
    EXPECT_FALSE(IsWideCaptionStored(c));
    EXPECT_FALSE(IsWideHintStored(c));
  }
  // Changing the action after linking must reach all its clients, not just the text copied by
  // SetAction.
  action->SetCaption(u"\u0416");
  for (TControl* c : controls) EXPECT_EQ(GetWideControlText(c), u"\u0416") << c->ClassName();
  // The action is destroyed at the end of this test body, before the fixture and its form, so the
  // controls are unlinked first.
  for (TControl* c : controls) c->SetAction(nullptr);
}

TEST_F(UniStdCtrls, DisabledLabelDrawsItsCaptionTwiceOffset) {
  auto* label = Add<TUniLabel>(Bounds(10, 10, 150, 30));
  label->Font()->SetSize(16);
  // U+25A0 is a filled square, which gives solid areas of the exact colours even where the edges
  // of letters are smoothed.
  SetWideControlText(label, u"\u25A0\u0416\u4E2D");
  label->SetEnabled(false);
  ShowAndPaint();
  int highlight = 0, shadow = 0;
  // System colours have to be turned into RGB values before they can equal a pixel read from the
  // window.
  const TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
  // The label is drawn on the form, so its bounds are used directly as client coordinates of the
  // form's window.
  for (int y = label->Top(); y < label->Top() + label->Height(); ++y)
    for (int x = label->Left(); x < label->Left() + label->Width(); ++x) {
      const TColor c = ClientPixel(form_->Handle(), x, y);
      highlight += c == light;
      shadow += c == dark;
    }
  // Both colours have to show: the highlight copy and the shadow copy are offset, so neither hides
  // the other completely. The limit is low so that the result does not depend on the exact glyph
  // shapes.
  EXPECT_GT(highlight, 10);
  EXPECT_GT(shadow, 10);
}

}  // namespace
}  // namespace tk
