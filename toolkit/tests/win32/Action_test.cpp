// Actions: the order an action is offered in, suspension, handler-less actions, check groups and auto
// check, shortcuts, links that follow only what the client still shows (menu items, speed and tool
// buttons), and links that outlive neither side.
#include "toolkit/controls/Action.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;

// A form stand-in owning the components of a test, and a log of who was offered an action.
class ActionTest : public ::testing::Test {
 public:
  void SetUp() override { root_.reset(new TComponent(nullptr)); }
  // Application outlives the fixture, so its handler and its hook, which both point at this
  // object, are removed here. The components go first, while both are still in place.
  void TearDown() override {
    root_.reset();
    Application->OnActionExecute = nullptr;
    if (hooked_) Application->UnhookMainWindow(TWindowHook(this, &ActionTest::AppWindow));
  }

  // The action belongs to root_ and is freed with it; a test may free it earlier with Free.
  TAction* NewAction(const AnsiString& caption = {}) {
    auto* action = new TAction(root_.get());
    action->SetCaption(caption);
    return action;
  }
  TMenuItem* NewItem() { return new TMenuItem(root_.get()); }

  // Logs the application's offers (its OnActionExecute, and what reaches its window) and answers them.
  void LogApplication(bool executeAnswer, bool dispatchAnswer) {
    executeAnswer_ = executeAnswer;
    dispatchAnswer_ = dispatchAnswer;
    Application->OnActionExecute = TActionEvent(this, &ActionTest::AppExecute);
    // A table test calls this once a row, but the hook is added once, to match the single unhook
    // in TearDown. The answers are plain fields, so a later call changes them without hooking
    // again.
    if (!hooked_) Application->HookMainWindow(TWindowHook(this, &ActionTest::AppWindow));
    hooked_ = true;
  }

  // Leaving `handled` false passes the offer on to the next in turn; true ends it.
  void ListExecute(TBasicAction*, bool& handled) {
    log_.push_back("list");
    handled = listHandles_;
  }
  void ActionExecute(TObject*) { log_.push_back("action"); }
  void AppExecute(TBasicAction*, bool& handled) {
    log_.push_back("application");
    handled = executeAnswer_;
  }
  // Other messages are left alone by returning false. The two action messages are claimed, and
  // Result carries the answer: 1 says the window took the action, 0 that it did not. Updates and
  // executions get the same answer.
  bool AppWindow(TMessage& message) {
    if (message.Msg != CM_ACTIONEXECUTE && message.Msg != CM_ACTIONUPDATE) return false;
    log_.push_back(message.Msg == CM_ACTIONEXECUTE ? "CM_ACTIONEXECUTE" : "CM_ACTIONUPDATE");
    message.Result = dispatchAnswer_ ? 1 : 0;
    return true;
  }

  std::unique_ptr<TComponent> root_;
  std::vector<std::string> log_;
  bool listHandles_ = false;
  bool executeAnswer_ = false;
  bool dispatchAnswer_ = false;
  bool hooked_ = false;
};

TEST_F(ActionTest, AnActionIsOfferedToTheListTheApplicationItselfAndTheApplicationWindowInTurn) {
  struct Row {
    const char* name;
    bool listHandles;
    bool appHandles;
    bool hasHandler;
    // The expected log in order. It ends at whoever takes the action: when list and application
    // decline, the action's own handler runs and Execute returns true; without a handler the
    // window is asked last, and its answer of 0 makes Execute return false.
    std::vector<std::string> offers;
    bool result;
  };
  const Row rows[] = {
      {"the list takes it", true, false, true, {"CM_ACTIONUPDATE", "list"}, true},
      {"the application takes it", false, true, true, {"CM_ACTIONUPDATE", "list", "application"}, true},
      {"its own handler runs",
       false,
       false,
       true,
       {"CM_ACTIONUPDATE", "list", "application", "action"},
       true},
      {"nobody: the application window",
       false,
       false,
       false,
       {"CM_ACTIONUPDATE", "list", "application", "CM_ACTIONEXECUTE"},
       false},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // The log is the fixture's and shared by the rows, so each row starts it empty. Lists and
    // actions are new for each row, and the earlier ones stay in root_ until TearDown.
    log_.clear();
    LogApplication(r.appHandles, false);
    listHandles_ = r.listHandles;
    auto* list = new TActionList(root_.get());
    list->OnExecute = TActionEvent(this, &ActionTest::ListExecute);
    TAction* action = NewAction();
    action->SetActionList(list);
    if (r.hasHandler) action->SetOnExecute(TNotifyEvent(this, &ActionTest::ActionExecute));
    // Execute updates the action first. Without a handler the action would then disable itself; these
    // rows are about the offers.
    action->SetDisableIfNoHandler(false);
    EXPECT_EQ(action->Execute(), r.result);
    EXPECT_EQ(log_, r.offers);
  });
}

