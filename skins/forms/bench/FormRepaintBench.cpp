// Benchmark, on real windows under Wine: the skins sample's main form with its thirty button-family
// controls, skinned by the generated test skin (its manager, its form provider and the controls' handlers),
// beside the same form never skinned, both shown one above the other in the same run and taking turns:
//   - the first paint: a form just made is shown, and everything it paints and queues is done, in wall time
//     and in the program's processor time; here the never-skinned form is made and shown alone, while no
//     skin manager lives, as a program without skins makes it;
//   - a resize step: the form a few pixels larger in both directions, as a drag of its corner makes it,
//     painted anew;
//   - a full repaint of each (frame, client and every control, all painted before RedrawWindow returns)
//     with the caches ready.
// Goal for each: the skinned form's time within 2 times the never-skinned one's.
//
// Beside it, without a goal: where the time goes (the form and each control repainted alone; a push
// button renders its whole cache on every paint, ready or not), the first full repaint after the skin is
// applied again (every cache made anew), and the time SkinName takes to load the generated skin from its
// packed file and apply it to the form, the repaint it makes included, with the share of applying and
// repainting alone. tools/bench.sh runs it on one CPU, with its Wine server and display (why is said there).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "skins/core/bench/BenchSkins.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinStartUp.h"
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

constexpr int kWarmUps = 5;
constexpr int kTurns = 41;
constexpr int kFirstPaintTurns = 21;
constexpr int kResizeWarmUps = 3;
constexpr int kResizeTurns = 15;
constexpr int kResizeStep = 3;  // pixels, in width and height
constexpr int kGap = 8;
constexpr int kSkinRuns = 15;
constexpr int kShareTurns = 15;
constexpr size_t kCostliest = 3;
constexpr double kGoal = 2.0;
constexpr char16_t kSkin[] = u"TestSkin";

const auto kRepaintSkinUnits = SkinUnits();

// `wnd` painted again with `flags`, all of it before the call returns.
double RepaintSeconds(HWND wnd, UINT flags) {
  return testsupport::BestWallSeconds(1, [&] {
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | flags);
    GdiFlush();
  });
}

// The whole window painted again, as an uncovered form is: its frame, its client and every control.
double FullRepaintSeconds(TForm* form) { return RepaintSeconds(form->Handle(), RDW_ALLCHILDREN); }

// What showing or resizing a form left queued, painting included.
void HandleQueuedMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The form shown and everything it painted and queued done.
double ShowSeconds(TForm* form) {
  return testsupport::BestWallSeconds(1, [&] {
    form->Show();
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HandleQueuedMessages();
    GdiFlush();
  });
}

// The form made `kResizeStep` pixels wider and taller at its place, as a drag of its corner does, and
// everything it painted and queued done.
double ResizeStepSeconds(TForm* form) {
  return testsupport::BestWallSeconds(1, [&] {
    form->SetBounds(form->Left(), form->Top(), form->Width() + kResizeStep, form->Height() + kResizeStep);
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HandleQueuedMessages();
    GdiFlush();
  });
}

// The twin's place: below the skinned form, with room for the skinned form's resize steps.
constexpr int TwinTop(int skinnedHeight) {
  return skinnedHeight + (kResizeWarmUps + kResizeTurns) * kResizeStep + kGap;
}

// Both forms wholly on the screen and apart: a part covered or off the screen would not be painted.
bool OnScreenApart(TForm* skinned, TForm* twin) {
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT rects[2], common;
  bool sound = true;
  for (int i = 0; i < 2; ++i) {
    GetWindowRect((i ? twin : skinned)->Handle(), &rects[i]);
    if (!IntersectRect(&common, &rects[i], &screen) || !EqualRect(&common, &rects[i])) {
      std::printf("%s: (%ld, %ld, %ld, %ld) is not wholly on the screen of %ld x %ld\n",
                  i ? "never-skinned twin" : "skinned form", rects[i].left, rects[i].top, rects[i].right,
                  rects[i].bottom, screen.right, screen.bottom);
      sound = false;
    }
  }
  if (IntersectRect(&common, &rects[0], &rects[1])) {
    std::printf("the skinned form and its twin overlap\n");
    sound = false;
  }
  return sound;
}

