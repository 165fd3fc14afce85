// The show and hide animations of skinned forms, stepped without waiting: the pause between frames is
// instant and counted, and every picture handed to UpdateLayeredWindow is recorded with its alpha, the
// window it went to and one probed pixel of the frame.
#include "skins/forms/win32/FormAnimations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/HideTimer.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/SkinChangeAnimation.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

struct TLayeredCall {
  HWND wnd;
  Byte alpha;
  Byte alphaFormat;
  SIZE size;
  DWORD flags;
  bool positionGiven;
  COLORREF probed;  // the frame's pixel at probeAt
  bool running;     // AnimationRunning during the call
  LONG_PTR exStyle;
};
std::vector<TLayeredCall> layeredCalls;
POINT probeAt{0, 0};
int throwAtCall = -1;  // the call (by number) that throws, or none
HWND liveCheck = nullptr;
std::vector<bool> liveDuring;  // whether liveCheck was a window at each call
HWND watchedForm = nullptr;
std::vector<bool> formLayeredDuring;  // whether watchedForm was layered at each call

BOOL WINAPI RecordLayered(HWND wnd, HDC, POINT* position, SIZE* size, HDC source, POINT*, COLORREF,
                          BLENDFUNCTION* blend, DWORD flags) {
  if (int(layeredCalls.size()) == throwAtCall) throw std::runtime_error("layered call failed");
  layeredCalls.push_back({wnd, blend->SourceConstantAlpha, blend->AlphaFormat, *size, flags,
                          position != nullptr, GetPixel(source, probeAt.x, probeAt.y), AnimationRunning(),
                          GetWindowLongPtrW(wnd, GWL_EXSTYLE)});
  liveDuring.push_back(liveCheck && IsWindow(liveCheck));
  formLayeredDuring.push_back(watchedForm && (GetWindowLongPtrW(watchedForm, GWL_EXSTYLE) & WS_EX_LAYERED));
  return TRUE;
}

std::vector<DWORD> sleeps;
std::vector<bool> runningAtSleep;
HWND sampledWnd = nullptr;  // a window whose pixel at probeAt each pause samples
std::vector<COLORREF> sampled;
void InstantSleep(DWORD ms) {
  sleeps.push_back(ms);
  runningAtSleep.push_back(AnimationRunning());
  if (!sampledWnd) return;
  HDC dc = GetWindowDC(sampledWnd);
  sampled.push_back(GetPixel(dc, probeAt.x, probeAt.y));
  ReleaseDC(sampledWnd, dc);
}

std::vector<TskAnimEvent> afterEvents;
struct TAfterListener {
  void After(TskAnimEvent e) { afterEvents.push_back(e); }
};
TAfterListener listener;

std::vector<int> Alphas(const std::vector<TLayeredCall>& calls) {
  std::vector<int> out;
  for (const TLayeredCall& c : calls) out.push_back(c.alpha);
  return out;
}

// The alphas of the pictures `wnd` was handed; only those handed while an animation ran, when `running`.
std::vector<int> AlphasShownIn(HWND wnd, bool running = false) {
  std::vector<int> out;
  for (const TLayeredCall& c : layeredCalls)
    if (c.wnd == wnd && (!running || c.running)) out.push_back(c.alpha);
  return out;
}

// The last `count` of `alphas`, or all of them when there are fewer.
std::vector<int> LastOf(const std::vector<int>& alphas, size_t count) {
  return std::vector<int>(alphas.end() - std::min(count, alphas.size()), alphas.end());
}

// The hide's frames in fading mode at 100 ms: the start picture, then N + 1 frames.
const std::vector<int> kFadingOut{255, 223, 191, 159, 128, 96, 64, 32, 0, 0};

