// The items of list boxes and combo boxes: one string list over each window class's item messages, so
// the same operations must give the same results on both.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

class WindowStrings : public testing::Test {
 public:
  void SetUp() override {
    form_.reset(Create<TForm>(nullptr, CreateNew));
    form_->SetBounds(60, 60, 300, 200);
  }

  template <class T>
  T* Add() {
    auto* control = new T(form_.get());
    control->SetParent(form_.get());
    control->SetBounds(0, 0, 150, 100);
    return control;
  }

  TOwned<TForm> form_;
};

TEST_F(WindowStrings, ListAndComboItemsBehaveAlike) {
  struct Row {
    const char* name;
    std::function<TStrings*(WindowStrings&)> make;
  };
  const Row rows[] = {
      {"list box", [](WindowStrings& t) { return t.Add<TListBox>()->Items(); }},
      {"combo box", [](WindowStrings& t) { return t.Add<TComboBox>()->Items(); }},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TStrings* items = r.make(*this);
    EXPECT_EQ(items->Add("beta"), 0);
    EXPECT_EQ(items->Add("delta"), 1);
    items->Insert(0, "alpha");
    items->Insert(2, "gamma");
    EXPECT_EQ(items->Text(), "alpha\r\nbeta\r\ngamma\r\ndelta\r\n");
    // Objects ride with their items; an item may hold the value the window uses for errors.
    items->SetObjects(1, form_.get());
    items->SetObjects(3, reinterpret_cast<TObject*>(static_cast<intptr_t>(-1)));
    EXPECT_EQ(items->Objects(1), form_.get());
    EXPECT_EQ(items->Objects(3), reinterpret_cast<TObject*>(static_cast<intptr_t>(-1)));
    EXPECT_EQ(items->Objects(0), nullptr);
    // Exact text, case ignored; a prefix is no match.
    EXPECT_EQ(items->IndexOf("GAMMA"), 2);
    EXPECT_EQ(items->IndexOf("gam"), -1);
    items->Delete(0);
    EXPECT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Strings(0), "beta");
    EXPECT_EQ(items->Objects(0), form_.get());
    // Text beyond ASCII keeps its ANSI characters.
    items->Add(testsupport::AnsiWord().ansi);
    EXPECT_EQ(items->Strings(3), testsupport::AnsiWord().ansi);
    for (int bad : {-1, 4}) {
      EXPECT_THROW(items->Strings(bad), EStringListError) << bad;
      EXPECT_THROW(items->Objects(bad), EStringListError) << bad;
      EXPECT_THROW(items->SetObjects(bad, nullptr), EStringListError) << bad;
      EXPECT_THROW(items->Delete(bad), EStringListError) << bad;
    }
    items->BeginUpdate();
    items->Add("while not drawing");
    items->EndUpdate();
    EXPECT_EQ(items->Count(), 5);
    items->Clear();
    EXPECT_EQ(items->Count(), 0);
  });
}

TEST_F(WindowStrings, ClearingAComboKeepsTheTextOfItsEdit) {
  auto* combo = Add<TComboBox>();
  combo->Items()->Add("one");
  combo->SetText(u"typed");
  combo->Items()->Clear();
  EXPECT_EQ(combo->Items()->Count(), 0);
  EXPECT_EQ(combo->Text(), u"typed");
}

}  // namespace
}  // namespace tk
