// Benchmark, on real windows under Wine: the skins sample's main form painted with each hostile skin and
// each of the generator's skins of every key at its extremes, beside the same form painted with the
// generated test skin, in rounds that take turns (the test skin's first in every other round). Each round
// loads its skin onto the form (not measured), then measures, in the processor time of the form's thread:
//   - the first paint: every cache made anew by a full repaint after the skin is applied again;
//   - a hover over each control and along the title bar;
//   - a resize, larger and back;
//   - a full repaint with the caches ready.
// A thread's times are counted in ticks of 10 to 16 ms, as long as one of these steps: each step is
// repeated in its round until it has taken enough ticks to be measured, and a row gives the medians of
// the rounds' per-step times. Goal for each: within 2 times the test skin's. A skin that fails to load
// leaves the test skin on the form and has no paint of its own: its row says so.
// Given words on its command line, only the skins whose names hold one of them are run.
// tools/bench.sh runs it on one CPU, with its Wine server and display.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "skins/core/bench/BenchSkins.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinStartUp.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/controls/Application.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/skins-sample/SampleMainForm.h"
#include "tools/skins-sample/tests/HostileSkinsOnTheForm.h"

namespace tk {
namespace {

using namespace hostile_form;
using sample::TSampleMainForm;

constexpr int kRounds = 5;
constexpr double kLeastMeasured = 0.15;  // seconds of a step's repeats in one round: ten ticks or more
constexpr int kMostRepeats = 64;
constexpr double kGoal = 2.0;
constexpr char16_t kTestSkin[] = u"TestSkin";

const auto kPaintSkinUnits = SkinUnits();

constexpr const char* kSteps[] = {"first paint", "hover", "resize", "repaint"};
constexpr size_t kStepCount = std::size(kSteps);
using TStepSeconds = std::array<double, kStepCount>;

// The processor time the calling thread has taken so far, user and kernel.
double ThreadCpuSeconds() {
  FILETIME created{}, ended{}, kernel{}, user{};
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
  const auto seconds = [](const FILETIME& t) {
    return double((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
  };
  return seconds(kernel) + seconds(user);
}

// `step` repeated until its repeats have taken enough of the thread's time to be measured (or the most
// repeats were made), `prepare` before each repeat and not measured: the thread's seconds of one repeat.
template <class Prepare, class Step>
double SecondsPerRepeat(Prepare prepare, Step step) {
  double spent = 0;
  int repeats = 0;
  while (spent < kLeastMeasured && repeats < kMostRepeats) {
    prepare();
    const double before = ThreadCpuSeconds();
    step();
    spent += ThreadCpuSeconds() - before;
    ++repeats;
  }
  return spent / repeats;
}

// One round of `skin` on the form: loaded (not measured), then each step measured. False when the skin did
// not load.
bool Round(TSampleMainForm* form, const WideString& skin, TStepSeconds& seconds) {
  TsSkinManager* manager = form->Manager();
  manager->SetSkinName(skin);
  HandleQueuedMessages();
  if (manager->SkinName() != skin) return false;
  const auto nothing = [] {};
  seconds[0] = SecondsPerRepeat(
      [&] {
        manager->BeginUpdate();
        manager->EndUpdate(/*repaint=*/false, /*allowAnimation=*/false);
      },
      [&] { RepaintWhole(form); });
  seconds[1] = SecondsPerRepeat(nothing, [&] { HoverOverEach(form); });
  seconds[2] = SecondsPerRepeat(nothing, [&] { ResizeAndBack(form); });
  seconds[3] = SecondsPerRepeat(nothing, [&] { RepaintWhole(form); });
  return true;
}

WideString LastError;
int WINAPI NoMessageBox(const MSGBOXPARAMSW* box) {
  LastError = box->lpszText ? reinterpret_cast<const char16_t*>(box->lpszText) : u"";
  return IDOK;
}

// The rounds of the hostile skin `name` and of the test skin in turns; its row. False when it failed to
// load.
bool CompareWithTestSkin(TSampleMainForm* form, const std::string& label, const WideString& name,
                         std::vector<std::string>& overGoal) {
  std::array<std::vector<double>, kStepCount> seconds[2];
  for (int round = 0; round < kRounds; ++round)
    for (int k = 0; k < 2; ++k) {
      const int side = (round + k) % 2;  // 0: the hostile skin, 1: the test skin
      TStepSeconds s{};
      LastError.clear();
      if (!Round(form, side ? WideString(kTestSkin) : name, s)) {
        std::printf("%-44.44s does not load: %s\n", label.c_str(),
                    WideToAnsi(LastError).substr(0, 60).c_str());
        return false;
      }
      for (size_t i = 0; i < kStepCount; ++i) seconds[side][i].push_back(s[i]);
    }
  std::printf("%-44.44s", label.c_str());
  bool met = true;
  for (size_t i = 0; i < kStepCount; ++i) {
    const double hostile = testsupport::Median(seconds[0][i]), test = testsupport::Median(seconds[1][i]);
    const double ratio = hostile / test;
    met = met && ratio <= kGoal;
    std::printf(" %6.1f/%5.1f %4.2f%s", hostile * 1e3, test * 1e3, ratio, ratio <= kGoal ? " " : "!");
  }
  std::printf("\n");
  std::fflush(stdout);
  if (!met) overGoal.push_back(label);
  return true;
}

// Whether `name` holds one of the words the program was given (every name, given none).
bool Wanted(const std::string& name, const std::vector<std::string>& words) {
  if (words.empty()) return true;
  for (const std::string& w : words)
    if (name.find(w) != std::string::npos) return true;
  return false;
}

int Run(const std::vector<std::string>& words) {
  TUnitScope units;
  Application->Initialize();
  RegisterSkinLoader();
  SkinBindings().MessageBoxIndirectW = &NoMessageBox;
  SkinEditorPreviewFlag = false;  // the packed files, as a program ships its skins

  std::vector<TNamedSkin> skins;
  for (auto group : {SectionKeySkins, GlobalKeySkins, HostileShapes})
    for (TNamedSkin& s : group())
      if (Wanted(s.Name, words)) skins.push_back(std::move(s));
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelmo-hostile-paint";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(
      std::filesystem::path(AnsiToWide(benchskins::BenchSkinFolder() + "\\TestSkin.asz")),
      dir / "TestSkin.asz", std::filesystem::copy_options::overwrite_existing);
  for (size_t i = 0; i < skins.size(); ++i)
    std::ofstream(dir / ("H" + std::to_string(i) + ".asz"), std::ios::binary | std::ios::trunc)
        << skins[i].Packed;

  auto form = Own(Create<TSampleMainForm>(nullptr));
  form->Manager()->SetSkinDirectory(dir.u16string() + u"\\");
  form->Manager()->SetSkinName(kTestSkin);
  if (form->Manager()->SkinName() != kTestSkin) {
    std::printf("the generated test skin did not load: %s\n", WideToAnsi(LastError).c_str());
    return 1;
  }
  form->SetBounds(0, 0, form->Width(), form->Height());
  form->Show();
  HandleQueuedMessages();

  std::printf(
      "The sample's main form painted with each hostile skin beside the test skin, in %d rounds taking "
      "turns: the medians of the form thread's processor milliseconds a step, hostile/test, and their ratio "
      "(goal: within %.1f; ! past it)\n%-44s",
      kRounds, kGoal, "skin");
  for (const char* step : kSteps) std::printf(" %-17s", step);
  std::printf("\n");
  std::vector<std::string> overGoal;
  for (size_t i = 0; i < skins.size(); ++i)
    CompareWithTestSkin(form.get(), skins[i].Name, u"H" + AnsiToWide(std::to_string(i)), overGoal);
  std::printf("%zu skins past the goal in a step\n", overGoal.size());
  for (const std::string& label : overGoal) std::printf("  %s\n", label.c_str());
  return 0;
}

}  // namespace
}  // namespace tk

int main(int argc, char** argv) { return tk::Run(std::vector<std::string>(argv + 1, argv + argc)); }