// The medians of the two forms' times taken in turns, their ratio against `goal` and the median of the
// turns' own ratios; whether the goal was met.
bool Report(const std::vector<double> (&seconds)[2], double goal) {
  std::vector<double> ratios;
  for (size_t k = 0; k < seconds[0].size() && k < seconds[1].size(); ++k)
    ratios.push_back(seconds[0][k] / seconds[1][k]);
  const double skinnedTime = testsupport::Median(seconds[0]), twinTime = testsupport::Median(seconds[1]);
  const double ratio = skinnedTime / twinTime;
  std::printf("  skinned       %8.2f ms\n", skinnedTime * 1e3);
  std::printf("  never skinned %8.2f ms\n", twinTime * 1e3);
  std::printf("  ratio %.2f (goal: within %.1f) %s; median of the turns' ratios %.2f\n", ratio, goal,
              ratio <= goal ? "met" : "NOT MET", testsupport::Median(ratios));
  return ratio <= goal;
}

// Whether the skin library serves the window: one it does not serve answers its commands with 0.
bool Served(HWND wnd) {
  return SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0) == 1;
}

// The skinned form's windows all served and none of the twin's: else the turns would compare nothing.
bool CheckSkinning(TSampleMainForm& skinned, TSampleMainForm& twin) {
  bool sound = true;
  for (TSampleMainForm* form : {&skinned, &twin}) {
    const bool wanted = form == &skinned;
    const auto check = [&](const std::string& name, HWND wnd) {
      if (Served(wnd) == wanted) return;
      std::printf("%s: %s is %s\n", wanted ? "skinned form" : "never-skinned twin", name.c_str(),
                  wanted ? "not skinned" : "skinned");
      sound = false;
    };
    check("the form", form->Handle());
    for (const sample::TSampleWindow& w : form->Windows()) check(w.Name, w.Wnd);
  }
  return sound;
}

// The skin loaded, the skinned form's windows all served and none of the twin's, both wholly on the
// screen and apart.
bool Comparable(TSampleMainForm& skinned, TSampleMainForm& twin) {
  if (!skinned.Manager()->Active()) {
    std::printf("the generated skin did not load\n");
    return false;
  }
  const bool served = CheckSkinning(skinned, twin);
  return OnScreenApart(&skinned, &twin) && served;
}

// Full repaints of the two forms taking turns, each first in every other turn.
void CompareRepaints(TSampleMainForm* skinned, TSampleMainForm* twin) {
  TForm* forms[] = {skinned, twin};
  for (int i = 0; i < kWarmUps; ++i)
    for (TForm* form : forms) FullRepaintSeconds(form);
  std::vector<double> seconds[2];
  for (int turn = 0; turn < kTurns; ++turn)
    for (int k = 0; k < 2; ++k) {
      const int i = (turn + k) % 2;
      seconds[i].push_back(FullRepaintSeconds(forms[i]));
    }
  std::printf("Full repaint of the sample's main form (%d x %d, %zu controls), caches ready,\n",
              skinned->Width(), skinned->Height(), skinned->Windows().size());
  std::printf("median of %d turns under Wine:\n", kTurns);
  Report(seconds, kGoal);
}

// Resize steps of the two forms taking turns, each first in every other turn: both grow by the same steps.
void CompareResizeSteps(TSampleMainForm* skinned, TSampleMainForm* twin) {
  TForm* forms[] = {skinned, twin};
  const int width = skinned->Width(), height = skinned->Height();
  for (int i = 0; i < kResizeWarmUps; ++i)
    for (TForm* form : forms) ResizeStepSeconds(form);
  std::vector<double> seconds[2];
  for (int turn = 0; turn < kResizeTurns; ++turn)
    for (int k = 0; k < 2; ++k) {
      const int i = (turn + k) % 2;
      seconds[i].push_back(ResizeStepSeconds(forms[i]));
    }
  std::printf(
      "Resize step of the sample's main form (%d x %d to %d x %d, %d pixels a step), median of %d "
      "turns under Wine:\n",
      width, height, skinned->Width(), skinned->Height(), kResizeStep, kResizeTurns);
  Report(seconds, kGoal);
  for (TForm* form : forms) form->SetBounds(form->Left(), form->Top(), width, height);
  HandleQueuedMessages();
}

