// The editor with a document edited in place inside it, as a table cell is: the editor's root document
// answers the in-place questions from the scroller, so the outer editor's forwards (typing, styles, undo)
// reach the inner editor; ending the editing runs once even when the edited item ends it again; and the
// inner editor can read RTF with the outer control's settings.
#include <gtest/gtest.h>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// The document edited in place: it names its editor, and its content is the editor's while it is open,
// as a cell's is its table's cell editor's.
class TEditedDoc : public test::TTestFormattedData {
 public:
  TRichPaneEdit* Editor = nullptr;  // borrowed
  TObject* GetOwnInplaceEditor() override { return Editor; }
  TCustomRPData* GetContentData() override {
    return Editor ? static_cast<TCustomRPData*>(Editor->RPData()) : this;
  }
};

// The item that holds the edited document; told that the mouse left it, it ends the editing again, as a
// table closing its cell editor does.
class TEditingItem : public TRPFullLineItemInfo {
 public:
  TEditingItem() : TRPFullLineItemInfo(nullptr) {}
  TCustomRPFormattedData* Root = nullptr;  // borrowed
  TCustomRPData* Edited = nullptr;         // borrowed
  int Leaves = 0;
  void MouseLeave() override {
    ++Leaves;
    Root->ClearInplaceEditing(Edited);
  }
};

// An inner editor that reads RTF with another control's settings, as a cell editor reads with its outer
// editor's.
class TReadingWithOuterEdit : public TRichPaneEdit {
 public:
  using TRichPaneEdit::TRichPaneEdit;
  TCustomRichPane* Outer = nullptr;  // borrowed
  TRPRTFReaderProperties* RTFReadProperties() override {
    return Outer ? Outer->RTFReadProperties() : TRichPaneEdit::RTFReadProperties();
  }
};

class InplaceEditing : public controlstest::TFormTest {
 protected:
  InplaceEditing() : TFormTest({120, 120, 520, 420}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    form_->Show();
    outer_ = Add<TRichPaneEdit>({10, 10, 360, 260});
    outer_->SetStyle(style_.get());
    outer_->AddText("outer", 0, 0);
    outer_->Format();
    inner_ = new TReadingWithOuterEdit(form_.get());
    inner_->SetParent(outer_);
    inner_->SetBounds(20, 20, 200, 60);
    inner_->SetStyle(style_.get());
    inner_->AddText("", 0, 0);
    inner_->Format();
    inner_->SetSelectionBounds(0, 0, 0, 0);
    edited_.reset(Create<TEditedDoc>());
    edited_->Style = style_.get();
    edited_->Editor = inner_;
    item_.Root = outer_->RPData();
    item_.Edited = edited_.get();
  }
  void TearDown() override {
    edited_->Editor = nullptr;  // the editor goes with the form
    form_.reset();
    edited_.reset();
    style_.reset();
  }

  void StartEditing() { outer_->RPData()->SetInplaceEditing(edited_.get(), &item_); }

  TOwned<TRPStyle> style_;
  TRichPaneEdit* outer_ = nullptr;
  TReadingWithOuterEdit* inner_ = nullptr;
  TOwned<TEditedDoc> edited_;
  TEditingItem item_;
};

TEST_F(InplaceEditing, TheRootDocumentAnswersFromTheScroller) {
  TCustomRPFormattedData* root = outer_->RPData();
  EXPECT_EQ(root->GetActiveInplaceData(), nullptr);
  EXPECT_EQ(root->GetInplaceEditor(), nullptr);
  EXPECT_EQ(outer_->GetActiveEditor(), outer_);

  StartEditing();
  EXPECT_EQ(root->GetActiveInplaceData(), inner_->RPData());
  EXPECT_EQ(root->GetInplaceItem(), &item_);
  EXPECT_EQ(root->GetInplaceEditor(), inner_);
  EXPECT_EQ(outer_->GetActiveEditor(), inner_);
  EXPECT_EQ(inner_->GetRootEditor(), outer_);
}

TEST_F(InplaceEditing, TheOuterEditorsForwardsReachTheInnerEditor) {
  StartEditing();
  outer_->InsertText("typed");
  EXPECT_EQ(inner_->GetItemText(0), "typed");
  EXPECT_EQ(outer_->GetItemText(0), "outer");

  // The inner editor's step is undone first, through the outer editor.
  EXPECT_NE(outer_->CurrentUndoType(), TRPUndoType::rputNone);
  outer_->Undo();
  EXPECT_EQ(inner_->GetItemText(0), "");
  EXPECT_EQ(outer_->GetItemText(0), "outer");
}

TEST_F(InplaceEditing, EndingTheEditingRunsOnceAndTellsTheItem) {
  StartEditing();
  TCustomRPFormattedData* root = outer_->RPData();
  // Another document's end changes nothing.
  TOwned<TEditedDoc> other{Create<TEditedDoc>()};
  root->ClearInplaceEditing(other.get());
  EXPECT_EQ(root->GetInplaceEditor(), inner_);
  EXPECT_EQ(item_.Leaves, 0);

  root->ClearInplaceEditing(edited_.get());
  EXPECT_EQ(item_.Leaves, 1);
  EXPECT_EQ(root->GetActiveInplaceData(), nullptr);
  EXPECT_EQ(root->GetInplaceItem(), nullptr);
  EXPECT_EQ(outer_->GetActiveEditor(), outer_);
  EXPECT_FALSE(root->State & rpstClearingInplace);

  // Selecting in the outer document ends an editing that started again.
  StartEditing();
  root->SetSelectionBounds(0, 0, 0, 1);
  EXPECT_EQ(item_.Leaves, 2);
  EXPECT_EQ(root->GetInplaceItem(), nullptr);
}

TEST_F(InplaceEditing, DestroyingTheEditorFreesTheInnerControl) {
  StartEditing();
  // The document forgets its editor when it goes, as a cell's table does.
  class TForget : public TComponent {
   public:
    explicit TForget(TEditedDoc* doc) : TComponent(nullptr), Doc(doc) {}
    TEditedDoc* Doc;
    void Notification(TComponent* component, TOperation operation) override {
      if (operation == opRemove && component == Doc->Editor) Doc->Editor = nullptr;
    }
  };
  TOwned<TForget> forget{new TForget(edited_.get())};
  inner_->FreeNotification(forget.get());
  outer_->RPData()->DestroyInplaceEditor();
  EXPECT_EQ(edited_->Editor, nullptr);
  EXPECT_EQ(outer_->GetActiveEditor(), outer_);
  inner_ = nullptr;
}

TEST_F(InplaceEditing, TheInnerEditorReadsRTFWithTheOuterSettings) {
  const AnsiString rtf = "{\\rtf1 a{\\v hidden}b}";
  auto insert = [&] {
    inner_->Clear();
    inner_->AddText("", 0, 0);
    inner_->Format();
    TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), rtf.size());
    stream.SetPosition(0);
    EXPECT_TRUE(inner_->InsertRTFFromStream(&stream));
    AnsiString text;
    for (int i = 0; i < inner_->GetItemCount(); ++i) text += inner_->GetItemText(i);
    return text;
  };
  outer_->RTFReadProperties()->SkipHiddenText = false;
  EXPECT_EQ(insert(), "ab");  // the inner editor's own settings skip hidden text
  inner_->Outer = outer_;
  EXPECT_EQ(insert(), "ahiddenb");
}

}  // namespace
}  // namespace tk