TEST(AnimationFrames, StepsAlphasAndZoomFollowTheTime) {
  struct TCase {
    const char* name;
    int time;
    bool dialog;
    std::vector<int> alphas;
  } cases[] = {
      {"form, 100 ms", 100, false, {32, 64, 96, 128, 159, 191, 223, 255, 255}},
      {"dialog, 100 ms", 100, true, {28, 57, 85, 113, 142, 170, 198, 227, 255}},
      {"one frame's time", 12, false, {255, 255}},
      {"below one frame", 11, false, {}},
  };
  TOwned<TBitmap> picture = CreateBmp32(64, 32);
  TOwned<TBitmap> frame = MakeFrameBitmap(picture.get());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int steps = AnimationSteps(c.time);
    TAnimFrameStepper stepper(atAero, 64, 32, steps, 255, c.dialog);
    if (steps > 0) {
      EXPECT_DOUBLE_EQ(stepper.Left, 8);  // an eighth inset on each side: 75 % of the size
      EXPECT_DOUBLE_EQ(stepper.Top, 4);
      EXPECT_DOUBLE_EQ(stepper.Right, 56);
      EXPECT_DOUBLE_EQ(stepper.Bottom, 28);
    }
    std::vector<int> alphas;
    for (int i = 0; i <= steps && steps > 0; ++i) {
      alphas.push_back(stepper.NextFrame(picture.get(), frame.get()));
      if (i == steps - 1) {  // full size after N frames
        EXPECT_NEAR(stepper.Left, 0, 1e-9);
        EXPECT_NEAR(stepper.Bottom, 32, 1e-9);
      }
    }
    EXPECT_EQ(alphas, c.alphas);
  }
}

class FormAnimations : public formtests::SkinnedForms {
 protected:
  void SetUp() override {
    SkinnedForms::SetUp();
    savedLayered_ = SetUpdateLayeredWindowBinding(&RecordLayered);
    savedSleep_ = AnimationSleep();
    AnimationSleep() = &InstantSleep;
    layeredCalls.clear();
    liveDuring.clear();
    sleeps.clear();
    runningAtSleep.clear();
    sampled.clear();
    sampledWnd = nullptr;
    afterEvents.clear();
    throwAtCall = -1;
    liveCheck = nullptr;
    watchedForm = nullptr;
    formLayeredDuring.clear();
  }
  void TearDown() override {
    if (HideTimer()) Free(HideTimer());
    SetUpdateLayeredWindowBinding(savedLayered_);
    AnimationSleep() = savedSleep_;
    SetAnimationRunning(false);
    SkinnedForms::TearDown();
  }
  // The form hidden with a hide animation of 100 ms in fading mode, the record of pictures cleared first.
  void HideFading() {
    TskFormHide* hide = manager_->AnimEffects()->FormHide();
    hide->Time = 100;
    hide->Mode = atFading;
    layeredCalls.clear();
    afterEvents.clear();
    form_->Hide();
  }
  TsSkinProvider* AnimatedForm() {
    TsSkinProvider* provider = MakeForm({});
    provider->OnAfterAnimation = TskAfterAnimation(&listener, &TAfterListener::After);
    TBitmap* cache = provider->SkinData()->CacheBitmap.get();
    probeAt = POINT{cache->Width() / 16, cache->Height() / 2};  // inside the zoom's left inset
    return provider;
  }

  TUpdateLayeredWindow savedLayered_ = nullptr;
  TAnimationSleep savedSleep_ = nullptr;
  // Off unless a test says otherwise: with composition the animations pause for the first picture.
  formtests::TCompositionAnswer composition_{false};
};

