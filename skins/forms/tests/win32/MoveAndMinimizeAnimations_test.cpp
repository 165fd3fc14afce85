// The provider's side of the form animations: the blended move through a recorded move loop, and the
// minimise and restore animations with the taskbar's place given.
#include "skins/forms/win32/MoveAndMinimizeAnimations.h"

#include <gtest/gtest.h>

#include <vector>

#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/MinTimer.h"
#include "skins/forms/win32/MoveTimer.h"
#include "skins/forms/win32/TaskbarButton.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk::formtests {
namespace {

// The step is the distance from full opacity down to the target, shared out over the 12 ms ticks
// that fit in the effect's time and rounded to the nearest whole number.
TEST(BlendOnMovingStep, TheStepFollowsTheEffectsTime) {
  struct Row {
    Byte target;
    int time;
    Byte step;
  };
  // For target 170 the distance is 255 - 170 = 85: time 12 is one tick of 85, time 24 is two of
  // 42.5, rounded up to 43, and time 1000 is about 83 ticks of 1. Time 0 still counts as one tick,
  // so nothing is divided by zero, and a target of 255 leaves no distance and a step of 0.
  const Row rows[] = {
      {170, 12, 85}, {170, 24, 43}, {100, 24, 78}, {170, 0, 85}, {170, 1000, 1}, {255, 24, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "target " << int(row.target) << ", time " << row.time);
    EXPECT_EQ(BlendOnMovingStep(row.target, row.time), row.step);
  }
}

// What the move timer was given and what held while the system's move loop ran.
struct TMoveFields {
  Byte ShownAlpha, TargetAlpha, AlphaStep;
  HWND AnimatedWnd;
};
// The loop's window is recorded on each call but the timer's fields only when a move timer exists,
// so a loop that ran without its timer shows as unequal counts.
struct TMoveSeen {
  std::vector<TMoveFields> timers;
  std::vector<HWND> loops;
  bool blendingInLoop = false, timerRunningInLoop = false, layeredInLoop = false;
  TsSkinProvider* provider = nullptr;
};
// The binding is a plain function pointer and cannot carry the fixture, so the recorder finds its
// record here. It is set from SetUp to TearDown.
TMoveSeen* moveSeen = nullptr;

// Takes the place of the system's move loop and returns at once, which to the provider is the end
// of the drag. The timer and the blending state are gone once StartBlendOnMoving returns, so they
// have to be copied here. The record's provider must be set before a move starts.
void RecordMoveLoop(HWND wnd) {
  moveSeen->loops.push_back(wnd);
  TsSkinProvider* provider = moveSeen->provider;
  if (auto* timer = dynamic_cast<TskMoveTimer*>(provider->AnimTimer))
    moveSeen->timers.push_back({timer->ShownAlpha, timer->TargetAlpha, timer->AlphaStep, timer->AnimatedWnd});
  moveSeen->blendingInLoop = provider->HasFormState(TsSkinProvider::BlendMoving);
  // The interval must be the same 12 ms that the step is worked out from, or the fade would not
  // take the effect's time.
  moveSeen->timerRunningInLoop =
      provider->AnimTimer && provider->AnimTimer->Enabled() && provider->AnimTimer->Interval() == 12;
  moveSeen->layeredInLoop = (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

class MoveAndMinimize : public SkinnedForms {
 protected:
  // Both tables of functions outlive the test, so they are saved before anything in them is
  // replaced.
  void SetUp() override {
    SkinnedForms::SetUp();
    savedBindings_ = InteractionBindings();
    savedTaskbar_ = TaskbarQuery();
    // A bar 30 pixels high along the bottom of a 1280 by 1024 screen, so the result does not
    // depend on the machine's own taskbar.
    TaskbarQuery().TaskbarRect = [](TRect& r) { return r = TRect{0, 994, 1280, 1024}, true; };
    // No button is found, which leaves the taskbar's rectangle as the only place given to the
    // animation.
    TaskbarQuery().ButtonRect = [](TRect&) { return false; };
    InteractionBindings().RunSystemMove = &RecordMoveLoop;
    moveSeen = &seen_;
  }
  // Putting the whole tables back also undoes a RunSystemMove that a test set for itself after
  // SetUp.
  void TearDown() override {
    moveSeen = nullptr;
    InteractionBindings() = savedBindings_;
    TaskbarQuery() = savedTaskbar_;
    SkinnedForms::TearDown();
  }

  TTaskbarQuery savedTaskbar_;
  TInteractionBindings savedBindings_;
  TMoveSeen seen_;
};

TEST_F(MoveAndMinimize, ABlendedMoveFadesTowardTheBlendValueOnlyWhenTheProviderAllowsIt) {
  TskBlendOnMoving* effect = manager_->AnimEffects()->BlendOnMoving();
  effect->Active = true;
  effect->BlendValue = 170;
  effect->Time = 24;
  struct Row {
    const char* name;
    bool allowed;
    Byte formAlpha;  // 255: the form is not AlphaBlend
    Byte target, step;
  };
  // With time 24 the step is (255 - 170) / 2, rounded to 43. The translucent form has the same 43
  // though it starts at 200: the step is measured from full opacity, not from the form's own
  // alpha. Where blending is not allowed the target is 255 and the step 0.
  const Row rows[] = {
      {"allowed", true, 255, 170, 43},
      {"not allowed: the loop still runs, toward full opacity", false, 255, 255, 0},
      {"a translucent form starts at its own alpha and gets it back", true, 200, 170, 43},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears what the row before recorded, since the checks below expect exactly one loop and one
    // timer. The provider comes after, because the reset wipes it too.
    seen_ = {};
    seen_.provider = MakeForm({});
    form_->SetAlphaBlend(row.formAlpha != 255);
    form_->SetAlphaBlendValue(row.formAlpha);
    provider_->SetAllowBlendOnMoving(row.allowed);
    provider_->StartBlendOnMoving();

    ASSERT_EQ(seen_.loops.size(), 1u);
    EXPECT_EQ(seen_.loops[0], form_->Handle());
    ASSERT_EQ(seen_.timers.size(), 1u);
    EXPECT_EQ(seen_.timers[0].ShownAlpha, row.formAlpha);
    EXPECT_EQ(seen_.timers[0].TargetAlpha, row.target);
    EXPECT_EQ(seen_.timers[0].AlphaStep, row.step);
    EXPECT_EQ(seen_.timers[0].AnimatedWnd, form_->Handle());
    EXPECT_TRUE(seen_.blendingInLoop);
    EXPECT_TRUE(seen_.timerRunningInLoop);
    EXPECT_TRUE(seen_.layeredInLoop);
    // The drag is over: the form is its plain self again.
    EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::BlendMoving));
    EXPECT_EQ(provider_->AnimTimer, nullptr);
    const bool layered = GetWindowLongPtrW(form_->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED;
    // The layered style was added for the fade, so it must go again unless the form is AlphaBlend
    // itself and needs it.
    EXPECT_EQ(layered, row.formAlpha != 255);
    BYTE alpha = 0;
    if (layered && GetLayeredWindowAttributes(form_->Handle(), nullptr, &alpha, nullptr))
      EXPECT_EQ(alpha, row.formAlpha);
  }
}

// With a border window the system drags that window, the timer fades it, and the form joins it where it
// was let go.
TEST_F(MoveAndMinimize, ABlendedMoveWithABorderWindowDragsTheBorderWindowAndTheFormFollows) {
  // Made before the borders are switched on, so that a failed ASSERT, which leaves the test early,
  // still switches them off for the manager.
  ScopeGuard noBorders([&] { manager_->SetExtendedBorders(false); });
  manager_->SetExtendedBorders(true);
  TskBlendOnMoving* effect = manager_->AnimEffects()->BlendOnMoving();
  effect->Active = true;
  effect->BlendValue = 170;
  seen_.provider = MakeForm({});
  TskBorderForm* border = provider_->ExtBorderForm;
  ASSERT_NE(border, nullptr);
  ASSERT_NE(border->BorderWnd, nullptr);
  HWND wnd = form_->Handle();
  RECT before{};
  GetWindowRect(wnd, &before);
  // Static because a lambda that captures nothing is needed to convert to the binding's function
  // pointer. Their values would outlast a run, hence the reset of the border before the move.
  static TskBorderForm* fadedBorder;
  static bool frozenInLoop;
  fadedBorder = nullptr;
  InteractionBindings().RunSystemMove = [](HWND dragged) {
    RecordMoveLoop(dragged);
    auto* timer = static_cast<TskMoveTimer*>(moveSeen->provider->AnimTimer);
    fadedBorder = timer->BorderWindow;
    frozenInLoop = fadedBorder && fadedBorder->Frozen;
    RECT r{};
    GetWindowRect(dragged, &r);
    // Plays the user's drag: the dragged window ends 30 pixels to the right and 20 down. The form
    // itself is not touched here, so the same offset found on it afterwards must come from the
    // provider.
    SetWindowPos(dragged, nullptr, r.left + 30, r.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  provider_->StartBlendOnMoving();

  ASSERT_EQ(seen_.loops.size(), 1u);
  EXPECT_EQ(seen_.loops[0], border->BorderWnd->Handle());
  EXPECT_EQ(fadedBorder, border);
  EXPECT_TRUE(frozenInLoop);
  EXPECT_TRUE(seen_.layeredInLoop) << "the form waits as an empty layered picture";
  RECT after{};
  GetWindowRect(wnd, &after);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
  EXPECT_FALSE(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_FALSE(border->Frozen);
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::BlendMoving));
}

// The provider is recorded all the same, so that a loop started by mistake would be recorded and
// fail the checks rather than crash on a null provider.
TEST_F(MoveAndMinimize, WithoutTheEffectNoBlendedMoveStarts) {
  seen_.provider = MakeForm({});
  manager_->AnimEffects()->BlendOnMoving()->Active = false;
  provider_->StartBlendOnMoving();
  EXPECT_TRUE(seen_.loops.empty());
  EXPECT_TRUE(seen_.timers.empty());
}

// Follows the provider's states through Minimizing to Restoring. The test does not tick the
// minimise to its end, so the restore also has to take over from an animation whose timer is still
// enabled.
TEST_F(MoveAndMinimize, OnlyAFormMinimisedThroughTheAnimationIsRestoredByIt) {
  manager_->AnimEffects()->Minimizing()->Active = true;
  MakeForm({});
  HWND wnd = form_->Handle();

  // Minimised by the system alone: no timer of ours, no animation back.
  EXPECT_FALSE(provider_->StartRestoreAnimation());
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::Restoring));
  EXPECT_FALSE(provider_->AnimBusy);

  provider_->StartMinimizeAnimation();
  auto* timer = dynamic_cast<TskMinTimer*>(provider_->AnimTimer);
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(provider_->HasFormState(TsSkinProvider::Minimizing));
  EXPECT_TRUE(timer->Enabled());
  EXPECT_FALSE(timer->FormImage->Empty());
  EXPECT_TRUE(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  // A second minimise while one runs changes nothing.
  provider_->StartMinimizeAnimation();
  // The same timer object, not a fresh one: replacing it would drop the running animation's image
  // and progress.
  EXPECT_EQ(provider_->AnimTimer, timer);

  EXPECT_TRUE(provider_->StartRestoreAnimation());
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::Minimizing));
  EXPECT_TRUE(provider_->HasFormState(TsSkinProvider::Restoring));
  // Only once: a restore already running is not started again.
  EXPECT_FALSE(provider_->StartRestoreAnimation());
}

