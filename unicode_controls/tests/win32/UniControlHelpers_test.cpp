// Unicode windows and the helpers every Unicode control uses: class names, wide captions through
// creation and re-creation, wide hints and the hint window, accelerators, and the WM_CHAR halves.
#include "unicode_controls/win32/UniControlHelpers.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/tests/win32/MixedText.h"
#include "unicode_controls/win32/UniHintWindow.h"

namespace tk {
namespace {

using namespace controlstest;
using widetest::kMixed;

// A windowed control of the toolkit's own with a Unicode window, counting CM_TEXTCHANGED.
class TUniTestControl : public TCustomControl {
  TK_CLASS(TUniTestControl)
  TK_MESSAGE_MAP
  explicit TUniTestControl(TComponent* owner) : TCustomControl(owner) {}
  // Raised by CMTextChangedTest once per CM_TEXTCHANGED, from zero at construction, so a test can
  // read it as an absolute count.
  int TextChanges = 0;

 protected:
  // Takes the place of the toolkit's own window creation. The null class name means that no system
  // window procedure lies behind the window, unlike in TUniTestEdit, which names one.
  void CreateWindowHandle(const TCreateParams& params) override {
    CreateUnicodeHandle(this, params, nullptr);
  }
  // Counts first, then hands the message on, so the toolkit's own reaction to a text change still
  // takes place.
  void CMTextChangedTest(TMessage& message) {
    ++TextChanges;
    Inherited(&ClassInfo, message);
  }
  // LParam carries the address of the hint record, so the preparation changes the sender's record
  // in place. It runs before the inherited handler, which therefore already sees the prepared
  // record.
  void CMHintShowTest(TMessage& message) {
    PrepareWideHintInfo(reinterpret_cast<THintInfo*>(message.LParam));
    Inherited(&ClassInfo, message);
  }
};
TK_IMPLEMENT_CLASS(TUniTestControl, TCustomControl)
TK_MESSAGES(TUniTestControl, TK_MESSAGE(CM_TEXTCHANGED, CMTextChangedTest),
            TK_MESSAGE(CM_HINTSHOW, CMHintShowTest))

// An edit whose Unicode window has the system's "EDIT" procedure as its default one.
class TUniTestEdit : public TEdit {
  TK_CLASS(TUniTestEdit)
  explicit TUniTestEdit(TComponent* owner) : TEdit(owner) {}

