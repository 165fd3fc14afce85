// The start of most table tests under Wine: a shown form holding an editor on a style of its own, and a
// table between a paragraph "before" and one "after" in it. A test whose pixels depend on the sizes gives
// the form's and the editor's rectangles.
#pragma once

#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableItemInfo.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk::test {

template <class TEditor = TRichPaneEdit>
class TEditorFormTest : public controlstest::TFormTest {
 protected:
  explicit TEditorFormTest(TRect formRect = {100, 100, 600, 500}, TRect editorRect = {10, 10, 460, 360})
      : TFormTest(formRect), editorRect_(editorRect) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    form_->Show();
    main_ = Add<TEditor>(editorRect_);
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

 private:
  TRect editorRect_;
};

}  // namespace tk::test
