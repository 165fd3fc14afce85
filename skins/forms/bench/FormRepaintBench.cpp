// Benchmark, on real windows under Wine: the skins sample's main form with its thirty button-family
// controls, skinned by the generated test skin (its manager, its form provider and the controls' handlers),
// beside the same form never skinned, both shown side by side in the same run and taking turns: a full
// repaint of each (frame, client and every control, all painted before RedrawWindow returns) with the
// caches ready. Goal: the skinned repaint within 2 times the unskinned one.
//
// Beside it, without a goal: where the time goes (the form and each control repainted alone; a push
// button renders its whole cache on every paint, ready or not), the first full repaint after the skin is
// applied again (every cache made anew), and the time SkinName takes to load the generated skin from its
// packed file and apply it to the form, the repaint it makes included, with the share of applying and
// repainting alone. tools/bench.sh runs it on one CPU, with its Wine server and display (why is said there).
#include <algorithm>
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

// What showing the forms left queued is handled before any timing, so that none pays for another's.
void HandleQueuedMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Full repaints of the two forms taking turns, each first in every other turn: their medians and the
// median of the turns' ratios.
void CompareRepaints(TSampleMainForm* skinned, TSampleMainForm* twin) {
  TForm* forms[] = {skinned, twin};
  for (int i = 0; i < kWarmUps; ++i)
    for (TForm* form : forms) FullRepaintSeconds(form);
  std::vector<double> seconds[2], ratios;
  for (int turn = 0; turn < kTurns; ++turn) {
    double times[2];
    for (int k = 0; k < 2; ++k) {
      const int i = (turn + k) % 2;
      times[i] = FullRepaintSeconds(forms[i]);
      seconds[i].push_back(times[i]);
    }
    ratios.push_back(times[0] / times[1]);
  }
  const double skinnedTime = testsupport::Median(seconds[0]), twinTime = testsupport::Median(seconds[1]);
  const double ratio = skinnedTime / twinTime;
  std::printf("Full repaint of the sample's main form (%d x %d, %zu controls), caches ready,\n",
              skinned->Width(), skinned->Height(), skinned->Windows().size());
  std::printf("median of %d turns under Wine:\n", kTurns);
  std::printf("  skinned       %8.2f ms\n", skinnedTime * 1e3);
  std::printf("  never skinned %8.2f ms\n", twinTime * 1e3);
  std::printf("  ratio %.2f (goal: within %.1f) %s; median of the turns' ratios %.2f\n", ratio, kGoal,
              ratio <= kGoal ? "met" : "NOT MET", testsupport::Median(ratios));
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
  auto skinned = Own(Create<TSampleMainForm>(nullptr, TSampleMainForm::Skinned));
  auto twin = Own(Create<TSampleMainForm>(nullptr, TSampleMainForm::NeverSkinned));
  skinned->Manager()->SetSkinDirectory(AnsiToWide(benchskins::BenchSkinFolder()));
  SkinEditorPreviewFlag = false;  // the packed file, as a program ships its skins
  skinned->Manager()->SetSkinName(kSkin);
  // Side by side, neither covering the other: a covered part would not be painted.
  skinned->SetBounds(0, 0, skinned->Width(), skinned->Height());
  twin->SetBounds(skinned->Width() + 8, 0, twin->Width(), twin->Height());
  skinned->Show();
  twin->Show();
  HandleQueuedMessages();
  if (!skinned->Manager()->Active() || !CheckSkinning(*skinned, *twin)) return 1;
  CompareRepaints(skinned.get(), twin.get());
  ShowShares(skinned.get(), twin.get());
  MeasureSkinChanges(skinned.get());
  return 0;
}

}  // namespace
}  // namespace tk

int main() { return tk::Run(); }