 protected:
  // Naming the system class is what lets the window understand edit messages such as EM_SETSEL.
  void CreateWindowHandle(const TCreateParams& params) override {
    CreateUnicodeHandle(this, params, L"EDIT");
  }
};
TK_IMPLEMENT_CLASS(TUniTestEdit, TEdit)

class UniControlHelpers : public TFormTest {
 protected:
  UniControlHelpers() : TFormTest(Bounds(40, 40, 300, 200)) {}
};

TEST_F(UniControlHelpers, WindowsAreUnicodeOfOneClassPerToolkitClass) {
  auto* a = Add<TUniTestControl>(Bounds(0, 0, 50, 20));
  auto* b = Add<TUniTestControl>(Bounds(0, 30, 50, 20));
  auto* edit = Add<TUniTestEdit>(Bounds(0, 60, 100, 20));
  // The element type is spelled out because the pointers are of two different classes, from which
  // no common type would be deduced.
  for (TWinControl* c : std::initializer_list<TWinControl*>{a, b, edit})
    EXPECT_TRUE(IsWindowUnicode(c->Handle()));
  EXPECT_EQ(ClassNameOf(a->Handle()), L"TUniTestControl.UnicodeClass");
  // The atom identifies the registered class itself: equal atoms show that the second control
  // reused the first one's registration.
  EXPECT_EQ(GetClassLongPtrW(a->Handle(), GCW_ATOM), GetClassLongPtrW(b->Handle(), GCW_ATOM));
  EXPECT_EQ(ClassNameOf(edit->Handle()), L"TUniTestEdit.UnicodeClass");
  // The system's edit procedure behind it: EM_ messages work.
  SetWideControlText(edit, kMixed);
  // EM_SETSEL takes a start and an exclusive end, so 1 and 3 select the units at 1 and 2, which is
  // substr(1, 2).
  SendMessageW(edit->Handle(), EM_SETSEL, 1, 3);
  EXPECT_EQ(edit->SelText(), kMixed.substr(1, 2));
}

TEST_F(UniControlHelpers, WideCaptionThroughCreationAndRecreation) {
  auto* control = Add<TUniTestControl>(Bounds(0, 0, 50, 20));
  // With no window to hold it, the text has to be kept on the control's side until Handle() makes
  // the window further down. The HandleAllocated check must come before that call.
  SetWideControlText(control, kMixed);  // before the window exists
  EXPECT_FALSE(control->HandleAllocated());
  EXPECT_EQ(GetWideControlText(control), kMixed);
  EXPECT_EQ(WindowText(control->Handle()), kMixed);
  EXPECT_EQ(control->AnsiText(), WideToAnsi(kMixed));  // the 8-bit view is the conversion

  // The old window goes and its text with it, so the wide caption has to be carried over to the
  // new one. Passing it through the 8-bit text could lose characters outside the code page.
  control->RecreateWnd();
  EXPECT_EQ(WindowText(control->Handle()), kMixed);
  EXPECT_EQ(GetWideControlText(control), kMixed);
}

TEST_F(UniControlHelpers, SameTextAgainSendsNoTextChange) {
  auto* control = Add<TUniTestControl>(Bounds(0, 0, 50, 20));
  // The window is made first, so both settings below reach a live window. The expected count of 1
  // also shows that making the window sent no text change.
  control->HandleNeeded();
  SetWideControlText(control, kMixed);
  const int changes = control->TextChanges;
  EXPECT_EQ(changes, 1);
  // The count goes 1, 1, 2: an equal text is recognised and sends nothing, a different one sends
  // exactly one more message.
  SetWideControlText(control, kMixed);
  EXPECT_EQ(control->TextChanges, changes);
  SetWideControlText(control, u"\u4E2D");
  EXPECT_EQ(control->TextChanges, changes + 1);
}

TEST_F(UniControlHelpers, EightBitPathNarrowsTheText) {
  auto* control = Add<TUniTestControl>(Bounds(0, 0, 50, 20));
  // The flag has to be off before Handle() first makes the window, since the class name is settled
  // then: here it lacks the ".UnicodeClass" suffix. The guard puts the old value back when the
  // test ends, also after a failure.
  TemporaryChange<bool> flag(UnicodePlatform, false);
  SetWideControlText(control, kMixed);
  // Compared with a round trip through the code page and not with kMixed, because what survives
  // depends on the system's code page.
  EXPECT_EQ(GetWideControlText(control), AnsiToWide(WideToAnsi(kMixed)));
  EXPECT_EQ(ClassNameOf(control->Handle()), L"TUniTestControl");
}

TEST_F(UniControlHelpers, WideHintsBesideTheEightBitHint) {
  auto* control = Add<TUniTestControl>(Bounds(0, 0, 50, 20));
  SetWideControlHint(control, kMixed);
  EXPECT_EQ(GetWideControlHint(control), kMixed);
  EXPECT_EQ(control->Hint(), WideToAnsi(kMixed));
  // Somebody sets the 8-bit hint directly: the wide one follows it.
  control->SetHint("plain");
  EXPECT_EQ(GetWideControlHint(control), u"plain");

  SetWideControlHint(form_.get(), u"\u7236|\u7236 long");
  // An empty hint counts as none, so the search moves on from the control to the form. The form's
  // hint comes back whole, bar included; splitting it is left to WideShortHint and WideLongHint.
  SetWideControlHint(control, u"");
  EXPECT_EQ(GetWideHintFromParents(control), u"\u7236|\u7236 long");
  EXPECT_EQ(GetWideHintFromParents(form_.get()), u"\u7236|\u7236 long");
  SetWideControlHint(form_.get(), u"");
  EXPECT_EQ(GetWideHintFromParents(control), u"");
}

TEST(UniHints, ShortAndLongParts) {
  struct Row {
    const char* name;
    WideString hint, shortPart, longPart;
  };
  // The bar itself belongs to neither part. A leading bar gives an empty short part and does not
  // fall back on the whole hint.
  const Row rows[] = {
      {"no bar: both are the whole", u"\u4E2D\u6587", u"\u4E2D\u6587", u"\u4E2D\u6587"},
      {"one bar", u"\u0416|\u0416\u0416", u"\u0416", u"\u0416\u0416"},
      {"two bars: the first splits", u"a|b|c", u"a", u"b|c"},
      {"empty short part", u"|long", u"", u"long"},
      {"empty", u"", u"", u""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(WideShortHint(r.hint), r.shortPart);
    EXPECT_EQ(WideLongHint(r.hint), r.longPart);
  });
}

TEST_F(UniControlHelpers, HintWindowShowsTheWideHint) {
  auto* control = Add<TUniTestControl>(Bounds(10, 10, 80, 40));
  SetWideControlHint(control, u"\u4E2D\u6587 \u0416|long part");
  control->SetShowHint(true);
  ShowAndPaint();
  ASSERT_TRUE(BringToForeground(form_->Handle()));  // the hint's control is found under a point
  // Drops a hint the pointer may already have raised, so that the window examined below comes from
  // ActivateHint.
  Application->CancelHint();
  // The point (20, 20) lies inside the 80 by 40 control; it is turned into screen coordinates for
  // ActivateHint.
  const TPoint p = control->ClientToScreen({20, 20});
  Application->ActivateHint(p);
  // A failing ASSERT returns from the test at once; the guard takes the hint down on that path
  // too.
  ScopeGuard cancel([] { Application->CancelHint(); });
  THintWindow* hint = Application->HintWindow();
  ASSERT_NE(hint, nullptr);
  // The class comes from CMHintShowTest, whose call of PrepareWideHintInfo replaces the stock hint
  // window class in the record.
  EXPECT_TRUE(hint->InheritsFrom(&TUniCustomHintWindow::ClassInfo));
  EXPECT_EQ(hint->HintText(), u"\u4E2D\u6587 \u0416");
  EXPECT_EQ(WindowText(hint->Handle()), u"\u4E2D\u6587 \u0416");
  EXPECT_TRUE(IsWindowUnicode(hint->Handle()));
}

TEST(UniHints, PreparedRecord) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  SetWideControlHint(form.get(), u"\u4E2D|x");
  THintInfo info;
  info.HintControl = form.get();
  info.HintWindowClass = &THintWindow::ClassInfo;
  PrepareWideHintInfo(&info);
  EXPECT_EQ(info.HintWindowClass, &TUniCustomHintWindow::ClassInfo);
  // The record points to itself, and WideHintTextOf uses that pointer to find the wide text.
  // HintStr alone holds only the 8-bit conversion of the short part.
  EXPECT_EQ(info.HintData, &info);
  EXPECT_EQ(info.HintStr, WideToAnsi(u"\u4E2D"));
  EXPECT_EQ(WideHintTextOf(info.HintStr, &info), u"\u4E2D");
  // Not prepared: the 8-bit text widened.
  EXPECT_EQ(WideHintTextOf("abc", nullptr), u"abc");

