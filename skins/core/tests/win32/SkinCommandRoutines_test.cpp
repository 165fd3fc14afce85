// The skin command routines against real toolkit controls and plain windows that record the commands
// reaching them: which command goes where with what, what comes back, and who is left out.
#include "skins/core/win32/SkinCommandRoutines.h"

#include <gtest/gtest.h>

#include "skins/core/tests/win32/CommandSpies.h"
#include "skins/core/win32/AnimationRunning.h"
#include "toolkit/controls/Bevel.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::TCommandRecord;
using skintests::TCommandSpy;
using skintests::TSeenCommand;
using skintests::TSpyWindow;

TEST(SkinCommandToWindow, CarriesTheCommandInTheHighWordAndAnswersWhatTheWindowAnswers) {
  TSpyWindow wnd;
  wnd.Answers[CmdGetCaptionHeight] = 17;
  EXPECT_EQ(SendSkinCommand(wnd.Handle(), CmdGetCaptionHeight, 0x1234), 17);
  ASSERT_EQ(wnd.Seen.size(), 1u);
  EXPECT_EQ(wnd.Seen[0].Command, CmdGetCaptionHeight);
  EXPECT_EQ(wnd.Seen[0].Argument, 0);
  EXPECT_EQ(wnd.Seen[0].LParam, 0x1234);
}

// Callers ask "is it so" and take only an answer of exactly 1 for yes.
TEST(SkinCommandToWindow, QueryIsTrueForAnAnswerOfExactlyOne) {
  const struct {
    const char* Name;
    LRESULT Answer;
    bool Yes;
  } cases[] = {{"one", 1, true}, {"unanswered", 0, false}, {"two", 2, false}, {"minus one", -1, false}};
  for (const auto& c : cases) {
    TSpyWindow wnd;
    wnd.Answers[CmdIsHandled] = c.Answer;
    EXPECT_EQ(QueryWindowSkinCommand(wnd.Handle(), CmdIsHandled), c.Yes) << c.Name;
    ASSERT_EQ(wnd.Seen.size(), 1u) << c.Name;
    EXPECT_EQ(wnd.Seen[0].LParam, 0) << c.Name;
  }
}

class SkinCommandToControl : public ::testing::Test {
 protected:
  void SetUp() override {
    FForm.reset(Create<TCommandSpy<TForm>>(nullptr, CreateNew));
    FForm->SetBounds(0, 0, 120, 90);
  }
  template <class T>
  TCommandSpy<T>* Add(TWinControl* parent) {
    auto* control = new TCommandSpy<T>(FForm.get());
    control->SetParent(parent);
    control->SetBounds(4, 4, 20, 20);
    return control;
  }

  TOwned<TCommandSpy<TForm>> FForm;
};

// A windowed control is reached through its window only, a graphic one through Perform.
TEST_F(SkinCommandToControl, ReachesWindowsThroughTheirWindowAndGraphicControlsDirectly) {
  auto* windowed = Add<TPanel>(FForm.get());
  auto* graphic = Add<TBevel>(FForm.get());
  windowed->Answers[CmdGetSkinIndex] = 5;
  graphic->Answers[CmdGetSkinIndex] = 6;

  EXPECT_EQ(SendSkinCommandToControl(windowed, CmdGetSkinIndex, 9), 0) << "no window yet";
  EXPECT_TRUE(windowed->Seen.empty());
  EXPECT_FALSE(windowed->HandleAllocated()) << "asking makes no window";

  windowed->HandleNeeded();
  EXPECT_EQ(SendSkinCommandToControl(windowed, CmdGetSkinIndex, 9), 5);
  ASSERT_EQ(windowed->Seen.size(), 1u);
  EXPECT_EQ(windowed->Seen[0].LParam, 9);
  EXPECT_TRUE(windowed->Seen[0].ThroughWindow);

  EXPECT_EQ(SendSkinCommandToControl(graphic, CmdGetSkinIndex, 8), 6);
  ASSERT_EQ(graphic->Seen.size(), 1u);
  EXPECT_EQ(graphic->Seen[0].LParam, 8);

  EXPECT_EQ(QueryControlSkinCommand(graphic, CmdGetSkinIndex), 6);
  EXPECT_EQ(graphic->Seen.back().LParam, 0);

  EXPECT_EQ(SendSkinCommandToControl(nullptr, CmdGetSkinIndex, 0), 0);

  windowed->Destroying();
  EXPECT_EQ(SendSkinCommandToControl(windowed, CmdGetSkinIndex, 9), 0) << "being destroyed";
  EXPECT_EQ(windowed->Seen.size(), 1u);
}