TEST_F(ActionTest, AHintActionReachesTheApplicationWindowAndStaysEnabled) {
  // OnActionExecute declines and the window accepts, so the offer goes the whole way and Execute
  // returns true. No "list" is logged because the hint action was put in none.
  LogApplication(false, true);
  auto* hint = new THintAction(root_.get());
  hint->SetHint("Saves the file|Writes the document to disk");
  EXPECT_TRUE(hint->Execute());
  EXPECT_TRUE(hint->Enabled());
  EXPECT_EQ(log_, (std::vector<std::string>{"CM_ACTIONUPDATE", "application", "CM_ACTIONEXECUTE"}));
}

// The application's new hint travels in a hint action to the application window (status bars with
// AutoHint take it from there) when the application has no OnHint of its own.
TEST_F(ActionTest, TheApplicationsHintTravelsInAHintAction) {
  struct Catcher {
    AnsiString hint;
    bool Hook(TMessage& message) {
      if (message.Msg != CM_ACTIONEXECUTE) return false;
      auto* action = reinterpret_cast<TBasicAction*>(message.LParam);
      // LParam carries the action as a pointer. Its class is checked before the cast, and the text
      // is copied out while the message is handled, so the test does not depend on the action
      // afterwards.
      if (Is<THintAction>(action)) hint = static_cast<THintAction*>(action)->Hint();
      message.Result = 1;
      return true;
    }
  } catcher;
  Application->HookMainWindow(TWindowHook(&catcher, &Catcher::Hook));
  Application->SetHint("Open|Opens a file");
  // Unhooked before the hint is cleared, or the empty hint could replace the one caught. It also
  // takes the pointer to the local catcher out of the application before the catcher goes out of
  // scope.
  Application->UnhookMainWindow(TWindowHook(&catcher, &Catcher::Hook));
  Application->SetHint(AnsiString());
  EXPECT_EQ(catcher.hint, "Open|Opens a file");
}

TEST_F(ActionTest, AnActionWithoutHandlerDisablesItselfOnUpdateUnlessTold) {
  TAction* bare = NewAction();
  // No list, application handler or OnExecute takes this action, so the update turns it off.
  bare->Update();
  EXPECT_FALSE(bare->Enabled());
  // Updates only ever disable: an action enabled again with a handler stays enabled.
  bare->SetOnExecute(TNotifyEvent(this, &ActionTest::ActionExecute));
  bare->SetEnabled(true);
  bare->Update();
  EXPECT_TRUE(bare->Enabled());

  TAction* kept = NewAction();
  kept->SetDisableIfNoHandler(false);
  kept->Update();
  EXPECT_TRUE(kept->Enabled());
}