TEST_F(FormAnimations, ShowingRunsNineFramesInAWindowOfItsOwnThenGivesTheFormBack) {
  for (TskAnimType mode : {atFading, atAero}) {
    SCOPED_TRACE(mode == atAero ? "aero" : "fading");
    TsSkinProvider* provider = AnimatedForm();
    layeredCalls.clear();
    sleeps.clear();
    afterEvents.clear();
    AnimShowForm(provider, 100, 255, mode);

    ASSERT_EQ(layeredCalls.size(), 11u);  // the start picture, nine frames, the final picture
    EXPECT_EQ(Alphas(layeredCalls), (std::vector<int>{0, 32, 64, 96, 128, 159, 191, 223, 255, 255, 255}));
    const HWND window = layeredCalls[0].wnd;
    const SIZE cacheSize{provider->SkinData()->CacheBitmap->Width(),
                         provider->SkinData()->CacheBitmap->Height()};
    for (const TLayeredCall& c : layeredCalls) {
      EXPECT_EQ(c.wnd, window);
      EXPECT_NE(c.wnd, form_->Handle());
      EXPECT_EQ(c.flags, DWORD(ULW_ALPHA));
      EXPECT_EQ(c.alphaFormat, AC_SRC_ALPHA);
      EXPECT_FALSE(c.positionGiven);
      EXPECT_EQ(c.size.cx, cacheSize.cx);
      EXPECT_EQ(c.size.cy, cacheSize.cy);
      EXPECT_TRUE(c.running);
      EXPECT_EQ(c.exStyle & (WS_EX_LAYERED | WS_EX_NOACTIVATE), WS_EX_LAYERED | WS_EX_NOACTIVATE);
    }
    const COLORREF picturePixel = layeredCalls.back().probed;
    ASSERT_NE(picturePixel, RGB(0, 0, 0));
    // atAero's first frame is inset: the probe in the left eighth still sees the black frame.
    EXPECT_EQ(layeredCalls[1].probed, mode == atAero ? RGB(0, 0, 0) : picturePixel);
    EXPECT_EQ(layeredCalls[9].probed, picturePixel);  // the last frame at full size
    EXPECT_EQ(sleeps, std::vector<DWORD>(9, kAnimationFrameDelay));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(AnimationRunning());
    EXPECT_FALSE(provider->ShowAnimRunning);
    EXPECT_EQ(afterEvents, std::vector<TskAnimEvent>{aeShowing});
  }
}

TEST_F(FormAnimations, ATopmostFormIsAnimatedInATopmostWindow) {
  TsSkinProvider* provider = AnimatedForm();
  SetWindowPos(form_->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  layeredCalls.clear();
  AnimShowForm(provider, 24, 255, atFading);
  ASSERT_FALSE(layeredCalls.empty());
  EXPECT_TRUE(layeredCalls.back().exStyle & WS_EX_TOPMOST);
}

TEST_F(FormAnimations, AFailingFrameLeavesNoAnimationRunningNorItsWindow) {
  TsSkinProvider* provider = AnimatedForm();
  layeredCalls.clear();
  throwAtCall = 4;
  EXPECT_THROW(AnimShowForm(provider, 100, 255, atAero), std::runtime_error);
  EXPECT_FALSE(AnimationRunning());
  ASSERT_FALSE(layeredCalls.empty());
  EXPECT_FALSE(IsWindow(layeredCalls[0].wnd));
}

TEST_F(FormAnimations, HidingFadesOnTheTimerAndShrinksTowardsThreeQuarters) {
  TsSkinProvider* provider = AnimatedForm();
  TskFormHide* hide = manager_->AnimEffects()->FormHide();
  hide->Time = 100;
  hide->Mode = atAero;
  layeredCalls.clear();
  AnimHideForm(provider);
  EXPECT_FALSE(AnimationRunning());
  TskHideTimer* timer = HideTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), kAnimationFrameDelay);
  ASSERT_EQ(layeredCalls.size(), 2u);  // the start picture and the first frame, at once
  const HWND window = layeredCalls[0].wnd;
  const COLORREF picturePixel = layeredCalls[0].probed;
  ASSERT_NE(picturePixel, RGB(0, 0, 0));
  for (int i = 0; i < 9; ++i) timer->DoStep();

  EXPECT_EQ(Alphas(layeredCalls), (std::vector<int>{255, 223, 191, 159, 128, 96, 64, 32, 0, 0}));
  EXPECT_EQ(layeredCalls[1].probed, picturePixel);      // the first frame at full size
  EXPECT_EQ(layeredCalls.back().probed, RGB(0, 0, 0));  // the last one inset by an eighth
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(timer->AnimWindow, nullptr);
  EXPECT_EQ(timer->SourceImage, nullptr);
  EXPECT_EQ(afterEvents, std::vector<TskAnimEvent>{aeHiding});
  timer->DoStep();  // a late tick after the end changes nothing
  EXPECT_EQ(layeredCalls.size(), 10u);
  EXPECT_EQ(afterEvents.size(), 1u);
}

