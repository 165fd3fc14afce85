// TUniComboBox: wide items and the caller's objects through a re-made window, type-ahead in the drop-down
// list with its pause, completion in the edit part, Enter closing the list, and copying the selection.
#include "unicode_controls/win32/UniComboBox.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;

const WideString kRussian = u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439";
const WideString kChinese = u"\u4E2D\u6587";
const WideString kGreek = u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC";

class UniComboBox : public TFormTest {
 protected:
  UniComboBox() : TFormTest(Bounds(40, 40, 320, 240)) {}

  TUniComboBox* AddCombo(TComboBoxStyle style, std::initializer_list<WideString> items) {
    auto* combo = Add<TUniComboBox>(Bounds(10, 10, 200, 21));
    combo->SetStyle(style);
    for (const WideString& item : items) combo->Items()->Add(item);
    return combo;
  }
  static void Type(HWND wnd, WideChar ch) { SendMessageW(wnd, WM_CHAR, ch, 1); }
};

struct TKeyCounter {
  int Count = 0;
  void KeyPress(TObject*, WideChar&) { ++Count; }
};

// Language codes as the application hangs them on its entries: objects that stay the caller's.
struct TLanguageCode : TObject {
  explicit TLanguageCode(const char* code) : Code(code) {}
  std::string Code;
};

TEST_F(UniComboBox, ItemsObjectsIndexAndTextSurviveANewWindow) {
  TLanguageCode ru("ru"), zh("zh"), el("el");
  struct Row {
    const char* name;
    TComboBoxStyle style;
    int index;
    WideString text;  // empty: the selected item's
  };
  const Row rows[] = {
      {"drop-down list", csDropDownList, 1, {}},
      {"drop-down with the selected item", csDropDown, 2, {}},
      {"drop-down with a text of its own", csDropDown, -1, u"\u0416 \U0001D11E"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    auto* combo = AddCombo(r.style, {});
    combo->Items()->AddObject(kRussian, &ru);
    combo->Items()->AddObject(kChinese, &zh);
    combo->Items()->AddObject(kGreek, &el);
    combo->SetItemIndex(r.index);
    if (!r.text.empty()) SetWideControlText(combo, r.text);
    const WideString text = GetWideControlText(combo);
    HWND before = combo->Handle();
    combo->RecreateWnd();
    ASSERT_NE(combo->Handle(), before);
    ASSERT_EQ(combo->Items()->Count(), 3);
    EXPECT_EQ(combo->Items()->Strings(0), kRussian);
    EXPECT_EQ(combo->Items()->Strings(1), kChinese);
    EXPECT_EQ(combo->Items()->Strings(2), kGreek);
    EXPECT_EQ(combo->Items()->Objects(0), &ru);
    EXPECT_EQ(combo->Items()->Objects(1), &zh);
    EXPECT_EQ(combo->Items()->Objects(2), &el);
    EXPECT_EQ(combo->ItemIndex(), r.index);
    EXPECT_EQ(GetWideControlText(combo), text);
    if (r.text.empty() && r.index >= 0) {
      EXPECT_EQ(text, combo->Items()->Strings(r.index));
    }
    Free(combo);
  });
  // The objects are still the caller's, untouched.
  EXPECT_EQ(ru.Code, "ru");
}

TEST_F(UniComboBox, AnObjectOutsideTheItemsIsAListIndexError) {
  TLanguageCode ru("ru");
  auto* combo = AddCombo(csDropDownList, {});
  combo->Items()->AddObject(kRussian, &ru);
  for (int index : {-1, 1}) EXPECT_THROW(combo->Items()->SetObjects(index, &ru), EStringListError) << index;
  EXPECT_EQ(combo->Items()->Objects(0), &ru);
  Free(combo);
}