TEST_F(ActionTest, ASuspendedListRunsNothingAndSuspendedEnabledRestoresTheStates) {
  auto* list = new TActionList(root_.get());
  TAction* on = NewAction();
  TAction* off = NewAction();
  for (TAction* a : {on, off}) {
    a->SetActionList(list);
    a->SetOnExecute(TNotifyEvent(this, &ActionTest::ActionExecute));
  }
  // Disabled before the list is suspended, so that there is a state to force and then to restore.
  off->SetEnabled(false);

  list->SetState(asSuspended);
  EXPECT_FALSE(on->Execute());
  EXPECT_TRUE(log_.empty());

  // This state shows every action of the list as enabled but remembers what each was: back at
  // asNormal, `off` is disabled again and `on` still enabled.
  list->SetState(asSuspendedEnabled);
  EXPECT_TRUE(off->Enabled());
  list->SetState(asNormal);
  EXPECT_FALSE(off->Enabled());
  EXPECT_TRUE(on->Enabled());
  EXPECT_TRUE(on->Execute());
  // A single entry, from the last Execute: the one made under asSuspended left nothing behind.
  EXPECT_EQ(log_, std::vector<std::string>{"action"});
}

TEST_F(ActionTest, CheckingAnActionOfAGroupUnchecksTheOthersOfItsList) {
  auto* list = new TActionList(root_.get());
  std::vector<TAction*> group;
  for (int i = 0; i < 3; ++i) {
    TAction* a = NewAction();
    a->SetActionList(list);
    a->SetGroupIndex(1);
    group.push_back(a);
  }
  // In the same list but given no group index, so it shows that the group, not the list, decides
  // who is unchecked.
  TAction* outsider = NewAction();
  outsider->SetActionList(list);
  outsider->SetChecked(true);

  group[0]->SetChecked(true);
  // Checking the third takes the check from the first; the second was unchecked all along.
  group[2]->SetChecked(true);
  EXPECT_FALSE(group[0]->Checked());
  EXPECT_FALSE(group[1]->Checked());
  EXPECT_TRUE(group[2]->Checked());
  EXPECT_TRUE(outsider->Checked());
}

TEST_F(ActionTest, AutoCheckTogglesButAGroupMemberStaysChecked) {
  TAction* toggle = NewAction();
  toggle->SetAutoCheck(true);
  toggle->SetOnExecute(TNotifyEvent(this, &ActionTest::ActionExecute));
  toggle->Execute();
  EXPECT_TRUE(toggle->Checked());
  toggle->Execute();
  EXPECT_FALSE(toggle->Checked());

  TAction* radio = NewAction();
  radio->SetAutoCheck(true);
  radio->SetGroupIndex(2);
  radio->SetOnExecute(TNotifyEvent(this, &ActionTest::ActionExecute));
  radio->Execute();
  // A plain toggle would be unchecked after two runs, as above; the group index makes the second
  // run leave the check in place.
  radio->Execute();
  EXPECT_TRUE(radio->Checked());
}