// A skinned form with the generated skin loaded, not shown yet.
TOwned<TSampleMainForm> MakeSkinnedForm() {
  auto form = Own(Create<TSampleMainForm>(nullptr, TSampleMainForm::Skinned));
  form->Manager()->SetSkinDirectory(AnsiToWide(benchskins::BenchSkinFolder()));
  form->Manager()->SetSkinName(kSkin);
  return form;
}

// The pair placed one above the other, neither covering the other.
void PlaceForms(TForm* skinned, TForm* twin) {
  skinned->SetBounds(0, 0, skinned->Width(), skinned->Height());
  twin->SetBounds(0, TwinTop(skinned->Height()), twin->Width(), twin->Height());
}

// The processor time the program has taken so far, its own threads' (user and kernel); the Wine server's
// and the display's work for it are not in it.
double ProcessCpuSeconds() {
  FILETIME created{}, ended{}, kernel{}, user{};
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  const auto seconds = [](const FILETIME& t) {
    return double((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
  };
  return seconds(kernel) + seconds(user);
}

// One side of a first-paint turn: a form made anew at the top left of the screen, shown and freed; the
// wall and processor seconds of its show. False when the form is not what the side compares (served
// wholly, or not at all).
bool FirstPaintOf(bool skinned, double& wall, double& cpu) {
  TOwned<TSampleMainForm> form =
      skinned ? MakeSkinnedForm() : Own(Create<TSampleMainForm>(nullptr, TSampleMainForm::NeverSkinned));
  form->SetBounds(0, 0, form->Width(), form->Height());
  HandleQueuedMessages();
  const double before = ProcessCpuSeconds();
  wall = ShowSeconds(form.get());
  cpu = ProcessCpuSeconds() - before;
  if (skinned && !form->Manager()->Active()) {
    std::printf("the generated skin did not load\n");
    return false;
  }
  bool sound = Served(form->Handle()) == skinned;
  for (const sample::TSampleWindow& w : form->Windows()) sound = sound && Served(w.Wnd) == skinned;
  if (!sound)
    std::printf("the %s form is not what it is measured as\n", skinned ? "skinned" : "never-skinned");
  form.reset();
  HandleQueuedMessages();
  return sound;
}

// First paints of the skinned form and of the never-skinned one, each made anew for its turn and freed
// after it, taking turns, each first in every other turn. The never-skinned form is made while no skin
// manager lives, as a program without skins makes it: with a manager beside it, the manager's thread hook
// would act on every window it makes, and slow the side it is compared with. False when a turn would
// compare nothing.
bool CompareFirstPaints() {
  std::vector<double> wall[2], cpu[2];
  for (int turn = 0; turn < kFirstPaintTurns; ++turn)
    for (int k = 0; k < 2; ++k) {
      const int i = (turn + k) % 2;
      double w = 0, c = 0;
      if (!FirstPaintOf(/*skinned=*/i == 0, w, c)) return false;
      wall[i].push_back(w);
      cpu[i].push_back(c);
    }
  std::printf(
      "First paint of the sample's main form, just made and shown (the never-skinned one with no skin "
      "manager alive), median of %d turns under Wine:\n",
      kFirstPaintTurns);
  Report(wall, kGoal);
  // Wine counts a process's times in ticks of 10 ms, as long as a whole first paint: one turn's figure
  // says little, the sum of every turn's says how much each side took.
  double sums[2] = {};
  for (int i = 0; i < 2; ++i)
    for (double c : cpu[i]) sums[i] += c;
  const double ratio = sums[0] / sums[1];
  std::printf(" processor time of the program, mean of the %d turns (counted in 10 ms ticks):\n",
              kFirstPaintTurns);
  std::printf("  skinned       %8.2f ms\n", sums[0] * 1e3 / kFirstPaintTurns);
  std::printf("  never skinned %8.2f ms\n", sums[1] * 1e3 / kFirstPaintTurns);
  std::printf("  ratio %.2f (goal: within %.1f) %s\n", ratio, kGoal, ratio <= kGoal ? "met" : "NOT MET");
  return true;
}

// Where a full repaint's time goes: the form alone (frame and client) and each control alone, in both
// forms (the same windows in the same order), medians of their own turns; the costliest controls named.
void ShowShares(TSampleMainForm* skinned, TSampleMainForm* twin) {
  struct TShare {
    std::string name;
    double seconds[2];
  };
  std::vector<TShare> shares;
  const auto measure = [&](std::string name, HWND skinnedWnd, HWND twinWnd, UINT flags) {
    std::vector<double> seconds[2];
    for (int turn = 0; turn < kShareTurns; ++turn)
      for (int i = 0; i < 2; ++i) seconds[i].push_back(RepaintSeconds(i ? twinWnd : skinnedWnd, flags));
    shares.push_back({std::move(name), {testsupport::Median(seconds[0]), testsupport::Median(seconds[1])}});
  };
  measure("the form alone", skinned->Handle(), twin->Handle(), RDW_NOCHILDREN);
  for (size_t k = 0; k < skinned->Windows().size(); ++k)
    measure(skinned->Windows()[k].Name, skinned->Windows()[k].Wnd, twin->Windows()[k].Wnd, RDW_ALLCHILDREN);
  double controls[2] = {};
  for (size_t k = 1; k < shares.size(); ++k)
    for (int i = 0; i < 2; ++i) controls[i] += shares[k].seconds[i];
  std::printf("Each window alone (medians of %d turns), skinned / never skinned:\n", kShareTurns);
  const auto line = [](const std::string& name, const double* seconds) {
    std::printf("  %-36s %7.3f / %7.3f ms\n", name.c_str(), seconds[0] * 1e3, seconds[1] * 1e3);
  };
  line(shares[0].name, shares[0].seconds);
  line("the controls, summed", controls);
  std::sort(shares.begin() + 1, shares.end(),
            [](const TShare& a, const TShare& b) { return a.seconds[0] > b.seconds[0]; });
  for (size_t k = 1; k <= kCostliest && k < shares.size(); ++k)
    line("  " + shares[k].name, shares[k].seconds);
}

// The skin applied again and the form's first repaint after it; SkinName whole; applying alone.
void MeasureSkinChanges(TSampleMainForm* form) {
  TsSkinManager* manager = form->Manager();
  std::vector<double> firstPaint, skinName, applying;
  for (int run = 0; run < kSkinRuns; ++run) {
    // Loaded and applied without the repaint of its own: every window's cache is made anew by the next.
    manager->BeginUpdate();
    manager->SetSkinName(kSkin);
    manager->EndUpdate(/*repaint=*/false, /*allowAnimation=*/false);
    firstPaint.push_back(FullRepaintSeconds(form));
    skinName.push_back(testsupport::BestWallSeconds(1, [&] {
      manager->SetSkinName(kSkin);
      GdiFlush();
    }));
    applying.push_back(testsupport::BestWallSeconds(1, [&] {
      manager->UpdateSkin(/*repaint=*/true);
      GdiFlush();
    }));
  }
  std::printf("Without a goal, medians of %d runs:\n", kSkinRuns);
  std::printf("  first full repaint after the skin is applied again (caches cold) %8.2f ms\n",
              testsupport::Median(firstPaint) * 1e3);
  std::printf("  SkinName: the packed skin loaded and applied, with its repaint   %8.2f ms\n",
              testsupport::Median(skinName) * 1e3);
  std::printf("    of which applying and repainting (UpdateSkin)                 %8.2f ms\n",
              testsupport::Median(applying) * 1e3);
}

int Run() {
  TUnitScope units;
  Application->Initialize();
  SkinEditorPreviewFlag = false;  // the packed file, as a program ships its skins
  if (!CompareFirstPaints()) return 1;
  auto skinned = MakeSkinnedForm();
  auto twin = Own(Create<TSampleMainForm>(nullptr, TSampleMainForm::NeverSkinned));
  PlaceForms(skinned.get(), twin.get());
  skinned->Show();
  twin->Show();
  HandleQueuedMessages();
  if (!Comparable(*skinned, *twin)) return 1;
  CompareRepaints(skinned.get(), twin.get());
  CompareResizeSteps(skinned.get(), twin.get());
  ShowShares(skinned.get(), twin.get());
  MeasureSkinChanges(skinned.get());
  return 0;
}

}  // namespace
}  // namespace tk

int main() { return tk::Run(); }
