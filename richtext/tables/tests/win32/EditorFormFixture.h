// The start of most table tests under Wine: a shown form holding an editor on a style of its own, and a
// table between a paragraph "before" and one "after" in it.
#pragma once

#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableItemInfo.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk::test {

template <class TEditor = TRichPaneEdit>
class TEditorFormTest : public controlstest::TFormTest {
 protected:
  TEditorFormTest() : TFormTest({100, 100, 600, 500}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    form_->Show();
    main_ = Add<TEditor>({10, 10, 460, 360});
    main_->SetStyle(style_.get());
    main_->HandleNeeded();
  }
  // The editors go before the style they draw with.
  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  // Puts `table` (made for the editor's document) between the two paragraphs and lays the editor out.
  void PlaceBetweenParagraphs(TRPTableItemInfo* table) {
    main_->AddText("before", 0, 0);
    main_->RPData()->AddItem("", table);
    main_->AddText("after", 0, 0);
    main_->Format();
  }

  TOwned<TRPStyle> style_;
  TEditor* main_ = nullptr;
};

}  // namespace tk::test
