// The provider's side of the form animations: the blended move through a recorded move loop, and the
// minimise and restore animations with the taskbar's place given.
#include "skins/forms/win32/SkinProviderMoveAndMinimize.h"

#include <gtest/gtest.h>

#include <vector>

#include "skins/controls/tests/win32/RecordingWindows.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/MinTimer.h"
#include "skins/forms/win32/MoveTimer.h"
#include "skins/forms/win32/TaskbarButton.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk::formtests {
namespace {

TEST(BlendOnMovingStep, TheStepFollowsTheEffectsTime) {
  struct Row {
    Byte target;
    int time;
    Byte step;
  };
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
struct TMoveSeen {
  std::vector<TMoveFields> timers;
  std::vector<HWND> loops;
  bool blendingInLoop = false, timerRunningInLoop = false, layeredInLoop = false;
  TsSkinProvider* provider = nullptr;
};
TMoveSeen* moveSeen = nullptr;

void RecordMoveLoop(HWND wnd) {
  moveSeen->loops.push_back(wnd);
  TsSkinProvider* provider = moveSeen->provider;
  if (auto* timer = dynamic_cast<TskMoveTimer*>(provider->AnimTimer))
    moveSeen->timers.push_back({timer->ShownAlpha, timer->TargetAlpha, timer->AlphaStep, timer->AnimatedWnd});
  moveSeen->blendingInLoop = provider->HasFormState(TsSkinProvider::BlendMoving);
  moveSeen->timerRunningInLoop =
      provider->AnimTimer && provider->AnimTimer->Enabled() && provider->AnimTimer->Interval() == 12;
  moveSeen->layeredInLoop = (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

void WINAPI SkipMinTimerPause(DWORD) {}

class MoveAndMinimize : public SkinnedForms, public CompositionOnAndOff {
 protected:
  void SetUp() override {
    SkinnedForms::SetUp();
    savedBindings_ = InteractionBindings();
    savedTaskbar_ = TaskbarQuery();
    TaskbarQuery().TaskbarRect = [](TRect& r) { return r = TRect{0, 994, 1280, 1024}, true; };
    TaskbarQuery().ButtonRect = [](TRect&) { return false; };
    InteractionBindings().RunSystemMove = &RecordMoveLoop;
    moveSeen = &seen_;
    savedPause_ = MinTimerPause;
    MinTimerPause = &SkipMinTimerPause;
  }
  void TearDown() override {
    MinTimerPause = savedPause_;
    if (manager_) manager_->SetExtendedBorders(false);
    moveSeen = nullptr;
    InteractionBindings() = savedBindings_;
    TaskbarQuery() = savedTaskbar_;
    SkinnedForms::TearDown();
  }

  TTaskbarQuery savedTaskbar_;
  TInteractionBindings savedBindings_;
  TMoveSeen seen_;
  decltype(MinTimerPause) savedPause_ = nullptr;
};

TEST_P(MoveAndMinimize, ABlendedMoveFadesTowardTheBlendValueOnlyWhenTheProviderAllowsIt) {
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
  const Row rows[] = {
      {"allowed", true, 255, 170, 43},
      {"not allowed: the loop still runs, toward full opacity", false, 255, 255, 0},
      {"a translucent form starts at its own alpha and gets it back", true, 200, 170, 43},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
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
    EXPECT_EQ(layered, row.formAlpha != 255);
    BYTE alpha = 0;
    if (layered && GetLayeredWindowAttributes(form_->Handle(), nullptr, &alpha, nullptr)) {
      EXPECT_EQ(alpha, row.formAlpha);
    }
  }
}

// With a border window the system drags that window, the timer fades it, and the form joins it where it
// was let go.
TEST_P(MoveAndMinimize, ABlendedMoveWithABorderWindowDragsTheBorderWindowAndTheFormFollows) {
  ScopeGuard noBorders([&] { manager_->SetExtendedBorders(false); });
  manager_->SetExtendedBorders(true);
  TskBlendOnMoving* effect = manager_->AnimEffects()->BlendOnMoving();
  effect->Active = true;
  effect->BlendValue = 170;
  seen_.provider = MakeForm({});
  TskBorderForm* border = provider_->ExtBorderForm.get();
  ASSERT_NE(border, nullptr);
  ASSERT_NE(border->BorderWnd, nullptr);
  HWND wnd = form_->Handle();
  RECT before{};
  GetWindowRect(wnd, &before);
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

// What the form's window procedure saw by the time of each pause.
std::vector<DWORD> endPauses;
std::vector<size_t> messagesAtPause;
const skintests::TSeenMessages* formMessages = nullptr;

// Each row sets the composition it needs: the test runs the same under either answer of the fixture.
TEST_P(MoveAndMinimize, TheEndOfABlendedMoveWithABorderWindowPausesThenRepaintsTheMenuUnderComposition) {
  ScopeGuard noBorders([&] { manager_->SetExtendedBorders(false); });
  manager_->SetExtendedBorders(true);
  manager_->AnimEffects()->BlendOnMoving()->Active = true;
  const TAnimationSleep savedSleep = AnimationSleep();
  ScopeGuard restore([&] { AnimationSleep() = savedSleep; });
  TCompositionAnswer composition(false);
  AnimationSleep() = [](DWORD ms) {
    if (!formMessages) return;  // the form's own show
    endPauses.push_back(ms);
    messagesAtPause.push_back(formMessages->All().size());
  };
  struct Row {
    const char* name;
    bool composition, menu;
    size_t repaints;  // WM_NCPAINT sent by the provider itself (no region) after the pause
  } rows[] = {
      {"composition and a main menu", true, true, 1},
      {"composition without a menu", true, false, 0},
      {"a main menu without composition", false, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    composition.Set(row.composition);
    seen_ = {};
    seen_.provider = MakeForm({.menu = row.menu});
    ASSERT_NE(BorderFormHandle(provider_->ExtBorderForm.get()), nullptr);
    skintests::TWindowProcRecorder recorder(form_.get());
    formMessages = &recorder;
    ScopeGuard removed([&] {
      recorder.Remove();
      formMessages = nullptr;
    });
    endPauses.clear();
    messagesAtPause.clear();
    provider_->StartBlendOnMoving();

    ASSERT_EQ(endPauses, std::vector<DWORD>{20});
    size_t repaints = 0;
    for (size_t i = messagesAtPause[0]; i < recorder.All().size(); ++i)
      repaints += recorder.All()[i].Msg == WM_NCPAINT && recorder.All()[i].WParam == 0;
    EXPECT_EQ(repaints, row.repaints);
    EXPECT_FALSE(provider_->ExtBorderForm->Frozen);
  }
}

TEST_P(MoveAndMinimize, WithoutTheEffectNoBlendedMoveStarts) {
  seen_.provider = MakeForm({});
  manager_->AnimEffects()->BlendOnMoving()->Active = false;
  provider_->StartBlendOnMoving();
  EXPECT_TRUE(seen_.loops.empty());
  EXPECT_TRUE(seen_.timers.empty());
}

TEST_P(MoveAndMinimize, OnlyAFormMinimisedThroughTheAnimationIsRestoredByIt) {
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
  EXPECT_EQ(provider_->AnimTimer, timer);

  EXPECT_TRUE(provider_->StartRestoreAnimation());
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::Minimizing));
  EXPECT_TRUE(provider_->HasFormState(TsSkinProvider::Restoring));
  // Only once: a restore already running is not started again.
  EXPECT_FALSE(provider_->StartRestoreAnimation());
}

// The border window carries the frames both ways: frozen while they run, made anew for the restore when
// the minimise left none, and placed behind the form again at the end.
TEST_P(MoveAndMinimize, WithABorderWindowTheFramesRunInItBothWays) {
  manager_->SetExtendedBorders(true);
  manager_->AnimEffects()->Minimizing()->Active = true;
  MakeForm({});
  TskBorderForm* border = provider_->ExtBorderForm.get();
  ASSERT_NE(border, nullptr);
  ASSERT_NE(border->BorderWnd, nullptr);
  HWND wnd = form_->Handle();

  provider_->StartMinimizeAnimation();
  auto* timer = dynamic_cast<TskMinTimer*>(provider_->AnimTimer);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->FrameWindow, border->BorderWnd.get());
  EXPECT_TRUE(border->Frozen);
  TBitmap* cache = provider_->SkinData()->CacheBitmap.get();
  EXPECT_EQ(timer->FormImage->Width(), cache->Width()) << "the whole frame image, shadow and all";
  for (int i = 0; i < 100 && timer->Enabled(); ++i) timer->Tick();
  EXPECT_FALSE(timer->Enabled());
  EXPECT_FALSE(border->Frozen);
  ShowWindow(wnd, SW_SHOWMINNOACTIVE);
  border->FreeBorderWnd();

  ASSERT_TRUE(provider_->StartRestoreAnimation());
  ASSERT_NE(border->BorderWnd, nullptr);
  EXPECT_EQ(timer->FrameWindow, border->BorderWnd.get());
  for (int i = 0; i < 100 && timer->Enabled(); ++i) timer->Tick();
  EXPECT_FALSE(timer->Enabled());
  EXPECT_FALSE(IsIconic(wnd));
  EXPECT_FALSE(border->Frozen);
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::Restoring));
}

// The system's own minimise animation is switched off meanwhile, which the virtual display cannot show.
TEST_P(MoveAndMinimize, MinimisingAndRestoringAFormRunOurAnimationWhenTheEffectIsOn) {
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "effect on" : "effect off");
    manager_->AnimEffects()->Minimizing()->Active = active;
    MakeForm({});
    HWND wnd = form_->Handle();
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

WNDPROC placedProc = nullptr;
LRESULT CALLBACK PlaceMinimizedOutOfSight(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
  if (msg == WM_WINDOWPOSCHANGING && IsIconic(wnd) && !(pos->flags & SWP_NOMOVE)) pos->x = pos->y = -32000;
  return CallWindowProcW(placedProc, wnd, msg, wParam, lParam);
}
WNDPROC SubclassWindow(HWND wnd, WNDPROC proc) {
  const auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(wnd, GWLP_WNDPROC, LONG_PTR(proc)));
  if (proc == &PlaceMinimizedOutOfSight) placedProc = old;
  return old;
}