TEST_F(UniComboBox, WindowGivesNonAnsiItemsWide) {
  auto* combo = AddCombo(csDropDownList, {kRussian, kChinese});
  EXPECT_EQ(ClassNameOf(combo->Handle()), L"TUniComboBox.UnicodeClass");
  EXPECT_TRUE(IsWindowUnicode(combo->Handle()));
  wchar_t text[64] = {};
  ASSERT_EQ(SendMessageW(combo->Handle(), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 2);
  EXPECT_EQ(WideString(reinterpret_cast<const char16_t*>(text)), kChinese);
  EXPECT_EQ(combo->Items()->IndexOf(kChinese), 1);
  EXPECT_EQ(combo->Items()->IndexOf(u"\u4E2D"), -1);
  combo->SetItemIndex(0);
  EXPECT_EQ(GetWideControlText(combo), kRussian);
}

TEST_F(UniComboBox, TypeAheadInTheDropDownList) {
  auto* combo = AddCombo(csDropDownList, {u"Danish", u"Dutch", u"Dzongkha", u"English"});
  TEventCounter selects;
  combo->OnSelect = TNotifyEvent(&selects, &TEventCounter::Notify);
  TKeyCounter keys;
  combo->OnKeyPress = TKeyPressEvent(&keys, &TKeyCounter::KeyPress);
  HWND wnd = combo->Handle();
  Type(wnd, u'D');
  EXPECT_EQ(combo->ItemIndex(), 0);
  Type(wnd, u'u');  // "Du": the later item
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(selects.Count, 2);
  Sleep(TypeAheadPause + 100);
  Type(wnd, u'd');  // after the pause a new search: "d"
  EXPECT_EQ(combo->ItemIndex(), 0);
  Type(wnd, u'z');
  EXPECT_EQ(combo->ItemIndex(), 2);
  Type(wnd, VK_BACK);  // the filter loses its last character: "d" + "u"
  Type(wnd, u'u');
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(keys.Count, 6);  // each character once, also those passed on to the list
}

TEST_F(UniComboBox, TypeAheadFindsWideItems) {
  auto* combo = AddCombo(csDropDownList,
                         {kRussian, u"\u0420\u0443\u043C\u044B\u043D\u0441\u043A\u0438\u0439", kChinese});
  HWND wnd = combo->Handle();
  Type(wnd, u'\u0440');  // lower-case er: case does not matter
  EXPECT_EQ(combo->ItemIndex(), 0);
  Type(wnd, u'\u0443');
  Type(wnd, u'\u043C');
  EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(UniComboBox, TypingCompletesTheEditPart) {
  auto* combo = AddCombo(csDropDown, {u"Polski", u"Portugu\u00EAs", kChinese});
  ShowAndPaint();
  combo->SetFocus();
  HWND edit = combo->EditHandle();
  ASSERT_NE(edit, nullptr);
  Type(edit, u'p');
  EXPECT_EQ(GetWideControlText(combo), u"polski");  // the typed letter kept as typed
  EXPECT_EQ(combo->SelStart(), 1);
  EXPECT_EQ(combo->SelLength(), 5);
  EXPECT_EQ(combo->ItemIndex(), 0);
  Type(edit, u'o');
  Type(edit, u'r');
  EXPECT_EQ(GetWideControlText(combo), u"portugu\u00EAs");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->WideSelText(), u"tugu\u00EAs");
  SetWideControlText(combo, u"");
  Type(edit, u'\u4E2D');
  EXPECT_EQ(GetWideControlText(combo), kChinese);
  EXPECT_EQ(combo->ItemIndex(), 2);
}

TEST_F(UniComboBox, EnterWhileTheListIsOpenOnlyClosesIt) {
  auto* combo = AddCombo(csDropDown, {u"one", u"two"});
  ShowAndPaint();
  combo->SetFocus();
  combo->SetDroppedDown(true);
  ASSERT_TRUE(combo->DroppedDown());
  SetWideControlText(combo, u"x");
  Type(combo->EditHandle(), VK_RETURN);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(GetWideControlText(combo), u"x");
}

TEST_F(UniComboBox, CopiesTheSelectionWithItsObject) {
  TLanguageCode zh("zh");
  auto* source = AddCombo(csDropDownList, {});
  auto* target = AddCombo(csDropDownList, {});
  source->CopySelection(target);  // nothing selected: nothing copied
  EXPECT_EQ(target->Items()->Count(), 0);
  source->Items()->AddObject(kChinese, &zh);
  source->SetItemIndex(0);
  source->CopySelection(target);
  ASSERT_EQ(target->Items()->Count(), 1);
  EXPECT_EQ(target->Items()->Strings(0), kChinese);
  EXPECT_EQ(target->Items()->Objects(0), &zh);
}

// The language lists keep their codes as the items' objects, which the box holds as its items' data, and
// anyone can set an item's data: what the box gives back is an object only while the list put it there.
TEST_F(UniComboBox, ItemDataTheListDidNotSetIsNoObject) {
  TLanguageCode ru("ru"), zh("zh");
  auto* combo = AddCombo(csDropDownList, {});
  combo->Items()->AddObject(kRussian, &ru);
  combo->Items()->AddObject(kChinese, &zh);
  SendMessageW(combo->Handle(), CB_SETITEMDATA, 0, 0x1000);
  EXPECT_EQ(combo->Items()->Objects(0), nullptr);
  EXPECT_EQ(combo->Items()->Objects(1), &zh);
  combo->Items()->Delete(1);
  SendMessageW(combo->Handle(), CB_SETITEMDATA, 0, reinterpret_cast<LPARAM>(&zh));
  EXPECT_EQ(combo->Items()->Objects(0), nullptr) << "an object the list let go of";
  combo->Items()->SetObjects(0, &ru);
  combo->RecreateWnd();
  EXPECT_EQ(combo->Items()->Objects(0), &ru);
}

}  // namespace
}  // namespace tk