TEST_F(FormAnimations, ASecondHideEndsTheFirstOnesWindowBeforeItsOwnFirstFrame) {
  auto picture = [] { return CreateBmp32(40, 30).release(); };
  const RECT bounds{10, 10, 50, 40};
  StartHideAnimation(MakeAnimationWindow(bounds, false), picture(), 100, 255, atFading, nullptr);
  ASSERT_FALSE(layeredCalls.empty());
  liveCheck = layeredCalls[0].wnd;
  layeredCalls.clear();
  liveDuring.clear();
  StartHideAnimation(MakeAnimationWindow(bounds, false), picture(), 100, 255, atFading, nullptr);
  ASSERT_FALSE(layeredCalls.empty());
  EXPECT_NE(layeredCalls[0].wnd, liveCheck);
  EXPECT_EQ(liveDuring, std::vector<bool>(liveDuring.size(), false));
}

struct TCloseAnswer {
  TCloseAction action = caNone;
  void Answer(TObject*, TCloseAction& given) { given = action; }
};

// WM_CLOSE sent to the form; a release it posted is taken back, the test freeing the form itself.
void CloseKeepingTheForm(HWND wnd) {
  SendMessageW(wnd, WM_CLOSE, 0, 0);
  MSG release{};
  while (PeekMessageW(&release, wnd, CM_RELEASE, CM_RELEASE, PM_REMOVE)) {
  }
}

// The picture the hide fades out is taken as a form freed by its close closes, while it still stands with
// its controls, and nothing paints the frame over it; a form already gone by its close gets none, and one
// that stays open keeps showing its controls live.
TEST_F(FormAnimations, ClosingTakesTheFormsPictureForItsHide) {
  ScopeGuard noBorders([&] { manager_->SetExtendedBorders(false); });
  struct Row {
    const char* name;
    bool effect, borders;
    TCloseAction action;
    bool taken;
  };
  const Row rows[] = {
      {"a form freed by its close", true, false, caFree, true},
      {"with a border window", true, true, caFree, true},
      {"without the hide effect", false, false, caFree, false},
      {"a form hidden by its close had its hide", true, false, caHide, false},
      {"a form kept open shows its controls live", true, false, caNone, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    manager_->SetExtendedBorders(row.borders);
    manager_->AnimEffects()->FormHide()->Active = row.effect;
    TsSkinProvider* provider = AnimatedForm();
    TCloseAnswer answer{row.action};
    form_->OnClose = TCloseEvent(&answer, &TCloseAnswer::Answer);
    TsCommonData* data = provider->SkinData();
    const TBitmap* before = data->CacheBitmap.get();
    data->BackgroundChanged = true;
    layeredCalls.clear();
    CloseKeepingTheForm(form_->Handle());

    const TBitmap* after = data->CacheBitmap.get();
    EXPECT_EQ(after != before && !data->BackgroundChanged, row.taken);
    EXPECT_FALSE(provider->HasFormState(TsSkinProvider::HideImage));
    if (!row.borders) continue;
    const HWND border = BorderFormHandle(provider->ExtBorderForm.get());
    ASSERT_NE(border, nullptr);
    const std::vector<int> shown = AlphasShownIn(border);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 255);
    EXPECT_EQ(layeredCalls.back().size.cx, after->Width());
    EXPECT_EQ(layeredCalls.back().size.cy, after->Height());
    EXPECT_TRUE(IsWindowVisible(border));
  }
}

// What the form showed as it closed is what fades out, though the hide comes later (as it is freed).
TEST_F(FormAnimations, TheHideFadesOutThePictureTakenAsTheFormClosed) {
  TsSkinProvider* provider = AnimatedForm();
  TskFormHide* hide = manager_->AnimEffects()->FormHide();
  hide->Active = true;
  hide->Time = 100;
  hide->Mode = atFading;
  TCloseAnswer answer{caFree};
  form_->OnClose = TCloseEvent(&answer, &TCloseAnswer::Answer);
  CloseKeepingTheForm(form_->Handle());
  // A mark no frame painting gives: only the picture taken can carry it to the hide.
  const COLORREF mark = RGB(1, 2, 3);
  provider->SkinData()->CacheBitmap->Canvas()->SetPixel(probeAt.x, probeAt.y, TColor(mark));
  layeredCalls.clear();
  AnimHideForm(provider);
  ASSERT_FALSE(layeredCalls.empty());
  EXPECT_EQ(layeredCalls[0].probed, mark);
}

