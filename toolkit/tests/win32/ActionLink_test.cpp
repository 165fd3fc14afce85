// Controls linked to an action: the action's published properties reach the control, changes travel
// through the links, a click runs the action, and hints show the action's shortcut.
#include <gtest/gtest.h>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// An action as the actions unit makes them: published properties, and each change offered to the
// links before the action takes it.
class TTestAction : public TBasicAction {
  TK_CLASS(TTestAction)
  TK_PUBLISHED_PROPERTIES

  explicit TTestAction(TComponent* owner) : TBasicAction(owner) {}

  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& value) {
    // The field is written after the loop, so while the links are told, Caption() still returns
    // the old text and a link can compare it with what its control shows. SetEnabled and
    // SetChecked keep the same order for the same reason.
    for (TActionLink* link : TActionLink::LinksOf(this)) link->SetCaption(value);
    FCaption = value;
  }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) {
    for (TActionLink* link : TActionLink::LinksOf(this)) link->SetEnabled(value);
    FEnabled = value;
  }
  bool Checked() const { return FChecked; }
  void SetChecked(bool value) {
    for (TActionLink* link : TActionLink::LinksOf(this)) link->SetChecked(value);
    FChecked = value;
  }
  const AnsiString& Hint() const { return FHint; }
  // Unlike the setters above, this one and SetShortCut tell no link, so the fixture gives both
  // their values before any control is linked.
  void SetHint(const AnsiString& value) { FHint = value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value) { FShortCut = value; }

 private:
  AnsiString FCaption;
  AnsiString FHint;
  bool FEnabled = true;
  bool FChecked = false;
  TShortCut FShortCut = 0;
};

TK_IMPLEMENT_CLASS(TTestAction, TBasicAction)
TK_PROPERTIES(TTestAction, TK_PROPERTY(Caption, Caption, SetCaption),
              TK_PROPERTY(Checked, Checked, SetChecked), TK_PROPERTY(Enabled, Enabled, SetEnabled),
              TK_PROPERTY(Hint, Hint, SetHint), TK_PROPERTY(ShortCut, ShortCut, SetShortCut))

struct TExecuted {
  int count = 0;
  void Execute(TObject*) { ++count; }
};

class ActionLinks : public testing::Test {
 protected:
  void SetUp() override {
    form_.reset(Create<TForm>(nullptr, CreateNew));
    // The form owns the action and the button, so the raw pointers are not freed here. The button
    // starts unlinked: each test calls SetAction itself, after the action has its values.
    action_ = new TTestAction(form_.get());
    action_->SetCaption("&Open");
    action_->SetHint("Open a file");
    action_->SetShortCut(scCtrl | 'O');
    action_->OnExecute = TNotifyEvent(&executed_, &TExecuted::Execute);
    button_ = new TButton(form_.get());
    button_->SetParent(form_.get());
  }

  TOwned<TForm> form_;
  TTestAction* action_ = nullptr;
  TButton* button_ = nullptr;
  TExecuted executed_;
};

TEST_F(ActionLinks, TheActionsCaptionReachesTheButtonAndFollowsItsChanges) {
  button_->SetAction(action_);
  EXPECT_EQ(button_->Caption(), u"&Open");
  EXPECT_EQ(button_->Hint(), "Open a file");
  action_->SetCaption("&Save");
  EXPECT_EQ(button_->Caption(), u"&Save");
  action_->SetEnabled(false);
  EXPECT_FALSE(button_->Enabled());
  // A caption the button changed itself is not the action's any more.
  button_->SetCaption(u"Mine");
  // During this call the action still holds "&Save" while the button shows "Mine". The two differ,
  // so the link leaves the button alone; for "&Save" above, both sides still read "&Open" and the
  // change went through.
  action_->SetCaption("&Close");
  EXPECT_EQ(button_->Caption(), u"Mine");
}

TEST_F(ActionLinks, ClickRunsTheActionWithTheButtonAsItsComponent) {
  button_->SetAction(action_);
  TComponent* component = nullptr;
  // ActionComponent() names the button just while the action runs and is null again afterwards, so
  // it has to be read from inside the handler.
  struct TSpy {
    TTestAction* action;
    TComponent** component;
    void Execute(TObject*) { *component = action->ActionComponent(); }
  } spy{action_, &component};
  action_->OnExecute = TNotifyEvent(&spy, &TSpy::Execute);
  // With the same handler on both sides the click still has to go through the action: a plain call
  // of the handler would leave ActionComponent() without the button.
  button_->OnClick = action_->OnExecute;
  form_->Show();
  controlstest::Click(button_->Handle(), 5, 5);
  EXPECT_EQ(component, button_);
  EXPECT_EQ(action_->ActionComponent(), nullptr);
}

TEST_F(ActionLinks, CheckedTravelsToCheckBoxes) {
  auto* check = new TCheckBox(form_.get());
  check->SetParent(form_.get());
  check->SetAction(action_);
  action_->SetChecked(true);
  EXPECT_TRUE(check->Checked());
  action_->SetChecked(false);
  EXPECT_FALSE(check->Checked());
}

TEST_F(ActionLinks, FreeingTheActionUnlinksTheControl) {
  button_->SetAction(action_);
  EXPECT_TRUE(button_->ControlStyle().Contains(csActionClient));
  // The link has to go with the action, or the button would keep a pointer to a destroyed object.
  Free(action_);
  EXPECT_EQ(button_->Action(), nullptr);
  EXPECT_TRUE(TActionLink::LinksOf(action_).empty());
}

TEST_F(ActionLinks, HintsShowTheActionsShortCut) {
  button_->SetAction(action_);
  THintInfo info;
  info.HintStr = "Open a file";
  button_->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.HintStr, "Open a file (Ctrl+O)");
  // The setting belongs to the application and outlasts this test, so it is turned back on before
  // the last check. HintStr is filled again because the first message wrote the shortcut into it.
  Application->SetHintShortCuts(false);
  info.HintStr = "Open a file";
  button_->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  Application->SetHintShortCuts(true);
  EXPECT_EQ(info.HintStr, "Open a file");
}

}  // namespace
}  // namespace tk
