// The extended combo box: its items with their images show in its window and survive a new window and a
// definition round trip; it and the list view link to actions through their own link classes.
#include "toolkit/controls/ComboBoxEx.h"

#include <gtest/gtest.h>

#include "toolkit/controls/Action.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::WindowText;

// An item as the window reports it. The image starts at -2 because -1 is a real answer, an item
// without an image; a failed read can therefore not pass for an expected item.
struct TWindowItem {
  std::u16string caption;
  int image = -2;
  bool operator==(const TWindowItem&) const = default;
};

// Asks the window and not the control's collection, so a change that never reached the window
// shows up. Captions of more than 127 characters would be cut to the buffer.
TWindowItem WindowItem(HWND wnd, int index) {
  wchar_t buffer[128] = {};
  COMBOBOXEXITEMW info{};
  info.mask = CBEIF_TEXT | CBEIF_IMAGE;
  info.iItem = index;
  info.pszText = buffer;
  info.cchTextMax = 128;
  if (!SendMessageW(wnd, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info))) return {};
  // On Windows wchar_t has 16 bits like char16_t, so the buffer can be read as the other type
  // without a conversion.
  return {reinterpret_cast<const char16_t*>(buffer), info.iImage};
}

class ComboBoxEx : public controlstest::TFormTest {
 protected:
  ComboBoxEx() : TFormTest(tk::Rect(150, 150, 450, 350)) {}
};

TEST_F(ComboBoxEx, ShowsItsItemsWithTheirImagesAndKeepsThemInANewWindow) {
  auto* combo = Add<TComboBoxEx>(Rect(10, 10, 200, 30));
  combo->ItemsEx()->AddItem("English", 0);
  combo->ItemsEx()->AddItem("French", 2);
  combo->ItemsEx()->AddItem("German", -1);
  HWND wnd = combo->Handle();
  // The system's extended combo box, with its combo box inside.
  EXPECT_NE(SendMessageW(wnd, CBEM_GETCOMBOCONTROL, 0, 0), 0);
  EXPECT_EQ(SendMessageW(wnd, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(WindowItem(wnd, 1), (TWindowItem{u"French", 2}));
  combo->ItemsEx()->Items(1)->SetCaption("Italian");
  combo->ItemsEx()->Items(1)->SetImageIndex(1);
  EXPECT_EQ(WindowItem(wnd, 1), (TWindowItem{u"Italian", 1}));
  combo->SetItemIndex(2);
  // The items behind the deleted one move up: "Italian" goes from index 1 to 0 and "German" from 2
  // to 1.
  combo->ItemsEx()->Delete(0);
  EXPECT_EQ(SendMessageW(wnd, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(WindowItem(wnd, 0), (TWindowItem{u"Italian", 1}));

  combo->SetItemIndex(1);
  // The new style needs a new window, so the old handle is stale from here on and the checks below
  // ask for the handle again.
  combo->SetStyle(csExDropDownList);
  EXPECT_NE(combo->Handle(), wnd);
  EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(WindowItem(combo->Handle(), 1), (TWindowItem{u"German", -1}));
  EXPECT_EQ(combo->ItemIndex(), 1);
  // Only indexes 0 and 1 exist now; one past the end clears the selection and does not raise.
  combo->SetItemIndex(5);
  EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(ComboBoxEx, TheEditShowsTheTextAndKeepsItInANewWindow) {
  auto* combo = Add<TComboBoxEx>(Rect(10, 10, 200, 30));
  combo->ItemsEx()->AddItem("English", 0);
  combo->SetText(u"typed");
  HWND edit = reinterpret_cast<HWND>(SendMessageW(combo->Handle(), CBEM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(WindowText(edit), u"typed");
  // The inner edit goes with the old window, so its handle is not used again and the text is read
  // through the control.
  combo->RecreateWnd();
  EXPECT_EQ(combo->Text(), u"typed");
}

class TComboExForm : public TForm {
  TK_CLASS(TComboExForm)
  TK_PUBLISHED_FIELDS

  explicit TComboExForm(TComponent* owner) : TForm(owner) {}

  // Filled while the form is read: the field table ties it to the component of the same name in
  // the definition, so the two names must agree. The form owns the component.
  TComboBoxEx* cbxLanguages = nullptr;
};
TK_IMPLEMENT_CLASS(TComboExForm, TForm)
TK_FIELDS(TComboExForm, TK_FIELD(cbxLanguages))

const char kComboExForm[] =
    "object ComboExForm: TComboExForm\r\n"
    "  object cbxLanguages: TComboBoxEx\r\n"
    "    Style = csExDropDownList\r\n"
    "    ItemsEx = <\r\n"
    "      item\r\n"
    "        Caption = 'English'\r\n"
    "        ImageIndex = 3\r\n"
    "      end\r\n"
    "      item\r\n"
    "        Caption = 'French'\r\n"
    "      end>\r\n"
    "  end\r\n"
    "end\r\n";

TEST(ComboBoxExDefinitions, ItemsComeFromTheDefinitionAndReadBackTheSame) {
  RegisterClass(&TComboExForm::ClassInfo);
  controlstest::TDefinitions definitions;
  definitions.Add("TComboExForm", kComboExForm);
  // The first pass reads the definition written by hand, then puts the form's own output in its
  // place under the same name. The second pass reads that output and has to find the same items.
  for (int pass = 0; pass < 2; ++pass) {
    TOwned<TComboExForm> form(Create<TComboExForm>(nullptr));
    TComboBoxEx* combo = form->cbxLanguages;
    EXPECT_EQ(combo->Style(), csExDropDownList);
    ASSERT_EQ(combo->ItemsEx()->Count(), 2) << pass;
    EXPECT_EQ(WindowItem(combo->Handle(), 0), (TWindowItem{u"English", 3})) << pass;
    // The definition gives this item no ImageIndex, so it keeps the default of -1, no image.
    EXPECT_EQ(WindowItem(combo->Handle(), 1), (TWindowItem{u"French", -1})) << pass;
    definitions.Add("TComboExForm", controlstest::WrittenText(form.get()));
  }
}

TEST_F(ComboBoxEx, ListViewAndComboBoxExLinkThroughTheirOwnLinks) {
  // Owned by the form, which frees it; the test only borrows the pointer.
  auto* action = new TAction(form_.get());
  action->SetCaption("Languages");
  action->SetHint("Pick one");
  auto* combo = Add<TComboBoxEx>(Rect(10, 10, 200, 30));
  auto* view = Add<TListView>(Rect(10, 50, 200, 150));
  // The list's type is spelled out because two different pointer types in plain braces give the
  // compiler no common type to deduce.
  for (TWinControl* control : std::initializer_list<TWinControl*>{combo, view}) {
    control->SetAction(action);
    EXPECT_EQ(WindowText(control->Handle()), u"Languages") << control->ClassName();
    EXPECT_EQ(control->Hint(), "Pick one") << control->ClassName();
  }
  EXPECT_TRUE(Is<TComboBoxExActionLink>(combo->ActionLink()));
  EXPECT_TRUE(Is<TListViewActionLink>(view->ActionLink()));
  // The action is not assigned again: the new caption has to reach both windows through the links
  // made above.
  action->SetCaption("Files");
  EXPECT_EQ(WindowText(combo->Handle()), u"Files");
  EXPECT_EQ(WindowText(view->Handle()), u"Files");
}

}  // namespace
}  // namespace tk