TEST_F(ActionTest, TheListRunsTheActionOfAShortCut) {
  auto* list = new TActionList(root_.get());
  TAction* save = NewAction("Save");
  save->SetActionList(list);
  save->SetShortCut(TextToShortCut("Ctrl+S"));
  save->SecondaryShortCuts().push_back(TextToShortCut("Shift+F12"));
  save->SetOnExecute(TNotifyEvent(this, &ActionTest::ActionExecute));
  // IsShortCut does more than ask: on a match it executes the action. Ctrl+S and Shift+F12 each
  // add one entry to the log, while Ctrl+O, which matches nothing, and Ctrl+S on the disabled
  // action add none, which gives the 2 at the end.
  EXPECT_TRUE(list->IsShortCut(TextToShortCut("Ctrl+S")));
  EXPECT_TRUE(list->IsShortCut(TextToShortCut("Shift+F12")));
  EXPECT_FALSE(list->IsShortCut(TextToShortCut("Ctrl+O")));
  save->SetEnabled(false);
  EXPECT_FALSE(list->IsShortCut(TextToShortCut("Ctrl+S")));
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(ActionTest, AnActionsCaptionReachesItsMenuItemWhileTheItemStillShowsIt) {
  TAction* open = NewAction("&Open");
  open->SetHint("Open|Opens a file");
  open->SetShortCut(TextToShortCut("Ctrl+O"));
  TMenuItem* item = NewItem();
  item->SetAction(open);
  EXPECT_EQ(item->Caption(), "&Open");
  EXPECT_EQ(item->Hint(), "Open|Opens a file");
  EXPECT_EQ(item->ShortCut(), TextToShortCut("Ctrl+O"));

  open->SetCaption("Open &file");
  EXPECT_EQ(item->Caption(), "Open &file");
  // The hot key moved: the captions still match, so the link holds.
  item->SetCaption("&Open file");
  // The action still holds "Open &file" and the item shows "&Open file"; without the ampersands
  // both read "Open file", so the item takes the new caption.
  open->SetCaption("Open...");
  EXPECT_EQ(item->Caption(), "Open...");

  item->SetCaption("Something else");
  // The action's old caption is "Open..." and the item shows "Something else", so this change
  // stays out of the item.
  open->SetCaption("Open again");
  EXPECT_EQ(item->Caption(), "Something else");

  // Links are judged property by property: the caption no longer follows, but Enabled and Visible
  // still agree on both sides and so still travel.
  open->SetEnabled(false);
  EXPECT_FALSE(item->Enabled());
  open->SetVisible(false);
  EXPECT_FALSE(item->Visible());
}

// Speed and tool buttons show an action's Checked as Down (a speed button takes the action's group for
// it, a tool button the image), and follow the action's later changes.
TEST_F(ActionTest, SpeedAndToolButtonsFollowTheActionsCheckedStateWhileTheyShowIt) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  auto* bar = new TToolBar(form.get());
  bar->SetParent(form.get());
  struct Row {
    const char* name;
    TControl* button;
    // Each button class has its own Down, so the rows carry a function rather than call it through
    // TControl.
    std::function<bool()> down;
  };
  auto* speed = new TSpeedButton(form.get());
  speed->SetParent(form.get());
  speed->SetAllowAllUp(true);  // the only button of its group may go up
  auto* tool = new TToolButton(form.get());
  tool->SetStyle(tbsCheck);
  tool->SetParent(bar);
  const std::vector<Row> rows = {
      {"speed button", speed, [=] { return speed->Down(); }},
      {"tool button", tool, [=] { return tool->Down(); }},
  };
  testsupport::ForEachRow(rows, [&](const Row& row) {
    TAction* action = NewAction("Bold");
    // The group lets the speed button show the check and the image lets the tool button show it;
    // one action with both serves either row. All are set before linking, so the button should be
    // down at once.
    action->SetGroupIndex(3);
    action->SetChecked(true);
    action->SetImageIndex(2);
    row.button->SetAction(action);
    EXPECT_TRUE(row.down());
    action->SetChecked(false);
    EXPECT_FALSE(row.down());
    action->SetChecked(true);
    EXPECT_TRUE(row.down());
    // Unlinked again, so that the checks after the loop start from a button without an action.
    row.button->SetAction(nullptr);
  });
  speed->SetAction(NewAction());
  TAction* grouped = static_cast<TAction*>(speed->Action());
  // The new action has group 0, and linking brings the button to it, whatever the loop's group of
  // 3 left behind. As both sides then agree on 0, the button follows the change to 4; the image
  // index below goes from 1 to 5 in the same way.
  EXPECT_EQ(speed->GroupIndex(), 0);
  grouped->SetGroupIndex(4);
  EXPECT_EQ(speed->GroupIndex(), 4);
  TAction* imaged = NewAction();
  imaged->SetImageIndex(1);
  tool->SetAction(imaged);
  EXPECT_EQ(tool->ImageIndex(), 1);
  imaged->SetImageIndex(5);
  EXPECT_EQ(tool->ImageIndex(), 5);
}

TEST_F(ActionTest, LinkingOutsideLoadingTakesEveryValueOfTheAction) {
  TAction* open = NewAction("Open");
  TMenuItem* item = NewItem();
  item->SetCaption("Own caption");
  // Linking takes the caption without comparing, whereas a later change of the action reaches the
  // item just while the two still match.
  item->SetAction(open);
  EXPECT_EQ(item->Caption(), "Open");
}