TEST_F(FormAnimations, AHideOfNoFramesFreesItsWindowAtOnce) {
  TForm* window = MakeAnimationWindow(RECT{10, 10, 50, 40}, false);
  const HWND wnd = window->Handle();
  StartHideAnimation(window, CreateBmp32(40, 30).release(), 11, 255, atAero, nullptr);
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_TRUE(layeredCalls.empty());
}

// The provider's own start of the animations, as the form is shown and hidden.
using ProviderAnimations = FormAnimations;

bool IsLayered(HWND wnd) { return (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

TEST_F(ProviderAnimations, AShownFormComesInOverItselfAndEndsVisibleAndNotLayered) {
  TsSkinProvider* provider = AnimatedForm();
  form_->Hide();
  manager_->AnimEffects()->FormShow()->Time = 100;
  layeredCalls.clear();
  sleeps.clear();
  afterEvents.clear();
  watchedForm = form_->Handle();
  formLayeredDuring.clear();
  form_->Show();

  ASSERT_EQ(layeredCalls.size(), 11u);  // the start picture, nine frames, the final picture
  EXPECT_EQ(Alphas(layeredCalls), (std::vector<int>{0, 32, 64, 96, 128, 159, 191, 223, 255, 255, 255}));
  for (const TLayeredCall& c : layeredCalls) EXPECT_NE(c.wnd, form_->Handle());
  EXPECT_EQ(formLayeredDuring, std::vector<bool>(11, true)) << "the form itself unseen under its picture";
  EXPECT_NE(layeredCalls.back().probed, RGB(0, 0, 0));
  EXPECT_EQ(sleeps, std::vector<DWORD>(9, kAnimationFrameDelay));
  EXPECT_FALSE(IsWindow(layeredCalls[0].wnd));
  EXPECT_TRUE(IsWindowVisible(form_->Handle()));
  EXPECT_FALSE(IsLayered(form_->Handle()));
  EXPECT_FALSE(provider->IsShowAnimating());
  EXPECT_FALSE(provider->AnimBusy);
  EXPECT_FALSE(provider->SkinData()->IsUpdating);
  EXPECT_FALSE(AnimationRunning());
  EXPECT_EQ(afterEvents, std::vector<TskAnimEvent>{aeShowing});
}

// What the screen shows at `p` of `wnd`'s window, as painted so far: the window's surface reaches the
// screen when the thread next looks at its queue, here for a message nobody sends, so that nothing queued is
// handled meanwhile.
COLORREF ScreenPixelOf(HWND wnd, POINT p) {
  MSG none{};
  PeekMessageW(&none, nullptr, WM_APP + 0x3FFF, WM_APP + 0x3FFF, PM_NOREMOVE);
  RECT r{};
  GetWindowRect(wnd, &r);
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, r.left + p.x, r.top + p.y);
  ReleaseDC(nullptr, screen);
  return c;
}

TEST_F(ProviderAnimations, AShowOfNoFramesShowsTheWholeSkinnedFormAtOnceWithoutWaiting) {
  for (const bool composition : {false, true}) {
    SCOPED_TRACE(composition ? "with composition" : "without composition");
    composition_.Set(composition);
    TsSkinProvider* provider = AnimatedForm();
    form_->Hide();
    manager_->AnimEffects()->FormShow()->Time = 11;  // below one frame
    layeredCalls.clear();
    sleeps.clear();
    afterEvents.clear();
    form_->Show();

    // Nothing queued handled since the show: it put the skinned form on the screen itself.
    const HWND wnd = form_->Handle();
    TBitmap* cache = provider->SkinData()->CacheBitmap.get();
    ASSERT_NE(cache, nullptr);
    const int w = form_->Width(), h = form_->Height();
    const struct {
      const char* name;
      POINT at;
    } probes[] = {
        {"the title", {w / 2, provider->TitleVCenter}},
        {"the left frame", {1, h / 2}},
        {"the client", {w / 2, h / 2}},
    };
    for (const auto& probe : probes) {
      SCOPED_TRACE(probe.name);
      const COLORREF drawn = GetPixel(cache->Canvas()->Handle(), probe.at.x, probe.at.y);
      ASSERT_NE(drawn, CLR_INVALID);
      EXPECT_EQ(ScreenPixelOf(wnd, probe.at), drawn);
    }
    EXPECT_TRUE(sleeps.empty()) << "nothing waits on the clock";
    EXPECT_TRUE(layeredCalls.empty()) << "no picture stands in for the form";
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_FALSE(IsLayered(wnd));
    EXPECT_FALSE(provider->IsShowAnimating());
    EXPECT_FALSE(AnimationRunning());
    EXPECT_EQ(afterEvents, std::vector<TskAnimEvent>{aeShowing});
  }
}

TEST_F(ProviderAnimations, ATranslucentFormComesInToItsOwnAlpha) {
  AnimatedForm();
  form_->SetAlphaBlend(true);
  form_->SetAlphaBlendValue(200);
  form_->Hide();
  manager_->AnimEffects()->FormShow()->Time = 100;
  layeredCalls.clear();
  form_->Show();

  EXPECT_EQ(Alphas(layeredCalls), (std::vector<int>{0, 25, 50, 75, 100, 125, 150, 175, 200, 200, 200}));
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(form_->Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 200);
  EXPECT_EQ(form_->AlphaBlendValue(), 200);
}

TEST_F(ProviderAnimations, ATranslucentFormShownWithoutFramesComesToItsOwnAlphaAtOnce) {
  AnimatedForm();
  form_->SetAlphaBlend(true);
  form_->SetAlphaBlendValue(200);
  form_->Hide();
  manager_->AnimEffects()->FormShow()->Time = 11;
  form_->Show();

  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(form_->Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 200);
  EXPECT_EQ(form_->AlphaBlendValue(), 200);
}

TEST_F(ProviderAnimations, AHiddenFormFadesOutInAPictureOfItself) {
  AnimatedForm();
  HideFading();

  EXPECT_FALSE(IsWindowVisible(form_->Handle()));
  EXPECT_FALSE(IsLayered(form_->Handle()));
  EXPECT_FALSE(AnimationRunning());
  TskHideTimer* timer = HideTimer();
  ASSERT_NE(timer, nullptr);
  ASSERT_NE(timer->AnimWindow, nullptr);
  const HWND window = timer->AnimWindow->Handle();
  EXPECT_EQ(provider_->CoverWindow, nullptr) << "the cover window went over to the animation";
  while (timer->AnimWindow) timer->DoStep();
  const auto first = std::find_if(layeredCalls.begin(), layeredCalls.end(),
                                  [&](const TLayeredCall& c) { return c.wnd == window; });
  ASSERT_NE(first, layeredCalls.end());
  EXPECT_NE(first->probed, RGB(0, 0, 0)) << "the form's picture, not an empty one";
  EXPECT_EQ(LastOf(AlphasShownIn(window), kFadingOut.size()), kFadingOut);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(timer->ScreenDC, nullptr) << "the screen's DC is released after each frame";
  EXPECT_EQ(afterEvents, std::vector<TskAnimEvent>{aeHiding});
}

TEST_F(ProviderAnimations, NoShowAnimationWhileAnotherRunsOrWithoutTheEffect) {
  struct TCase {
    const char* name;
    bool running, effectActive, allowed;
  } cases[] = {
      {"while an animation runs", true, true, true},
      {"with FormShow off", false, false, true},
      {"with the provider's AllowAnimation off", false, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TsSkinProvider* provider = AnimatedForm();
    form_->Hide();
    manager_->AnimEffects()->FormShow()->Time = 100;
    manager_->AnimEffects()->FormShow()->Active = c.effectActive;
    provider->SetAllowAnimation(c.allowed);
    layeredCalls.clear();
    afterEvents.clear();
    SetAnimationRunning(c.running);
    form_->Show();
    SetAnimationRunning(false);
    EXPECT_TRUE(layeredCalls.empty());
    EXPECT_TRUE(afterEvents.empty());
    EXPECT_TRUE(IsWindowVisible(form_->Handle()));
    EXPECT_FALSE(IsLayered(form_->Handle()));
    EXPECT_FALSE(provider->IsShowAnimating());
    EXPECT_FALSE(provider->SkinData()->IsUpdating);
  }
}

// With a border window the animations play in it: it shows the whole frame with its shadow.
class BorderAnimations : public FormAnimations {
 protected:
  void SetUp() override {
    FormAnimations::SetUp();
    if (!SkinApplied()) return;
    manager_->SetExtendedBorders(true);
  }
  void TearDown() override {
    if (manager_) manager_->SetExtendedBorders(false);
    FormAnimations::TearDown();
  }
  // The form's border window, which must stand.
  HWND BorderWnd() {
    const HWND wnd = BorderFormHandle(provider_->ExtBorderForm.get());
    EXPECT_NE(wnd, nullptr);
    return wnd;
  }
  SIZE CacheSize() {
    const TBitmap* cache = provider_->SkinData()->CacheBitmap.get();
    return SIZE{cache->Width(), cache->Height()};
  }
};

TEST_F(BorderAnimations, AFormComesInThroughItsBorderWindowWhichStaysBehindIt) {
  AnimatedForm();
  form_->Hide();
  manager_->AnimEffects()->FormShow()->Time = 100;
  layeredCalls.clear();
  form_->Show();

  const HWND border = BorderWnd();
  EXPECT_EQ(AlphasShownIn(border, /*running=*/true),
            (std::vector<int>{0, 32, 64, 96, 128, 159, 191, 223, 255, 255, 255}));
  const SIZE cacheSize = CacheSize();
  EXPECT_GT(cacheSize.cx, form_->Width()) << "the picture holds the shadow around the form";
  for (const TLayeredCall& c : layeredCalls) {
    EXPECT_EQ(c.size.cx, cacheSize.cx);
    EXPECT_EQ(c.size.cy, cacheSize.cy);
  }
  RECT borderRect{}, formRect{};
  GetWindowRect(border, &borderRect);
  GetWindowRect(form_->Handle(), &formRect);
  const TPoint offset = provider_->ExtBorderForm->OwnerOffset();
  EXPECT_EQ(borderRect.left, formRect.left - offset.X);
  EXPECT_EQ(borderRect.top, formRect.top - offset.Y);
  HWND below = form_->Handle();
  while (below && below != border) below = GetWindow(below, GW_HWNDNEXT);
  EXPECT_EQ(below, border) << "behind the form again";
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(border, region), COMPLEXREGION) << "cut to the frame again";
  DeleteObject(region);
  EXPECT_FALSE(provider_->ExtBorderForm->Frozen);
  EXPECT_TRUE(IsWindowVisible(form_->Handle()));
  EXPECT_FALSE(IsLayered(form_->Handle()));
}

// The border window draws the frame and the shadow, which the form lacks: even without frames it shows
// the picture, once and at the final alpha, and waits for the compositor with it.
TEST_F(BorderAnimations, AShowOfNoFramesPutsTheFinalPictureInTheBorderWindowAtOnce) {
  AnimatedForm();
  form_->Hide();
  manager_->AnimEffects()->FormShow()->Time = 11;
  composition_.Set(true);
  layeredCalls.clear();
  sleeps.clear();
  form_->Show();

  EXPECT_EQ(AlphasShownIn(BorderWnd(), /*running=*/true), std::vector<int>{255});
  EXPECT_EQ(sleeps, std::vector<DWORD>{48});
  EXPECT_FALSE(AnimationRunning());
}

TEST_F(BorderAnimations, AHidingFormsBorderWindowShowsItsPictureAndFadesOut) {
  AnimatedForm();
  HideFading();

  TskHideTimer* timer = HideTimer();
  ASSERT_NE(timer, nullptr);
  ASSERT_NE(timer->AnimWindow, nullptr);
  ASSERT_FALSE(layeredCalls.empty());
  const HWND window = timer->AnimWindow->Handle();
  EXPECT_EQ(layeredCalls[0].wnd, window) << "the border window showed the form's picture as it hid";
  EXPECT_NE(GetWindow(window, GW_OWNER), form_->Handle())
      << "and fades out, no more the form's, to outlive it";
  EXPECT_EQ(BorderFormHandle(provider_->ExtBorderForm.get()), nullptr);
  EXPECT_GT(timer->ImageSize.cx, form_->Width()) << "the picture holds the shadow around the form";
  while (timer->AnimWindow) timer->DoStep();
  EXPECT_EQ(LastOf(AlphasShownIn(window), kFadingOut.size()), kFadingOut);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(form_->Handle()));
}

