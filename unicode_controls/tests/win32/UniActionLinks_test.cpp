// The Unicode links of list views and extended combo boxes: a control of either kind that asks for the
// Unicode link class gets its own kind's, and an action's wide caption and hint reach it, follow the
// action's changes and come back from a definition written and read again.
#include "unicode_controls/win32/UniActionLinks.h"

#include <gtest/gtest.h>

#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/win32/UniActions.h"
#include "unicode_controls/win32/UniControlHelpers.h"

namespace tk {
namespace {

using namespace controlstest;

// The two kinds as a Unicode control of either would be: the wide texts of their action, through the
// Unicode link class.
class TUniTestListView : public TListView {
  TK_CLASS(TUniTestListView)
  UNI_ACTION_MEMBERS(TListView)
  using TListView::TListView;
};
TK_IMPLEMENT_CLASS(TUniTestListView, TListView)

class TUniTestComboBoxEx : public TComboBoxEx {
  TK_CLASS(TUniTestComboBoxEx)
  UNI_ACTION_MEMBERS(TComboBoxEx)
  using TComboBoxEx::TComboBoxEx;
};
TK_IMPLEMENT_CLASS(TUniTestComboBoxEx, TComboBoxEx)

const WideString kCaption = u"\u042F\u0437\u044B\u043A \u8BED\u8A00 \U0001D11E";  // "Язык 语言 𝄞"
const WideString kHint = u"\u77ED|\u9577\u3044";

class UniActionLinks : public TFormTest {
 protected:
  UniActionLinks() : TFormTest(tk::Rect(100, 100, 500, 400)) {}
};

TEST_F(UniActionLinks, EachKindGetsItsOwnUnicodeLink) {
  auto* view = Add<TUniTestListView>(Bounds(10, 10, 200, 100));
  auto* combo = Add<TUniTestComboBoxEx>(Bounds(10, 120, 200, 24));
  EXPECT_EQ(GetWideActionLinkClass(view, &TListViewActionLink::ClassInfo),
            &TUniListViewActionLink::ClassInfo);
  EXPECT_EQ(GetWideActionLinkClass(combo, &TComboBoxExActionLink::ClassInfo),
            &TUniComboBoxExActionLink::ClassInfo);
  // A control class whose own link is not the one the Unicode link stands on is a programming error.
  EXPECT_THROW(GetWideActionLinkClass(combo, &TWinControlActionLink::ClassInfo), EAssertionFailed);
}

TEST_F(UniActionLinks, AnActionsWideTextsReachListViewAndComboBoxExAndFollowItsChanges) {
  auto* action = new TUniAction(form_.get());
  action->SetCaption(kCaption);
  action->SetHint(kHint);
  auto* view = Add<TUniTestListView>(Bounds(10, 10, 200, 100));
  view->Items()->Add()->SetCaption("English");
  auto* combo = Add<TUniTestComboBoxEx>(Bounds(10, 120, 200, 24));
  combo->ItemsEx()->AddItem("English", 0);
  for (TWinControl* c : {static_cast<TWinControl*>(view), static_cast<TWinControl*>(combo)}) {
    c->SetAction(action);
    SCOPED_TRACE(c->ClassName());
    EXPECT_TRUE(IsWindowUnicode(c->Handle()));
    EXPECT_EQ(WindowText(c->Handle()), kCaption);
    EXPECT_EQ(GetWideControlHint(c), kHint);
    EXPECT_FALSE(IsWideCaptionStored(c));
  }
  EXPECT_TRUE(Is<TUniListViewActionLink>(view->ActionLink()));
  EXPECT_TRUE(Is<TUniComboBoxExActionLink>(combo->ActionLink()));
  // The edit part of the combo box shows it.
  HWND edit = reinterpret_cast<HWND>(SendMessageW(combo->Handle(), CBEM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(WindowText(edit), kCaption);
  // Another text with the same 8-bit form, then one with another; the items are the controls' own.
  for (const WideString& caption :
       {WideString(u"\u042F\u0437\u044B\u043A \u8BED\u8A00 \U0001D11F"), WideString(u"\u0414\u0430")}) {
    action->SetCaption(caption);
    EXPECT_EQ(WindowText(view->Handle()), caption);
    EXPECT_EQ(WindowText(combo->Handle()), caption);
  }
  action->SetHint(u"\u65B0");
  EXPECT_EQ(GetWideControlHint(view), u"\u65B0");
  EXPECT_EQ(GetWideControlHint(combo), u"\u65B0");
  EXPECT_EQ(view->Items()->Item(0)->Caption(), "English");
  EXPECT_EQ(combo->ItemsEx()->Items(0)->Caption(), "English");
}

TEST_F(UniActionLinks, APlainActionGivesItsTextWidened) {
  auto* action = new TAction(form_.get());
  action->SetCaption("Caf\xE9");
  auto* combo = Add<TUniTestComboBoxEx>(Bounds(10, 10, 200, 24));
  combo->SetAction(action);
  EXPECT_EQ(WindowText(combo->Handle()), u"Caf\u00E9");
}

class TUniLinksForm : public TForm {
  TK_CLASS(TUniLinksForm)
  TK_PUBLISHED_FIELDS
  using TForm::TForm;
  TUniAction* actLanguage = nullptr;
  TUniTestListView* lvwLanguages = nullptr;
  TUniTestComboBoxEx* cbxLanguages = nullptr;
};
TK_IMPLEMENT_CLASS(TUniLinksForm, TForm)
TK_FIELDS(TUniLinksForm, TK_FIELD(actLanguage), TK_FIELD(lvwLanguages), TK_FIELD(cbxLanguages))

const char kLinksForm[] =
    "object UniLinksForm: TUniLinksForm\r\n"
    "  object actLanguage: TUniAction\r\n"
    "    Caption = #1071#1079#1099#1082' '#35821#35328' '#55348#56606\r\n"
    "    Hint = #30701'|'#38263#12356\r\n"
    "  end\r\n"
    "  object lvwLanguages: TUniTestListView\r\n"
    "    Left = 8\r\n    Top = 8\r\n    Width = 200\r\n    Height = 100\r\n"
    "    Action = actLanguage\r\n"
    "    Items.Data = (('English' 0))\r\n"
    "  end\r\n"
    "  object cbxLanguages: TUniTestComboBoxEx\r\n"
    "    Left = 8\r\n    Top = 120\r\n    Width = 200\r\n    Height = 24\r\n"
    "    Action = actLanguage\r\n"
    "    ItemsEx = <\r\n"
    "      item\r\n"
    "        Caption = 'English'\r\n"
    "        ImageIndex = 0\r\n"
    "      end>\r\n"
    "  end\r\n"
    "end\r\n";

TEST(UniActionLinkDefinitions, WideTextsReachListViewAndComboBoxExAndSurviveARoundTrip) {
  RegisterClass(&TUniTestListView::ClassInfo);
  RegisterClass(&TUniTestComboBoxEx::ClassInfo);
  RegisterClass(&TUniLinksForm::ClassInfo);
  TDefinitions definitions;
  definitions.Add("TUniLinksForm", kLinksForm);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    TOwned<TUniLinksForm> form(Create<TUniLinksForm>(nullptr));
    ASSERT_NE(form->cbxLanguages, nullptr);
    EXPECT_EQ(form->actLanguage->Caption(), kCaption);
    EXPECT_EQ(WindowText(form->lvwLanguages->Handle()), kCaption);
    EXPECT_EQ(WindowText(form->cbxLanguages->Handle()), kCaption);
    EXPECT_EQ(GetWideControlHint(form->lvwLanguages), kHint);
    EXPECT_EQ(GetWideControlHint(form->cbxLanguages), kHint);
    EXPECT_EQ(form->lvwLanguages->Items()->Count(), 1);
    EXPECT_EQ(form->cbxLanguages->ItemsEx()->Count(), 1);
    definitions.Add("TUniLinksForm", WrittenText(form.get()));
  }
}

}  // namespace
}  // namespace tk
