// Benchmark, on real windows under Wine: the skins sample's main form skinned by the generated test skin.
//   - A title button's hover: the close button painted hot and normal again in turns (PaintCaptionButton:
//     the button's place in the form's image and on the screen), beside a full PaintFormCache of the same
//     form (frame, title, menu line and buttons rendered anew), taken in turns in the same run; the ratio
//     is reported. The buttons' fades are off, so that the button is painted where it stands.
//   - One frame of the form's show animation (AnimShowForm with the system's own UpdateLayeredWindow), in
//     both modes: the time between two frames' pauses, which the animation takes through its replaceable
//     sleep, here instant. Goal: the median within the 12 ms between two frames.
// tools/bench.sh runs it on one CPU, with its Wine server and display, as the other skinned-form benchmarks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "skins/core/bench/BenchSkins.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinEffects.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinStartUp.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/FormAnimations.h"
#include "skins/forms/win32/SkinProvider.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/controls/Application.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/skins-sample/SampleMainForm.h"

namespace tk {
namespace {

using sample::TSampleMainForm;
using TClock = std::chrono::steady_clock;

constexpr int kWarmUps = 5;
constexpr int kTurns = 61;
constexpr int kShows = 15;
constexpr Word kShowTime = 240;  // 20 steps: 21 frames a show
constexpr double kFrameInterval = kAnimationFrameDelay / 1e3;

const auto kTitleShowSkinUnits = SkinUnits();

double FullCacheSeconds(TsSkinProvider* provider) {
  return testsupport::BestWallSeconds(1, [&] {
    provider->SkinData()->BackgroundChanged = true;
    provider->PaintFormCache();
    GdiFlush();
  });
}

// The close button turned `state` (1 hot, 0 normal) and painted, as the mouse entering and leaving it has.
double CloseButtonSeconds(TsSkinProvider* provider, int state) {
  return testsupport::BestWallSeconds(1, [&] {
    provider->CloseBtn.State = state;
    provider->PaintCaptionButton(teClose);
    GdiFlush();
  });
}

// The close button's pixels on the screen, painted in `state`: a hover that changed nothing measures nothing.
std::vector<COLORREF> CloseButtonOnScreen(TsSkinProvider* provider, int state) {
  CloseButtonSeconds(provider, state);
  const TRect r = provider->CloseBtn.Rect;
  HDC dc = GetWindowDC(provider->OwnerForm->Handle());
  std::vector<COLORREF> pixels;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(provider->OwnerForm->Handle(), dc);
  return pixels;
}

void CompareButtonWithWholeImage(TsSkinProvider* provider) {
  if (CloseButtonOnScreen(provider, 1) == CloseButtonOnScreen(provider, 0))
    std::printf("(the close button looks the same hot and normal: the figures below compare nothing)\n");
  for (int i = 0; i < kWarmUps; ++i) {
    FullCacheSeconds(provider);
    CloseButtonSeconds(provider, i % 2);
  }
  std::vector<double> button, whole;
  for (int turn = 0; turn < kTurns; ++turn) {
    if (turn % 2) whole.push_back(FullCacheSeconds(provider));
    button.push_back(CloseButtonSeconds(provider, 1));
    button.push_back(CloseButtonSeconds(provider, 0));
    if (turn % 2 == 0) whole.push_back(FullCacheSeconds(provider));
  }
  const double buttonTime = testsupport::Median(button), wholeTime = testsupport::Median(whole);
  std::printf("Title-button hover on the sample's main form (%d x %d), medians of %d turns under Wine:\n",
              provider->OwnerForm->Width(), provider->OwnerForm->Height(), kTurns);
  std::printf("  the close button painted (PaintCaptionButton)  %8.3f ms\n", buttonTime * 1e3);
  std::printf("  the whole form image rendered (PaintFormCache) %8.3f ms\n", wholeTime * 1e3);
  std::printf("  ratio %.3f (one button's repaint to the whole image's)\n", buttonTime / wholeTime);
}

// The moments of the animation's pauses between frames; the pause itself costs nothing here.
std::vector<TClock::time_point> framePauses;
void RecordFramePause(DWORD milliseconds) {
  if (milliseconds == kAnimationFrameDelay) framePauses.push_back(TClock::now());
}

// The frames of `kShows` shows in `mode`, each the time from one pause to the next: the first frame, which
// follows the picture's making, is not one of them.
std::vector<double> ShowFrameSeconds(TsSkinProvider* provider, TskAnimType mode) {
  std::vector<double> frames;
  for (int show = 0; show < kShows; ++show) {
    framePauses.clear();
    AnimShowForm(provider, kShowTime, 255, mode);
    Application->ProcessMessages();
    for (size_t i = 1; i < framePauses.size(); ++i)
      frames.push_back(std::chrono::duration<double>(framePauses[i] - framePauses[i - 1]).count());
  }
  return frames;
}

void MeasureShowFrames(TsSkinProvider* provider) {
  const TAnimationSleep savedSleep = AnimationSleep();
  AnimationSleep() = &RecordFramePause;
  std::printf(
      "One frame of the main form's show animation, the system's UpdateLayeredWindow, %d shows of "
      "%d frames:\n",
      kShows, AnimationSteps(kShowTime) + 1);
  for (const TskAnimType mode : {atAero, atFading}) {
    const std::vector<double> frames = ShowFrameSeconds(provider, mode);
    const double median = testsupport::Median(frames);
    std::printf("  %-8s median %6.2f ms, slowest %6.2f ms (goal: median within %.0f ms) %s\n",
                mode == atAero ? "atAero" : "atFading", median * 1e3,
                frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()) * 1e3,
                kFrameInterval * 1e3, !frames.empty() && median <= kFrameInterval ? "met" : "NOT MET");
  }
  AnimationSleep() = savedSleep;
}

int Run() {
  TUnitScope units;
  Application->Initialize();
  auto form = Own(Create<TSampleMainForm>(nullptr, TSampleMainForm::Skinned));
  TsSkinManager* manager = form->Manager();
  manager->SetSkinDirectory(AnsiToWide(benchskins::BenchSkinFolder()));
  SkinEditorPreviewFlag = false;  // the packed file, as a program ships its skins
  manager->SetSkinName(u"TestSkin");
  manager->Effects()->SetAllowGlowing(false);
  form->SetBounds(0, 0, form->Width(), form->Height());
  form->Show();
  SetForegroundWindow(form->Handle());
  Application->ProcessMessages();
  TsSkinProvider* provider = form->Provider();
  if (!manager->Active() || !provider->SkinData()->IsSkinned() || provider->FadesCaptionButtons()) {
    std::printf("the generated skin did not load, or the title buttons fade\n");
    return 1;
  }
  CompareButtonWithWholeImage(provider);
  MeasureShowFrames(provider);
  return 0;
}

}  // namespace
}  // namespace tk

int main() { return tk::Run(); }
