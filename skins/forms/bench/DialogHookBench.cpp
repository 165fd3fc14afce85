// Benchmark, on real windows under Wine: a message box from the MessageBoxW call to its window shown, with
// the skin's thread hook skinning it (the provider, the dialog window's handler, the children's handlers
// as far as they exist then) against the same hook skinning nothing, in the same run
// and taking turns. No goal: the ratio is reported. tools/bench.sh runs it.
#include <chrono>
#include <cstdio>
#include <vector>

#include "skins/core/bench/BenchSkins.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinStartUp.h"
#include "skins/forms/win32/DialogSkinning.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/controls/Application.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

using TClock = std::chrono::steady_clock;

constexpr int kWarmUps = 3;
constexpr int kTurns = 31;

const auto kDialogHookSkinUnits = SkinUnits();

// When the box being measured showed, whether the hook had skinned it then, and its window.
struct TShowing {
  TClock::time_point At;
  HWND Wnd = nullptr;
  bool Skinned = false;
};
TShowing showing;

// Notes the first dialog window shown and closes it at once.
LRESULT CALLBACK WatchDialogShown(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == WM_WINDOWPOSCHANGED && !showing.Wnd &&
      (reinterpret_cast<const WINDOWPOS*>(sent->lParam)->flags & SWP_SHOWWINDOW) &&
      GetWindowClassName(sent->hwnd) == u"#32770") {
    showing.At = TClock::now();
    showing.Wnd = sent->hwnd;
    showing.Skinned = FindDialogProvider(sent->hwnd) != nullptr;
    PostMessageW(sent->hwnd, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// From the call to the box's window shown; -1 when the box did not show as asked (skinned or not).
double MessageBoxSeconds(bool skinning) {
  SkinManagerServices().DialogHookEvent = skinning ? &DialogHookEvent : nullptr;
  showing = {};
  const TClock::time_point start = TClock::now();
  MessageBoxW(nullptr, L"A message box to measure", L"Benchmark", MB_OK);
  if (!showing.Wnd || showing.Skinned != skinning) return -1;
  return std::chrono::duration<double>(showing.At - start).count();
}

int Run() {
  TUnitScope units;
  Application->Initialize();
  auto manager = Own(Create<TsSkinManager>(nullptr));
  manager->SetSkinDirectory(AnsiToWide(benchskins::BenchSkinFolder()));
  manager->SetSkinName(u"TestSkin");
  if (!manager->Active() || !DialogHook) return 1;
  const HHOOK watch = SetWindowsHookExW(WH_CALLWNDPROCRET, &WatchDialogShown, nullptr, GetCurrentThreadId());
  for (int i = 0; i < kWarmUps; ++i)
    for (bool skinning : {true, false}) MessageBoxSeconds(skinning);
  std::vector<double> seconds[2], ratios;
  for (int turn = 0; turn < kTurns; ++turn) {
    double times[2];
    for (int k = 0; k < 2; ++k) {
      const int i = (turn + k) % 2;  // 0 skinning, 1 not
      times[i] = MessageBoxSeconds(i == 0);
      if (times[i] < 0) {
        std::printf("the message box did not show %s\n", i == 0 ? "skinned" : "unskinned");
        return 1;
      }
      seconds[i].push_back(times[i]);
    }
    ratios.push_back(times[0] / times[1]);
  }
  UnhookWindowsHookEx(watch);
  const double skinned = testsupport::Median(seconds[0]), plain = testsupport::Median(seconds[1]);
  std::printf("A message box from MessageBoxW to its window shown, median of %d turns under Wine:\n", kTurns);
  std::printf("  skinned by the thread hook %8.2f ms\n", skinned * 1e3);
  std::printf("  the hook skinning nothing  %8.2f ms\n", plain * 1e3);
  std::printf("  ratio %.2f (no goal); median of the turns' ratios %.2f\n", skinned / plain,
              testsupport::Median(ratios));
  return 0;
}

}  // namespace
}  // namespace tk

int main() { return tk::Run(); }