TEST_F(BorderAnimations, ASkinChangeFadesANewBorderWindowInAndTheOldOneOutThreeTimesFaster) {
  AnimatedForm();
  const HWND old = BorderWnd();
  layeredCalls.clear();
  AnimChangeSkin(form_.get(), 100, 255, atFading);

  const HWND fresh = BorderWnd();
  EXPECT_NE(fresh, old);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_EQ(AlphasShownIn(fresh, /*running=*/true),
            (std::vector<int>{0, 32, 64, 96, 128, 159, 191, 223, 255, 255}));
  EXPECT_EQ(AlphasShownIn(old), (std::vector<int>{255, 255, 255, 255, 255, 192, 96, 0, 0}));
  EXPECT_FALSE(AnimationRunning());
}

TEST(CrossFade, TheSnapshotsWeightFallsBy255DivNOverNPlusOneFrames) {
  struct TCase {
    int steps;
    std::vector<int> weights;
  } cases[] = {
      {8, {255, 224, 193, 162, 131, 100, 69, 38, 7}},
      {1, {255, 0}},
      {0, {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(CrossFadeWeights(c.steps), c.weights) << c.steps << " steps";
}

using SkinChangeAnimation = FormAnimations;

TEST_F(SkinChangeAnimation, ALayeredFormsNewPictureFadesInOverIt) {
  AnimatedForm();
  layeredCalls.clear();
  AnimChangeSkin(form_.get(), 100, 255, atFading);
  ASSERT_EQ(layeredCalls.size(), 10u);  // the start picture and nine frames
  EXPECT_EQ(Alphas(layeredCalls), (std::vector<int>{0, 32, 64, 96, 128, 159, 191, 223, 255, 255}));
  EXPECT_NE(layeredCalls[0].wnd, form_->Handle());
  EXPECT_FALSE(IsWindow(layeredCalls[0].wnd));
  EXPECT_EQ(runningAtSleep, std::vector<bool>(9, true));
  EXPECT_FALSE(AnimationRunning());

  layeredCalls.clear();
  throwAtCall = 2;
  EXPECT_THROW(AnimChangeSkin(form_.get(), 100, 255, atAero), std::runtime_error);
  EXPECT_FALSE(AnimationRunning());
  EXPECT_FALSE(IsWindow(layeredCalls[0].wnd));
}

TEST_F(SkinChangeAnimation, AControlCrossFadesFromTheScreensSnapshotToItsNewPicture) {
  AnimatedForm();
  auto* panel = Create<TPanel>(form_.get());
  panel->SetParent(form_.get());
  panel->SetBounds(20, 20, 120, 80);
  UpdateWindow(form_->Handle());
  ShowOutputWindow(panel);
  TOutputWindow* output = OutputWindow();
  ASSERT_NE(output, nullptr);
  ASSERT_NE(ScreenSnapshot(), nullptr);
  EXPECT_EQ(output->Parent(), form_.get());
  EXPECT_TRUE(IsWindowVisible(output->Handle()));
  EXPECT_EQ(output->BoundsRect(), panel->BoundsRect());
  // A snapshot of one known colour: the frames move from it to the panel's picture.
  const TColor snapshotColor = TColor(0x0000FF);
  ScreenSnapshot()->Canvas()->Brush()->SetColor(snapshotColor);
  ScreenSnapshot()->Canvas()->FillRect(Rect(0, 0, 120, 80));
  probeAt = POINT{60, 40};
  sampledWnd = output->Handle();
  AnimChangeSkin(panel, 100, 255, atAero);

  EXPECT_EQ(sleeps, std::vector<DWORD>(9, kAnimationFrameDelay));
  EXPECT_EQ(runningAtSleep, std::vector<bool>(9, true));
  EXPECT_FALSE(AnimationRunning());
  EXPECT_EQ(OutputWindow(), nullptr);
  EXPECT_EQ(ScreenSnapshot(), nullptr);
  ASSERT_EQ(sampled.size(), 9u);
  const int firstRed = GetRValue(sampled.front());
  EXPECT_GE(firstRed, 250);  // weight 255: the snapshot all but whole
  for (size_t i = 1; i < sampled.size(); ++i) EXPECT_LE(GetRValue(sampled[i]), GetRValue(sampled[i - 1]));
  EXPECT_LT(GetRValue(sampled.back()), firstRed);
}

}  // namespace
}  // namespace tk