// The system minimises a form by moving it out of sight: the animation starts there, except for a form
// minimised through its WindowState, which goes without one.
TEST_P(MoveAndMinimize, AFormTheSystemMinimisesRunsTheMinimiseAnimation) {
  struct Row {
    const char* name;
    bool effect, byWindowState, animated;
  };
  const Row rows[] = {
      {"minimised by the system", true, false, true},
      {"without the effect", false, false, false},
      {"through its WindowState", true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    manager_->AnimEffects()->Minimizing()->Active = row.effect;
    MakeForm({});
    HWND wnd = form_->Handle();
    // The system's own place for a minimised window, which the virtual display does not use.
    const WNDPROC systemPlace = SubclassWindow(wnd, &PlaceMinimizedOutOfSight);
    if (row.byWindowState)
      form_->SetWindowState(wsMinimized);
    else
      ShowWindow(wnd, SW_MINIMIZE);
    SubclassWindow(wnd, systemPlace);
    EXPECT_TRUE(IsIconic(wnd));
    EXPECT_EQ(form_->WindowState(), wsMinimized);
    auto* timer = dynamic_cast<TskMinTimer*>(provider_->AnimTimer);
    EXPECT_EQ(timer != nullptr, row.animated);
    EXPECT_EQ(provider_->HasFormState(TsSkinProvider::Minimizing), row.animated);
    if (!timer) continue;
    EXPECT_TRUE(timer->Enabled());
    EXPECT_FALSE(timer->FormImage->Empty());
  }
}

// A form shown again is pictured afresh: the minimise timer goes with its picture, and a minimise cut
// short leaves the form at its own alpha rather than an empty layered window.
TEST_P(MoveAndMinimize, AFormShownAgainDropsItsMinimiseTimer) {
  // No show or hide animation gives the form its alpha back meanwhile.
  manager_->AnimEffects()->FormShow()->Active = false;
  manager_->AnimEffects()->FormHide()->Active = false;
  manager_->AnimEffects()->Minimizing()->Active = true;
  struct Row {
    const char* name;
    bool borders;
    Byte formAlpha;  // 255: the form is not AlphaBlend
    bool finished;
  };
  const Row rows[] = {
      {"after its minimise ended", false, 255, true},
      {"its minimise cut short", false, 255, false},
      {"a translucent form's minimise cut short", false, 200, false},
      {"a minimise in the border window cut short", true, 255, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    manager_->SetExtendedBorders(row.borders);
    MakeForm({});
    form_->SetAlphaBlend(row.formAlpha != 255);
    form_->SetAlphaBlendValue(row.formAlpha);
    HWND wnd = form_->Handle();
    provider_->StartMinimizeAnimation();
    auto* timer = dynamic_cast<TskMinTimer*>(provider_->AnimTimer);
    ASSERT_NE(timer, nullptr);
    for (int i = 0; row.finished && i < 100 && timer->Enabled(); ++i) timer->Tick();
    form_->Hide();
    form_->Show();

    EXPECT_EQ(provider_->AnimTimer, nullptr);
    EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::Minimizing | TsSkinProvider::Restoring));
    EXPECT_FALSE(provider_->AnimBusy);
    EXPECT_FALSE(provider_->StartRestoreAnimation()) << "no way back into a picture of before";
    const bool layered = GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED;
    EXPECT_EQ(layered, row.formAlpha != 255);
    BYTE alpha = 0;
    if (layered && GetLayeredWindowAttributes(wnd, nullptr, &alpha, nullptr)) {
      EXPECT_EQ(alpha, row.formAlpha);
    }
    if (TskBorderForm* border = provider_->ExtBorderForm.get()) {
      EXPECT_FALSE(border->Frozen);
      if (HWND borderWnd = BorderFormHandle(border)) {
        EXPECT_FALSE(GetWindowLongPtrW(borderWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
      }
    }
  }
}

// The border window may drop its window while the frames run in it (the form hidden meanwhile): the
// timer stops rather than draw into a window gone.
TEST_P(MoveAndMinimize, FramesWhoseBorderWindowWentStopTheTimer) {
  manager_->SetExtendedBorders(true);
  manager_->AnimEffects()->Minimizing()->Active = true;
  MakeForm({});
  provider_->StartMinimizeAnimation();
  auto* timer = dynamic_cast<TskMinTimer*>(provider_->AnimTimer);
  ASSERT_NE(timer, nullptr);
  ASSERT_NE(timer->FrameWindow, nullptr);
  provider_->ExtBorderForm->FreeBorderWnd();
  timer->Tick();
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->FrameWindow, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Composition, MoveAndMinimize, testing::Bool(), CompositionName);

}  // namespace
}  // namespace tk::formtests