  // A hint window class of the program's own is left alone.
  THintInfo other;
  other.HintControl = form.get();
  // Any class other than the stock THintWindow will do here, since no window is made from it. The
  // null HintData below shows that the record was not marked as prepared.
  other.HintWindowClass = &TUniTestControl::ClassInfo;
  PrepareWideHintInfo(&other);
  EXPECT_EQ(other.HintData, nullptr);
}

TEST(UniAccelerators, WideCharAgainstCaption) {
  struct Row {
    const char* name;
    WPARAM code;
    WideString caption;
    bool accel;
  };
  // Case is ignored beyond Latin as well: 0x0436 is the small letter of U+0416. In "a&&b" the pair
  // stands for a literal ampersand, so 'b' is not marked.
  const Row rows[] = {
      {"latin, other case", 'o', u"&Open", true},
      {"wide character", 0x4E2D, u"\u6587&\u4E2D", true},
      {"cyrillic, other case", 0x0436, u"&\u0416", true},
      {"doubled ampersand is no accelerator", 'b', u"a&&b", false},
      {"the last ampersand counts", 'c', u"&a &c", true},
      {"ampersand at the end", 'a', u"a&", false},
      {"no ampersand", 'a', u"abc", false},
      {"other character", 'x', u"&Open", false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(IsWideCharAccel(r.code, r.caption), r.accel); });
}

TEST(UniCharMessages, HalvesRoundTrip) {
  struct Row {
    const char* name;
    WPARAM in;
    // The parameter after the move. A unit above 255 goes to the high word and 255 fills the low
    // word, so 0x4E2D becomes 0x4E2D00FF.
    WPARAM safe;
    WideChar ch;
  };
  // A plain 255 has a zero high word, which tells it apart from a moved character with the same
  // low word. A surrogate is moved as a single unit, without its partner.
  const Row rows[] = {
      {"ASCII stays", 'a', 'a', u'a'},
      {"255 stays", 255, 255, 255},
      {"CJK moves up", 0x4E2D, MAKEWPARAM(255, 0x4E2D), 0x4E2D},
      {"high surrogate moves up", 0xD834, MAKEWPARAM(255, 0xD834), 0xD834},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TMessage m{WM_CHAR, r.in, 0, 0};
    MakeCharMessageAnsiSafe(m);
    EXPECT_EQ(m.WParam, r.safe);
    EXPECT_EQ(WideCharOfCharMessage(m), r.ch);
    // PrepareCharMessage starts from the character and must arrive at the same parameter as the
    // conversion of an existing message.
    TMessage prepared{WM_CHAR, 0, 0, 0};
    PrepareCharMessage(prepared, r.ch);
    EXPECT_EQ(prepared.WParam, r.safe);
    // Works on m while it is still in its moved form, so it has to follow the checks of that form.
    RestoreCharMessage(m);
    EXPECT_EQ(m.WParam, r.in);
  });
  // Other messages keep their parameter.
  TMessage key{WM_KEYDOWN, 0x4E2D, 0, 0};
  // The value is above 255 and would be moved in a WM_CHAR; it stays because the message is a
  // different one.
  MakeCharMessageAnsiSafe(key);
  EXPECT_EQ(key.WParam, 0x4E2Du);
}

