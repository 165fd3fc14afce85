// Benchmark, on real windows under Wine: docking 10, 100 and 1,000 panels one by one by ManualDock into a
// form whose docking manager lays them out side by side, as a program docks its panels when it starts, and
// then the messages they left handled (the row laid out and painted). The time per dock should not grow
// with the number of clients: the row is laid out once for all the docks made before the program handles
// its messages, not once a dock. tools/bench.sh runs it.
#include <cstdio>
#include <vector>

#include "tests/support/WallClockBench.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {
namespace {

// The processor time of this process so far, in seconds.
double ProcessSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
           1e7;
  };
  return seconds(kernel) + seconds(user);
}

struct TCost {
  double Wall = 0;
  double Cpu = 0;
};

// Docks `count` panels one by one into a fresh site; the cost of all the docks.
TCost DockAll(int count) {
  TOwned<TForm> site(Create<TForm>(nullptr, CreateNew));
  site->SetBorderStyle(bsNone);
  site->SetBounds(0, 0, 1200, 400);
  site->SetDockSite(true);
  site->SetUseDockManager(true);
  site->Show();
  std::vector<TPanel*> panels;
  for (int i = 0; i < count; ++i) {
    auto* p = new TPanel(site.get());
    p->SetBounds(0, 0, 100, 100);
    panels.push_back(p);
  }
  Application->ProcessMessages();
  TCost cost;
  const double cpu = ProcessSeconds();
  cost.Wall = testsupport::BestWallSeconds(1, [&] {
    for (TPanel* p : panels) p->ManualDock(site.get());
    Application->ProcessMessages();
  });
  cost.Cpu = ProcessSeconds() - cpu;
  return cost;
}

int Run() {
  TUnitScope units;
  Application->Initialize();
  DockAll(10);  // warm-up
  std::printf("Docking panels one by one beside each other (docking manager), then the messages handled:\n");
  std::printf("  %6s %14s %14s %14s\n", "panels", "wall/dock us", "cpu/dock us", "wall total s");
  for (int count : {10, 100, 1000}) {
    const TCost cost = DockAll(count);
    std::printf("  %6d %14.1f %14.1f %14.3f\n", count, cost.Wall / count * 1e6, cost.Cpu / count * 1e6,
                cost.Wall);
  }
  return 0;
}

}  // namespace
}  // namespace tk

int main() { return tk::Run(); }