// The colour behind a child: a skinned control's answer (asked with fuchsia in lParam), else its own
// Color, system colours turned into RGB either way.
TEST_F(SkinCommandToControl, BackgroundColourComesFromTheSkinnedAnswerOrTheControlsColour) {
  const struct {
    const char* Name;
    bool Handled;
    LRESULT Answer;
    TColor Color;
    TColor Expected;
  } cases[] = {
      {"skinned", true, 0x123456, clRed, 0x123456},
      {"skinned, a system colour", true, clBtnShadow, clRed, ColorToRGB(clBtnShadow)},
      {"not skinned", false, 0x123456, clBtnShadow, ColorToRGB(clBtnShadow)},
  };
  for (const auto& c : cases) {
    auto* graphic = Add<TBevel>(FForm.get());
    auto* windowed = Add<TPanel>(FForm.get());
    windowed->HandleNeeded();
    for (TControl* control : {static_cast<TControl*>(graphic), static_cast<TControl*>(windowed)}) {
      auto& spy = *dynamic_cast<TCommandRecord*>(control);
      spy.Answers[CmdIsHandled] = c.Handled ? 1 : 2;
      spy.Answers[CmdGetBgColor] = c.Answer;
      control->SetColor(c.Color);
      EXPECT_EQ(GetControlBgColor(control), c.Expected) << c.Name;
      if (c.Handled) {
        ASSERT_EQ(spy.Seen.size(), 2u) << c.Name;
        EXPECT_EQ(spy.Seen[1].Command, CmdGetBgColor) << c.Name;
        EXPECT_EQ(spy.Seen[1].LParam, clFuchsia) << c.Name;
      }
    }
  }
  EXPECT_EQ(GetControlBgColor(nullptr), clFuchsia);

  TSpyWindow wnd;
  wnd.Answers[CmdGetBgColor] = clBtnShadow;
  EXPECT_EQ(GetWindowBgColor(wnd.Handle()), ColorToRGB(clBtnShadow));
  ASSERT_EQ(wnd.Seen.size(), 1u);
  EXPECT_EQ(wnd.Seen[0].LParam, clFuchsia);
  EXPECT_EQ(GetWindowBgColor(nullptr), clFuchsia);
}

TEST_F(SkinCommandToControl, AControlAsksItsFormForAHandler) {
  auto* panel = Add<TPanel>(FForm.get());
  auto* bevel = Add<TBevel>(panel);
  auto* stray = new TBevel(FForm.get());  // on no form

  RequestSkinHandler(bevel);
  EXPECT_TRUE(FForm->Seen.empty()) << "the form has no window yet";

  FForm->HandleNeeded();
  RequestSkinHandler(bevel);
  RequestSkinHandler(panel);
  RequestSkinHandler(stray);
  RequestSkinHandler(nullptr);
  panel->SetDesigning(true);
  RequestSkinHandler(panel);
  ASSERT_EQ(FForm->Seen.size(), 2u);
  for (const TSeenCommand& seen : FForm->Seen) {
    EXPECT_EQ(seen.Command, CmdAttachHandlers);
    EXPECT_TRUE(seen.ThroughWindow);
  }
  EXPECT_EQ(FForm->Seen[0].LParam, LPARAM(bevel));
  EXPECT_EQ(FForm->Seen[1].LParam, LPARAM(panel));
}

// Told of the parent's update: windowed children that show their window and graphic children alike;
// hidden ones and those being destroyed not; nobody while an animation runs.
TEST_F(SkinCommandToControl, ParentUpdatedReachesShowingChildrenUnlessAnAnimationRuns) {
  auto* shown = Add<TPanel>(FForm.get());
  auto* hidden = Add<TPanel>(FForm.get());
  hidden->SetVisible(false);
  auto* graphic = Add<TBevel>(FForm.get());
  auto* going = Add<TBevel>(FForm.get());
  FForm->Show();
  going->Destroying();
  auto told = [](const TCommandRecord* spy) { return spy->Count(CmdParentUpdated); };

  SetAnimationRunning(true);
  ScopeGuard over([] { SetAnimationRunning(false); });
  RepaintChildrenAfterUpdate(FForm.get());
  EXPECT_EQ(told(shown) + told(graphic), 0) << "an animation runs";

  SetAnimationRunning(false);
  RepaintChildrenAfterUpdate(FForm.get());
  RepaintChildrenAfterUpdate(nullptr);
  EXPECT_EQ(told(shown), 1);
  EXPECT_TRUE(shown->Seen.back().ThroughWindow);
  EXPECT_EQ(told(graphic), 1);
  EXPECT_EQ(told(hidden), 0);
  EXPECT_EQ(told(going), 0);
}

// Every child window is told, hidden ones too; a popup put into the window by SetParent alone (no
// WS_CHILD) and the children's own children are not.
TEST(SkinCommandToChildWindows, ParentUpdatedReachesEveryChildWindowOfTheWindow) {
  TSpyWindow parent;
  TSpyWindow shown(parent.Handle(), WS_CHILD | WS_VISIBLE);
  TSpyWindow hidden(parent.Handle(), WS_CHILD);
  TSpyWindow grandchild(shown.Handle(), WS_CHILD | WS_VISIBLE);
  TSpyWindow popup;
  SetParent(popup.Handle(), parent.Handle());
  ASSERT_EQ(GetAncestor(popup.Handle(), GA_PARENT), parent.Handle());
  SendParentUpdatedToChildWindows(parent.Handle());
  EXPECT_EQ(shown.Count(CmdParentUpdated), 1);
  EXPECT_EQ(hidden.Count(CmdParentUpdated), 1);
  EXPECT_TRUE(grandchild.Seen.empty());
  EXPECT_TRUE(popup.Seen.empty());
  EXPECT_TRUE(parent.Seen.empty());
}

}  // namespace
}  // namespace tk