// The minimise animation's pause between frames, taken out (of the system's calling convention).
void WINAPI NoMinimizePause(DWORD) {}

// The border window carries the frames both ways: frozen while they run, made anew for the restore when
// the minimise left none, and placed behind the form again at the end.
TEST_F(MoveAndMinimize, WithABorderWindowTheFramesRunInItBothWays) {
  // The pause is a global function pointer, so one guard puts it back together with the border
  // setting, however the test ends.
  auto* savedPause = MinTimerPause;
  ScopeGuard restore([&] {
    MinTimerPause = savedPause;
    manager_->SetExtendedBorders(false);
  });
  MinTimerPause = &NoMinimizePause;
  manager_->SetExtendedBorders(true);
  manager_->AnimEffects()->Minimizing()->Active = true;
  MakeForm({});
  TskBorderForm* border = provider_->ExtBorderForm;
  ASSERT_NE(border, nullptr);
  ASSERT_NE(border->BorderWnd, nullptr);
  HWND wnd = form_->Handle();

  provider_->StartMinimizeAnimation();
  auto* timer = dynamic_cast<TskMinTimer*>(provider_->AnimTimer);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->FrameWindow, border->BorderWnd);
  EXPECT_TRUE(border->Frozen);
  TBitmap* cache = provider_->SkinData()->CacheBitmap.get();
  EXPECT_EQ(timer->FormImage->Width(), cache->Width()) << "the whole frame image, shadow and all";
  // The frames are ticked by hand, without a message loop. The limit of 100 turns an animation
  // that does not finish into a failed check below instead of a hang.
  for (int i = 0; i < 100 && timer->Enabled(); ++i) timer->Tick();
  EXPECT_FALSE(timer->Enabled());
  EXPECT_FALSE(border->Frozen);
  // Puts the window in the system's minimised state, so that the IsIconic check at the end proves
  // the restore brought it back.
  ShowWindow(wnd, SW_SHOWMINNOACTIVE);
  // Takes the border window away, so that the restore has to make one before it has anywhere to
  // draw its frames.
  border->FreeBorderWnd();

  ASSERT_TRUE(provider_->StartRestoreAnimation());
  ASSERT_NE(border->BorderWnd, nullptr);
  // The restore runs on the timer the minimise made, which is why the pointer taken earlier is
  // still used here. Its frame window must be the new one, as the old one has been freed.
  EXPECT_EQ(timer->FrameWindow, border->BorderWnd);
  for (int i = 0; i < 100 && timer->Enabled(); ++i) timer->Tick();
  EXPECT_FALSE(timer->Enabled());
  EXPECT_FALSE(IsIconic(wnd));
  EXPECT_FALSE(border->Frozen);
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::Restoring));
}

// The system's own minimise animation is switched off meanwhile, which the virtual display cannot show.
TEST_F(MoveAndMinimize, MinimisingAndRestoringAFormRunOurAnimationWhenTheEffectIsOn) {
  // With the effect off the form must still minimise and restore, but with no timer of ours and
  // neither state set.
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "effect on" : "effect off");
    manager_->AnimEffects()->Minimizing()->Active = active;
    MakeForm({});
    HWND wnd = form_->Handle();
    // SendMessageW returns after the form has handled the command, so the window must already be
    // iconic here, whether or not the animation was used.
    SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(wnd));
    auto* timer = dynamic_cast<TskMinTimer*>(provider_->AnimTimer);
    EXPECT_EQ(timer != nullptr, active);
    EXPECT_EQ(provider_->HasFormState(TsSkinProvider::Minimizing), active);

    SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(wnd));
    EXPECT_EQ(provider_->HasFormState(TsSkinProvider::Restoring), active);
  }
}

}  // namespace
}  // namespace tk::formtests