TEST_F(ActionTest, ClickingALinkedItemRunsTheActionWithTheItemAsActionComponent) {
  TAction* open = NewAction("Open");
  TComponent* seen = nullptr;
  struct Probe {
    TAction* action;
    TComponent** seen;
    // Read inside the handler, since the action names its component just while it runs; after the
    // click it is null again.
    void Run(TObject*) { *seen = action->ActionComponent(); }
  } probe{open, &seen};
  open->SetOnExecute(TNotifyEvent(&probe, &Probe::Run));
  TMenuItem* item = NewItem();
  item->SetAction(open);
  item->Click();
  EXPECT_EQ(seen, item);
  EXPECT_EQ(open->ActionComponent(), nullptr);
}

TEST_F(ActionTest, AnItemsOwnClickHandlerWinsOverTheAction) {
  TAction* open = NewAction("Open");
  open->SetOnExecute(TNotifyEvent(this, &ActionTest::ActionExecute));
  TMenuItem* item = NewItem();
  item->SetAction(open);
  TEventCounter own;
  // Set after linking and different from the action's OnExecute, so it counts as the item's own.
  // The empty log shows that the action does not run in addition to it.
  item->OnClick = TNotifyEvent(&own, &TEventCounter::Notify);
  item->Click();
  EXPECT_EQ(own.Count, 1);
  EXPECT_TRUE(log_.empty());
}

TEST_F(ActionTest, FreeingEitherSideUnlinks) {
  TAction* open = NewAction("Open");
  TMenuItem* item = NewItem();
  item->SetAction(open);
  EXPECT_EQ(TActionLink::LinksOf(open).size(), 1u);
  Free(open);
  EXPECT_EQ(item->Action(), nullptr);
  item->Click();  // nothing to run, nothing to crash

  TAction* save = NewAction("Save");
  TMenuItem* other = NewItem();
  other->SetAction(save);
  Free(other);
  EXPECT_TRUE(TActionLink::LinksOf(save).empty());
  // The change is offered to the action's links, so a link left behind by the freed item would be
  // reached here.
  save->SetCaption("Save as");
}

TEST_F(ActionTest, AnActionLeavesItsListWhenFreedAndTheListItsActions) {
  auto* list = new TActionList(root_.get());
  TAction* a = NewAction();
  TAction* b = NewAction();
  a->SetActionList(list);
  b->SetActionList(list);
  EXPECT_EQ(b->Index(), 1);
  // Indexes follow the order of joining, a at 0 and b at 1; this moves b to the front and a behind
  // it.
  b->SetIndex(0);
  EXPECT_EQ(list->Actions(0), b);
  Free(a);
  EXPECT_EQ(list->ActionCount(), 1);
  // The list does not own its actions, root_ does: b outlives it and is left with no list and an
  // index of -1.
  Free(list);
  EXPECT_EQ(b->ActionList(), nullptr);
  EXPECT_EQ(b->Index(), -1);
}

TEST_F(ActionTest, AssignCopiesTheValues) {
  TAction* source = NewAction("Copy");
  source->SetHint("Copies");
  source->SetShortCut(TextToShortCut("Ctrl+C"));
  source->SetImageIndex(4);
  source->SetChecked(true);
  // The copy starts with an empty caption and unchecked, so a value that Assign left out would
  // show in the checks below.
  TAction* copy = NewAction();
  copy->Assign(source);
  EXPECT_EQ(copy->Caption(), "Copy");
  EXPECT_EQ(copy->Hint(), "Copies");
  EXPECT_EQ(copy->ShortCut(), TextToShortCut("Ctrl+C"));
  EXPECT_EQ(copy->ImageIndex(), 4);
  EXPECT_TRUE(copy->Checked());
}

}  // namespace
}  // namespace tk
