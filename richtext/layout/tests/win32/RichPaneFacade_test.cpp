// Under Wine: the viewer's document class and the check of what a control makes, its layout record, the
// event handlers an in-place editor takes over, and invalidating and repainting the in-place editors with
// the control.
#include <gtest/gtest.h>

#include "richtext/formats/RPLayoutInfo.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/PrintableData.h"
#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;

// A pane that declares a data class it does not make.
class TMisdeclaredPane : public TRichPane {
 public:
  using TRichPane::TRichPane;
  TClass GetDataClass() override { return &TPrintableRPData::ClassInfo; }
};

// A pane whose in-place editor (a table cell's, in the real system) is a second pane inside it.
class TPaneWithEditor : public TRichPane {
 public:
  using TRichPane::TRichPane;
  TRichPane* Editor = nullptr;  // a child control, owned by the form

 protected:
  TWinControl* InplaceEditorOf(TCustomRPData*) override { return Editor; }
};

class RichPaneFacadeTest : public controlstest::TFormTest {
 protected:
  RichPaneFacadeTest() : TFormTest({100, 100, 500, 400}) {}
  void TearDown() override { form_.reset(); }
  static bool NeedsPaint(TWinControl* control) { return GetUpdateRect(control->Handle(), nullptr, FALSE); }
};

TEST_F(RichPaneFacadeTest, EachControlMakesTheDocumentClassItDeclares) {
  TRichPane* pane = Add<TRichPane>({10, 10, 200, 100});
  EXPECT_EQ(pane->GetDataClass(), &TRichPaneRPData::ClassInfo);
  EXPECT_EQ(pane->RPData()->ClassType(), &TRichPaneRPData::ClassInfo);
  TOwned<TPrintableRP> print(Create<TPrintableRP>(nullptr));
  EXPECT_EQ(static_cast<TCustomRichPane*>(print.get())->GetDataClass(), &TPrintableRPData::ClassInfo);
  EXPECT_EQ(print->RPData()->ClassType(), &TPrintableRPData::ClassInfo);
  TOwned<TMisdeclaredPane> wrong(Create<TMisdeclaredPane>(nullptr));
  EXPECT_THROW(wrong->RPData(), ERichPaneError);
}

TEST_F(RichPaneFacadeTest, TheLayoutRecordHoldsMarginsWidthsAndDirection) {
  TRichPane* pane = Add<TRichPane>({10, 10, 200, 100});
  pane->SetLeftMargin(1);
  pane->SetRightMargin(2);
  pane->SetTopMargin(3);
  pane->SetBottomMargin(4);
  pane->SetMinTextWidth(50);
  pane->SetMaxTextWidth(500);
  pane->SetBiDiMode(rpbdRightToLeft);
  TOwned<TRPLayoutInfo> layout = pane->CreateLayoutInfo();
  EXPECT_EQ(layout->LeftMargin, 1);
  EXPECT_EQ(layout->RightMargin, 2);
  EXPECT_EQ(layout->TopMargin, 3);
  EXPECT_EQ(layout->BottomMargin, 4);
  EXPECT_EQ(layout->MinTextWidth, 50);
  EXPECT_EQ(layout->MaxTextWidth, 500);
  EXPECT_EQ(layout->BiDiMode, rpbdRightToLeft);
  // Applied to another pane it gives the same record back.
  TRichPane* other = Add<TRichPane>({10, 120, 200, 200});
  other->ApplyLayoutInfo(layout.get());
  TOwned<TRPLayoutInfo> again = other->CreateLayoutInfo();
  EXPECT_EQ(again->LeftMargin, 1);
  EXPECT_EQ(again->MaxTextWidth, 500);
  EXPECT_EQ(again->BiDiMode, rpbdRightToLeft);
}

TEST_F(RichPaneFacadeTest, AnEditorTakesOverTheHandlersOfItsControl) {
  struct Log : TObject {
    std::vector<std::string> calls;
    void Jump(TObject*, Longint id) { calls.push_back("jump " + std::to_string(id)); }
    void Select(TObject*) { calls.push_back("select"); }
    void Click(TObject*) { calls.push_back("click"); }
    void Url(TCustomRichPane*, Longint id, AnsiString&) { calls.push_back("url " + std::to_string(id)); }
  } log;
  TRichPane* source = Add<TRichPane>({10, 10, 200, 100});
  source->OnJump = TRPJumpEvent(&log, &Log::Jump);
  source->OnSelect = TNotifyEvent(&log, &Log::Select);
  source->OnClick = TNotifyEvent(&log, &Log::Click);
  source->OnURLNeeded = TRPURLNeededEvent(&log, &Log::Url);
  source->HTMLImagePrefix = "img";
  source->HTMLImageCounter = 7;
  TRichPane* editor = Add<TRichPane>({10, 120, 200, 200});
  editor->CopyEventHandlers(source);
  editor->OnJump(editor, 3);
  editor->OnSelect(editor);
  editor->OnClick(editor);
  AnsiString url;
  editor->OnURLNeeded(editor, 4, url);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"jump 3", "select", "click", "url 4"}));
  EXPECT_FALSE(editor->OnRPMouseMove);
  // The picture files of a page go on numbering after the host's.
  EXPECT_EQ(editor->HTMLImagePrefix, "img");
  EXPECT_EQ(editor->HTMLImageCounter, 7);
}

TEST_F(RichPaneFacadeTest, TheInplaceEditorIsInvalidatedAndRefreshedWithItsControl) {
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  form_->Show();
  auto* pane = Add<TPaneWithEditor>({10, 10, 300, 200});
  pane->SetStyle(style.get());
  auto* editor = Create<TRichPane>(form_.get());
  editor->SetParent(pane);
  editor->SetBounds(20, 20, 100, 40);
  editor->SetStyle(style.get());
  pane->Editor = editor;
  pane->SetInplaceEditing(pane->RPData(), nullptr);
  const auto settle = [&] {
    pane->Update();
    editor->Update();
    Pump(10);
  };
  settle();
  ASSERT_FALSE(NeedsPaint(pane));
  ASSERT_FALSE(NeedsPaint(editor));
  pane->InvalidateWithEditors();
  EXPECT_TRUE(NeedsPaint(pane));
  EXPECT_TRUE(NeedsPaint(editor));
  settle();
  // Without a background that moves on scrolling the editor's window is left alone ...
  pane->RefreshWithEditors(false);
  EXPECT_FALSE(NeedsPaint(editor));
  // ... with one it is invalidated too, and repainted at once when asked.
  pane->SetFullRedraw(true);
  pane->RefreshWithEditors(false);
  EXPECT_TRUE(NeedsPaint(editor));
  pane->RefreshWithEditors(true);
  EXPECT_FALSE(NeedsPaint(pane));
  EXPECT_FALSE(NeedsPaint(editor));
  pane->AssignInplaceDocument(nullptr);
}

}  // namespace
}  // namespace tk
