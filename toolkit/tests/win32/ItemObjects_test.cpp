// The objects of a list box's, a combo box's and a tab control's items: what the window's item data says
// is taken only when the list put it there and still holds it, whoever set the data.
#include "toolkit/controls/ItemObjects.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/Table.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;

class ItemObjects : public TFormTest {
 protected:
  ItemObjects() : TFormTest(Bounds(40, 40, 320, 240)) {}
};

template <class T>
T* AddTo(TForm* form, TWinControl*& control) {
  auto* added = new T(form);
  added->SetParent(form);
  added->SetBounds(10, 10, 200, 100);
  control = added;
  return added;
}

// A list of one kind: its items, and how anyone sets an item's data in its window.
struct TListRow {
  const char* name;
  std::function<TStrings*(TForm*, TWinControl*&)> make;
  std::function<void(HWND, int, LPARAM)> setData;
};

const TListRow kLists[] = {
    {"combo box", [](TForm* form, TWinControl*& control) { return AddTo<TComboBox>(form, control)->Items(); },
     [](HWND wnd, int index, LPARAM data) { SendMessageW(wnd, CB_SETITEMDATA, index, data); }},
    {"list box", [](TForm* form, TWinControl*& control) { return AddTo<TListBox>(form, control)->Items(); },
     [](HWND wnd, int index, LPARAM data) { SendMessageW(wnd, LB_SETITEMDATA, index, data); }},
    {"tab control",
     [](TForm* form, TWinControl*& control) { return AddTo<TCustomTabControl>(form, control)->Tabs(); },
     [](HWND wnd, int index, LPARAM data) {
       TCITEMW item{};
       item.mask = TCIF_PARAM;
       item.lParam = data;
       SendMessageW(wnd, TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
     }},
};

// Data set in the window by anyone but the list is no object; an object the list let go of is none
// either, though its address comes back; the list's own stay its own through a new window.
TEST_F(ItemObjects, OnlyTheListsOwnObjectsComeBack) {
  TObject first, second, third;
  testsupport::ForEachRow(kLists, [&](const TListRow& row) {
    TWinControl* control = nullptr;
    TStrings* items = row.make(form_.get(), control);
    items->AddObject("first", &first);
    items->AddObject("second", &second);
    items->AddObject("third", &third);
    row.setData(control->Handle(), 0, 0x1000);
    EXPECT_EQ(items->Objects(0), nullptr) << "set by another";
    EXPECT_EQ(items->Objects(1), &second);
    items->Delete(1);
    row.setData(control->Handle(), 0, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(items->Objects(0), nullptr) << "let go of";
    items->SetObjects(0, &first);
    control->RecreateWnd();
    EXPECT_EQ(items->Objects(0), &first);
    EXPECT_EQ(items->Objects(1), &third);
    items->Clear();
    items->Add("again");
    row.setData(control->Handle(), 0, reinterpret_cast<LPARAM>(&third));
    EXPECT_EQ(items->Objects(0), nullptr) << "cleared";
    delete control;
  });
}

}  // namespace
}  // namespace tk
