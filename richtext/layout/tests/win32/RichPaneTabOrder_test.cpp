// The viewer's place in the form's tab order when controls sit inside it (as hosted controls do): Tab from
// one of them comes back to the viewer.
#include <gtest/gtest.h>

#include <vector>

#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;

class RichPaneTabOrderTest : public controlstest::TFormTest {
 protected:
  RichPaneTabOrderTest() : TFormTest({100, 100, 500, 400}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    form_->Show();
    before_ = Add<TEdit>({10, 10, 100, 30});
    pane_ = Add<TRichPane>({10, 40, 300, 200});
    pane_->SetStyle(style_.get());
    pane_->SetTabStop(true);
    for (int i = 0; i < 2; ++i) {
      hosted_[i] = new TEdit(form_.get());
      hosted_[i]->SetParent(pane_);
      hosted_[i]->SetBoundsRect({5, 5 + 30 * i, 80, 25 + 30 * i});
    }
    after_ = Add<TEdit>({10, 210, 100, 230});
    form_->HandleNeeded();
    Pump(5);
  }

  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  std::vector<TWinControl*> Order() {
    std::vector<TWinControl*> list;
    form_->GetTabOrderList(list);
    return list;
  }

  TOwned<TRPStyle> style_;
  TEdit* before_ = nullptr;
  TRichPane* pane_ = nullptr;
  TEdit* hosted_[2] = {};
  TEdit* after_ = nullptr;
};

TEST_F(RichPaneTabOrderTest, TheViewerStandsAgainBeforeEachHostedControlAndAfterThem) {
  EXPECT_EQ(Order(),
            (std::vector<TWinControl*>{before_, pane_, pane_, hosted_[0], pane_, hosted_[1], pane_, after_}));
  pane_->SetTabNavigation(rptnNone);
  EXPECT_EQ(Order(), (std::vector<TWinControl*>{before_, pane_, hosted_[0], hosted_[1], after_}));
}

TEST_F(RichPaneTabOrderTest, TabFromAHostedControlComesBackToTheViewer) {
  hosted_[1]->SetFocus();
  Pump(5);
  ASSERT_TRUE(hosted_[1]->Focused());
  form_->SelectNext(hosted_[1], true, true);
  Pump(5);
  EXPECT_TRUE(pane_->Focused());
  // Without tab navigation Tab goes on to the form's next control.
  pane_->SetTabNavigation(rptnNone);
  hosted_[1]->SetFocus();
  form_->SelectNext(hosted_[1], true, true);
  Pump(5);
  EXPECT_TRUE(after_->Focused());
}

}  // namespace
}  // namespace tk