TEST_F(UniControlHelpers, WideListItemsThroughTheEightBitListToo) {
  // A plain toolkit combo box with an 8-bit list. The item is ASCII, so the expected string does
  // not depend on the code page.
  auto* combo = Add<TComboBox>(Bounds(0, 0, 100, 20));
  TObject tag;
  AddWideListItem(combo, u"abc", &tag);
  ASSERT_EQ(combo->Items()->Count(), 1);
  EXPECT_EQ(combo->Items()->Strings(0), "abc");
  EXPECT_EQ(combo->Items()->Objects(0), &tag);
}

TEST_F(UniControlHelpers, DestroyWindowMessageIsRegistered) {
  // The system gives the same number for the same name, so registering the name again yields the
  // value to compare with. Registered messages start at 0xC000; a failed registration would give
  // 0.
  EXPECT_EQ(UniControlsDestroyWindowMessage(), RegisterWindowMessageW(L"UniControls.DestroyWindow"));
  EXPECT_GE(UniControlsDestroyWindowMessage(), 0xC000u);
}

TEST_F(UniControlHelpers, SubclassingNeedsAUnicodeWindow) {
  auto* control = Add<TUniTestControl>(Bounds(0, 0, 50, 20));
  // Nothing has asked for the handle yet. The helper reports the absent window as an error and
  // does not make one by itself.
  EXPECT_THROW(SubClassUnicodeControl(control, u"x"), EUniInternalError);  // no window yet
}

}  // namespace
}  // namespace tk
