// Hosted controls in the editor under Wine: resizing a control through the editing engine sizes the real
// control, formats its paragraph again and undoes and redoes as one step; the editor goes with controls
// in its document and in its undo list, freeing each once.
#include <gtest/gtest.h>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/DrawLines.h"
#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "toolkit/controls/Button.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;

// A button that counts its destructions, so that a control freed twice or never shows.
class TCountedEditButton : public TButton {
  TK_CLASS(TCountedEditButton)
  explicit TCountedEditButton(TComponent* owner) : TButton(owner) {}
  ~TCountedEditButton() override { ++Freed; }
  static inline int Freed = 0;
};
TK_IMPLEMENT_CLASS(TCountedEditButton, TButton)

class EditorControlsTest : public controlstest::TFormTest {
 protected:
  EditorControlsTest() : TFormTest({120, 120, 620, 520}) {}

  // "ab", a 75 x 25 button, "cd" in one paragraph.
  void SetUp() override {
    TFormTest::SetUp();
    TCountedEditButton::Freed = 0;
    style_.reset(Create<TRPStyle>(nullptr));
    style_->TextStyles()->GetItem(0)->FontName = "Arial";
    form_->Show();
    edit_ = Add<TRichPaneEdit>({10, 10, 460, 360});
    edit_->SetStyle(style_.get());
    edit_->HandleNeeded();
    edit_->AddText("ab", 0, 0);
    button_ = Create<TCountedEditButton>(nullptr);
    button_->SetBounds(0, 0, 75, 25);
    button_->SetCaption(u"OK");
    item_ = TRPControlItemInfo::CreateWithControl(edit_->RPData(), button_, 0);
    item_->ParaNo = -1;
    edit_->RPData()->AddItem("button", item_);
    edit_->AddText("cd", 0, -1);
    edit_->Format();
    Pump(20);
  }
  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  const TRPDrawLineInfo* DrawItemOf(int itemNo) {
    TRPEditRPData* data = edit_->EditData();
    for (int i = 0; i < data->DrawItems.Count(); ++i)
      if (data->DrawItems[i]->ItemNo == itemNo) return data->DrawItems[i];
    return nullptr;
  }
  // The control's size, its draw item's size and whether "cd" follows it on its line.
  void ExpectLaidOut(Longint width, Longint height, bool sameLine, const char* what) {
    EXPECT_EQ(button_->Width(), width) << what;
    EXPECT_EQ(button_->Height(), height) << what;
    const TRPDrawLineInfo* control = DrawItemOf(1);
    const TRPDrawLineInfo* after = DrawItemOf(2);
    ASSERT_NE(control, nullptr) << what;
    ASSERT_NE(after, nullptr) << what;
    EXPECT_EQ(control->Width, width + 2) << what;
    EXPECT_EQ(control->Height, height + 2) << what;
    EXPECT_EQ(button_->Left(), control->Left + 1) << what << ": the control sits at its item";
    if (sameLine)
      EXPECT_EQ(after->Left, control->Left + control->Width) << what;
    else
      EXPECT_GE(after->Top, control->Top + control->Height) << what;
  }

  TOwned<TRPStyle> style_;
  TRichPaneEdit* edit_ = nullptr;
  TCountedEditButton* button_ = nullptr;
  TRPControlItemInfo* item_ = nullptr;
};

TEST_F(EditorControlsTest, ResizeControlUndoableFormatsTheParagraphAndUndoes) {
  struct Case {
    const char* Name;
    Longint Width, Height;
    bool SameLine;  // "cd" still fits after the control
  } cases[] = {
      {"a wider and taller control keeps its line", 150, 40, true},
      {"a control as wide as the page pushes the text to the next line", 420, 30, false},
      {"a narrower control", 40, 20, true},
  };
  for (const Case& c : cases) {
    ExpectLaidOut(75, 25, true, c.Name);
    edit_->BeginUndoGroup(TRPUndoType::rputModifyItem);
    edit_->SetUndoGroupMode(true);
    edit_->EditData()->ResizeControlUndoable(1, c.Width, true, c.Height);
    edit_->SetUndoGroupMode(false);
    ExpectLaidOut(c.Width, c.Height, c.SameLine, c.Name);
    EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputModifyItem) << c.Name;
    edit_->Undo();
    ExpectLaidOut(75, 25, true, c.Name);
    EXPECT_EQ(edit_->CurrentRedoType(), TRPUndoType::rputModifyItem) << c.Name;
    edit_->Redo();
    ExpectLaidOut(c.Width, c.Height, c.SameLine, c.Name);
    edit_->Undo();
    edit_->ClearUndo();
  }
  // The same size records nothing.
  edit_->EditData()->ResizeControlUndoable(1, 75, true, 25);
  EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputNone);
}

TEST_F(EditorControlsTest, ResizeControlUndoableRefusesOtherItems) {
  EXPECT_THROW(edit_->EditData()->ResizeControlUndoable(0, 10, true, 10), ERichPaneError);
}

TEST_F(EditorControlsTest, TheEditorGoesWithControlsInTheDocumentAndInTheUndoList) {
  // A second button is deleted into the undo list; the first stays in the document.
  auto* deleted = Create<TCountedEditButton>(nullptr);
  deleted->SetBounds(0, 0, 30, 20);
  auto* item = TRPControlItemInfo::CreateWithControl(edit_->RPData(), deleted, 0);
  item->ParaNo = -1;
  edit_->RPData()->AddItem("deleted", item);
  edit_->Format();
  ASSERT_EQ(deleted->Parent(), edit_);
  edit_->SetSelectionBounds(3, 0, 3, 1);
  edit_->DeleteSelection();
  ASSERT_EQ(edit_->GetItemCount(), 3);
  EXPECT_EQ(deleted->Parent(), nullptr) << "a control in the undo list leaves the editor's window";
  EXPECT_EQ(TCountedEditButton::Freed, 0);
  form_.reset();
  EXPECT_EQ(TCountedEditButton::Freed, 2);
}

}  // namespace
}  // namespace tk
