// Benchmark: start-up to the main window shown. The translator (with its start-up checks, its window read
// from its definition, the interface language applied and the settings loaded) beside a bare Win32 program
// that registers a class and shows one window, both started as processes under the same Wine in the same
// run, taking turns. The time is from the process's creation to its window being visible; each process is
// ended once it is also ready for input. Goal: the translator within 1.5 times the bare program.
// tools/bench.sh runs it on one CPU, with its Wine server and display (why is said there).
//
// Beside them, the same program built without the skin engine, whose start-up and shut-down work every
// start of the translator runs: goal, the engine adds less than 3 % to the time to the window shown.
//
// Beside it, the time until the program is ready for input (the system's input-idle wait: its window
// painted and its loop waiting for input; the work it leaves for after the first paint then runs a piece at
// a time while no message waits), which the time to visible does not see. Goal: within 1.6 times the bare
// program.
#include <cstdio>
#include <string>
#include <vector>

#include "app/bench/BenchTiming.h"

namespace {

constexpr int kRuns = 15;
constexpr double kGoal = 1.5;
constexpr double kReadyGoal = 1.6;
constexpr double kSkinGoal = 1.03;
constexpr DWORD kLimitMs = 60000;

struct TContender {
  const char* name;
  std::wstring file;
  const wchar_t* windowClass;
  std::vector<double> seconds;
  std::vector<double> ready;
};

struct TStart {
  double shown = -1;  // seconds to the window visible; negative when it did not show
  double ready = -1;  // seconds to ready for input
};

// The visible top-level window of class `cls` that process `id` owns.
HWND ShownWindowOf(DWORD id, const wchar_t* cls) {
  for (HWND wnd = FindWindowW(cls, nullptr); wnd; wnd = FindWindowExW(nullptr, wnd, cls, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(wnd, &owner);
    if (owner == id && IsWindowVisible(wnd)) return wnd;
  }
  return nullptr;
}

// Starts `c` and times it until its window is shown and until it is ready for input.
TStart StartUntilReady(const TContender& c, const std::wstring& folder) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + c.file + L"\"";
  const double start = appbench::SteadySeconds();
  if (!CreateProcessW(c.file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process))
    return {};
  TStart result;
  const DWORD end = GetTickCount() + kLimitMs;
  while (GetTickCount() < end) {
    if (ShownWindowOf(process.dwProcessId, c.windowClass)) {
      result.shown = appbench::SteadySeconds() - start;
      if (WaitForInputIdle(process.hProcess, kLimitMs) == 0) result.ready = appbench::SteadySeconds() - start;
      break;
    }
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;  // ended without a window
  }
  // Ended before the next start: the translator lets one instance run at a time.
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

}  // namespace

int main() {
  const std::wstring folder = appbench::ProgramFolder();
  // The translator starts shown, not hidden in the notification area.
  const std::wstring ini = folder + L"ZelmoTranslatorPro.ini";
  WritePrivateProfileStringW(L"General", L"Minimize", L"0", ini.c_str());
  TContender contenders[] = {
      {"bare Win32 program", folder + L"app_bare_window.exe", L"ZelmoBareWindow", {}, {}},
      {"Zelmo Translator Pro", folder + L"ZelmoTranslatorPro.exe", L"TfrmMain.UnicodeClass", {}, {}},
      {"without skin engine", folder + L"app_without_skins.exe", L"TfrmMain.UnicodeClass", {}, {}},
  };
  // One start of each first, unmeasured: the files are in the cache for both.
  for (int run = -1; run < kRuns; ++run) {
    for (TContender& c : contenders) {
      const TStart times = StartUntilReady(c, folder);
      if (times.shown < 0 || times.ready < 0) {
        std::printf("%s: %s\n", c.name,
                    times.shown < 0 ? "its window did not show" : "it did not become ready");
        return 1;
      }
      if (run >= 0) {
        c.seconds.push_back(times.shown);
        c.ready.push_back(times.ready);
      }
    }
  }
  std::printf("Start-up to the main window shown, median of %d starts under Wine:\n", kRuns);
  for (const TContender& c : contenders)
    std::printf("  %-22s %8.1f ms\n", c.name, appbench::Median(c.seconds) * 1e3);
  const auto shown = [&](int i) { return appbench::Median(contenders[i].seconds); };
  const double ratio = shown(1) / shown(0);
  std::printf("  ratio %.2f (goal: within %.1f) %s\n", ratio, kGoal, ratio <= kGoal ? "met" : "NOT MET");
  std::printf("  without the skin engine: ratio %.2f to the bare program\n", shown(2) / shown(0));
  const double skins = shown(1) / shown(2);
  std::printf("  with the skin engine to without: %.3f (goal: below %.2f) %s\n", skins, kSkinGoal,
              skins < kSkinGoal ? "met" : "NOT MET");
  std::printf("Start-up to ready for input, median of the same starts:\n");
  for (const TContender& c : contenders)
    std::printf("  %-22s %8.1f ms\n", c.name, appbench::Median(c.ready) * 1e3);
  const auto ready = [&](int i) { return appbench::Median(contenders[i].ready); };
  const double readyRatio = ready(1) / ready(0);
  std::printf("  ratio %.2f (goal: within %.1f) %s; without the skin engine %.2f\n", readyRatio, kReadyGoal,
              readyRatio <= kReadyGoal ? "met" : "NOT MET", ready(2) / ready(0));
  return 0;
}
